/*
 * Gives access to a V4L2 node's standard controls. open() opens the node, and the object owns the
 * descriptor until it is destroyed. query(), get() and set() each send one ioctl, retried after
 * EINTR, and report failure as none or false. Each failure goes to failed(), which writes every
 * distinct combination of request, control and errno to the log only once.
 */
#include "V4l2Controls.h"

#include "CaptureLogging.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

int retrying(int fd, unsigned long request, void *argument)
{
    int result;
    do {
        result = ::ioctl(fd, request, argument);
    } while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

std::unique_ptr<V4l2Controls> V4l2Controls::open(const QString &devicePath)
{
    const int fd = ::open(QFile::encodeName(devicePath).constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<V4l2Controls>(new V4l2Controls(fd, devicePath));
}

V4l2Controls::V4l2Controls(int fd, const QString &path)
    : m_fd(fd)
    , m_path(path)
{
}

V4l2Controls::~V4l2Controls()
{
    ::close(m_fd);
}

void V4l2Controls::failed(const char *request, quint32 id, int error)
{
    // The key joins the request, the decimal id and errno, e.g. "VIDIOC_S_CTRL 16 5" for control
    // 0x10 failing with errno 5.
    const QString key = QStringLiteral("%1 %2 %3").arg(QLatin1String(request)).arg(id).arg(error);
    if (m_logged.contains(key))
        return;
    m_logged.insert(key);
    qCWarning(lcCapture).nospace() << m_path << ": " << request << " of control 0x" << Qt::hex << id << Qt::dec
                                   << " failed: " << std::strerror(error) << " (errno " << error << ")";
}

std::optional<ControlChannel::Range> V4l2Controls::query(quint32 id)
{
    v4l2_queryctrl control{};
    control.id = id;
    if (retrying(m_fd, VIDIOC_QUERYCTRL, &control) < 0) {
        // EINVAL: the camera has no such control, which is no failure.
        if (errno != EINVAL)
            failed("VIDIOC_QUERYCTRL", id, errno);
        return std::nullopt;
    }
    // A control that exists but is disabled is treated as absent.
    if (control.flags & V4L2_CTRL_FLAG_DISABLED)
        return std::nullopt;
    // A reported step below 1 becomes 1, so the range always has a positive step.
    return Range{ control.minimum, control.maximum, std::max(1, control.step), control.default_value };
}

std::optional<int> V4l2Controls::get(quint32 id)
{
    v4l2_control control{};
    control.id = id;
    if (retrying(m_fd, VIDIOC_G_CTRL, &control) < 0) {
        // Unlike query(), every errno is logged here, EINVAL included.
        failed("VIDIOC_G_CTRL", id, errno);
        return std::nullopt;
    }
    return control.value;
}

bool V4l2Controls::set(quint32 id, int value)
{
    v4l2_control control{};
    control.id = id;
    control.value = value;
    if (retrying(m_fd, VIDIOC_S_CTRL, &control) < 0) {
        failed("VIDIOC_S_CTRL", id, errno);
        return false;
    }
    return true;
}
