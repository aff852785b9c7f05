/*
 * Builds the settings form from the stored configuration and the live source's device lists, and
 * on OK writes every field back to the configuration before handing the camera, microphone, sizes
 * and format to the live source. The mode and interval boxes hold positions that the static tables
 * turn into stored values, while the two size boxes store their entry index as it is. The question
 * about the largest recording size is asked as soon as that box changes, not on OK.
 */
#include "SettingsToolWindow.h"

#include "Config.h"
#include "ImageButton.h"
#include "LiveSource.h"
#include "RecordingFormat.h"
#include "SkinImage.h"
#include "UserDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {

// The interval labels: a number of seconds, minutes or hours.
enum class Unit { Seconds, Minutes, Hours };
// One label per entry of snapshotIntervals, in the same order: entry 9, { 2, Unit::Minutes },
// labels 120 seconds, so the box's position picks the stored value.
struct IntervalLabel
{
    int number;
    Unit unit;
};
constexpr IntervalLabel kIntervalLabels[] = {
    { 1, Unit::Seconds },  { 2, Unit::Seconds },  { 3, Unit::Seconds },  { 4, Unit::Seconds },  { 5, Unit::Seconds },
    { 10, Unit::Seconds }, { 20, Unit::Seconds }, { 30, Unit::Seconds }, { 1, Unit::Minutes },  { 2, Unit::Minutes },
    { 3, Unit::Minutes },  { 4, Unit::Minutes },  { 5, Unit::Minutes },  { 10, Unit::Minutes }, { 20, Unit::Minutes },
    { 30, Unit::Minutes }, { 1, Unit::Hours },
};

// The entry order matches the stored resolution index: 0 is XGA, 1 is HD and 2, kFullHd, is the
// largest.
const char *const kResolutionLabels[] = { "XGA 1024 x 768", "HD 1280 x 720", "FHD 1920 x 1080" };

// The largest size: the recording box asks before it is chosen.
constexpr int kFullHd = 2;

// Places a label at a fixed spot on the form; the parent owns it.
QLabel *caption(const QString &text, QWidget *parent, int x, int y)
{
    auto *label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// Both size boxes are built here, so the preview and recording sizes list the same three entries;
// a stored index of 5, say, opens on FHD.
QComboBox *resolutionBox(const char *name, QWidget *parent, int x, int y, int index)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const char *label : kResolutionLabels)
        box->addItem(QLatin1String(label));
    box->setCurrentIndex(SettingsToolWindow::resolutionEntry(index));
    box->move(x, y);
    return box;
}

// Every text button shares the POPUP_BUTTON image, with white text over it.
ImageButton *textButton(const QString &text, const char *name, QWidget *parent, int x, int y)
{
    auto *button = new ImageButton(QStringLiteral("POPUP_BUTTON"), parent, QPoint(x, y));
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setTextColor(Qt::white);
    return button;
}

} // namespace

QString SettingsToolWindow::formStyleSheet()
{
    return QStringLiteral("QLabel { font-family: Arial; font-size: ") + QStringLiteral("14")
            + QStringLiteral("px; color: gray; }QLineEdit { width: 124px; } QComboBox { width: 124px; } ");
}

const QList<int> &SettingsToolWindow::snapshotModes()
{
    // The stored mode is the box position itself: Single stores 0, Continuous stores 1.
    static const QList<int> modes = { 0, 1 };
    return modes;
}

const QList<quint64> &SettingsToolWindow::snapshotIntervals()
{
    static const QList<quint64> seconds = { 1, 2, 3, 4, 5, 10, 20, 30, 60, 120, 180, 240, 300, 600, 1200, 1800, 3600 };
    return seconds;
}

int SettingsToolWindow::resolutionEntry(int index)
{
    // 0 and 1 map to themselves; -1, 2 or 7 all give entry 2.
    return index == 0 || index == 1 ? index : kFullHd;
}

