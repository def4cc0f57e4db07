// The main window's start-up as the program starts it, for bench_avvio: in the current folder,
// ended once the window is painted. A program of its own, so that the bench's own libraries are
// not loaded with it.
#include "AvvioFinestra.h"
#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Assegni"));
    DialoghiQt dialoghi;
    ImpostaDialoghi(&dialoghi);
    FrmAssegni principale;
    principale.Carica();
    return FinoAlDisegno(principale);
}
