/*
 * Takes the program from its command line to its last window. The library is initialised first,
 * then the sign-in runs on a thread of its own while this thread waits in a local event loop. The
 * main window is built only from a signed-in user, so giving up goes straight on to the shutdown
 * of the library.
 */
#include "display/look.h"
#include "korva/entry.h"
#include "main_window.h"
#include "platform/thread/services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStandardPaths>

namespace korva::host {
namespace {

std::string settingsFile() {
    const QDir folder(qEnvironmentVariable(
        "KORVA_HOME", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/korva"));
    folder.mkpath(".");
    return folder.absoluteFilePath("korva.ini").toStdString();
}

std::optional<SignedIn> askForUser(const std::string& conninfo, const std::string& login) {
    std::optional<SignedIn> user;
    QEventLoop untilOver;
    // Both callbacks refer to locals of this function, so it may not return while they can still
    // run. The loop below holds it until the second one calls quit().
    const WindowThread thread(
        nullptr, [&](Display& display) { user = signIn(display, conninfo, login); }, [&] { untilOver.quit(); });
    untilOver.exec();
    return user;
}

} // namespace
} // namespace korva::host

int main(int argc, char** argv) {
    using namespace korva;
    using namespace korva::host;

    const QApplication application(argc, argv);
    // The sign-in closes before the main window exists, and MainWindow hides while its threads
    // finish. Neither may end the program; MainWindow calls exit() itself.
    QApplication::setQuitOnLastWindowClosed(false);
    applyLook();

    const QCommandLineOption database("database", "The database, as libpq names one: \"host=... dbname=...\".",
                                      "CONNINFO");
    const QCommandLineOption login("login", "Signs in without asking, where no password is needed.", "NAME");
    QCommandLineParser arguments;
    arguments.setApplicationDescription("KORVA: shop-floor transactions");
    arguments.addHelpOption();
    arguments.addOptions({database, login});
    arguments.process(application);
    if (!arguments.isSet(database) || !arguments.positionalArguments().empty())
        arguments.showHelp(2);

    // The library keeps pointing at it until it is unloaded.
    static INIClass settings;
    settings.Init(settingsFile());
    KORVA_INIT(nullptr, &settings);
    if (auto user = askForUser(arguments.value(database).toStdString(), arguments.value(login).toStdString())) {
        MainWindow window(std::move(*user));
        window.show();
        QApplication::exec();
    }
    KORVA_KILL();
}