SettingsToolWindow::SettingsToolWindow(QWidget *anchor, LiveSource *live, QWidget *parent)
    : ToolWindow(SkinImage::load(QStringLiteral(":/icons/Background/POP_BK_SETTING_MULTILANG.png")), anchor,
                 parent, tr("Setting"))
    , m_live(live)
{
    // Whole texts: some languages write the unit without a space (1秒).
    QStringList intervalLabels;
    // Builds the labels in table order, so label i stays beside interval i.
    for (const IntervalLabel &label : kIntervalLabels) {
        switch (label.unit) {
        case Unit::Seconds:
            intervalLabels.append(tr("%1 sec").arg(label.number));
            break;
        case Unit::Minutes:
            intervalLabels.append(tr("%1 min").arg(label.number));
            break;
        case Unit::Hours:
            intervalLabels.append(tr("%1 hr").arg(label.number));
            break;
        }
    }
    const QStringList modeLabels = { tr("Single"), tr("Continuous") };

    setStyleSheet(formStyleSheet());

    Config *config = Config::instance();
    // The camera and the microphone: automatic, or one of those present (a
    // stored one that is absent stays listed, so that OK keeps it).
    QLabel *sourceCaption = caption(tr("Source"), this, 8, 22);
    m_sourceBox = new QComboBox(this);
    m_sourceBox->setObjectName(QStringLiteral("sourceBox"));
    // Each caption names its field for assistive technology.
    sourceCaption->setBuddy(m_sourceBox);
    m_sourceBox->addItem(tr("Automatic"), QString());
    QStringList cameras = live->cameraNames();
    if (!config->camera().isEmpty() && !cameras.contains(config->camera()))
        cameras.append(config->camera());
    for (const QString &name : std::as_const(cameras))
        m_sourceBox->addItem(name, name);
    // findData gives -1 for a value no entry holds, which max turns into entry 0, Automatic.
    m_sourceBox->setCurrentIndex(std::max(0, m_sourceBox->findData(config->camera())));
    m_sourceBox->move(105, 22);

    QLabel *microphoneCaption = caption(tr("Microphone"), this, 8, 45);
    m_microphoneBox = new QComboBox(this);
    m_microphoneBox->setObjectName(QStringLiteral("microphoneBox"));
    microphoneCaption->setBuddy(m_microphoneBox);
    m_microphoneBox->addItem(tr("Automatic"), QString());
    // None carries LiveSource::noMicrophone() as its data, which is why the stored value is not
    // appended again below when it equals that.
    m_microphoneBox->addItem(tr("None"), LiveSource::noMicrophone());
    QStringList microphones = live->microphoneNames();
    if (!config->microphone().isEmpty() && config->microphone() != LiveSource::noMicrophone()
        && !microphones.contains(config->microphone()))
        microphones.append(config->microphone());
    for (const QString &name : std::as_const(microphones))
        m_microphoneBox->addItem(name, name);
    m_microphoneBox->setCurrentIndex(std::max(0, m_microphoneBox->findData(config->microphone())));
    m_microphoneBox->move(105, 45);

    QLabel *resolutionCaption = caption(tr("Resolution"), this, 8, 68);
    m_resolutionBox = resolutionBox("resolutionBox", this, 105, 68, config->resolutionIndex());
    resolutionCaption->setBuddy(m_resolutionBox);

    QLabel *recordingCaption = caption(tr("Recording"), this, 8, 91);
    m_recordingResolutionBox = resolutionBox("recordingResolutionBox", this, 105, 91, config->recordingResolutionIndex());
    recordingCaption->setBuddy(m_recordingResolutionBox);
    // Connected only after the stored index is shown, so opening with FHD stored asks no question.
    connect(m_recordingResolutionBox, &QComboBox::currentIndexChanged, this,
            &SettingsToolWindow::recordingResolutionChanged);

    // How recordings are written; a format GStreamer here cannot write is
    // listed, but cannot be chosen.
    QLabel *formatCaption = caption(tr("Format", "settings: the recording format"), this, 8, 114);
    m_recordingFormatBox = new QComboBox(this);
    m_recordingFormatBox->setObjectName(QStringLiteral("recordingFormatBox"));
    m_recordingFormatBox->setToolTip(tr("Recording format"));
    formatCaption->setBuddy(m_recordingFormatBox);
    m_recordingFormatBox->addItem(QStringLiteral("AVI (MJPEG)"), int(RecordingFormat::AviMjpeg));
    m_recordingFormatBox->addItem(QStringLiteral("MP4 (H.264)"), int(RecordingFormat::Mp4H264));
    // Only the MP4 entry, at position 1, can be disabled here; the AVI entry is always offered.
    if (!RecordingFormats::isAvailable(RecordingFormat::Mp4H264)) {
        if (auto *items = qobject_cast<QStandardItemModel *>(m_recordingFormatBox->model()))
            items->item(1)->setEnabled(false);
    }
    // The stored number goes through RecordingFormats::fromIndex and is matched against each
    // entry's enum value.
    m_recordingFormatBox->setCurrentIndex(
            m_recordingFormatBox->findData(int(RecordingFormats::fromIndex(config->recordingFormat()))));
    m_recordingFormatBox->move(105, 114);

    QLabel *modeCaption = caption(tr("Capture"), this, 8, 137);
    m_modeBox = new QComboBox(this);
    modeCaption->setBuddy(m_modeBox);
    m_modeBox->setObjectName(QStringLiteral("modeBox"));
    m_modeBox->addItems(modeLabels);
    m_modeBox->move(105, 137);

    QLabel *intervalCaption = caption(tr("Time"), this, 8, 160);
    m_intervalBox = new QComboBox(this);
    intervalCaption->setBuddy(m_intervalBox);
    m_intervalBox->setObjectName(QStringLiteral("intervalBox"));
    m_intervalBox->addItems(intervalLabels);
    m_intervalBox->move(105, 160);

    QLabel *snapshotCaption = caption(tr("Save as"), this, 8, 183);
    m_snapshotPathEdit = new QLineEdit(this);
    snapshotCaption->setBuddy(m_snapshotPathEdit);
    m_snapshotPathEdit->setObjectName(QStringLiteral("snapshotPathEdit"));
    m_snapshotPathEdit->move(105, 183);

    // Worded apart from the recording size's caption in every language.
    QLabel *recordCaption = caption(tr("Recording", "settings: the folder recordings are saved in"), this, 8, 229);
    m_recordPathEdit = new QLineEdit(this);
    recordCaption->setBuddy(m_recordPathEdit);
    m_recordPathEdit->setObjectName(QStringLiteral("recordPathEdit"));
    m_recordPathEdit->move(105, 229);

    // A stored value outside a table shows the table's first entry.
    m_modeBox->setCurrentIndex(std::max(0, int(snapshotModes().indexOf(config->snapshotMode()))));
    // A stored interval of 7 seconds is not in the table, so the box shows 1 sec and OK would then
    // store 1.
    m_intervalBox->setCurrentIndex(std::max(0, int(snapshotIntervals().indexOf(config->snapshotInterval()))));
    m_snapshotPathEdit->setText(config->snapshotPath());
    m_recordPathEdit->setText(config->recordPath());

    // Each Browse button sits one row below its folder field: 206 under 183, 252 under 229.
    connect(textButton(tr("Browse"), "snapshotBrowseButton", this, 160, 206), &ImageButton::clicked, this,
            &SettingsToolWindow::snapshotFileBrowse);
    connect(textButton(tr("Browse"), "recordBrowseButton", this, 160, 252), &ImageButton::clicked, this,
            &SettingsToolWindow::recordFileBrowse);
    connect(textButton(tr("OK"), "okButton", this, 80, 277), &ImageButton::clicked, this, &SettingsToolWindow::settingsOk);
    // Cancel only closes; nothing is written to the configuration or the live source.
    connect(textButton(tr("Cancel"), "cancelButton", this, 160, 277), &ImageButton::clicked, this, &SettingsToolWindow::close);
}

