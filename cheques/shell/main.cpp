// The cheque program: the main window, or one of the command-line tasks. The tasks that do
// not print run on a core application, with no display and no fonts; the printing tasks on a
// GUI application without a window (the offscreen platform serves).
#include "archive/LuogoArchivio.h"
#include "base/Impostazioni.h"
#include "base/NomiFile.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/RigaDiComando.h"
#include "shell/compiti/Compito.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <memory>

namespace {

// The tasks answer on standard output and error only with their own words.
void SoloMessaggiGravi(QtMsgType tipo, const QMessageLogContext& contesto,
                       const QString& messaggio) {
    if (tipo == QtDebugMsg || tipo == QtInfoMsg || tipo == QtWarningMsg)
        return;
    ScriviErrore(QString::fromUtf8(contesto.category ? contesto.category : "") +
                 QStringLiteral(": ") + messaggio);
}

bool SenzaSchermo() {
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The application each use needs: widgets for the window, fonts and the printer for printing,
// Qt Core alone for the rest.
std::unique_ptr<QCoreApplication> Applicazione(int& argc, char** argv, bool finestra, bool stampa) {
    if (finestra)
        return std::make_unique<QApplication>(argc, argv);
    if (stampa)
        return std::make_unique<QGuiApplication>(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const bool finestra = argc <= 1;
    const bool stampa = !finestra && CompitoCheStampa(QString::fromLocal8Bit(argv[1]));
    if (!finestra) {
        if (stampa && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen"); // printing needs no screen
        qInstallMessageHandler(SoloMessaggiGravi);
    }
    if (finestra && SenzaSchermo()) {
        Stato().LinguaCorrente = LinguaDellUtente();
        ScriviErrore(Testo(T::NessunoSchermo).arg(QStringLiteral("print-cheques")));
        return 1;
    }

    const std::unique_ptr<QCoreApplication> app = Applicazione(argc, argv, finestra, stampa);
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationVersion(
        QString::number(FrmInformazioniSu::Versione / 100.0, 'f', 2));
    // A server's password is asked for: in a dialog by the window, on the terminal by a task.
    ChiediPasswordAllUtente();
    if (!finestra) {
        // File names by their bytes, whatever they are: Qt's own list would change a byte
        // that is not UTF-8 into U+FFFD, and so name another file.
        QStringList argomenti;
        for (int i = 1; i < argc; ++i)
            argomenti << NomeDaByte(argv[i]);
        return RigaDiComando(argomenti);
    }

    ImpostaFinestre();
    DialoghiQt dialoghi;
    ImpostaDialoghi(&dialoghi);
    FrmAssegni principale;
    principale.Carica();
    principale.show();
    return QCoreApplication::exec();
}
