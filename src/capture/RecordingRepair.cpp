#include "RecordingRepair.h"

#include "CaptureLogging.h"
#include "GstHandle.h"
#include "MonotonicClock.h"
#include "RecordingFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <optional>

namespace RecordingRepair {

namespace {

// A repair or its check that reads nothing more of its file for this long
// has stalled and counts as failed. A long recording on a slow stick takes
// minutes and is fine as long as it moves.
constexpr qint64 kStallMilliseconds = 15000;

// What a pipeline has read of its file, in both scheduling modes.
struct Progress
{
    std::atomic<quint64> bytes{ 0 };
};

void watchReading(GstElement *source, Progress *progress)
{
    GstPadHandle pad = GstPadHandle::adopt(gst_element_get_static_pad(source, "src"));
    gst_pad_add_probe(pad.get(),
                      GstPadProbeType(GST_PAD_PROBE_TYPE_BUFFER | GST_PAD_PROBE_TYPE_PUSH | GST_PAD_PROBE_TYPE_PULL),
                      +[](GstPad *, GstPadProbeInfo *info, gpointer data) {
                          if (GstBuffer *buffer = GST_PAD_PROBE_INFO_BUFFER(info))
                              static_cast<Progress *>(data)->bytes += gst_buffer_get_size(buffer);
                          return GST_PAD_PROBE_OK;
                      },
                      progress, nullptr);
}

struct Remux
{
    GstElement *pipeline;
    GstElement *mux;
    std::atomic<int> pictures{ 0 };
};

// Each stream the demuxer finds goes through a queue into the muxer.
void linkStream(GstElement *, GstPad *pad, gpointer data)
{
    auto *remux = static_cast<Remux *>(data);
    GstCapsHandle caps = GstCapsHandle::adopt(gst_pad_get_current_caps(pad));
    if (!caps)
        caps = GstCapsHandle::adopt(gst_pad_query_caps(pad, nullptr));
    const gchar *type = gst_structure_get_name(gst_caps_get_structure(caps.get(), 0));
    const bool video = g_str_has_prefix(type, "image/") || g_str_has_prefix(type, "video/");
    GstElement *queue = gst_element_factory_make("queue", nullptr);
    gst_bin_add(GST_BIN(remux->pipeline), queue);
    gst_element_sync_state_with_parent(queue);
    GstPadHandle queueSink = GstPadHandle::adopt(gst_element_get_static_pad(queue, "sink"));
    GstPadHandle queueSource = GstPadHandle::adopt(gst_element_get_static_pad(queue, "src"));
    GstPadHandle muxPad = GstPadHandle::adopt(gst_element_request_pad_simple(remux->mux, video ? "video_%u" : "audio_%u"));
    if (video)
        gst_pad_add_probe(queueSource.get(), GST_PAD_PROBE_TYPE_BUFFER,
                          +[](GstPad *, GstPadProbeInfo *, gpointer data) {
                              ++*static_cast<std::atomic<int> *>(data);
                              return GST_PAD_PROBE_OK;
                          },
                          &remux->pictures, nullptr);
    if (!muxPad || gst_pad_link(pad, queueSink.get()) != GST_PAD_LINK_OK
        || gst_pad_link(queueSource.get(), muxPad.get()) != GST_PAD_LINK_OK)
        qCWarning(lcCapture) << "repair: a stream of type" << type << "could not be linked";
}

// Runs a pipeline to its end; false with the reason on an error or when it
// stops reading its file.
bool runToEnd(GstElement *pipeline, const Progress &progress, QString *failure)
{
    if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        *failure = QStringLiteral("the pipeline did not start");
        return false;
    }
    GstBusHandle bus = GstBusHandle::adopt(gst_element_get_bus(pipeline));
    GstMessageHandle message;
    quint64 lastBytes = progress.bytes;
    qint64 lastMove = monotonicMilliseconds();
    while (!message) {
        message = GstMessageHandle::adopt(gst_bus_timed_pop_filtered(
                bus.get(), GST_SECOND / 4, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR)));
        const quint64 bytes = progress.bytes;
        const qint64 now = monotonicMilliseconds();
        if (bytes != lastBytes) {
            lastBytes = bytes;
            lastMove = now;
        } else if (!message && now - lastMove >= kStallMilliseconds) {
            break;
        }
    }
    bool ended = false;
    if (!message) {
        *failure = QStringLiteral("it stalled");
    } else if (GST_MESSAGE_TYPE(message.get()) == GST_MESSAGE_ERROR) {
        GError *rawError = nullptr;
        gst_message_parse_error(message.get(), &rawError, nullptr);
        const GErrorOwner error(rawError);
        *failure = QString::fromUtf8(error ? error->message : "an error");
    } else {
        ended = true;
    }
    gst_element_set_state(pipeline, GST_STATE_NULL);
    return ended;
}

