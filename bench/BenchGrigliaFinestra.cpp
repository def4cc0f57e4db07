// The compilation window on a list, for bench_griglia: opened as the list catalogue opens it,
// closed once it is painted; prints the process's peak resident memory in KiB.
#include "Memoria.h"
#include "base/Programma.h"
#include "lists/FrmCompilaElenco.h"
#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    DialoghiQt dialoghi;
    ImpostaDialoghi(&dialoghi);
    Stato().LinguaCorrente = Lingua::Italiano;
    FrmCompilaElenco finestra(Connessione::Apri(QString::fromLocal8Bit(argv[1])));
    // The first paint of the window, its grid's included, then out.
    class Disegno : public QObject {
    public:
        explicit Disegno(FrmCompilaElenco& f) : f(f) {}
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() == QEvent::Paint && !fatto) {
                fatto = true;
                QTimer::singleShot(0, &f, [this] { f.cmdEsci_Click(); });
            }
            return false;
        }
        FrmCompilaElenco& f;
        bool fatto = false;
    } disegno(finestra);
    finestra.installEventFilter(&disegno);
    if (!finestra.Avvia(QByteArray(argv[2]).toInt()) || !disegno.fatto)
        return 1;
    std::printf("%ld\n", MemoriaKiB("VmHWM"));
    return 0;
}
