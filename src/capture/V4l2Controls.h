#pragma once

#include "ControlChannel.h"

#include <QSet>
#include <QString>

#include <memory>

// The standard controls of a V4L2 node: VIDIOC_QUERYCTRL, VIDIOC_G_CTRL and
// VIDIOC_S_CTRL. Every failed request is logged once per control and errno.
class V4l2Controls : public ControlChannel
{
public:
    // Opens the node read-write; null when it cannot be opened (errno tells why).
    static std::unique_ptr<V4l2Controls> open(const QString &devicePath);
    ~V4l2Controls() override;

    std::optional<Range> query(quint32 id) override;
    std::optional<int> get(quint32 id) override;
    bool set(quint32 id, int value) override;

private:
    V4l2Controls(int fd, const QString &path);
    void failed(const char *request, quint32 id, int error);

    int m_fd;
    QString m_path;
    QSet<QString> m_logged; // "request id errno" already written to the log
};
