/*
 * Brings a GStreamer bus's messages to a filter on the thread that owns the observer, through a Qt
 * socket notifier on the bus's poll descriptor. Each wake empties the bus. A flag shared with the
 * destructor lets that loop stop as soon as the observer is destroyed.
 */
#include "BusObserver.h"

#include <QSocketNotifier>

BusObserver::BusObserver(GstBusHandle bus, Filter filter, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_filter(std::move(filter))
    , m_alive(std::make_shared<bool>(true))
{
    GPollFD pollFd{ -1, 0, 0 };
    gst_bus_get_pollfd(m_bus.get(), &pollFd);
    m_notifier = std::make_unique<QSocketNotifier>(pollFd.fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &BusObserver::processPending);
}

BusObserver::~BusObserver()
{
    *m_alive = false;
}

void BusObserver::processPending()
{
    // The filter may destroy this observer: it runs from a copy, and the
    // loop ends then.
    const std::shared_ptr<bool> alive = m_alive;
    const Filter filter = m_filter;
    while (*alive) {
        const GstMessageHandle message = GstMessageHandle::adopt(gst_bus_pop(m_bus.get()));
        // An empty bus ends this wake; the notifier fires again once the descriptor becomes
        // readable.
        if (!message)
            return;
        filter(message.get());
    }
}

BusError BusError::of(GstMessage *message)
{
    GError *rawError = nullptr;
    gchar *rawDebug = nullptr;
    gst_message_parse_error(message, &rawError, &rawDebug);
    BusError parsed{ GErrorOwner(rawError), QString(), QByteArray() };
    const GStringOwner debug(rawDebug);
    // Without a GError the reason is a fixed text. The debug string, when present, is copied into
    // details, and debug holds it until the function returns.
    parsed.reason = QString::fromUtf8(rawError ? rawError->message : "unknown error");
    parsed.details = debug ? QByteArray(debug.get()) : QByteArray();
    return parsed;
}
