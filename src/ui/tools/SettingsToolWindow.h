#pragma once

#include "ToolWindow.h"

#include <QList>

class LiveSource;
class QComboBox;
class QLineEdit;

// Shows and edits the stored settings: the preview and recording sizes, the
// snapshot mode and interval, the snapshot and recording folders. OK writes
// them and hands the new sizes to the live camera; Cancel forgets the edits.
class SettingsToolWindow : public ToolWindow
{
    Q_OBJECT

public:
    // parent: the main window.
    SettingsToolWindow(QWidget *anchor, LiveSource *live, QWidget *parent);

    // 14-pixel gray Arial labels, 124-pixel wide fields (also the about window's).
    static QString formStyleSheet();

    // The stored values behind the boxes' entries.
    static const QList<int> &snapshotModes();
    static const QList<quint64> &snapshotIntervals(); // seconds
    // The entry of the size box that shows a stored resolution index: any
    // index outside the table is the largest size, as the settings read it.
    static int resolutionEntry(int index);

Q_SIGNALS:
    // A new preview size or another camera ends a running recording, the
    // way the main window ends every recording; emitted before the live
    // camera is changed, and also when nothing is being recorded.
    void recordingMustEnd(const QString &reason);

private Q_SLOTS:
    void recordingResolutionChanged(int index);
    void snapshotFileBrowse();
    void recordFileBrowse();
    void settingsOk();

private:
    LiveSource *m_live;
    QComboBox *m_modeBox;
    QComboBox *m_intervalBox;
    QComboBox *m_resolutionBox;
    QComboBox *m_recordingResolutionBox;
    QComboBox *m_recordingFormatBox;
    QComboBox *m_sourceBox;     // "Automatic", then the cameras
    QComboBox *m_microphoneBox; // "Automatic", "None", then the microphones
    QLineEdit *m_snapshotPathEdit;
    QLineEdit *m_recordPathEdit;
};
