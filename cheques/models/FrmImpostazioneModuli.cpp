/*
 * Shows and edits the layout of one cheque model: a position and width for each printed field,
 * plus the sheet settings, the year's digits and the unit of measure. Construction makes the
 * controls without their translated texts and records them in lists; ImpostaDidascalie then walks
 * those lists to set the texts. Avvia loads a row, or prepares a new model when the index is 0,
 * takes a snapshot of the values and runs the dialog. Saving checks the boxes, builds a Modello
 * and compares the row with the copy read earlier, so that another program's change is not
 * overwritten. The boxes are reached by their index in CaselleModello throughout.
 */
#include "models/FrmImpostazioneModuli.h"

#include "Controlli.h"
#include "archive/Connessione.h"
#include "base/EseguiComando.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"
#include "widgets/Finestre.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace controlli;

namespace {

const QColor Blu(0, 0, 128);
const QColor Porpora(128, 0, 128);
const QColor Marrone(128, 0, 0);
const QColor Verde(0, 128, 0);
const QColor Oliva(128, 128, 0);
const QColor BluDisegno(0, 0, 192);
// Both the brush of the cheque body and the background of the labels lying on it, so that the
// labels blend into the drawing.
const QColor GialloChiaro(0xFF, 0xFF, 0xC0);

// The static sketch of a cheque with its counterfoil and the two axes; drawn in twips.
class DisegnoAssegno : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        // From here on coordinates are twips, at 15 to a pixel: the cheque body, 4455 twips wide,
        // comes out 297 pixels wide.
        p.scale(1.0 / 15, 1.0 / 15);
        QPen penna(Qt::black);
        // A cosmetic pen keeps its width whatever the scale; an ordinary one would shrink to a
        // fifteenth of a pixel with the drawing.
        penna.setCosmetic(true);
        p.setPen(penna);
        const auto linea = [&](int x1, int y1, int x2, int y2) {
            p.drawLine(QPoint(x1, y1), QPoint(x2, y2));
        };
        // The counterfoil and its four writing lines.
        p.setBrush(Qt::white);
        p.drawRect(360, 480, 1095, 1455);
        for (int y : {840, 1080, 1320, 1560})
            linea(480, y, 1080, y);
        // The cheque body and the lines its fields are written on.
        p.setBrush(GialloChiaro);
        // The body starts at 1440 while the counterfoil ends at 360 + 1095 = 1455. Drawn second,
        // it covers the counterfoil's right edge, and one border line is left between the two.
        p.drawRect(1440, 480, 4455, 1455);
        linea(2160, 840, 5520, 840);
        linea(1680, 1200, 5520, 1200);
        linea(1680, 1560, 5520, 1560);
        linea(3720, 1800, 5520, 1800);
        // The axes, with their arrowheads.
        p.setBrush(Qt::black);
        linea(120, 240, 120, 2160);
        p.drawPolygon(QPolygon({QPoint(120, 240), QPoint(60, 390), QPoint(180, 390)}));
        linea(0, 2040, 6120, 2040);
        p.drawPolygon(QPolygon({QPoint(6120, 2040), QPoint(5970, 1980), QPoint(5970, 2100)}));
    }
};