GstElement *element(GstElement *pipeline, const char *factory)
{
    GstElement *made = gst_element_factory_make(factory, nullptr);
    if (made)
        gst_bin_add(GST_BIN(pipeline), made);
    return made;
}

bool remux(const QString &from, const QString &to, QString *failure)
{
    GstElementHandle pipeline = GstElementHandle::adopt(gst_pipeline_new("repair"));
    GstElement *source = element(pipeline.get(), "filesrc");
    GstElement *demux = element(pipeline.get(), "avidemux");
    GstElement *mux = element(pipeline.get(), "avimux");
    GstElement *sink = element(pipeline.get(), "filesink");
    if (!source || !demux || !mux || !sink) {
        *failure = QStringLiteral("GStreamer's AVI elements are missing");
        return false;
    }
    // Paths go in as properties, never through a pipeline description.
    g_object_set(source, "location", QFile::encodeName(from).constData(), nullptr);
    g_object_set(sink, "location", QFile::encodeName(to).constData(), nullptr);
    if (!gst_element_link(source, demux) || !gst_element_link(mux, sink)) {
        *failure = QStringLiteral("the elements could not be linked");
        return false;
    }
    Remux links{ pipeline.get(), mux };
    g_signal_connect(demux, "pad-added", G_CALLBACK(linkStream), &links);
    Progress progress;
    watchReading(source, &progress);
    if (!runToEnd(pipeline.get(), progress, failure))
        return false;
    // A recording cut off before its first picture has nothing to save.
    if (links.pictures == 0) {
        *failure = QStringLiteral("the recording holds no picture");
        return false;
    }
    return true;
}

// The repaired file plays: the demuxer reads it to its end.
bool plays(const QString &path, QString *failure)
{
    GstElementHandle pipeline = GstElementHandle::adopt(gst_pipeline_new("check"));
    GstElement *source = element(pipeline.get(), "filesrc");
    GstElement *decode = element(pipeline.get(), "decodebin");
    if (!source || !decode) {
        *failure = QStringLiteral("GStreamer's decoders are missing");
        return false;
    }
    g_object_set(source, "location", QFile::encodeName(path).constData(), nullptr);
    gst_element_link(source, decode);
    g_signal_connect(decode, "pad-added", G_CALLBACK(+[](GstElement *, GstPad *pad, gpointer bin) {
                         GstElement *sink = gst_element_factory_make("fakesink", nullptr);
                         g_object_set(sink, "sync", FALSE, nullptr);
                         gst_bin_add(GST_BIN(bin), sink);
                         gst_element_sync_state_with_parent(sink);
                         GstPadHandle sinkPad = GstPadHandle::adopt(gst_element_get_static_pad(sink, "sink"));
                         gst_pad_link(pad, sinkPad.get());
                     }),
                     pipeline.get());
    Progress progress;
    watchReading(source, &progress);
    return runToEnd(pipeline.get(), progress, failure);
}

} // namespace

QString lockFileFor(const QString &path)
{
    return path + QStringLiteral(".lock");
}

