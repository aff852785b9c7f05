#include "Application.h"

#include "Config.h"
#include "Translation.h"

#include "MainWindow.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTranslator>

#include <gst/gst.h>

#include <memory>

Q_LOGGING_CATEGORY(lcApp, "dazuzeru.app")

int runApplication()
{
    // The command line is not handed on: no option, Qt's own included, changes anything.
    int argc = 0;
    char *argv[] = { nullptr };
    auto app = std::make_unique<QApplication>(argc, argv);
    // Config's store is bound to these names when it is first built.
    QCoreApplication::setOrganizationName(QStringLiteral("Calvetrix"));
    QCoreApplication::setApplicationName(QStringLiteral("Dazuzeru Vovuva"));

    // Before any source exists.
    gst_init(nullptr, nullptr);

    auto translator = std::make_unique<QTranslator>();
    const QString language = Config::instance()->language();
    if (Translation::loadCatalogue(*translator, language, QCoreApplication::applicationDirPath()))
        qCDebug(lcApp) << "catalogue loaded:" << translator->filePath();
    else if (language != QLatin1String("en"))
        qCDebug(lcApp) << "no catalogue for language" << language << "- staying in English";
    QCoreApplication::installTranslator(translator.get());
    // Qt's own buttons and dialogs in the same language.
    auto qtTranslator = std::make_unique<QTranslator>();
    if (Translation::loadQtCatalogue(*qtTranslator, language))
        QCoreApplication::installTranslator(qtTranslator.get());

    int exitCode = 0;
    {
        MainWindow window;
        window.show();
        exitCode = QApplication::exec();
        // The window stops a running recording and its sources as it goes.
    }
    qtTranslator.reset();
    translator.reset();
    app.reset();
    return exitCode;
}
