#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Starts the real program in a scratch home folder.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt's own options would take effect if the command line were handed on:
    // "-platform" naming a missing plug-in aborts any Qt program at once.
    void argumentsChangeNothing()
    {
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(DAZUZERU_EXECUTABLE),
                      { QStringLiteral("-platform"), QStringLiteral("no-such-platform"),
                        QStringLiteral("--help"), QStringLiteral("-reverse") });
        QVERIFY(program.waitForStarted());

        // The default folders appear once the settings exist, which is after
        // the application object has accepted its (empty) command line.
        const QString videos = home.path() + QStringLiteral("/Documents/Dazuzeru Vovuva/videos");
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(videos).isDir() || program.state() == QProcess::NotRunning,
                                 60000);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(QFileInfo(home.path() + QStringLiteral("/Documents/Dazuzeru Vovuva/images")).isDir());

        program.terminate();
        QVERIFY(program.waitForFinished(30000));
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