// The frames of the printed fields, in reading order, as CaselleModello lists their boxes.
struct Riquadro {
    const char* nome;
    const char* campo; // the middle part of its boxes' names
    T testo;
    int x, y, w, h;
    // A field of the counterfoil: its frame title is brown instead of blue.
    bool matrice;
};
// The order is binding: CostruisciControlli gives each frame the next three entries of
// CaselleModello, starting from index 3. The 11 frames therefore take indices 3 to 35; moving a
// row here without moving its three boxes there would put boxes under the wrong title.
const Riquadro Riquadri[] = {
    {"fraCittà", "Città", T::RiquadroCitta, 240, 2160, 2175, 1095, false},
    {"fraData", "Data", T::RiquadroData, 2520, 2160, 2175, 1095, false},
    {"fraAnno", "Anno", T::RiquadroAnno, 4800, 2160, 3975, 1095, false},
    {"fraImpo", "Importo", T::RiquadroImporto, 240, 3360, 2175, 1095, false},
    {"fraImportoLettere", "ImportoLettere", T::RiquadroImportoLettere, 2520, 3360, 2175, 1095,
     false},
    {"fraIntestazione", "Intestazione", T::RiquadroIntestazione, 4800, 3360, 2175, 1095, false},
    {"fraFirma", "Firma", T::RiquadroFirma, 7080, 3360, 2175, 1095, false},
    {"fraBisData", "BisData", T::RiquadroDataMatrice, 240, 4560, 2175, 975, true},
    {"fraBisIntestazione", "BisIntestazione", T::RiquadroIntestazioneMatrice, 2520, 4560, 2175, 975,
     true},
    {"fraBisImporto", "BisImporto", T::RiquadroImportoMatrice, 4800, 4560, 2175, 975, true},
    {"fraCausale", "Causale", T::RiquadroCausale, 7080, 4560, 2175, 975, true},
};

// The labels of the sketch.
enum class Aspetto { Assegno, Matrice, Stampato };
// One text on the sketch, placed in twips. The names must be unique, because ImpostaDidascalie
// finds the labels again by name to size them.
struct EtichettaDisegno {
    const char* nome;
    int x, y;
    T testo; // 0: the first two digits of the year
    // Decides colour, background and slant: Stampato is upright black text, the other two are
    // italic, in blue on the cheque and in brown on the counterfoil.
    Aspetto aspetto;
};
const EtichettaDisegno EtichetteDisegno[] = {
    {"lblDisegnoDataM", 600, 600, T::DisegnoDataMatrice, Aspetto::Matrice},
    {"lblDisegnoImportoM", 480, 840, T::DisegnoImportoMatrice, Aspetto::Matrice},
    {"lblDisegnoIntestazioneM", 360, 1080, T::DisegnoIntestazioneMatrice, Aspetto::Matrice},
    {"lblDisegnoCausale", 480, 1320, T::RiquadroCausale, Aspetto::Matrice},
    {"lblDisegnoCittà", 2160, 600, T::RiquadroCitta, Aspetto::Assegno},
    {"lblDisegnoIL", 2640, 600, T::DisegnoLi, Aspetto::Stampato},
    {"lblDisegnoData", 3000, 600, T::RiquadroData, Aspetto::Assegno},
    {"lblDisegno19", 3480, 600, T{}, Aspetto::Stampato},
    {"lblDisegnoAnno", 3720, 600, T::RiquadroAnno, Aspetto::Assegno},
    {"lblDisegnoLit", 4320, 600, T::DisegnoLit, Aspetto::Stampato},
    {"lblDisegnoImporto", 4920, 600, T::RiquadroImporto, Aspetto::Assegno},
    {"lblDisegnoLire", 1680, 960, T::DisegnoLire, Aspetto::Stampato},
    {"lblDisegnoImportoLettere", 2280, 960, T::RiquadroImportoLettere, Aspetto::Assegno},
    {"lblDisegnoA", 1680, 1320, T::DisegnoA, Aspetto::Stampato},
    {"lblDisegnoIntestazione", 2280, 1320, T::RiquadroIntestazione, Aspetto::Assegno},
    {"lblDisegnoFirma2", 3360, 1560, T::RiquadroFirma, Aspetto::Stampato},
    {"lblDisegnoFirma", 4080, 1560, T::RiquadroFirma, Aspetto::Assegno},
};

QFont Grassetto(double punti) {
    QFont f = CarattereFinestre(punti);
    f.setBold(true);
    return f;
}

// A label inside a coloured frame keeps the ordinary text colour.
QLabel* EtichettaNera(QWidget* genitore, const QString& nome, int x, int y, int w, int h) {
    QLabel* l = Etichetta(genitore, "", x, y, w, h);
    // Set here because Etichetta takes the name as a plain C string, while the callers compose
    // theirs at run time.
    l->setObjectName(nome);
    ColoraTesto(l, QApplication::palette().color(QPalette::WindowText));
    return l;
}

} // namespace

