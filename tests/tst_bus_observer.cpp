// Messages posted on GStreamer's threads reach the GUI thread in order, and
// an observer destroyed by its own filter hands over nothing more.

#include "BusObserver.h"

#include <QTest>

#include <memory>
#include <thread>

namespace {

GstMessageHandle numbered(int number)
{
    GstStructure *body = gst_structure_new("numbered", "number", G_TYPE_INT, number, nullptr);
    return GstMessageHandle::adopt(gst_message_new_application(nullptr, body));
}

void postFromAnotherThread(GstBus *bus, int count)
{
    std::thread poster([bus, count] {
        for (int i = 1; i <= count; ++i)
            gst_bus_post(bus, numbered(i).release()); // the bus takes the message
    });
    poster.join();
}

} // namespace

class TestBusObserver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { gst_init(nullptr, nullptr); }

    void messagesArriveInOrderOnTheGuiThread()
    {
        const GstBusHandle bus = GstBusHandle::adopt(gst_bus_new());
        QList<int> numbers;
        bool elsewhere = false;
        BusObserver observer(bus, [&](GstMessage *message) {
            elsewhere |= QThread::currentThread() != thread();
            gint number = 0;
            gst_structure_get_int(gst_message_get_structure(message), "number", &number);
            numbers.append(number);
        });
        postFromAnotherThread(bus.get(), 5);
        QTRY_COMPARE_WITH_TIMEOUT(numbers.size(), 5, 10000);
        QCOMPARE(numbers, (QList<int>{ 1, 2, 3, 4, 5 }));
        QVERIFY(!elsewhere);
    }

    // The filter of a failing pipeline tears the pipeline down, observer and all.
    void destroyedByItsFilter()
    {
        const GstBusHandle bus = GstBusHandle::adopt(gst_bus_new());
        int handed = 0;
        std::unique_ptr<BusObserver> observer;
        observer = std::make_unique<BusObserver>(bus, [&](GstMessage *) {
            ++handed;
            observer.reset();
        });
        postFromAnotherThread(bus.get(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(!observer, 10000);
        QCoreApplication::processEvents();
        QCOMPARE(handed, 1);
    }
};

QTEST_GUILESS_MAIN(TestBusObserver)
#include "tst_bus_observer.moc"
