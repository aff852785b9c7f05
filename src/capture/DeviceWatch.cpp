/*
 * Keeps one GStreamer device monitor's list of video and audio sources in m_devices, read once by
 * the constructor and then updated by message(), which the bus observer calls for each arrival,
 * removal and change and which emits changed() after each. Where the monitor cannot start,
 * devices() reads the list itself on demand instead. Providers that did not start wait in m_idle
 * and are retried by a timer; any that then start move to m_startedLater, which the destructor
 * stops before the monitor. devices() filters the held list by class and drops devices of
 * providers that a running provider hides.
 */
#include "DeviceWatch.h"

#include "CaptureLogging.h"
#include "MonotonicClock.h"

#include <algorithm>
#include <cstring>

// Without an injected clock the monotonic one is used; the clock only paces the probes in
// devices().
DeviceWatch::DeviceWatch(QObject *parent, std::function<qint64()> clock)
    : QObject(parent)
    , m_clock(clock ? std::move(clock) : std::function<qint64()>(monotonicMilliseconds))
{
    m_monitor = GstDeviceMonitorHandle::adopt(gst_device_monitor_new());
    gst_device_monitor_add_filter(m_monitor.get(), "Video/Source", nullptr);
    gst_device_monitor_add_filter(m_monitor.get(), "Audio/Source", nullptr);
    // Hidden providers are left out here, so that V4L2 cameras stay.
    g_object_set(m_monitor.get(), "show-all", TRUE, nullptr);
    // Every bus message goes to message(); add() ignores a device already held, so one that is
    // both posted and read below is held once.
    m_observer = std::make_unique<BusObserver>(GstBusHandle::adopt(gst_device_monitor_get_bus(m_monitor.get())),
                                               [this](GstMessage *message) { this->message(message); });
    m_monitoring = gst_device_monitor_start(m_monitor.get());
    if (!m_monitoring) {
        qCDebug(lcCapture) << "no device provider can monitor: the devices are probed";
        // m_probed stays false here, so the first devices() call probes at once.
        return;
    }
    // The one full reading of the list; from here on the providers' messages
    // keep it (those already posted are taken once).
    const GstObjectListOwner listed(gst_device_monitor_get_devices(m_monitor.get()));
    for (GList *item = listed.get(); item; item = item->next)
        add(static_cast<GstDevice *>(item->data));
    m_probed = true;

    // The names come as a NULL-terminated array freed by g_strfreev below; each factory lookup
    // returns a provider reference that the handle adopts.
    gchar **providers = gst_device_monitor_get_providers(m_monitor.get());
    for (gchar **name = providers; name && *name; ++name) {
        GstDeviceProviderHandle provider = GstDeviceProviderHandle::adopt(gst_device_provider_factory_get_by_name(*name));
        if (!provider)
            continue;
        m_providers.push_back(provider);
        if (!gst_device_provider_is_started(provider.get())) {
            qCDebug(lcCapture) << "device provider" << *name << "could not start; tried again every"
                               << kRetryMilliseconds / 1000 << "s";
            m_idle.push_back(std::move(provider));
        }
    }
    g_strfreev(providers);
    // The timer runs only while some provider is idle; retryIdleProviders() stops it once none is
    // left.
    if (!m_idle.empty()) {
        connect(&m_retryTimer, &QTimer::timeout, this, &DeviceWatch::retryIdleProviders);
        m_retryTimer.start(kRetryMilliseconds);
    }
}

DeviceWatch::~DeviceWatch()
{
    m_retryTimer.stop();
    // The observer goes first, so no bus message is handled while the providers and the monitor
    // are stopped.
    m_observer.reset();
    // What this watch started, it stops; the monitor stops what it started.
    for (const GstDeviceProviderHandle &provider : m_startedLater)
        gst_device_provider_stop(provider.get());
    // The monitor is stopped only when its start succeeded.
    if (m_monitoring)
        gst_device_monitor_stop(m_monitor.get());
}