// The order of the steps matters. The exit handler must exist before the controls and the menu
// register with it, and both must be built before ImpostaDidascalie and MostraUnita, which write
// into them.
FrmImpostazioneModuli::FrmImpostazioneModuli(const Connessione& aperto, QWidget* genitore)
    : QDialog(genitore), archivio(aperto) {
    setObjectName(QStringLiteral("frmImpostazioneModuli"));
    setFont(CarattereFinestre());
    setModal(true);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->setSpacing(0);
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("frmImpostazioneModuliArea"));
    disposizione->addWidget(area);
    uscite = new ControlliUscita(this);
    CostruisciControlli(area);
    CostruisciMenu();
    // The parent of a menu made by QMenuBar::addMenu is the bar itself, so this hands the whole
    // bar to the layout.
    disposizione->setMenuBar(mnuFile->parentWidget());
    ImpostaDidascalie();
    MostraUnita();
    DimensioniEsterneTwips(area, 9405, 6090);
    FinestraFissa(this);
}

FrmImpostazioneModuli::~FrmImpostazioneModuli() {
    // Done while the controls and the members still exist: the child widgets are deleted only
    // later, by the base class destructor, when this class's own members are already gone.
    uscite->Ferma();
}

// Fills caselle by index and, along the way, didascalie (controls with a translated text) and
// nomiCaselle (what the accessible name of each box is made of). A new control with a translated
// text must be added to didascalie, or it stays blank.
void FrmImpostazioneModuli::CostruisciControlli(QWidget* area) {
    // Created in reading order, which is also the tab order.
    lblTitolo = Etichetta(area, "lblTitolo", 600, 0, 8295, 375);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(Grassetto(13.5));
    ColoraTesto(lblTitolo, Blu);

    auto* disegno = CreaControllo<DisegnoAssegno>(area, "disegnoAssegno", 0, 0, 6240, 2160);
    // The sketch shares its area with the title and the sketch labels, which are its siblings. It
    // goes to the bottom of the stack so that it hides none of them.
    disegno->lower();
    for (const EtichettaDisegno& e : EtichetteDisegno) {
        // The size of 1 by 1 is provisional: ImpostaDidascalie fits each label to its text once
        // that is known.
        QLabel* l = Etichetta(area, e.nome, e.x, e.y, 1, 1);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont f = CarattereFinestre();
        f.setItalic(e.aspetto != Aspetto::Stampato);
        l->setFont(f);
        // On the drawing: the counterfoil is white, the cheque light yellow.
        ColoraTesto(l,
                    e.aspetto == Aspetto::Assegno   ? BluDisegno
                    : e.aspetto == Aspetto::Matrice ? Marrone
                                                    : QColor(Qt::black),
                    e.aspetto == Aspetto::Matrice ? QColor(Qt::white) : GialloChiaro);
        // The one entry without a text identifier is kept apart, since its digits are worked out
        // from the current year.
        if (e.testo != T{})
            didascalie.emplace_back(l, e.testo);
        else
            lblDisegno19 = l;
    }
    const struct {
        const char* nome;
        const char* testo;
        int x, y;
    } assi[] = {{"lblAsseY", "Y", 240, 120}, {"lblAsseX", "X", 6240, 1920}};
    // The axis letters are the same in every language, so they are written and sized once, outside
    // didascalie.
    for (const auto& a : assi) {
        QLabel* l = Etichetta(area, a.nome, a.x, a.y, 1, 1);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setFont(Grassetto(8.25));
        l->setText(QString::fromLatin1(a.testo));
        l->adjustSize();
    }

    auto* generali = CreaControllo<QGroupBox>(area, "fraDatiGenerali", 6120, 480, 3135, 1335);
    ColoraTesto(generali, Porpora);
    didascalie.emplace_back(generali, T::DatiGenerali);
    const struct {
        const char* etichetta;
        T testo;
    } righe[] = {{"lblNumeroAssegni", T::AssegniPerFoglio},
                 {"lblAltezzaAssegno", T::AltezzaAssegno},
                 {"lblRigheIniziali", T::SpazioIniziale}};
    // Rows 0 to 2 lie at y 240, 600 and 960 and become boxes 0 to 2.
    for (int r = 0; r < 3; ++r) {
        const int y = 240 + 360 * r;
        QLabel* l =
            EtichettaNera(generali, QString::fromUtf8(righe[r].etichetta), 120, y, 2025, 285);
        didascalie.emplace_back(l, righe[r].testo);
        caselle[r] =
            CreaControllo<QLineEdit>(generali, CaselleModello[r].casella, 2160, y, 855, 285);
        nomiCaselle.push_back({caselle[r], righe[r].testo});
    }

    // Index of the current frame's X box; Y and width follow at +1 and +2. The first three boxes
    // belong to the general data, so fraCittà gets 3 to 5, fraData 6 to 8 and fraAnno 9 to 11.
    int casella = 3;
    for (const Riquadro& r : Riquadri) {
        auto* fra = CreaControllo<QGroupBox>(area, r.nome, r.x, r.y, r.w, r.h);
        ColoraTesto(fra, r.matrice ? Marrone : Blu);
        didascalie.emplace_back(fra, r.testo);
        const QString campo = QString::fromUtf8(r.campo);
        EtichettaNera(fra, QStringLiteral("lbl%1X").arg(campo), 120, 240, 240, 285)
            ->setText(QStringLiteral("X:"));
        caselle[casella] =
            CreaControllo<QLineEdit>(fra, CaselleModello[casella].casella, 360, 240, 585, 285);
        EtichettaNera(fra, QStringLiteral("lbl%1Y").arg(campo), 1200, 240, 240, 285)
            ->setText(QStringLiteral("Y:"));
        caselle[casella + 1] =
            CreaControllo<QLineEdit>(fra, CaselleModello[casella + 1].casella, 1440, 240, 585, 285);
        if (campo == QLatin1String("Anno")) {
            // The two options exclude each other because they are radio buttons with the same
            // parent, the year's frame.
            optDue = CreaControllo<QRadioButton>(fra, "optDue", 2040, 240, 1815, 285);
            optQuattro = CreaControllo<QRadioButton>(fra, "optQuattro", 2040, 600, 1815, 285);
            for (QRadioButton* o : {optDue, optQuattro})
                ColoraTesto(o, QApplication::palette().color(QPalette::WindowText));
            didascalie.emplace_back(optDue, T::DueCifre);
            didascalie.emplace_back(optQuattro, T::QuattroCifre);
        }
        QLabel* larghezza =
            EtichettaNera(fra, QStringLiteral("lbl%1Larghezza").arg(campo), 120, 600, 960, 285);
        didascalie.emplace_back(larghezza, T::Larghezza);
        caselle[casella + 2] =
            CreaControllo<QLineEdit>(fra, CaselleModello[casella + 2].casella, 1080, 600, 735, 285);
        nomiCaselle.push_back({caselle[casella], r.testo, QStringLiteral("X")});
        nomiCaselle.push_back({caselle[casella + 1], r.testo, QStringLiteral("Y")});
        // The axis letters are fixed text, but the width is named by its identifier, so that the
        // name is translated each time the captions are set.
        nomiCaselle.push_back({caselle[casella + 2], r.testo, {}, T::Larghezza});
        casella += 3;
    }
    // The year options come after the year's boxes in the tab order.
    QWidget::setTabOrder(caselle[11], optDue);
    // Box 11 is the year's width and box 12 the X of the next frame, Importo. The options were
    // created before box 11, so without these calls the tab key would reach them before the width.
    QWidget::setTabOrder(optDue, optQuattro);
    QWidget::setTabOrder(optQuattro, caselle[12]);

    lblUnitaMisura = Etichetta(area, "lblUnitàMisura", 240, 5640, 3615, 255);
    lblUnitaMisura->setFont(Grassetto(8.25));
    ColoraTesto(lblUnitaMisura, Verde);
    cmdConferma = CreaControllo<QPushButton>(area, "cmdConferma", 5040, 5640, 2055, 375);
    cmdConferma->setFont(Grassetto(9.75));
    QPalette oliva = cmdConferma->palette();
    oliva.setColor(QPalette::Button, Oliva);
    cmdConferma->setPalette(oliva);
    cmdConferma->setDefault(true);
    cmdAnnulla = CreaControllo<QPushButton>(area, "cmdAnnulla", 7320, 5640, 1815, 375);
    cmdAnnulla->setFont(Grassetto(9.75));
    // Push buttons in a dialog are auto-default in Qt; without this, Annulla would take over as
    // the default button when it has the focus.
    cmdAnnulla->setAutoDefault(false);
    didascalie.emplace_back(cmdConferma, T::Conferma);
    didascalie.emplace_back(cmdAnnulla, T::Annulla);

    for (QLineEdit* box : caselle) {
        // The pointer is captured by value: the loop variable no longer exists when the check
        // runs.
        uscite->Casella(box, [box] {
            if (CasellaAccettabile(box->text()))
                return true;
            MostraAvviso(T::FormatoErrato);
            return false;
        });
    }
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Uscita(cmdAnnulla, [this] { reject(); });
}

