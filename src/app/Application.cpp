#include "Application.h"

#include "Config.h"
#include "Translation.h"

#include "ImageCanvas.h"
#include "LiveSource.h"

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
    if (!Translation::loadCatalogue(*translator, language, QCoreApplication::applicationDirPath())
        && language != QLatin1String("en"))
        qCDebug(lcApp) << "no catalogue for language" << language << "- staying in English";
    QCoreApplication::installTranslator(translator.get());

    int exitCode = 0;
    {
        // Stands in for the main window until it exists: the live picture.
        ImageCanvas window;
        window.setWindowTitle(QStringLiteral("Dazuzeru Vovuva"));
        window.setToolTip(QCoreApplication::translate("Application", "Dazuzeru Vovuva is starting."));
        window.resize(800, 600);
        Config *config = Config::instance();
        auto live = std::make_unique<LiveSource>(&window, config->resolution().width(), config->resolution().height(),
                                                 config->recordingResolution().width(),
                                                 config->recordingResolution().height());
        window.show();
        exitCode = QApplication::exec();
        live.reset(); // the camera stops before its canvas goes
    }
    translator.reset();
    app.reset();
    return exitCode;
}
