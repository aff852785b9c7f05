#pragma once

#include "ToolWindow.h"

#include <QList>

class MainWindow;
class QComboBox;
class QLineEdit;

// Shows and edits the stored settings: the preview and recording sizes, the
// snapshot mode and interval, the snapshot and recording folders. OK writes
// them and hands the new sizes to the live camera; Cancel forgets the edits.
class SettingsToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    SettingsToolWindow(QWidget *anchor, MainWindow *mainWindow);

    // 14-pixel gray Arial labels, 124-pixel wide fields (also the about window's).
    static QString formStyleSheet();

    // The stored values behind the boxes' entries.
    static const QList<int> &snapshotModes();
    static const QList<quint64> &snapshotIntervals(); // seconds
    // The entry of the size box that shows a stored resolution index: any
    // index outside the table is the largest size, as the settings read it.
    static int resolutionEntry(int index);

private Q_SLOTS:
    void recordingResolutionChanged(int index);
    void snapshotFileBrowse();
    void recordFileBrowse();
    void settingsOk();

private:
    MainWindow *m_mainWindow;
    QComboBox *m_modeBox;
    QComboBox *m_intervalBox;
    QComboBox *m_resolutionBox;
    QComboBox *m_recordingResolutionBox;
    QComboBox *m_sourceBox;     // "Automatic", then the cameras
    QComboBox *m_microphoneBox; // "Automatic", "None", then the microphones
    QLineEdit *m_snapshotPathEdit;
    QLineEdit *m_recordPathEdit;
};
