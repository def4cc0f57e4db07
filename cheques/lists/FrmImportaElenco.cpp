/*
 * Gathers what an import of cheques from a text file needs, checks it and runs the import while
 * the window stays open. Each box has a check that lets an empty value pass, and
 * ControlloCompletezza asks for what is still missing when the user confirms. cmdConferma_Click
 * then turns the controls into a RichiestaImportazione, disables them and waits on an
 * ImportazioneInCorso. While it waits, inCorso points to that import, and this is how closing,
 * cancelling and dropping files know that one is running. The six fields in campi keep one fixed
 * order, on which the captions and the request's positions depend.
 */
#include "lists/FrmImportaElenco.h"

#include "archive/Connessione.h"
#include "archive/Interrogazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "lists/Costruzione.h"
#include "lists/FrmNuovoElencoAssegni.h"
#include "lists/FrmRicercaCodici.h"
#include "lists/ImportaElenco.h"
#include "lists/ImportazioneInCorso.h"
#include "lists/RegoleElenchi.h"
#include "widgets/ControlliUscita.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <algorithm>
#include <array>
#include <initializer_list>

namespace {

const QColor BluScuro(0, 0, 128);

// A frame whose caption is dark blue while what it holds keeps the usual colours.
QGroupBox* Cornice(QWidget* genitore, const char* nome, int x, int y, int w, int h) {
    auto* g = CreaControllo<QGroupBox>(genitore, nome, x, y, w, h);
    ColoraTesto(g, BluScuro);
    return g;
}

// The frame's colour is for its caption only: its controls keep the usual text colour.
template <class Controllo> Controllo* ColoriNormali(Controllo* c) {
    // Only the WindowText role is replaced, with the application's value for this kind of control;
    // the rest of the control's palette is kept.
    QPalette p = c->palette();
    p.setColor(QPalette::WindowText, QApplication::palette(c).color(QPalette::WindowText));
    c->setPalette(p);
    return c;
}

QString SenzaSpazi(const QString& testo) {
    return testo.trimmed();
}

// The controls of a frame start below its caption, whose height is the style's and the
// font's: all of them move down together, as far as the first one would cover the caption.
void SottoIlTitolo(QGroupBox* cornice) {
    // Direct children only: moving a control carries its own children along, so counting those too
    // would shift them twice.
    const QList<QWidget*> dentro = cornice->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    int primo = cornice->height();
    for (const QWidget* c : dentro)
        primo = std::min(primo, c->y());
    // With a contents area starting at 20 and the first control at 16, every control moves down 4
    // pixels and the spacing between them is kept. When the first one already clears the caption,
    // nothing moves.
    const int scarto = cornice->contentsRect().top() - primo;
    if (scarto > 0)
        for (QWidget* c : dentro)
            c->move(c->x(), c->y() + scarto);
}

} // namespace

