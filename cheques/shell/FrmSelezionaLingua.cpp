/*
 * Draws three flags and sets each beside a radio button in a modal dialog that gives the program
 * its language. The constructor builds the controls from a table and checks the button that fits
 * the current language. The OK button runs cmdOK_Click, which puts the choice in the shared state,
 * stores it, refreshes the captions through the caller's callback and then accepts. There are
 * three buttons but two languages: both English ones give Lingua::Inglese.
 */
#include "shell/FrmSelezionaLingua.h"

#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Geometria.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

enum class Bandiera { Italia, RegnoUnito, Usa };

// Paints on a white ground, so each flag's white parts are simply what is left unpainted or is
// painted white again over a colour.
QPixmap DisegnaBandiera(Bandiera bandiera, QSize dimensione) {
    QPixmap pixmap(dimensione);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    const int w = dimensione.width(), h = dimensione.height();
    switch (bandiera) {
    case Bandiera::Italia:
        p.fillRect(0, 0, w / 3, h, QColor(0, 146, 70));
        // The right band takes what integer division leaves over: at a width of 35 green covers 0
        // to 10 and red 23 to 34.
        p.fillRect(2 * w / 3, 0, w - 2 * w / 3, h, QColor(206, 43, 55));
        break;
    case Bandiera::RegnoUnito: {
        p.fillRect(0, 0, w, h, QColor(1, 33, 105));
        // The order matters here: white diagonals, thinner red ones over them, then the white
        // cross and the red cross on top. Each white bar starts 2 pixels before its red one and is
        // 4 thicker, which leaves a 2 pixel border on both sides.
        p.setPen(QPen(Qt::white, h / 5.0));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(QColor(200, 16, 46), h / 12.0));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.fillRect(0, h * 2 / 5 - 2, w, h / 5 + 4, Qt::white);
        p.fillRect(w / 2 - h / 10 - 2, 0, h / 5 + 4, h, Qt::white);
        p.fillRect(0, h * 2 / 5, w, h / 5, QColor(200, 16, 46));
        p.fillRect(w / 2 - h / 10, 0, h / 5, h, QColor(200, 16, 46));
        break;
    }
    case Bandiera::Usa:
        // Steps over the odd stripes, which stay white, and paints seven red ones; the blue corner
        // below is seven stripes high. Fractional rectangles avoid the error that rounding each
        // stripe to whole pixels would add up.
        for (int i = 0; i < 13; i += 2)
            p.fillRect(QRectF(0, i * h / 13.0, w, h / 13.0), QColor(178, 34, 52));
        p.fillRect(QRectF(0, 0, w * 0.4, h * 7 / 13.0), QColor(60, 59, 110));
        break;
    }
    p.setPen(Qt::gray);
    // A one pixel outline reaches one pixel past the width and height given, so the 1 taken off
    // keeps it inside the pixmap.
    p.drawRect(0, 0, w - 1, h - 1);
    return pixmap;
}

} // namespace

FrmSelezionaLingua::FrmSelezionaLingua(std::function<void()> didascalie, QWidget* parent)
    : QDialog(parent), impostaDidascalie(std::move(didascalie)) {
    setObjectName(QStringLiteral("frmSelezionaLingua"));
    setFont(CarattereFinestre());
    // With CustomizeWindowHint the window gets only the title bar hints named here, so no close
    // button is asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    const QFont carattere = CarattereFinestre(9.75);
    // Wide enough for its title beside the title bar's icon and buttons in either language;
    // the flags and the button stay in the middle.
    constexpr int Larghezza = 4200;
    // Half of what the width has over the 2985 of the contents, (4200 - 2985) / 2 = 607 twips, is
    // added to each control's left position.
    constexpr int Scarto = (Larghezza - 2985) / 2;
    const struct {
        QRadioButton** opzione;
        const char* nome;
        const char* didascalia;
        int alto, altezza;
        Bandiera bandiera;
        int altoFigura;
    } opzioni[] = {
        {&optItaliano, "optItaliano", "Italiano", 240, 255, Bandiera::Italia, 120},
        {&optInglese, "optInglese", "English", 720, 255, Bandiera::RegnoUnito, 600},
        {&optUSA, "optUSA", "English / USA", 1080, 375, Bandiera::Usa, 1080},
    };
    int numero = 1;
    for (const auto& o : opzioni) {
        auto* figura = new QLabel(this);
        figura->setObjectName(QStringLiteral("Picture%1").arg(numero++));
        PosizionaTwips(figura, Scarto + 240, o.altoFigura, 615, 495);
        // The label must have its place before this line, since the picture's size is taken from
        // the label's own.
        figura->setPixmap(DisegnaBandiera(o.bandiera, figura->size() - QSize(6, 8)));
        figura->setAlignment(Qt::AlignCenter);
        *o.opzione = new QRadioButton(QString::fromUtf8(o.didascalia), this);
        (*o.opzione)->setObjectName(QLatin1String(o.nome));
        (*o.opzione)->setFont(carattere);
        PosizionaTwips(*o.opzione, Scarto + 960, o.alto, 1935, o.altezza);
    }
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    PosizionaTwips(cmdOK, Scarto + 720, 1560, 1575, 375);
    cmdOK->setDefault(true);
    (new ControlliUscita(this))->Comando(cmdOK, [this] { cmdOK_Click(); });

    setWindowTitle(Testo(T::SelezioneLingua));
    // A stored Inglese does not tell which English button was used, so the USA one is checked for
    // it.
    if (Stato().LinguaCorrente == Lingua::Italiano)
        optItaliano->setChecked(true);
    else
        optUSA->setChecked(true);
    DimensioniEsterneTwips(this, Larghezza, 2055);
    FinestraFissa(this);
    CentraFinestra(this);
}

void FrmSelezionaLingua::cmdOK_Click() {
    // The buttons share one parent, so Qt keeps at most one of them checked.
    if (optItaliano->isChecked()) {
        Stato().LinguaCorrente = Lingua::Italiano;
        ScriviLinguaCorrente(Lingua::Italiano);
    } else if (optInglese->isChecked() || optUSA->isChecked()) {
        Stato().LinguaCorrente = Lingua::Inglese;
        ScriviLinguaCorrente(Lingua::Inglese);
    }
    // Runs after the state has changed, so that the captions are made in the new language; calling
    // an empty std::function would throw.
    if (impostaDidascalie)
        impostaDidascalie();
    accept();
}

// OK hides the dialog without a close event: any close event is the user trying another way out.
void FrmSelezionaLingua::closeEvent(QCloseEvent* evento) {
    evento->ignore();
}
