#pragma once

#include "GstHandle.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

// What an error message says: the error itself, its text ("unknown error"
// without one) and the element's details for the log.
struct BusError
{
    GErrorOwner error;
    QString reason;
    QByteArray details;

    static BusError of(GstMessage *message);
};

// Brings the messages of a bus (a pipeline's, the device monitor's) to the
// GUI thread: the bus's file descriptor wakes a socket notifier, and every
// message waiting on the bus goes to the filter, in the order it was posted.
// The one way the program hears from GStreamer's own threads; no bus has a
// sync handler. Destroying the observer, also from inside its filter, stops
// the hand-over at once.
class BusObserver : public QObject
{
    Q_OBJECT

public:
    using Filter = std::function<void(GstMessage *message)>;

    BusObserver(GstBusHandle bus, Filter filter, QObject *parent = nullptr);
    ~BusObserver() override;

    // Hands over the messages waiting now, as after a wait on this thread.
    void processPending();

private:
    GstBusHandle m_bus;
    Filter m_filter;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::shared_ptr<bool> m_alive;
};
