#include "ProgramIcon.h"
#include "Velquor.h"
#include "Versione.h"

#include <QApplication>
#include <cstdio>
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
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

} // namespace

int main(int argc, char* argv[]) {
    // Asked for from a terminal, before any display is needed; a browser passes a link or a
    // link file's full path, never these.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return std::fputs(kHelp, stdout) < 0 || std::fflush(stdout) != 0;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("velquor %s\n", ASSEGNI_VERSIONE) < 0 || std::fflush(stdout) != 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velquor"));
    QApplication::setWindowIcon(velquor::ProgramIcon());
    // The helper ends when its hidden window goes, not when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    velquor::Velquor helper(QApplication::applicationDirPath());
    return helper.Run(arguments);
}
