// The program over a stretch of ordinary use without a sound server: the
// files it holds open stay as many as they were. Run with and without the
// simulated camera (see CMakeLists.txt).

#include "LiveSource.h"
#include "MainWindowHarness.h"

#include <QDir>

using namespace Harness;

namespace {

int openFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                       .size());
}

} // namespace

class TestOpenFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        // No sound server, whatever runs on this machine: a client that
        // looks for one finds nothing.
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        qputenv("PIPEWIRE_REMOTE", "/nonexistent/pipewire-0");
        start(m_home);
    }

    // Thirty seconds of the live view (sixty presence polls): the camera is
    // taken or said to be missing, and the count of open files stays flat.
    void openFilesStayFlat()
    {
        AnsweringDialogs dialogs;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const bool camera = qEnvironmentVariableIsSet("DAZUZERU_SIMULATED_CAMERA");
        if (camera)
            QTRY_VERIFY_WITH_TIMEOUT(window.liveSource()->isCameraPresent(), 30000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(!window.liveSource()->notice().isEmpty(), 30000);
        QTest::qWait(1000); // the preview's threads and files are up
        const int before = openFiles();
        QDeadlineTimer stretch(30000);
        int most = before;
        while (!stretch.hasExpired()) {
            QTest::qWait(500);
            most = std::max(most, openFiles());
        }
        const int after = openFiles();
        qInfo("open files: %d at the start, %d at most, %d after 30 s", before, most, after);
        QVERIFY2(after <= before + 2, qPrintable(QStringLiteral("%1 files open after 30 s, %2 before").arg(after).arg(before)));
        QCOMPARE(window.liveSource()->isCameraPresent(), camera);
    }
};

QTEST_MAIN(TestOpenFiles)
#include "tst_open_files.moc"
