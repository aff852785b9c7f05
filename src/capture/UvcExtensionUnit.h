#pragma once

#include "RegisterChannel.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The register channel of a real camera: the vendor extension unit of its
// USB video-class interface, reached through the V4L2 node's
// UVCIOC_CTRL_QUERY ioctl.
class UvcExtensionUnit : public RegisterChannel
{
public:
    // The unit's GUID as it is stored in the descriptors (Windows memory
    // order): {63610682-5070-49AB-B8CC-B3855E8D221D}.
    static const QByteArray &unitGuid();
    // The vendor's unit number, asked for when the descriptors cannot be read.
    static constexpr quint8 kFallbackUnit = 2;

    // Opens a V4L2 node (e.g. "/dev/video0") read-write; null when it cannot
    // be opened, which means the device has no register channel. sysRoot is
    // where sysfs is mounted (tests give a tree of their own).
    static std::unique_ptr<UvcExtensionUnit> open(const QString &devicePath,
                                                  const QString &sysRoot = QStringLiteral("/sys"));
    ~UvcExtensionUnit() override;

    bool set(quint8 selector, const Payload &data) override;
    bool get(quint8 selector, Payload &data) override;

    // None when the descriptors were read and hold no unit of ours: then
    // every request fails, so that nothing reaches another camera's unit.
    std::optional<quint8> unit() const { return m_unit; }

    // The unit to talk to for a device's raw descriptors: found by GUID; when
    // none could be read (empty), the fallback unit if the camera answers an
    // information request on it (answers), else none. A capture card, a
    // camera that is not a UVC device or one whose descriptors are hidden
    // is no vendor's camera until it says so.
    static std::optional<quint8> unitFor(const QByteArray &descriptors,
                                         const std::function<bool(quint8 unit)> &answers);

    // The id of the extension unit with the GUID inside a VideoControl
    // interface of raw USB descriptors (the device descriptor followed by the
    // configuration descriptors, as sysfs "descriptors" holds them). Units of
    // subtype 6 in VideoStreaming interfaces are not extension units.
    static std::optional<quint8> findUnit(const QByteArray &descriptors, const QByteArray &guid);
    // The raw descriptors of the USB device behind a V4L2 node, from sysfs;
    // empty when they cannot be read.
    static QByteArray readDescriptors(const QString &devicePath, const QString &sysRoot = QStringLiteral("/sys"));

private:
    UvcExtensionUnit(int fd, std::optional<quint8> unit);
    bool query(quint8 selector, quint8 request, quint8 *data);
    // Whether the node's unit answers UVC_GET_INFO for the address selector.
    static bool answersInfo(int fd, quint8 unit);

    int m_fd;
    std::optional<quint8> m_unit;
    QSet<quint32> m_logged; // selector, request and errno of failures already logged
};