// Controls are created first, then given their texts, signals, tab order and exit checks. Later
// steps walk campi and the window's children, so a control added after them would miss its
// caption, check or event filter.
FrmImportaElenco::FrmImportaElenco(const Connessione& aperto, QWidget* parent)
    : QDialog(parent), archivio(aperto) {
    setObjectName(QStringLiteral("frmImportaElenco"));
    setFont(CarattereFinestre());
    setModal(true);

    lblTitolo = CreaControllo<QLabel>(this, "lblTitolo", 480, 120, 6015, 375);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(CarattereTitolo(13.5, false));
    ColoraTesto(lblTitolo, BluScuro);
    lblPercorso = CreaControllo<QLabel>(this, "lblPercorso", 240, 600, 4095, 255);
    txtPercorso = CreaControllo<QLineEdit>(this, "txtPercorso", 240, 960, 4935, 285);
    cmdSfoglia = CreaControllo<QPushButton>(this, "cmdSfoglia", 5400, 960, 1215, 255);
    lblElenco = CreaControllo<QLabel>(this, "lblElenco", 240, 1440, 2415, 255);
    txtNumeroElenco = CreaControllo<QLineEdit>(this, "txtelenco", 2760, 1440, 1695, 285);
    cmdHelp = CreaControllo<QPushButton>(this, "cmdHelp", 4560, 1440, 255, 255);
    cmdHelp->setFont(CarattereTitolo(CarattereFinestre().pointSizeF(), true));
    cmdNuovoElenco = CreaControllo<QPushButton>(this, "cmdNuovoElenco", 4920, 1440, 1575, 255);

    fraSeparatore = Cornice(this, "fraSeparatore", 120, 2040, 2655, 1815);
    optVirgola = ColoriNormali(
        CreaControllo<QRadioButton>(fraSeparatore, "optVirgola", 360, 240, 1695, 255));
    optTab =
        ColoriNormali(CreaControllo<QRadioButton>(fraSeparatore, "optTab", 360, 600, 1335, 255));
    optPipe =
        ColoriNormali(CreaControllo<QRadioButton>(fraSeparatore, "optPipe", 360, 960, 1335, 255));
    optAltro =
        ColoriNormali(CreaControllo<QRadioButton>(fraSeparatore, "optAltro", 360, 1320, 1455, 255));
    txtAltro =
        ColoriNormali(CreaControllo<QLineEdit>(fraSeparatore, "txtAltro", 1920, 1320, 615, 285));
    // One character at most, since the request takes a single character as separator.
    txtAltro->setMaxLength(1);

    // The fields' boxes are placed in the window's twips; they live in the frame they sit on.
    constexpr int xDati = 3240, yDati = 2040;
    // Subtracting the frame's origin turns window coordinates into the frame's own. For the
    // amount, the check box lands at 3720 - 3240 = 480 and 2400 - 45 - 2040 = 315, its position
    // box at 1920 and 360. The 45 twips centre the 375-high check box on the 285-high box beside
    // it.
    fraDati = Cornice(this, "fraDati", xDati, yDati, 3015, 2655);
    const struct {
        const char* scelta;
        const char* posizione;
        int y;
        int larghezza;
        T mancante;
        int stile;
    } voci[] = {
        {"chkImporto", "txtImporto", 2400, 1575, T::PosizioneImporto, Stile::Avviso},
        {"chkData", "txtData", 2760, 1575, T::PosizioneData, Stile::Errore},
        {"chkCittà", "txtCittà", 3120, 1575, T::PosizioneCitta, Stile::Errore},
        {"chkIntestazione", "txtIntestazione", 3480, 1695, T::PosizioneIntestazione, Stile::Avviso},
        {"chkFirma", "txtFirma", 3840, 1575, T::PosizioneFirma, Stile::Errore},
        {"chkCausa", "txtCausale", 4200, 1575, T::PosizioneCausale, Stile::Errore},
    };
    // The order of these entries becomes the order of campi. The caption array below and the
    // position pointers in cmdConferma_Click are matched to it by index, so all three must change
    // together.
    for (const auto& v : voci) {
        auto* scelta = ColoriNormali(new QCheckBox(fraDati));
        scelta->setObjectName(QString::fromUtf8(v.scelta));
        PosizionaTwips(scelta, 3720 - xDati, v.y - 45 - yDati, v.larghezza, 375);
        auto* posizione = ColoriNormali(new QLineEdit(fraDati));
        posizione->setObjectName(QString::fromUtf8(v.posizione));
        PosizionaTwips(posizione, 5160 - xDati, v.y - yDati, 615, 285);
        // Opens only when its field is ticked, through the toggled connection further down.
        posizione->setEnabled(false);
        campi << CampoFile{scelta, posizione, v.mancante, v.stile};
    }

    chkSaltaPrimaRiga = CreaControllo<QCheckBox>(this, "chkSaltaPrimaRiga", 240, 4080, 2535, 375);

    lblStato = CreaControllo<QLabel>(this, "lblStato", 120, 4920, 2295, 375);
    barAvanzamento = CreaControllo<QProgressBar>(this, "Gauge1", 2520, 4920, 3015, 375);
    barAvanzamento->setRange(0, 100);
    barAvanzamento->setValue(0);
    lblStato->hide();
    barAvanzamento->hide();
    cmdConferma = CreaControllo<QPushButton>(this, "cmdConferma", 1080, 5400, 1815, 495);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 3720, 5400, 1815, 495);
    // Qt makes the push buttons of a dialog auto-default, which would let one of these take Enter
    // in place of the default button.
    for (QPushButton* b : {cmdSfoglia, cmdHelp, cmdNuovoElenco, cmdConferma, cmdAnnulla})
        b->setAutoDefault(false);
    // Enter in a box imports, once the box's check has passed.
    cmdConferma->setDefault(true);

    setWindowTitle(Testo(T::ImportazioneElencoAssegni));
    lblTitolo->setText(Testo(T::ImportazioneElenco));
    lblPercorso->setText(Testo(T::IndicareFileSorgente));
    NomeAccessibile(txtPercorso, Testo(T::IndicareFileSorgente));
    cmdSfoglia->setText(Testo(T::Sfoglia));
    lblElenco->setText(Testo(T::IndicareElencoDestinazione));
    NomeAccessibile(txtNumeroElenco, Testo(T::IndicareElencoDestinazione));
    cmdHelp->setText(QStringLiteral("?"));
    NomeAccessibile(cmdHelp, Testo(T::FinestraAiuto)); // read as the window it opens
    cmdNuovoElenco->setText(Testo(T::ImportaNuovoElenco));
    fraSeparatore->setTitle(Testo(T::CarattereSeparazione));
    optVirgola->setText(Testo(T::Virgola));
    optTab->setText(Testo(T::Tab));
    optPipe->setText(Testo(T::Pipe));
    optAltro->setText(Testo(T::AltroCarattere));
    NomeAccessibile(txtAltro, Testo(T::AltroCarattere));
    fraDati->setTitle(Testo(T::CampiPosizione));
    // The captions are picked by index and so must follow the order of campi; the accessible name
    // gives each position box the name of its field, as it has no label of its own.
    for (int i = 0; i < campi.size(); ++i) {
        const QString campo =
            Testo(std::array{T::CampoImporto, T::CampoData, T::CampoCitta, T::CampoIntestazione,
                             T::CampoFirma, T::CampoCausale}[i]);
        campi[i].scelta->setText(campo);
        NomeAccessibile(campi[i].posizione, campo);
    }
    chkSaltaPrimaRiga->setText(Testo(T::SaltaPrimaRiga));
    // Called after setTitle, because the top of the frame's contents depends on its caption.
    SottoIlTitolo(fraSeparatore);
    SottoIlTitolo(fraDati);
    lblStato->setText(Testo(T::ImportazioneInCorso));
    cmdConferma->setText(Testo(T::Conferma));
    cmdAnnulla->setText(Testo(T::Annulla));

    // The comma is the initial choice, so the box for another separator starts disabled and
    // follows optAltro from here on.
    txtAltro->setEnabled(false);
    optVirgola->setChecked(true);
    connect(optAltro, &QRadioButton::toggled, txtAltro, &QLineEdit::setEnabled);
    // The lambda keeps a copy of the CampoFile, whose pointers stay valid after the loop variable
    // is gone. Unticking a field also empties its position, so a refused value cannot linger in a
    // disabled box; an empty one passes ControllaPosizione.
    for (const CampoFile& c : campi)
        connect(c.scelta, &QCheckBox::toggled, this, [c](bool scelto) {
            if (!scelto)
                c.posizione->clear();
            c.posizione->setEnabled(scelto);
        });

    setTabOrder(txtPercorso, cmdSfoglia);
    setTabOrder(cmdSfoglia, txtNumeroElenco);
    setTabOrder(txtNumeroElenco, cmdHelp);
    setTabOrder(cmdHelp, cmdNuovoElenco);
    setTabOrder(cmdNuovoElenco, optVirgola);
    setTabOrder(optVirgola, optTab);
    setTabOrder(optTab, optPipe);
    setTabOrder(optPipe, optAltro);
    setTabOrder(optAltro, txtAltro);
    setTabOrder(txtAltro, chkSaltaPrimaRiga);
    // The chain goes from each field's check box to its position and on to the next field, with
    // prima holding the last link. A field added to campi joins the tab order by itself.
    QWidget* prima = chkSaltaPrimaRiga;
    for (const CampoFile& c : campi) {
        setTabOrder(prima, c.scelta);
        setTabOrder(c.scelta, c.posizione);
        prima = c.posizione;
    }
    setTabOrder(prima, cmdConferma);
    setTabOrder(cmdConferma, cmdAnnulla);

    // Ties each box to the check that decides whether its value is accepted, and each button to
    // its action. The position checks capture their field by value for the same reason as the
    // toggled handlers above.
    uscite = new ControlliUscita(this);
    uscite->Casella(txtPercorso, [this] { return ControllaPercorso(); });
    uscite->Casella(txtNumeroElenco, [this] { return ControllaElenco(); });
    for (const CampoFile& c : campi)
        uscite->Casella(c.posizione, [this, c] { return ControllaPosizione(c); });
    uscite->Comando(cmdSfoglia, [this] { cmdSfoglia_Click(); });
    uscite->Comando(cmdHelp, [this] { cmdHelp_Click(); });
    uscite->Comando(cmdNuovoElenco, [this] { cmdNuovoElenco_Click(); });
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    // Follows the same path as reject(): a running import is only asked to stop, otherwise the
    // working folder is restored and the dialog closes.
    uscite->Uscita(cmdAnnulla, [this] {
        if (inCorso)
            return AnnullaImportazione();
        RipristinaCartella();
        QDialog::reject();
    });

    setAcceptDrops(true);
    // The search is recursive, so it also reaches the boxes inside the two frames. Without the
    // filter a line edit would handle a drop itself and the window's drop handlers would not see
    // it.
    for (QLineEdit* casella : findChildren<QLineEdit*>())
        casella->installEventFilter(this);
    DimensioniEsterneTwips(this, 6645, 6030);
    FinestraFissa(this);
    CentraFinestra(this);
    txtPercorso->setFocus();
}

