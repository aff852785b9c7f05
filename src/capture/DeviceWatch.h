#pragma once

#include "BusObserver.h"
#include "GstHandle.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// The machine's cameras and microphones, kept by one device monitor that
// runs as long as the watch lives. The list is read from the providers once
// when the monitor starts and then follows their arrival, removal and change
// messages: reading it never asks a provider anything. A provider that could
// not start (a sound server that is not running) is never probed again, since
// its probe opens a connection each time and leaves it open; its start is
// tried again now and then, which costs nothing when it fails. Where no
// provider can monitor at all, the list is probed, at most once a retry
// interval. Every provider's devices are watched, also those of a provider
// that another one hides (PipeWire's hides the V4L2 one): a hidden
// provider's devices are left out as the monitor would leave them out, except
// the V4L2 provider's, since a camera is taken from its V4L2 node (LiveSource
// keeps one entry of a node that two providers list). Lives on the GUI
// thread.
class DeviceWatch : public QObject
{
    Q_OBJECT

public:
    // How often a provider that could not start is tried again, and how
    // often the list is probed where nothing monitors.
    static constexpr int kRetryMilliseconds = 30000;
    static constexpr int kProbeMilliseconds = 5000;

    // clock: milliseconds on a monotonic scale (tests inject their own).
    explicit DeviceWatch(QObject *parent = nullptr, std::function<qint64()> clock = {});
    ~DeviceWatch() override;

    // The devices of a class ("Video/Source", "Audio/Source") in the
    // monitor's order; V4L2 cameras also where another provider lists them.
    std::vector<GstDeviceHandle> devices(const char *deviceClass);
    // The providers keep the list (a device pulled and plugged back in is a
    // new object); false where it is probed.
    bool monitoring() const { return m_monitoring; }
    // The factory name of the provider that listed a device
    // ("v4l2deviceprovider", "pipewiredeviceprovider"); empty when none did.
    static QString providerOf(GstDevice *device);

Q_SIGNALS:
    // A device arrived, left or changed.
    void changed();

private:
    void message(GstMessage *message);
    void add(GstDevice *device);
    void remove(GstDevice *device);
    void retryIdleProviders();
    // Providers that a started provider hides, but for the V4L2 one.
    QStringList hiddenProviders() const;

    std::function<qint64()> m_clock;
    GstDeviceMonitorHandle m_monitor;
    std::unique_ptr<BusObserver> m_observer;
    bool m_monitoring = false;
    std::vector<GstDeviceHandle> m_devices;
    std::vector<GstDeviceProviderHandle> m_providers; // every provider of the monitor
    // Providers of the monitor that did not start, and those this watch
    // started itself later (stopped by it again).
    std::vector<GstDeviceProviderHandle> m_idle;
    std::vector<GstDeviceProviderHandle> m_startedLater;
    qint64 m_probedAt = 0;
    bool m_probed = false;
    QTimer m_retryTimer;
};