std::vector<GstDeviceHandle> DeviceWatch::devices(const char *deviceClass)
{
    if (!m_monitoring) {
        // Nothing keeps the list: it is probed, though never more often than
        // the retry interval, since a failing probe may cost a connection.
        const qint64 now = m_clock();
        // The list is cleared and read anew, so devices that have left drop out; with a probe at
        // 10000 ms, a call at 14000 reuses the list and one at 15000 probes again
        // (kProbeMilliseconds is 5000).
        if (!m_probed || now - m_probedAt >= kProbeMilliseconds) {
            m_probed = true;
            m_probedAt = now;
            m_devices.clear();
            const GstObjectListOwner listed(gst_device_monitor_get_devices(m_monitor.get()));
            for (GList *item = listed.get(); item; item = item->next)
                add(static_cast<GstDevice *>(item->data));
        }
    }
    // Worked out on each call, since a provider started later by retryIdleProviders() may hide
    // others from then on.
    const QStringList hidden = hiddenProviders();
    std::vector<GstDeviceHandle> result;
    for (const GstDeviceHandle &device : m_devices) {
        if (gst_device_has_classes(device.get(), deviceClass) && !hidden.contains(providerOf(device.get())))
            result.push_back(device);
    }
    return result;
}

QStringList DeviceWatch::hiddenProviders() const
{
    QStringList hidden;
    for (const GstDeviceProviderHandle &provider : m_providers) {
        // A provider that is not running hides nothing.
        if (!gst_device_provider_is_started(provider.get()))
            continue;
        gchar **names = gst_device_provider_get_hidden_providers(provider.get());
        // The V4L2 provider is never counted as hidden, so a camera stays listed by its V4L2 node
        // even where the PipeWire provider hides that provider.
        for (gchar **name = names; name && *name; ++name)
            if (std::strcmp(*name, "v4l2deviceprovider") != 0)
                hidden.append(QString::fromUtf8(*name));
        g_strfreev(names);
    }
    return hidden;
}

QString DeviceWatch::providerOf(GstDevice *device)
{
    // A device's GStreamer parent is the provider that made it; no parent, or a parent that is not
    // a provider, gives an empty name.
    GstObject *provider = GST_OBJECT_PARENT(device);
    if (!provider || !GST_IS_DEVICE_PROVIDER(provider))
        return QString();
    GstDeviceProviderFactory *factory = gst_device_provider_get_factory(GST_DEVICE_PROVIDER(provider));
    return factory ? QString::fromUtf8(GST_OBJECT_NAME(factory)) : QString();
}

void DeviceWatch::add(GstDevice *device)
{
    // Devices are told apart by object pointer: one unplugged and plugged back in is a new object
    // and is added again.
    const auto same = [device](const GstDeviceHandle &held) { return held.get() == device; };
    if (std::none_of(m_devices.begin(), m_devices.end(), same))
        m_devices.push_back(GstDeviceHandle::addRef(device));
}

void DeviceWatch::remove(GstDevice *device)
{
    std::erase_if(m_devices, [device](const GstDeviceHandle &held) { return held.get() == device; });
}

void DeviceWatch::message(GstMessage *message)
{
    GstDevice *device = nullptr;
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_DEVICE_ADDED:
        // Each parse call hands out a reference to the device, dropped after the switch.
        gst_message_parse_device_added(message, &device);
        add(device);
        break;
    case GST_MESSAGE_DEVICE_REMOVED:
        gst_message_parse_device_removed(message, &device);
        remove(device);
        break;
    case GST_MESSAGE_DEVICE_CHANGED: {
        GstDevice *before = nullptr;
        gst_message_parse_device_changed(message, &device, &before);
        // The changed device takes the place of the one it was.
        const auto at = std::find_if(m_devices.begin(), m_devices.end(),
                                     [before](const GstDeviceHandle &held) { return held.get() == before; });
        // Replacing in place keeps the device's position, and so its place in devices()'s order.
        if (at != m_devices.end())
            *at = GstDeviceHandle::addRef(device);
        else
            add(device);
        // The previous device from the message carries its own reference, released here.
        if (before)
            gst_object_unref(before);
        break;
    }
    default:
        // Other message types leave the list as it is and emit nothing.
        return;
    }
    if (device)
        gst_object_unref(device);
    Q_EMIT changed();
}

// A provider that could not start (no sound server yet) may start now: its
// devices then come as arrival messages. A failed start leaves nothing open.
void DeviceWatch::retryIdleProviders()
{
    // erase() returns the next element, so the iterator is advanced by hand only for a provider
    // that still fails to start.
    for (auto it = m_idle.begin(); it != m_idle.end();) {
        if (!gst_device_provider_start(it->get())) {
            ++it;
            continue;
        }
        qCDebug(lcCapture) << "device provider" << GST_OBJECT_NAME(it->get()) << "started";
        m_startedLater.push_back(std::move(*it));
        it = m_idle.erase(it);
    }
    if (m_idle.empty())
        m_retryTimer.stop();
}