FrmImportaElenco::~FrmImportaElenco() {
    // The child controls are destroyed by the base class, after this object's own members are
    // gone. Stopping the checks here keeps them from running on a half-destroyed window.
    uscite->Ferma();
}

void FrmImportaElenco::Avvia() {
    // Taken before exec, since the list checks, the code search and the import all use dati.
    dati = ArchivioInUso(archivio);
    exec();
}

void FrmImportaElenco::reject() {
    // Escape or the close box while an import runs: as Annulla, the window closes once the
    // import has stopped.
    if (inCorso)
        return AnnullaImportazione();
    RipristinaCartella();
    QDialog::reject();
}

void FrmImportaElenco::changeEvent(QEvent* evento) {
    // A file dialog may have moved the current directory.
    if (evento->type() == QEvent::ActivationChange && !isActiveWindow())
        RipristinaCartella();
    QDialog::changeEvent(evento);
}

// The one test behind the drag, move and drop handlers, so the cursor promises exactly what a drop
// will accept. It returns the local path, or nothing when the drag is refused or an import is
// running.
std::optional<QString> FrmImportaElenco::FileTrascinato(const QDropEvent* evento) const {
    const QMimeData* dati = evento->mimeData();
    if (inCorso || !txtPercorso->isEnabled() || !dati || !dati->hasUrls())
        return std::nullopt;
    // One file of this machine, as a file manager hands it; several files, a folder or a
    // link to elsewhere are no file to import.
    const QList<QUrl> indirizzi = dati->urls();
    if (indirizzi.size() != 1 || !indirizzi.constFirst().isLocalFile())
        return std::nullopt;
    const QString file = indirizzi.constFirst().toLocalFile();
    if (!QFileInfo(file).isFile())
        return std::nullopt;
    return file;
}

