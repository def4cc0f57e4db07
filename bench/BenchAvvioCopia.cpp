// A copy of the main window on the demo archive made of Qt's own widgets alone, for bench_avvio:
// the same controls at the same places, with the same Italian texts, font, colours, picture and
// menus, and nothing of the program (no archive, no settings, none of its libraries). Its
// first paint is the main window's pixel for pixel; what it costs beside the bare window is
// what Qt itself costs to start that window. Ends once it is painted.
#include "AvvioFinestra.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>

namespace {

const QColor BluScuro(0, 0, 128);
const QColor VerdeScuro(0, 128, 0);

template <class Controllo> Controllo* Crea(QWidget* genitore, int x, int y, int w, int h) {
    auto* c = new Controllo(genitore);
    c->setGeometry(x, y, w, h);
    return c;
}

void Colora(QWidget* controllo, const QColor& colore) {
    QPalette p = controllo->palette();
    p.setColor(QPalette::WindowText, colore);
    controllo->setPalette(p);
}

QLabel* Etichetta(QWidget* genitore, int x, int y, int w, int h, const char* testo,
                  const QColor& colore = BluScuro) {
    auto* l = Crea<QLabel>(genitore, x, y, w, h);
    l->setText(QString::fromUtf8(testo));
    Colora(l, colore);
    return l;
}

QPushButton* Pulsante(QWidget* genitore, int x, int y, int w, int h, const char* testo) {
    auto* b = Crea<QPushButton>(genitore, x, y, w, h);
    b->setText(QString::fromUtf8(testo));
    b->setAutoDefault(false);
    return b;
}

QGroupBox* Riquadro(QWidget* genitore, int x, int y, int w, int h, const char* titolo) {
    auto* g = Crea<QGroupBox>(genitore, x, y, w, h);
    g->setTitle(QString::fromUtf8(titolo));
    Colora(g, BluScuro);
    return g;
}

// The printer picture of the print buttons, drawn as the program draws it.
QPixmap Stampante() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 20, 16, 9));
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 26.5), QPointF(18, 26.5));
    return pixmap;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setWindowTitle(QStringLiteral("Ordelmo - Stampa assegni"));
    QFont carattere(QStringLiteral("Liberation Sans"));
    carattere.setStyleHint(QFont::SansSerif);
    carattere.setPointSizeF(8.25);
    finestra.setFont(carattere);
    QFont grassetto = carattere;
    grassetto.setBold(true);
    // Built with the window's font as the application's, as the program builds its window.
    QApplication::setFont(carattere);
    auto* area = new QWidget(&finestra);
    finestra.setCentralWidget(area);

    Etichetta(area, 0, 16, 121, 17, "Modulo assegno");
    auto* modulo = Crea<QComboBox>(area, 112, 16, 193, 21);
    modulo->setEditable(true);
    modulo->addItem(QStringLiteral("Banca Popolare A4"));
    modulo->setEditText(QString());
    Etichetta(area, 0, 48, 105, 17, "Elenco assegni");
    Crea<QLineEdit>(area, 112, 48, 65, 19);
    Pulsante(area, 184, 48, 17, 17, "?")->setFont(grassetto);
    Etichetta(area, 208, 48, 97, 33, "", VerdeScuro);
    Etichetta(area, 8, 104, 209, 17, "Numero assegni sul primo modulo");
    Crea<QLineEdit>(area, 216, 104, 41, 19);
    Crea<QCheckBox>(area, 8, 136, 281, 17)
        ->setText(QStringLiteral("Non considero pretestata sul primo foglio"));
    QGroupBox* modelli = Riquadro(area, 312, 8, 145, 113, "Funzioni Modulo");
    const char* const perModelli[] = {"Nuovo modulo", "Modifica modulo", "Cancella modulo"};
    for (int i = 0; i < 3; ++i)
        Pulsante(modelli, 24, 32 + 24 * i, 105, 17, perModelli[i]);
    Crea<QCheckBox>(area, 312, 136, 145, 17)->setText(QStringLiteral("Stampa data su assegni"));
    QGroupBox* elenchi = Riquadro(area, 472, 8, 145, 153, "Funzioni Elenco");
    const char* const perElenchi[] = {"Nuovo elenco", "Modifica elenco", "Importa elenco",
                                      "Copia elenco", "Cancella elenco"};
    for (int i = 0; i < 5; ++i)
        Pulsante(elenchi, 24, 24 + 24 * i, 97, 17, perElenchi[i]);
    const QPixmap stampante = Stampante();
    const struct {
        int x, w;
        const char* testo;
    } stampe[] = {{24, 153, "                   Stampa maschera"},
                  {192, 129, "           Stampa elenco"},
                  {336, 129, "           Stampa assegni"}};
    for (const auto& s : stampe) {
        QPushButton* b = Pulsante(area, s.x, 168, s.w, 57, s.testo);
        auto* figura = new QLabel(b);
        figura->setPixmap(stampante);
        figura->setGeometry(6, 12, 32, 32);
    }
    Pulsante(area, 488, 176, 113, 49, "Esci")->setFont(grassetto);
    QApplication::setFont(QFont());

    QMenu* file = finestra.menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* impostazioni = file->addMenu(QStringLiteral("&Setup"));
    impostazioni->addAction(QStringLiteral("Crea archivio"));
    impostazioni->addAction(QStringLiteral("Collega archivio"));
    file->addAction(QStringLiteral("Seleziona lingua"));
    file->addAction(QStringLiteral("Imposta stampante"));
    file->addSeparator();
    file->addAction(QStringLiteral("Fine"));
    QMenu* stampa = finestra.menuBar()->addMenu(QStringLiteral("Stampa"));
    stampa->addAction(QStringLiteral("Anteprima assegni"));
    stampa->addAction(QStringLiteral("Anteprima maschera"));
    finestra.menuBar()->addAction(QStringLiteral("Informazioni su"));

    area->setFixedSize(625, 233);
    finestra.resize(625, 251);
    return FinoAlDisegno(finestra);
}