void SettingsToolWindow::recordingResolutionChanged(int index)
{
    // Only a change to FHD, entry 2, asks; XGA and HD are taken silently.
    if (index != kFullHd)
        return;
    // Declining moves the box back to HD, entry 1, which runs this slot again with index 1 and
    // returns at once.
    if (!UserDialogs::instance().question(this, tr("Question"),
                                          tr("Using a recording resolution of 1920x1080 may cause low framerate "
                                             "when the PC isn't powerful. Continue?")))
        m_recordingResolutionBox->setCurrentIndex(1);
}

void SettingsToolWindow::snapshotFileBrowse()
{
    // The dialog gets no parent, caption or start folder; an empty answer, as from cancelling,
    // leaves the field unchanged.
    const QString folder = UserDialogs::instance().existingDirectory(nullptr, QString(), QString());
    if (!folder.isEmpty())
        m_snapshotPathEdit->setText(folder);
}

void SettingsToolWindow::recordFileBrowse()
{
    const QString folder = UserDialogs::instance().existingDirectory(nullptr, QString(), QString());
    if (!folder.isEmpty())
        m_recordPathEdit->setText(folder);
}

void SettingsToolWindow::settingsOk()
{
    Config *config = Config::instance();
    // Positions index the same tables that filled the boxes, so the mode and interval are read
    // back as stored values.
    config->setSnapshotMode(snapshotModes().at(m_modeBox->currentIndex()));
    config->setSnapshotInterval(snapshotIntervals().at(m_intervalBox->currentIndex()));
    config->setSnapshotPath(m_snapshotPathEdit->text());
    config->setRecordPath(m_recordPathEdit->text());

    LiveSource *live = m_live;
    // Automatic carries an empty string as its data, so it is stored as an empty camera name.
    config->setCamera(m_sourceBox->currentData().toString());
    config->setMicrophone(m_microphoneBox->currentData().toString());
    // The live source takes the microphone as the configuration now holds it.
    live->setPreferredMicrophone(config->microphone());
    config->setResolution(m_resolutionBox->currentIndex());
    // The size comes back from the configuration, derived from the index just stored, not from the
    // box text.
    const QSize preview = config->resolution();
    // A new preview size ends a running recording.
    if (preview != live->previewSize())
        Q_EMIT recordingMustEnd(tr("The recording was stopped because the preview size changed."));
    live->setResolution(preview.width(), preview.height());

    config->setRecordingResolution(m_recordingResolutionBox->currentIndex());
    // The format entry's data is the RecordingFormat value as an int.
    config->setRecordingFormat(m_recordingFormatBox->currentData().toInt());
    const QSize recording = config->recordingResolution();
    live->setRecordingResolution(recording.width(), recording.height());
    // Another camera ends a running recording too, the same way.
    if (!config->camera().isEmpty() && config->camera() != live->cameraName())
        Q_EMIT recordingMustEnd(tr("The recording was stopped because another camera was chosen."));
    live->setPreferredCamera(config->camera());
    // Closed before the error box, so that the box shows over the main window.
    close();
    // A failed write is reported with the store file's path, after everything above has already
    // been applied.
    if (config->takeWriteFailure())
        UserDialogs::instance().critical(parentWidget(), tr("Error"),
                                         tr("The settings could not be saved in %1. They apply until the program "
                                            "ends.")
                                                 .arg(config->storeFile()));
}
