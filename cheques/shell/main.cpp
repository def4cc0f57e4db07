// The cheque program: the main window, or one of the command-line tasks.
#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/RigaDiComando.h"
#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QTextStream>
#include <cstring>
#include <memory>

namespace {

// The tasks answer on standard output and error only with their own words.
void SoloMessaggiGravi(QtMsgType tipo, const QMessageLogContext& contesto,
                       const QString& messaggio) {
    if (tipo == QtDebugMsg || tipo == QtInfoMsg || tipo == QtWarningMsg)
        return;
    QTextStream(stderr) << (contesto.category ? contesto.category : "") << ": " << messaggio
                        << Qt::endl;
}

// The tasks that print need fonts and the printer; the others run without either, on a plain
// core application that loads no platform plugin.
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

    const std::unique_ptr<QCoreApplication> app =
        finestra ? std::make_unique<QApplication>(argc, argv)
        : stampa ? std::make_unique<QGuiApplication>(argc, argv)
                 : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationVersion(
        QString::number(FrmInformazioniSu::Versione / 100.0, 'f', 2));
    if (!finestra)
        return RigaDiComando(QCoreApplication::arguments().mid(1));

    DialoghiQt dialoghi;
    ImpostaDialoghi(&dialoghi);
    FrmAssegni principale;
    principale.Carica();
    principale.show();
    return QCoreApplication::exec();
}
