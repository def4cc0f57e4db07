// The cheque program: the main window, or one of the command-line tasks. The tasks that do
// not print run here on a core application, with no GUI library loaded; the main window and
// the printing tasks are in the module assegni-qt beside the program, loaded for them only.
#include "shell/ConQt.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/RigaDiComando.h"

#include <QCoreApplication>
#include <QTextStream>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

// The tasks answer on standard output and error only with their own words.
void SoloMessaggiGravi(QtMsgType tipo, const QMessageLogContext& contesto,
                       const QString& messaggio) {
    if (tipo == QtDebugMsg || tipo == QtInfoMsg || tipo == QtWarningMsg)
        return;
    QTextStream(stderr) << (contesto.category ? contesto.category : "") << ": " << messaggio
                        << Qt::endl;
}

bool CompitoCheStampa(const char* compito) {
    for (const char* nome : {"print-cheques", "print-mask", "print-report"})
        if (std::strcmp(compito, nome) == 0)
            return true;
    return false;
}

bool SenzaSchermo() {
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The module beside the program (the build tree, an installed bin/), or in ../lib/assegni.
int ConQt(int argc, char** argv) {
    char programma[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", programma, sizeof programma - 1);
    std::string cartella = n > 0 ? std::string(programma, size_t(n)) : std::string(argv[0]);
    cartella = cartella.substr(0, cartella.find_last_of('/') + 1);
    void* modulo = nullptr;
    for (const char* dove : {"assegni-qt.so", "../lib/assegni/assegni-qt.so"})
        if ((modulo = dlopen((cartella + dove).c_str(), RTLD_NOW | RTLD_LOCAL)))
            break;
    const auto avvia =
        modulo ? reinterpret_cast<int (*)(int, char**)>(dlsym(modulo, NomeConQt)) : nullptr;
    if (!avvia) {
        const char* perche = dlerror();
        QTextStream(stderr) << "assegni: the window and printing module cannot be loaded: "
                            << (perche ? perche : "assegni-qt.so not found") << Qt::endl;
        return 1;
    }
    return avvia(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const bool finestra = argc <= 1;
    const bool stampa = !finestra && CompitoCheStampa(argv[1]);
    if (!finestra) {
        if (stampa && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen"); // printing needs no screen
        qInstallMessageHandler(SoloMessaggiGravi);
    }
    if (finestra && SenzaSchermo()) {
        QTextStream(stderr)
            << "assegni: no display found: set DISPLAY, or print with the print-cheques command"
            << Qt::endl;
        return 1;
    }
    if (finestra || stampa)
        return ConQt(argc, argv);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationVersion(
        QString::number(FrmInformazioniSu::Versione / 100.0, 'f', 2));
    return RigaDiComando(QCoreApplication::arguments().mid(1));
}
