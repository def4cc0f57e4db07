// The cheque program: the main window, or one of the command-line tasks.
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "base/Programma.h"
#include "printing/ComandoStampa.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

const char* const Aiuto =
    "Usage: assegni [COMMAND]\n"
    "Prints bank cheques from an archive of cheque models and lists.\n"
    "\n"
    "Without a command the main window opens, on the archive named by \"Assegni.ini\"\n"
    "in the current directory.\n"
    "\n"
    "Commands:\n"
    "  create-archive FILE     create a new archive with the three tables\n"
    "  --demo DIR              create DIR with a demo archive and its \"Assegni.ini\"\n"
    "  print-cheques --database FILE --list N --model DESCRIPTION --pdf OUT\n"
    "                [--first-sheet N] [--no-header-first-sheet] [--print-date]\n"
    "                [--language it|en]\n"
    "                          print the cheques of a list to a PDF file\n"
    "  print-mask --database FILE --model DESCRIPTION --pdf OUT [--language it|en]\n"
    "                          print the test mask of a model to a PDF file\n"
    "  --help                  show this help\n"
    "  --version               show the version\n";

int Rifiuta(const QString& messaggio) {
    QTextStream(stderr) << "assegni: " << messaggio << Qt::endl;
    return 1;
}

// The commands answer on standard output and error only with their own words.
void SoloMessaggiGravi(QtMsgType tipo, const QMessageLogContext& contesto,
                       const QString& messaggio) {
    if (tipo == QtDebugMsg || tipo == QtInfoMsg || tipo == QtWarningMsg)
        return;
    QTextStream(stderr) << (contesto.category ? contesto.category : "") << ": " << messaggio
                        << Qt::endl;
}

bool SenzaSchermo() {
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char** argv) {
    const QString comando = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const bool finestra = comando.isEmpty();
    if (!finestra) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen"); // the commands need no screen
        qInstallMessageHandler(SoloMessaggiGravi);
    }
    if (finestra && SenzaSchermo())
        return Rifiuta(QStringLiteral(
            "no display found: set DISPLAY, or print with the print-cheques command"));

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationVersion(
        QString::number(FrmInformazioniSu::Versione / 100.0, 'f', 2));
    const QStringList argomenti = app.arguments().mid(1);

    if (finestra) {
        DialoghiQt dialoghi;
        ImpostaDialoghi(&dialoghi);
        FrmAssegni principale;
        principale.Carica();
        principale.show();
        return app.exec();
    }
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h")) {
        std::fputs(Aiuto, stdout);
        return 0;
    }
    if (comando == QLatin1String("--version")) {
        std::printf("assegni %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (comando == QLatin1String("print-cheques") || comando == QLatin1String("print-mask"))
        return ComandoStampa(argomenti);
    try {
        if (comando == QLatin1String("create-archive")) {
            if (argomenti.size() != 2)
                return Rifiuta(QStringLiteral("create-archive needs one FILE"));
            if (QFileInfo::exists(argomenti[1]))
                return Rifiuta(
                    QStringLiteral("%1 already exists; it is left as it is").arg(argomenti[1]));
            CreaArchivioVuoto(argomenti[1]);
            return 0;
        }
        if (comando == QLatin1String("--demo")) {
            if (argomenti.size() != 2)
                return Rifiuta(QStringLiteral("--demo needs one DIR"));
            const QString percorso = CreaDimostrazione(argomenti[1]);
            std::printf("%s\n", qPrintable(percorso));
            return 0;
        }
    } catch (const ErroreArchivio& e) {
        return Rifiuta(e.Messaggio());
    }
    return Rifiuta(QStringLiteral("unknown command %1 (see assegni --help)").arg(comando));
}