namespace {

// A box of an MP4 file: its four-letter type and where it ends.
struct Box
{
    QByteArray type;
    qint64 start = 0;
    qint64 end = 0;
};

// The box at offset, or none where fewer bytes than its header are left.
std::optional<Box> boxAt(QFile &file, qint64 offset)
{
    if (!file.seek(offset))
        return std::nullopt;
    const QByteArray header = file.read(16);
    if (header.size() < 8)
        return std::nullopt;
    qint64 size = qFromBigEndian<quint32>(header.constData());
    if (size == 1) {
        if (header.size() < 16)
            return std::nullopt;
        size = qint64(qFromBigEndian<quint64>(header.constData() + 8));
    } else if (size == 0) {
        size = file.size() - offset; // to the end of the file
    }
    if (size < 8)
        return std::nullopt;
    return Box{ header.mid(4, 4), offset, offset + size };
}

// An MP4 recording of ours is written in fragments: a header whose "moov"
// holds an "mvex", then fragments of a "moof" and its "mdat" each. Returns
// where its last whole fragment (or its header) ends, or -1 when the file
// is no such recording.
qint64 wholeFragmentsEnd(QFile &file, qint64 *fragments = nullptr)
{
    const std::optional<Box> first = boxAt(file, 0);
    if (!first || first->type != "ftyp" || first->end > file.size())
        return -1;
    bool fragmented = false;
    qint64 whole = first->end;
    qint64 count = 0;
    for (std::optional<Box> box = boxAt(file, first->end); box && box->end <= file.size(); box = boxAt(file, box->end)) {
        if (box->type == "moov") {
            for (std::optional<Box> inner = boxAt(file, box->start + 8); inner && inner->end <= box->end;
                 inner = boxAt(file, inner->end))
                fragmented = fragmented || inner->type == "mvex";
        }
        // A fragment is whole once its data is; the index of a finished
        // file is whole as it stands.
        if (box->type != "moof")
            whole = box->end;
        if (box->type == "mdat")
            ++count;
    }
    if (fragments)
        *fragments = count;
    return fragmented ? whole : -1;
}

bool isMp4(const QString &path)
{
    return path.endsWith(QStringLiteral(".mp4"), Qt::CaseInsensitive);
}

// What a cut-off MP4 recording holds up to its last whole fragment plays
// as it is: the repair keeps that part and drops the fragment that was cut.
bool keepWholeFragments(const QString &from, const QString &to, QString *failure)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *failure = source.errorString();
        return false;
    }
    qint64 fragments = 0;
    const qint64 end = wholeFragmentsEnd(source, &fragments);
    if (end < 0 || fragments == 0) {
        *failure = QStringLiteral("the recording holds no picture");
        return false;
    }
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly)) {
        *failure = target.errorString();
        return false;
    }
    source.seek(0);
    constexpr qint64 kChunk = 1 << 20;
    for (qint64 copied = 0; copied < end;) {
        const QByteArray chunk = source.read(std::min(kChunk, end - copied));
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            *failure = QStringLiteral("the repaired file could not be written");
            return false;
        }
        copied += chunk.size();
    }
    if (!target.flush()) {
        *failure = QStringLiteral("the repaired file could not be written");
        return false;
    }
    return true;
}

} // namespace

bool isUnfinished(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (isMp4(path)) {
        const qint64 whole = wholeFragmentsEnd(file);
        return whole >= 0 && whole != file.size();
    }
    const QByteArray head = file.read(0x34);
    if (head.size() < 0x34 || !head.startsWith("RIFF") || head.mid(8, 4) != "AVI " || head.mid(0x18, 4) != "avih")
        return false;
    const quint32 riffSize = qFromLittleEndian<quint32>(head.constData() + 4);
    const quint32 totalFrames = qFromLittleEndian<quint32>(head.constData() + 0x30);
    // A finished file counts its frames; a large one spans more RIFF parts.
    return totalFrames == 0 && qint64(riffSize) + 8 != file.size();
}

bool repair(const QString &path, QString *failure)
{
    QString reason;
    const bool mp4 = isMp4(path);
    const QString repaired = path + (mp4 ? QStringLiteral(".repaired.mp4") : QStringLiteral(".repaired.avi"));
    QFile::remove(repaired);
    bool done = (mp4 ? keepWholeFragments(path, repaired, &reason) : remux(path, repaired, &reason))
            && plays(repaired, &reason) && !isUnfinished(repaired);
    if (done) {
        // The damaged file makes way only once the new one is complete.
        const QString damaged = path + QStringLiteral(".damaged");
        QFile::remove(damaged);
        done = QFile::rename(path, damaged) && QFile::rename(repaired, path);
        if (done)
            QFile::remove(damaged);
        else if (!QFileInfo::exists(path))
            QFile::rename(damaged, path);
        if (!done)
            reason = QStringLiteral("the repaired file could not take the damaged one's place");
    } else if (reason.isEmpty()) {
        reason = QStringLiteral("the repaired file is not complete");
    }
    if (!done) {
        QFile::remove(repaired);
        if (failure)
            *failure = reason;
        qCWarning(lcCapture) << "repair of" << path << "failed:" << reason;
    }
    return done;
}

QStringList repairFolder(const QString &folder)
{
    QStringList repaired;
    const QDir directory(folder);
    if (folder.trimmed().isEmpty() || !directory.exists())
        return repaired;
    const QStringList names = directory.entryList(RecordingFormats::filePatterns(), QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString path = directory.filePath(name);
        if (!isUnfinished(path))
            continue;
        // A running program still writing it holds the lock; a dead one's lock is stale.
        QLockFile lock(lockFileFor(path));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        if (repair(path))
            repaired.append(path);
        lock.unlock();
    }
    return repaired;
}

} // namespace RecordingRepair