// Items created with an empty text get it from ImpostaDidascalie; the two unit items carry fixed
// texts.
void FrmImpostazioneModuli::CostruisciMenu() {
    auto* barra = new QMenuBar(this);
    barra->setObjectName(QStringLiteral("menuImpostazioneModuli"));
    mnuFile = barra->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileMisura = mnuFile->addMenu(QString());
    mnuFileMisura->setObjectName(QStringLiteral("mnuFileMisura"));
    mnuFileMisuraMM = mnuFileMisura->addAction(QStringLiteral("mm"));
    mnuFileMisuraMM->setObjectName(QStringLiteral("mnuFileMisuraMM"));
    mnuFileMisuraLine = mnuFileMisura->addAction(QStringLiteral("line (= 2,12 mm)"));
    mnuFileMisuraLine->setObjectName(QStringLiteral("mnuFileMisuraLine"));
    for (QAction* a : {mnuFileMisuraMM, mnuFileMisuraLine})
        a->setCheckable(true);
    mnuFile->addSeparator()->setObjectName(QStringLiteral("mnuFileSep"));
    mnuFileFine = mnuFile->addAction(QString());
    mnuFileFine->setObjectName(QStringLiteral("mnuFileFine"));
    uscite->Comando(mnuFileMisuraMM, [this] { mnuFileMisuraMM_Click(); });
    uscite->Comando(mnuFileMisuraLine, [this] { mnuFileMisuraLine_Click(); });
    // Qt toggles a checkable item itself: after the command (or its refusal) the marks
    // show the unit again.
    for (QAction* a : {mnuFileMisuraMM, mnuFileMisuraLine})
        connect(a, &QAction::triggered, this, [this] { MostraUnita(); });
    uscite->Uscita(mnuFileFine, [this] { reject(); });
}

