#include "ProgramIcon.h"
#include "Velquor.h"
#include "Versione.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kHelp[] =
    "Usage: velquor [FILE | irc://HOST[:PORT]/[CHANNEL][?KEY]]\n"
    "Hands a chat link to the IRC client Zandrel: makes it connect to the server and join\n"
    "the channel, or starts the client first. The Web browser starts it for an irc:// link\n"
    "or a link file; with no argument it opens its set-up window.\n"
    "\n"
    "Options:\n"
    "  FILE                 a link file: one link request\n"
    "  irc://HOST[:PORT]/[CHANNEL][?KEY]\n"
    "                       a link from the browser (ircs:// links are refused)\n"
    "  -h, --help           show this help and exit\n"
    "  --version            show the version and exit\n"
    "  --                   ends the options: a FILE may then begin with \"-\"\n"
    "\n"
    "Wrong options, no display, a link file that is missing or cannot be read, and a link\n"
    "that is refused (with a beep) are said on standard error, and the exit status is 1;\n"
    "otherwise it is 0.\n";

bool Is(const char* argument, const char* name) {
    return std::strcmp(argument, name) == 0;
}

int WrongArguments(const char* what, const char* argument) {
    std::fprintf(stderr, "velquor: %s: %s\nTry 'velquor --help'.\n", what, argument);
    return 1;
}

// Without a display QApplication cannot start its platform and aborts.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// A display that is named but does not answer makes Qt end the program with a fatal message:
// the program ends with that reason and status 1 instead of aborting.
void StartFailed(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(qFormatLogMessage(type, context, message)));
        return;
    }
    std::fprintf(stderr, "velquor: cannot open the display: %s\n",
                 qUtf8Printable(message.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[]) {
    // Options come first, before any display is needed: asked for from a terminal, a browser
    // passes a link or a link file's full path, never these.
    int first = 1;
    if (argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0') {
        const char* option = argv[1];
        const bool help = Is(option, "-h") || Is(option, "--help");
        if (Is(option, "--"))
            first = 2;
        else if (!help && !Is(option, "--version"))
            return WrongArguments("unknown option", option);
        else if (argc > 2)
            return WrongArguments("unexpected argument after the option", argv[2]);
        else if (help)
            return std::fputs(kHelp, stdout) < 0 || std::fflush(stdout) != 0;
        else
            return std::printf("velquor %s\n", ASSEGNI_VERSIONE) < 0 || std::fflush(stdout) != 0;
    }
    if (!HasDisplay()) {
        std::fputs("velquor: no display to show its windows on: neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set\n",
                   stderr);
        return 1;
    }

    // The link is ours to read: Qt is not handed the arguments, so none is taken for one of
    // its own options.
    QStringList arguments;
    for (int i = first; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    const QtMessageHandler previous = qInstallMessageHandler(StartFailed);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(previous);
    QApplication::setApplicationName(QStringLiteral("velquor"));
    QApplication::setWindowIcon(velquor::ProgramIcon());
    // The helper ends when its hidden window goes, not when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);

    velquor::Velquor helper(QApplication::applicationDirPath());
    return helper.Run(arguments);
}
