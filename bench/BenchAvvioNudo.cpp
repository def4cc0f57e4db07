// The bare window bench_avvio measures the main window against: a Qt application showing one
// window with one combo box, ended once it is painted.
#include "AvvioFinestra.h"

#include <QApplication>
#include <QComboBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget finestra;
    finestra.resize(480, 320);
    auto* scelta = new QComboBox(&finestra);
    scelta->addItem(QStringLiteral("Banca Popolare A4"));
    scelta->move(20, 20);
    return FinoAlDisegno(finestra);
}