// Runs in the constructor and again in Avvia. Each run replaces the texts, so repeating it does no
// harm, but the controls and the menu must already exist.
void FrmImpostazioneModuli::ImpostaDidascalie() {
    setWindowTitle(Testo(T::ImpostazioneModuli));
    for (const auto& [controllo, testo] : didascalie) {
        if (auto* l = qobject_cast<QLabel*>(controllo))
            l->setText(Testo(testo));
        else if (auto* g = qobject_cast<QGroupBox*>(controllo))
            g->setTitle(Testo(testo));
        else if (auto* b = qobject_cast<QAbstractButton*>(controllo))
            b->setText(Testo(testo));
    }
    for (const NomeCasella& n : nomiCaselle) {
        // A frame's box is named by the frame title and its axis or width, such as the title of
        // fraData followed by "X". The three general boxes have neither and are named by their
        // caption alone.
        const QString misura = n.misura ? Testo(*n.misura) : n.asse;
        NomeAccessibile(n.casella,
                        misura.isEmpty() ? Testo(n.riquadro) : Testo(n.riquadro) + u' ' + misura);
    }
    // Padded to four digits and cut to the first two: 2031 gives "20".
    lblDisegno19->setText(QStringLiteral("%1").arg(Oggi().year(), 4, 10, QLatin1Char('0')).left(2));
    // Comes after all the sketch texts are set, the century digits included, since the size is
    // taken from the text.
    for (const EtichettaDisegno& e : EtichetteDisegno)
        findChild<QLabel*>(QString::fromUtf8(e.nome))->adjustSize();
    mnuFileMisura->setTitle(Testo(T::UnitaDiMisura));
    mnuFileFine->setText(Testo(T::Fine));
    AssegnaTastiAccesso(findChild<QMenuBar*>(QStringLiteral("menuImpostazioneModuli")));
}

