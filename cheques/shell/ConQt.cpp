// The part of the program that needs Qt's GUI: the main window and the printing tasks. Built
// as a module that the executable loads only for them, so that the other tasks start without
// the GUI libraries.
#include "shell/ConQt.h"

#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/RigaDiComando.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Finestre.h"

#include <QApplication>
#include <memory>

extern "C" int AssegniConQt(int argc, char** argv) {
    const bool finestra = argc <= 1;
    // Printing needs fonts and the printer, not the widgets.
    const std::unique_ptr<QGuiApplication> app =
        finestra ? std::make_unique<QApplication>(argc, argv)
                 : std::make_unique<QGuiApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    QCoreApplication::setApplicationVersion(
        QString::number(FrmInformazioniSu::Versione / 100.0, 'f', 2));
    if (!finestra)
        return RigaDiComando(QCoreApplication::arguments().mid(1));

    ImpostaFinestre();
    DialoghiQt dialoghi;
    ImpostaDialoghi(&dialoghi);
    FrmAssegni principale;
    principale.Carica();
    principale.show();
    return QCoreApplication::exec();
}