void FrmImportaElenco::dragEnterEvent(QDragEnterEvent* evento) {
    if (FileTrascinato(evento))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void FrmImportaElenco::dragMoveEvent(QDragMoveEvent* evento) {
    if (FileTrascinato(evento))
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void FrmImportaElenco::dropEvent(QDropEvent* evento) {
    // Tested again on the drop itself, because this handler is also called directly by
    // eventFilter, which does not test a drop beforehand.
    const std::optional<QString> file = FileTrascinato(evento);
    if (!file) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    txtPercorso->setText(*file);
}

bool FrmImportaElenco::eventFilter(QObject* oggetto, QEvent* evento) {
    // A box takes a dragged text as its own; a dragged file goes to the file's box instead,
    // and a dragged link is nothing a box is given.
    switch (evento->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Valid for all three event types: Qt derives the drag-move event from QDropEvent and the
        // drag-enter event from the drag-move one.
        auto* trascinamento = static_cast<QDropEvent*>(evento);
        // Plain text without URLs leaves the switch and reaches the box as usual.
        if (!trascinamento->mimeData() || !trascinamento->mimeData()->hasUrls())
            break;
        if (evento->type() == QEvent::Drop)
            dropEvent(trascinamento);
        else if (FileTrascinato(trascinamento))
            trascinamento->acceptProposedAction();
        else
            trascinamento->ignore();
        // Returning true ends the event here, even when the drag was refused, so the box never
        // inserts the URL as text.
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(oggetto, evento);
}

void FrmImportaElenco::RipristinaCartella() {
    // The current directory belongs to the whole process, so a change left behind would affect
    // relative paths elsewhere. With no working folder set, it is left as it is.
    if (!Stato().CartellaLavoro.isEmpty())
        QDir::setCurrent(Stato().CartellaLavoro);
}

// Accepts an empty position, or a number from 1 to CampiMassimi written in at most two digits. So
// 0 is refused as too small, and 007 as too large because of its three characters. T{} means no
// complaint; otherwise the message appears in the field's own style.
bool FrmImportaElenco::ControllaPosizione(const CampoFile& campo) {
    const QString testo = campo.posizione->text();
    if (SenzaSpazi(testo).isEmpty())
        return true;
    T messaggio{};
    if (!SoloCifre(testo))
        messaggio = T::InserireNumero;
    else if (testo.toLongLong() < 1)
        messaggio = T::PosizioneMinoreDiUno;
    else if (testo.size() > 2 || testo.toInt() > CampiMassimi)
        messaggio = T::PosizioneMaggioreDiVenti;
    if (messaggio == T{})
        return true;
    Messaggio(Testo(messaggio), campo.stile);
    return false;
}

bool FrmImportaElenco::ControllaPercorso() {
    const QString percorso = SenzaSpazi(txtPercorso->text());
    // An empty path passes so that the user can leave the box and fill it later;
    // ControlloCompletezza insists on it at confirmation.
    if (percorso.isEmpty() || QFileInfo(percorso).isFile())
        return true;
    Messaggio(Testo(T::FileInesistente), Stile::Errore);
    return false;
}

bool FrmImportaElenco::ControllaElenco() {
    const QString numero = SenzaSpazi(txtNumeroElenco->text());
    if (numero.isEmpty())
        return true;
    // Existence comes first, so the question about cheques is only asked of a list that is there.
    if (!EsisteChiave(dati, QStringLiteral("Elenchi"), numero)) {
        Messaggio(Testo(T::CodiceInesistente), Stile::Errore);
        return false;
    }
    // A list that already holds cheques is accepted: the message only informs, and the check still
    // returns true.
    if (ElencoHaAssegni(dati, numero.toInt()))
        Messaggio(Testo(T::ElencoNonVuoto), Stile::Informazione);
    return true;
}

// Stops at the first thing missing, shows its message and puts the focus on the box to fill. It
// tests presence only; whether the values are acceptable is left to the checks on the single
// boxes.
bool FrmImportaElenco::ControlloCompletezza() {
    const auto manca = [](QWidget* casella, T testo) {
        MostraAvviso(testo);
        if (casella)
            casella->setFocus();
        return false;
    };
    if (SenzaSpazi(txtPercorso->text()).isEmpty())
        return manca(txtPercorso, T::IndicareFileSorgente);
    if (SenzaSpazi(txtNumeroElenco->text()).isEmpty())
        return manca(txtNumeroElenco, T::IndicareElencoDestinazione);
    for (const CampoFile& c : campi)
        if (c.scelta->isChecked() && SenzaSpazi(c.posizione->text()).isEmpty())
            return manca(c.posizione, c.testoMancante);
    if (optAltro->isChecked() && SenzaSpazi(txtAltro->text()).isEmpty())
        return manca(txtAltro, T::IndicareSeparatore);
    // Neither a missing separator choice nor a missing field choice belongs to one box, so both
    // pass nullptr and the focus stays where it is.
    if (!optVirgola->isChecked() && !optTab->isChecked() && !optPipe->isChecked() &&
        !optAltro->isChecked())
        return manca(nullptr, T::IndicareSeparatore);
    if (std::none_of(campi.begin(), campi.end(),
                     [](const CampoFile& c) { return c.scelta->isChecked(); }))
        return manca(nullptr, T::IndicareCampi);
    return true;
}

void FrmImportaElenco::cmdSfoglia_Click() {
    // Spreadsheets save their exports as .csv or .txt: the first filter shows both.
    const QString filtro = Testo(T::FileTestoCsv) + QStringLiteral("  *.txt *.csv|*.txt *.csv|") +
                           Testo(T::FileDiTesto) + QStringLiteral("  *.txt|*.txt|") +
                           Testo(T::FileCsv) + QStringLiteral("  *.csv|*.csv|") +
                           Testo(T::TuttiIFile) + QStringLiteral("  *|*");
    txtPercorso->setText(
        Ui().FileDaAprire(Testo(T::SelezioneFileSorgente), filtro).value_or(QString()));
    RipristinaCartella();
}

void FrmImportaElenco::cmdHelp_Click() {
    FrmRicercaCodici aiuto(this);
    aiuto.Avvia(dati, QStringLiteral("Elenchi"), QStringLiteral("Indice,Descrizione"),
                Testo(T::ImportaIndiceDescrizione), txtNumeroElenco);
    txtNumeroElenco->setFocus();
}

void FrmImportaElenco::cmdNuovoElenco_Click() {
    FrmNuovoElencoAssegni nuovo(archivio, txtNumeroElenco, this);
    nuovo.exec();
    txtNumeroElenco->setFocus();
}

void FrmImportaElenco::cmdConferma_Click() {
    if (!ControlloCompletezza())
        return;
    RichiestaImportazione r;
    r.file = SenzaSpazi(txtPercorso->text());
    // Stays false when the text does not fit an int, as with 3000000000; the refusal comes later,
    // inside the try, so it is reported like any other failure.
    bool numero = false;
    r.elenco = SenzaSpazi(txtNumeroElenco->text()).toInt(&numero);
    // The comma has no branch: the request then keeps the separator it was created with. With
    // optAltro, front() has a character to return because ControlloCompletezza has already refused
    // an empty or blank box.
    if (optTab->isChecked())
        r.separatore = u'\t';
    else if (optPipe->isChecked())
        r.separatore = u'|';
    else if (optAltro->isChecked())
        r.separatore = SenzaSpazi(txtAltro->text()).front();
    // Same order as campi, which the loop below pairs with it by index. A field that is not ticked
    // leaves its position at the request's initial value.
    int* const posizioni[] = {&r.posizioni.importo,      &r.posizioni.data,  &r.posizioni.citta,
                              &r.posizioni.intestazione, &r.posizioni.firma, &r.posizioni.causa};
    for (int i = 0; i < campi.size(); ++i)
        if (campi[i].scelta->isChecked())
            *posizioni[i] = SenzaSpazi(campi[i].posizione->text()).toInt();
    r.saltaPrimaRiga = chkSaltaPrimaRiga->isChecked();
    // Language and date are fixed once in the request, so they stay the same for the whole import.
    r.lingua = Stato().LinguaCorrente;
    r.oggi = Oggi();

    // While the file is read only Annulla answers; what the boxes hold stays as it was read.
    cmdAnnulla->setFocus();
    // Disabling a frame disables everything inside it. The focus has already gone to cmdAnnulla,
    // because Qt moves it away from a control that is disabled while holding it.
    for (QWidget* c : std::initializer_list<QWidget*>{txtPercorso, cmdSfoglia, txtNumeroElenco,
                                                      cmdHelp, cmdNuovoElenco, fraSeparatore,
                                                      fraDati, chkSaltaPrimaRiga, cmdConferma})
        c->setEnabled(false);
    lblStato->show();
    barAvanzamento->show();
    barAvanzamento->setValue(PassiIndicatore(barAvanzamento->maximum()).Iniziale());
    ImportazioneInCorso importazione;
    // The bar's maximum is also handed to Avvia, so the steps arrive on the bar's own scale and
    // can be set as they are.
    connect(&importazione, &ImportazioneInCorso::Passo, barAvanzamento, &QProgressBar::setValue);
    // Starts as failed, so an exception raised before Attendi returns ends in the error branch
    // with its message.
    ImportazioneInCorso::Fine fine = ImportazioneInCorso::Fine::Fallita;
    QString errore;
    try {
        if (!numero)
            throw ErroreImportazione(Testo(T::ErroreImportazione), Testo(T::CodiceInesistente));
        importazione.Avvia(dati.Percorso(), r, barAvanzamento->maximum());
        // Set only once the import has started, so a failed start leaves it null. Until Attendi
        // returns, it makes reject() and cmdAnnulla request a stop instead of closing the window.
        inCorso = &importazione;
        fine = importazione.Attendi();
        errore = importazione.Errore();
    } catch (const Errore& e) {
        errore = e.Messaggio();
    }
    // Cleared before the message is shown and before importazione goes out of scope, since it
    // points to that local object.
    inCorso = nullptr;
    RipristinaCartella();
    switch (fine) {
    case ImportazioneInCorso::Fine::Completata:
        Messaggio(Testo(T::ImportazioneCompletata), Stile::Informazione);
        break;
    case ImportazioneInCorso::Fine::Annullata:
        Messaggio(Testo(T::ImportazioneAnnullata), Stile::Informazione);
        break;
    case ImportazioneInCorso::Fine::Fallita:
        Messaggio(errore, Stile::Errore);
        break;
    }
    // The window closes however the import ended, and the controls disabled above are not enabled
    // again; another attempt starts from a new opening.
    accept();
}

// Requires a running import, so callers test inCorso first. It only asks for the stop: the window
// closes in cmdConferma_Click, once Attendi has returned. Disabling the button shows that the
// request was taken.
void FrmImportaElenco::AnnullaImportazione() {
    inCorso->Annulla();
    cmdAnnulla->setEnabled(false);
}