// While unitaSegnata is false neither menu item is marked, although the label still names the unit
// in force. MostraModello and ScegliUnita set it.
void FrmImpostazioneModuli::MostraUnita() {
    mnuFileMisuraMM->setChecked(unitaSegnata && unita == Unita::Millimetri);
    mnuFileMisuraLine->setChecked(unitaSegnata && unita == Unita::Linee);
    lblUnitaMisura->setText(
        Testo(T::UnitaCorrente) + u' ' +
        (unita == Unita::Millimetri ? QStringLiteral("mm") : QStringLiteral("line")));
}

// An index of 0 means a new model; otherwise the row with that index is read. Returns only when
// the dialog has been closed.
void FrmImpostazioneModuli::Avvia(qint32 indiceModello, const QString& descrizione) {
    indice = indiceModello;
    lblTitolo->setText(descrizione);
    CentraFinestra(this);
    ImpostaDidascalie();
    if (indice != 0) {
        {
            const Connessione& db = archivio;
            // Kept after the boxes are filled: it is the state that the save compares with the row
            // to notice a change by another program.
            letto = LeggiModello(db, indice);
        }
        // A row that has gone opens empty; the save reports it.
        if (letto)
            MostraModello(*letto);
    } else {
        // A new model starts in millimetres when the program's language is Italian, in lines
        // otherwise.
        unita = Stato().LinguaCorrente == Lingua::Italiano ? Unita::Millimetri : Unita::Linee;
    }
    MostraUnita();
    // Taken once the boxes and the unit are set and before the user can type, so that only the
    // user's own edits differ from it.
    iniziali = ValoriMostrati();
    exec();
}

// The unit is part of the comparison, so switching it counts as an unsaved change.
FrmImpostazioneModuli::Valori FrmImpostazioneModuli::ValoriMostrati() const {
    return {Testi(), optDue->isChecked(), unita};
}

void FrmImpostazioneModuli::keyPressEvent(QKeyEvent* evento) {
    if (!evento->matches(QKeySequence::Cancel)) {
        QDialog::keyPressEvent(evento);
        return;
    }
    // QDialog would close at once on the cancel key. Here the user is asked first, but only if
    // something differs from the snapshot; any answer but yes keeps the window open.
    EseguiComando([this] {
        if (ValoriMostrati() != iniziali &&
            Messaggio(Testo(T::ModificheModelloNonSalvate), Stile::SiNo) != Risposta::Si)
            return;
        reject();
    });
}

// Fills the boxes, the year option and the unit, but not the title or the menu marks: callers set
// the title and call MostraUnita themselves. A tipoAnno other than 2 selects four digits.
void FrmImpostazioneModuli::MostraModello(const Modello& modello) {
    const TestiCaselle testi = CaselleDaModello(modello);
    for (int i = 0; i < NumeroCaselle; ++i)
        caselle[i]->setText(testi[i]);
    (modello.tipoAnno == 2 ? optDue : optQuattro)->setChecked(true);
    unita = modello.unita;
    unitaSegnata = true;
}

TestiCaselle FrmImpostazioneModuli::Testi() const {
    TestiCaselle testi;
    for (int i = 0; i < NumeroCaselle; ++i)
        testi[i] = caselle[i]->text();
    return testi;
}

// The refusal carries the index of the box at fault. After the warning that box gets the focus
// with its text selected, so that typing replaces it.
void FrmImpostazioneModuli::MostraRifiuto(const Rifiuto& rifiuto) {
    MostraAvviso(rifiuto.messaggio);
    caselle[rifiuto.casella]->setFocus();
    caselle[rifiuto.casella]->selectAll();
}

