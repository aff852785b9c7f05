/*
 * Finds the vendor's extension unit on a UVC camera and sends it register requests through the
 * UVCIOC_CTRL_QUERY ioctl. open() opens the node, reads the USB descriptors from sysfs and lets
 * unitFor() choose the unit: by GUID through findUnit() when descriptors were read, else the
 * fallback unit only if it answers a GET_INFO probe. The object owns the file descriptor until it
 * is destroyed, even when no unit was chosen. set() and get() both go through query(), which
 * refuses every request without a unit and logs each distinct failure once.
 */
#include "UvcExtensionUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "CaptureLogging.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/usb/video.h>
#include <linux/uvcvideo.h>
#include <sys/ioctl.h>
#include <unistd.h>


namespace {

// The USB descriptor type and UVC codes findUnit() matches: interface descriptor, class-specific
// interface descriptor, extension unit subtype, and the video class with its VideoControl
// subclass.
constexpr quint8 kInterfaceDescriptor = 0x04;
constexpr quint8 kClassSpecificInterface = 0x24;
constexpr quint8 kExtensionUnitSubtype = 0x06;
constexpr quint8 kVideoClass = 0x0E;
constexpr quint8 kVideoControlSubclass = 0x01;

// One UVCIOC_CTRL_QUERY; the errno of a failure is left as it was.
int controlQuery(int fd, quint8 unit, quint8 selector, quint8 request, quint16 size, quint8 *data)
{
    uvc_xu_control_query query{};
    query.unit = unit;
    query.selector = selector;
    query.query = request;
    query.size = size;
    query.data = data;
    int result;
    // A signal interrupting the ioctl is no answer from the device, so the request is simply sent
    // again.
    do {
        result = ::ioctl(fd, UVCIOC_CTRL_QUERY, &query);
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

const QByteArray &UvcExtensionUnit::unitGuid()
{
    // Built on the first call only; the reference returned stays valid for the program's life.
    static const QByteArray guid = QByteArray::fromHex("820661637050AB49B8CCB3855E8D221D");
    return guid;
}

std::optional<quint8> UvcExtensionUnit::findUnit(const QByteArray &descriptors, const QByteArray &guid)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(descriptors.constData());
    const qsizetype size = descriptors.size();
    bool inVideoControl = false;
    // Each descriptor starts with its length and its type, so at + 2 <= size guarantees both bytes
    // can be read before the walk trusts them.
    for (qsizetype at = 0; at + 2 <= size;) {
        const quint8 length = bytes[at];
        // A length of 0 would never advance the walk, and one past the end would read outside the
        // buffer.
        if (length < 2 || at + length > size)
            break; // a damaged or truncated descriptor: nothing after it can be trusted
        const quint8 type = bytes[at + 1];
        if (type == kInterfaceDescriptor && length >= 7) {
            // Bytes 5 and 6 are the interface class and subclass; every interface descriptor
            // resets the flag, so class-specific descriptors count only inside the latest
            // VideoControl interface.
            inVideoControl = bytes[at + 5] == kVideoClass && bytes[at + 6] == kVideoControlSubclass;
        } else if (type == kClassSpecificInterface && inVideoControl && length >= 20
                   && bytes[at + 2] == kExtensionUnitSubtype) {
            // Bytes 4 to 19 hold the 16-byte GUID and byte 3 the unit id; length >= 20 guarantees
            // all of them. For a descriptor at offset 100, the GUID is read from 104 to 119 and
            // the id from 103.
            if (QByteArray::fromRawData(descriptors.constData() + at + 4, 16) == guid)
                return bytes[at + 3];
        }
        at += length;
    }
    return std::nullopt;
}

QByteArray UvcExtensionUnit::readDescriptors(const QString &devicePath, const QString &sysRoot)
{
    // /dev/videoN -> /sys/class/video4linux/videoN/device is the VideoControl
    // interface; the USB device folder above it holds "descriptors".
    const QString node = QFileInfo(devicePath).fileName();
    // canonicalFilePath() resolves the device link and is empty when the node has no sysfs entry.
    const QString interfaceFolder =
            QFileInfo(QStringLiteral("%1/class/video4linux/%2/device").arg(sysRoot, node)).canonicalFilePath();
    if (interfaceFolder.isEmpty())
        return QByteArray();
    // path() drops the last component, so this is the folder one level above the interface folder.
    QFile file(QFileInfo(interfaceFolder).path() + QStringLiteral("/descriptors"));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

std::unique_ptr<UvcExtensionUnit> UvcExtensionUnit::open(const QString &devicePath, const QString &sysRoot)
{
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // The probe captures the open descriptor; unitFor() calls it only when no descriptors could be
    // read.
    const std::optional<quint8> unit =
            unitFor(readDescriptors(devicePath, sysRoot), [fd](quint8 candidate) { return answersInfo(fd, candidate); });
    if (unit)
        qCDebug(lcCapture) << "extension unit of" << devicePath << ":" << int(*unit);
    else
        qCDebug(lcCapture) << devicePath << "has no extension unit of ours: its registers are not used";
    // Ownership of fd passes to the object, whose destructor closes it.
    return std::unique_ptr<UvcExtensionUnit>(new UvcExtensionUnit(fd, unit));
}

std::optional<quint8> UvcExtensionUnit::unitFor(const QByteArray &descriptors,
                                               const std::function<bool(quint8 unit)> &answers)
{
    // Readable descriptors decide alone: without a matching GUID the result is none, and the
    // fallback unit is never probed.
    if (!descriptors.isEmpty())
        return findUnit(descriptors, unitGuid());
    // answers may be an empty std::function, so it is tested before it is called.
    if (answers && answers(kFallbackUnit))
        return kFallbackUnit;
    return std::nullopt;
}

bool UvcExtensionUnit::answersInfo(int fd, quint8 unit)
{
    // The driver answers only for an extension unit that declares the
    // selector; any other node (not a UVC device at all) refuses the request.
    quint8 info = 0;
    // GET_INFO answers with a single byte, hence a size of 1.
    const int result = controlQuery(fd, unit, kAddressSelector, UVC_GET_INFO, 1, &info);
    if (result < 0)
        qCDebug(lcCapture).nospace() << "no answer from unit " << unit << ": " << std::strerror(errno);
    return result == 0;
}

UvcExtensionUnit::UvcExtensionUnit(int fd, std::optional<quint8> unit)
    : m_fd(fd)
    , m_unit(unit)
{
}

UvcExtensionUnit::~UvcExtensionUnit()
{
    ::close(m_fd);
}

bool UvcExtensionUnit::query(quint8 selector, quint8 request, quint8 *data)
{
    if (!m_unit)
        return false;
    // Every request carries 4 bytes, both to and from the driver.
    const int result = controlQuery(m_fd, *m_unit, selector, request, 4, data);
    // ENOENT: the unit does not declare the selector. Like any failed
    // request it is ignored by the callers, and written to the log once.
    if (result < 0) {
        // errno is saved at once, because building the log message can change it.
        const int error = errno;
        // The selector fills bits 24 to 31, the request bits 16 to 23 and the low 16 bits of errno
        // the rest; selector 3 failing with errno 5 gives 0x03000005 plus the request shifted left
        // by 16.
        const quint32 key = quint32(selector) << 24 | quint32(request) << 16 | quint32(error & 0xFFFF);
        if (!m_logged.contains(key)) {
            m_logged.insert(key);
            qCWarning(lcCapture).nospace() << "UVCIOC_CTRL_QUERY " << (request == UVC_SET_CUR ? "SET_CUR" : "GET_CUR")
                                           << " of selector " << selector << " on unit " << *m_unit
                                           << " failed: " << std::strerror(error) << " (errno " << error << ")";
        }
    }
    return result == 0;
}

bool UvcExtensionUnit::set(quint8 selector, const Payload &data)
{
    // query() takes a writable pointer, so the caller's const payload is copied first.
    Payload copy = data;
    return query(selector, UVC_SET_CUR, copy.data());
}

bool UvcExtensionUnit::get(quint8 selector, Payload &data)
{
    // Working on a copy means a failed read leaves the caller's payload exactly as it was.
    Payload result = data;
    if (!query(selector, UVC_GET_CUR, result.data()))
        return false;
    data = result;
    return true;
}