// Converts the boxes to the unit now in `unita`, which the caller must have changed beforehand.
// The work is done on a copy and written back only if no box is refused, so a failure leaves every
// box as it was. The leading :: reaches the free function; without it the name would mean this
// method.
bool FrmImpostazioneModuli::ConvertiDati() {
    TestiCaselle testi = Testi();
    if (const std::optional<Rifiuto> rifiuto = ::ConvertiDati(testi, unita)) {
        MostraRifiuto(*rifiuto);
        return false;
    }
    for (int i = 0; i < NumeroCaselle; ++i)
        caselle[i]->setText(testi[i]);
    return true;
}

bool FrmImpostazioneModuli::ControlloCompletezza() {
    if (const std::optional<Rifiuto> rifiuto = ::ControlloCompletezza(Testi())) {
        MostraRifiuto(*rifiuto);
        return false;
    }
    return true;
}

// The new unit is set first because ConvertiDati reads it from the member, and is put back if a
// box is refused. Choosing the unit already in force converts nothing and just marks it.
void FrmImpostazioneModuli::ScegliUnita(Unita nuova) {
    if (unita != nuova) {
        const Unita prima = unita;
        unita = nuova;
        if (!ConvertiDati()) {
            unita = prima;
            MostraUnita();
            return;
        }
    }
    unitaSegnata = true;
    MostraUnita();
}

void FrmImpostazioneModuli::mnuFileMisuraMM_Click() {
    ScegliUnita(Unita::Millimetri);
}

void FrmImpostazioneModuli::mnuFileMisuraLine_Click() {
    ScegliUnita(Unita::Linee);
}

// Each refusal returns with the dialog open and the typed values in place, except where a row
// changed by another program is shown afresh. Only a successful write reaches the end and closes
// the window.
void FrmImpostazioneModuli::cmdConferma_Click() {
    if (!ControlloCompletezza())
        return;
    // A box may still hold a refused text: no value but a whole number is ever stored.
    if (const std::optional<Rifiuto> rifiuto = ControlloValori(Testi())) {
        MostraRifiuto(*rifiuto);
        return;
    }
    // The title label is where the description is held; after a reload it carries the name another
    // program gave the model, and that is what the next save uses.
    const QString descrizione = lblTitolo->text().trimmed();
    const Modello modello = ModelloDaCaselle(Testi(), optDue->isChecked(), unita, descrizione);
    {
        const Connessione& db = archivio;
        if (indice != 0) {
            // Without a copy from Avvia the row was already missing when the window opened, so no
            // write is tried and it counts as deleted.
            const EsitoModello esito =
                letto ? AggiornaModello(db, indice, *letto, modello) : EsitoModello::Eliminato;
            if (esito == EsitoModello::Eliminato) {
                // Two cases share this branch: a row deleted after it was read, and one that could
                // not be read in the first place.
                Messaggio(Testo(letto ? T::ModelloEliminatoDaAltri : T::ErroreTabellaTipiAssegni),
                          Stile::Errore);
                return;
            }
            if (esito != EsitoModello::Fatto) {
                // Changed or renamed by another program since it was read: the editor shows
                // the model as it now is, and nothing is written until the user saves again.
                letto = LeggiModello(db, indice);
                // The fresh copy becomes the basis for the next save. If the row has vanished in
                // the meantime, `letto` is now empty, the boxes stay as they are and the next save
                // reports the row as gone.
                if (letto) {
                    MostraModello(*letto);
                    lblTitolo->setText(letto->descrizione);
                    MostraUnita();
                }
                Messaggio(Testo(T::ModelloCambiatoDaAltri), Stile::Errore);
                return;
            }
        } else {
            // Another program may have stored the description since the dialog looked.
            if (!AggiungiModelloNuovo(db, modello)) {
                MostraAvviso(T::DescrizioneNuovoModelloUsata);
                return;
            }
        }
    }
    // Set only after the archive has taken the model, so a refused or abandoned save leaves it
    // untouched.
    salvato = descrizione;
    accept();
}
