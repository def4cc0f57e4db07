/*
 * Runs the modal window in which one list's cheques are looked through, added, modified, deleted
 * and printed. Avvia loads the list into the grid's model and stays in exec until an exit command.
 * `stato` tells looking through, adding and modifying apart, and ApplicaStato turns it into
 * enabled controls, so it must be called after a change of state or of the list's emptiness.
 * `rigaScelta` is the chosen row, or -1; `inModifica` keeps the cheque as it was when its
 * modification began, and `testiIniziali` the box texts that Escape compares with. The archive is
 * written before the grid.
 */
#include "lists/FrmCompilaElenco.h"

#include "archive/Elenchi.h"
#include "archive/OsservatoreArchivio.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "base/Clessidra.h"
#include "base/EseguiComando.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "lists/AvvisoStampati.h"
#include "lists/Costruzione.h"
#include "lists/GrigliaElenco.h"
#include "lists/ModelloElenco.h"
#include "lists/ReportElenco.h"
#include "printing/SuperficieStampa.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Finestre.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#ifdef __GLIBC__
#include <malloc.h>
#include <tuple>
#endif

namespace {

// Columns 0 to 6 of the grid with their widths in twips; column 7 holds the row's Indice
// and is not shown. The date takes 200 twips from the payee, so that a four-digit year is
// not cut off; the grid keeps its width.
constexpr int LarghezzeColonne[] = {400, 800, 1000, 2800, 1300, 1300, 1300};
constexpr int ColonnaIndice = ModelloElenco::ColonnaIndice;
// The columns of numbers, which are never cut; and the text columns that give up what they
// then take, each keeping at least LarghezzaMinimaTesto twips.
constexpr int ColonneNumeri[] = {0, 4};
// The widest column stands first, because AdattaColonne takes from the first entry what its
// rounding leaves over.
constexpr int ColonneCedono[] = {3, 5, 6};
constexpr int LarghezzaMinimaTesto = 600;

Lingua LinguaInUso() {
    return Stato().LinguaCorrente;
}

} // namespace

FrmCompilaElenco::FrmCompilaElenco(const Connessione& aperto, QWidget* parent)
    : QDialog(parent), archivio(aperto) {
    setObjectName(QStringLiteral("frmCompilaElenco"));
    setFont(CarattereFinestre());
    // No close box: the window closes through its own commands.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    CostruisciControlli();
}

FrmCompilaElenco::~FrmCompilaElenco() {
    // `uscite` refers to boxes inside `area`, so it is stopped before `area` is deleted.
    uscite->Ferma();
    // The grid and its rows go first, and the heap gives their pages back to the system: the
    // main window, open all along, would otherwise keep the memory of a long list.
    delete area;
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void FrmCompilaElenco::CostruisciControlli() {
    barraMenu = new QMenuBar(this);
    barraMenu->setObjectName(QStringLiteral("barraMenu"));
    mnuFile = barraMenu->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    // Created without text: ImpostaDidascalie gives the captions in the current language each time
    // Avvia opens a list.
    mnuFileImposta = mnuFile->addAction(QString());
    mnuFileImposta->setObjectName(QStringLiteral("mnuFileImposta"));
    mnuFile->addSeparator();
    mnuFilefine = mnuFile->addAction(QString());
    mnuFilefine->setObjectName(QStringLiteral("mnuFilefine"));

    // The controls are placed by fixed coordinates inside this widget, below the menu bar, so the
    // bar's height does not shift them.
    area = new QWidget(this);
    area->setObjectName(QStringLiteral("frmCompilaElencoArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(barraMenu);
    layout->addWidget(area);

    lblTitolo = CreaControllo<QLabel>(area, "lblTitolo", 120, 0, 9135, 375);
    lblTitolo->setAlignment(Qt::AlignCenter);
    lblTitolo->setFont(CarattereTitolo(13.5, true));
    ColoraTesto(lblTitolo, Verde);
    lblSottotitolo = CreaControllo<QLabel>(area, "lblSottotitolo", 0, 480, 9255, 375);
    lblSottotitolo->setAlignment(Qt::AlignCenter);
    lblSottotitolo->setFont(CarattereTitolo(12, true));
    ColoraTesto(lblSottotitolo, Verde);

    // The columns add up to 8900 twips; with the 160 added below, the grid is 9060 wide.
    int larghezzaGriglia = 0;
    for (int w : LarghezzeColonne)
        larghezzaGriglia += w;
    larghezzaGriglia += 8 * 20;
    Grid1 = CreaControllo<GrigliaElenco>(area, "Grid1", 120, 960, larghezzaGriglia, 2415);
    modello = new ModelloElenco(Grid1);
    modello->ImpostaFondoFisso(Grid1->palette().brush(QPalette::Button));
    Grid1->setModel(modello);
    Grid1->setColumnHidden(ColonnaIndice, true);
    Grid1->verticalHeader()->hide();
    // The user cannot drag the columns; AdattaColonne sets their widths from the contents.
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid1->horizontalHeader()->setHighlightSections(false);
    Grid1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid1->verticalHeader()->setDefaultSectionSize(DaTwips(255));
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setWordWrap(false);
    Grid1->setTabKeyNavigation(false);
    // A chosen row goes through `uscite` as the buttons' commands do, instead of calling
    // Grid1_Click directly.
    connect(Grid1, &GrigliaElenco::rigaScelta, this,
            [this](int riga) { uscite->Esegui([this, riga] { Grid1_Click(riga); }); });

    const struct {
        QLabel** etichetta;
        const char* nomeEtichetta;
        int larghezzaEtichetta;
        QLineEdit** casella;
        const char* nomeCasella;
        int larghezza;
        int massimo;
        int alto;
    } caselle[] = {
        {&lblCitta, "lblCittà", 855, &txtCitta, "txtCittà", 1695, LunghezzaCitta, 3480},
        {&lblData, "lblData", 1215, &txtData, "txtData", 1335, 10, 3840},
        {&lblIntestazione, "lblIntestazione", 1215, &txtIntestazione, "txtIntestazione", 3495,
         LunghezzaIntestazione, 4200},
        {&lblImporto, "lblImporto", 975, &txtImporto, "txtImporto", 2055, 24, 4560},
        {&lblCausa, "lblCausa", 1095, &txtCausale, "txtCausale", 2775, LunghezzaCausa, 4920},
        {&lblFirma, "lblFirma", 1215, &txtFirma, "txtFirma", 2775, LunghezzaFirma, 5280},
    };
    for (const auto& c : caselle) {
        *c.etichetta = new QLabel(area);
        (*c.etichetta)->setObjectName(QString::fromUtf8(c.nomeEtichetta));
        PosizionaTwips(*c.etichetta, 360, c.alto, c.larghezzaEtichetta, 255);
        (*c.etichetta)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        *c.casella = new QLineEdit(area);
        (*c.casella)->setObjectName(QString::fromUtf8(c.nomeCasella));
        PosizionaTwips(*c.casella, 1680, c.alto, c.larghezza, 285);
        (*c.casella)->setMaxLength(c.massimo);
    }
    // eventFilter offers today's date when this box gets the focus.
    txtData->installEventFilter(this);

    // Buttons in reading order, row by row.
    cmdAggiungi = CreaControllo<QPushButton>(area, "cmdAggiungi", 5760, 3720, 1215, 375);
    cmdAnnulla = CreaControllo<QPushButton>(area, "cmdAnnulla", 7200, 3720, 1215, 375);
    cmdModifica = CreaControllo<QPushButton>(area, "cmdModifica", 5760, 4200, 1215, 375);
    cmdElimina = CreaControllo<QPushButton>(area, "cmdElimina", 7200, 4200, 1215, 375);
    cmdConferma = CreaControllo<QPushButton>(area, "cmdConferma", 5760, 4680, 1215, 375);
    cmdStampa = CreaControllo<QPushButton>(area, "cmdStampa", 7200, 4680, 1215, 375);
    cmdEsci = CreaControllo<QPushButton>(area, "cmdEsci", 7080, 5160, 1935, 495);
    // In a QDialog a push button is auto-default and would take Enter while it has the focus.
    // Turning this off leaves Enter in the boxes to the one default button set below.
    for (QPushButton* b : area->findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // Enter in a box confirms the cheque being typed.
    cmdConferma->setDefault(true);
    // Tab from the last box reaches Conferma, so that Tab and Enter store what was typed.
    setTabOrder(txtFirma, cmdConferma);

    // Casella ties a box to the check made when it is left, where false means the value is
    // refused. Comando and Uscita tie buttons and menu items to their handlers; Uscita is for
    // cancelling and leaving, which must work even while a box holds a wrong value.
    uscite = new ControlliUscita(this);
    uscite->Casella(txtData, [this] { return txtData_LostFocus(); });
    uscite->Casella(txtImporto, [this] { return txtImporto_LostFocus(); });
    uscite->Comando(cmdAggiungi, [this] { cmdAggiungi_Click(); });
    uscite->Comando(cmdModifica, [this] { cmdModifica_Click(); });
    uscite->Comando(cmdConferma, [this] { cmdConferma_Click(); });
    uscite->Uscita(cmdAnnulla, [this] { cmdAnnulla_Click(); });
    uscite->Comando(cmdElimina, [this] { cmdElimina_Click(); });
    uscite->Comando(cmdStampa, [this] { cmdStampa_Click(); });
    uscite->Uscita(cmdEsci, [this] { cmdEsci_Click(); });
    uscite->Comando(mnuFileImposta, [] { Stampante().DialogoStampante(false); });
    uscite->Uscita(mnuFilefine, [this] { cmdEsci_Click(); });

    DimensioniEsterneTwips(area, 9300, 5730);
    // The grid takes what the window gains; the boxes below it keep their distance from its
    // foot, the buttons from its lower right corner.
    QList<std::pair<QWidget*, Ancora>> ancore = {
        {lblTitolo, Allarga}, {lblSottotitolo, Allarga}, {Grid1, Riempie}};
    for (QWidget* c : std::initializer_list<QWidget*>{
             lblCitta, txtCitta, lblData, txtData, lblIntestazione, txtIntestazione, lblImporto,
             txtImporto, lblCausa, txtCausale, lblFirma, txtFirma})
        ancore.append({c, Scende});
    for (QWidget* c : std::initializer_list<QWidget*>{cmdAggiungi, cmdAnnulla, cmdModifica,
                                                      cmdElimina, cmdConferma, cmdStampa, cmdEsci})
        ancore.append({c, InBassoADestra});
    FinestraCrescente(area, ancore);
}

void FrmCompilaElenco::ImpostaDidascalie() {
    setWindowTitle(Testo(T::CompilazioneElenco));
    lblTitolo->setText(Testo(T::CompilazioneElenco));
    QStringList intestazioni;
    for (T n : {T::ColonnaNumero, T::ColonnaCitta, T::ColonnaData, T::ColonnaAFavoreDi,
                T::ColonnaImporto, T::ColonnaCausale, T::ColonnaFirma})
        intestazioni << Testo(n);
    // A blank heading for the hidden Indice column, so that the headings match columns 0 to 7.
    intestazioni << QString();
    modello->ImpostaIntestazioni(intestazioni);
    NomeAccessibile(Grid1, Testo(T::CompilazioneElenco));
    const QString duePunti = QStringLiteral(":");
    // Only the first row names std::tuple: the list's element type is deduced from it, and the
    // other rows are converted to it.
    for (const auto& [etichetta, casella, testo] :
         {std::tuple{lblCitta, txtCitta, T::ColonnaCitta},
          {lblData, txtData, T::ColonnaData},
          {lblIntestazione, txtIntestazione, T::ColonnaAFavoreDi},
          {lblImporto, txtImporto, T::ColonnaImporto},
          {lblCausa, txtCausale, T::ColonnaCausale},
          {lblFirma, txtFirma, T::ColonnaFirma}}) {
        etichetta->setText(Testo(testo) + duePunti);
        // The accessible name is the caption without the colon that the label shows.
        NomeAccessibile(casella, Testo(testo));
    }
    cmdAggiungi->setText(Testo(T::Aggiungi));
    cmdModifica->setText(Testo(T::Modifica));
    cmdConferma->setText(Testo(T::Conferma));
    cmdAnnulla->setText(Testo(T::Annulla));
    cmdElimina->setText(Testo(T::Elimina));
    cmdStampa->setText(Testo(T::Stampa));
    cmdEsci->setText(Testo(T::Esci));
    mnuFileImposta->setText(Testo(T::ImpostaStampante));
    mnuFilefine->setText(Testo(T::Fine));
    AssegnaTastiAccesso(barraMenu);
}

// Opens list `numero` and returns once the window has closed. False means that the list could not
// be read and the window was never shown; true says nothing of what was changed in it.
bool FrmCompilaElenco::Avvia(qint32 numero) {
    elenco = numero;
    stato = StatoCompilazione::Consultazione;
    db = ArchivioInUso(archivio);
    const std::optional<QString> descrizione = DescrizioneElenco(db, QString::number(elenco));
    if (!descrizione) {
        Messaggio(Testo(T::ErroreLetturaTabella) + QStringLiteral(" 'Elenchi' ") +
                      Testo(T::Codice) + QStringLiteral(" =  ") + QString::number(elenco),
                  Stile::Errore);
        return false;
    }
    lblSottotitolo->setText(*descrizione);
    ImpostaDidascalie();
    RiempiGriglia();
    // Without this a second Avvia would leave the earlier observer calling AggiornaDaAltri as
    // well. The new one starts after the grid is filled, so a refresh finds a loaded model.
    delete osservatore;
    osservatore = OsservatoreArchivio::Segui(db, this, [this] { AggiornaDaAltri(); });
    SvuotaCaselle();
    // Comes after RiempiGriglia, because the commands enabled depend on whether the list is empty.
    ApplicaStato();
    RipristinaDimensione(this);
    CentraFinestra(this);
    exec();
    return true;
}

// Reads the list again and forgets the chosen row, since a row number means nothing after a
// reload. AggiornaDaAltri is the reload that keeps the choice.
void FrmCompilaElenco::RiempiGriglia() {
    rigaScelta = -1;
    Grid1->clearSelection();
    modello->Carica(db, elenco, LinguaInUso());
    AdattaColonne();
}

// Reloads the list after a change made elsewhere without disturbing the user. The chosen and
// current cheques are remembered by Indice, not by row, because rows can move: if the cheque in
// row 4 is chosen and one above it is deleted, RigaDi finds it in row 3 and `rigaScelta` follows.
// The state and any text being typed stay as they are.
void FrmCompilaElenco::AggiornaDaAltri() {
    // Gives 0 for a row that holds no cheque; the tests below take 0 as "none".
    const auto indiceDi = [this](int riga) {
        return riga >= 0 && riga < modello->Assegni() ? modello->Indice(riga) : 0;
    };
    const qint32 scelto = indiceDi(rigaScelta);
    const QModelIndex corrente = Grid1->currentIndex();
    const qint32 indiceCorrente = indiceDi(corrente.isValid() ? corrente.row() : -1);
    const int verticale = Grid1->verticalScrollBar()->value();
    const int orizzontale = Grid1->horizontalScrollBar()->value();
    // When the list no longer has a description to read, the last one shown stays.
    if (const std::optional<QString> descrizione = DescrizioneElenco(db, QString::number(elenco)))
        lblSottotitolo->setText(*descrizione);
    modello->Carica(db, elenco, LinguaInUso());
    AdattaColonne();
    rigaScelta = scelto ? modello->RigaDi(scelto) : -1;
    if (const int riga = indiceCorrente ? modello->RigaDi(indiceCorrente) : -1; riga >= 0)
        Grid1->selectionModel()->setCurrentIndex(modello->index(riga, corrente.column()),
                                                 QItemSelectionModel::NoUpdate);
    if (rigaScelta >= 0)
        Grid1->selectionModel()->select(QItemSelection(modello->index(rigaScelta, 1),
                                                       modello->index(rigaScelta, ColonnaIndice)),
                                        QItemSelectionModel::ClearAndSelect);
    else
        Grid1->clearSelection();
    // Looking through the list, the boxes show the chosen cheque as it now is, or nothing
    // once it is gone; while one is typed they hold what was typed.
    if (stato == StatoCompilazione::Consultazione) {
        if (rigaScelta >= 0) {
            QLineEdit* caselle[] = {txtCitta,   txtData,    txtIntestazione,
                                    txtImporto, txtCausale, txtFirma};
            for (int c = 1; c <= 6; ++c)
                caselle[c - 1]->setText(modello->Cella(rigaScelta, c).toString());
        } else if (scelto) {
            // Only when a cheque was chosen and has gone; with none chosen there is nothing to
            // clear.
            SvuotaCaselle();
        }
    }
    // The reload may have emptied the list or given it its first cheque, which changes the
    // commands allowed.
    ApplicaStato();
    // Put back last, because the reload, the column widths and the current cell can all move the
    // scroll bars.
    Grid1->verticalScrollBar()->setValue(verticale);
    Grid1->horizontalScrollBar()->setValue(orizzontale);
}

// Widens the number and amount columns to their longest text and takes the added width from the
// text columns, so that the grid keeps its total width as long as they have some to give. It must
// run again after a change that can lengthen an amount.
void FrmCompilaElenco::AdattaColonne() {
    // Each character's advance is taken once: a long list has thousands of amounts, and a
    // number's width is the sum of its characters' (digits and marks have no kerning).
    const QFontMetrics misura = Grid1->fontMetrics();
    int avanzamenti[128];
    for (int c = 0; c < 128; ++c)
        avanzamenti[c] = misura.horizontalAdvance(QChar(c));
    auto larghezza = [&](QStringView testo) {
        int l = 0;
        for (const QChar c : testo)
            l += c.unicode() < 128 ? avanzamenti[c.unicode()] : misura.horizontalAdvance(c);
        return l;
    };
    // Only entries 0 and 4, the columns of ColonneNumeri, are ever filled.
    int piuLargo[7] = {};
    if (!modello->Vuoto()) {
        // Measuring the last row alone counts on the numbers growing down the list, so that no
        // earlier one is wider.
        piuLargo[0] = larghezza(QString::number(modello->Ordinale(modello->Assegni() - 1)));
        for (int r = 0; r < modello->Assegni(); ++r)
            piuLargo[4] = std::max(piuLargo[4], larghezza(modello->Cella(r, 4)));
    }
    // The cell's text margins, as the view draws it, its grid line, and two pixels for the
    // rounding of the advances.
    const int margine =
        2 * (Grid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Grid1) + 1) + 3;
    int colonne[7];
    for (int c = 0; c < 7; ++c)
        colonne[c] = DaTwips(LarghezzeColonne[c]);
    int cresciute = 0;
    for (int c : ColonneNumeri) {
        // A column never falls below its designed width; only the excess over it counts as growth.
        const int voluta = std::max(colonne[c], piuLargo[c] + margine);
        cresciute += voluta - colonne[c];
        colonne[c] = voluta;
    }
    // The text columns give it back, in proportion to what each has above its least.
    int cedibile = 0;
    for (int c : ColonneCedono)
        cedibile += colonne[c] - DaTwips(LarghezzaMinimaTesto);
    // When the growth is more than the text columns can give, they stop at their least width and
    // the grid's columns grow wider in total.
    const int ceduta = std::min(cresciute, cedibile);
    int resto = ceduta;
    // Say the text columns are 187, 87 and 87 pixels, the least is 40 and the growth 20. They can
    // give 147 + 47 + 47 = 241, so their shares round down to 12, 3 and 3; the 2 left over come
    // from the first, and 14 + 3 + 3 makes 20. The product is taken in 64 bits so that it cannot
    // overflow, and a `cedibile` of 0 is kept out of the division.
    for (int c : ColonneCedono) {
        const int parte =
            cedibile ? int(qint64(ceduta) * (colonne[c] - DaTwips(LarghezzaMinimaTesto)) / cedibile)
                     : 0;
        colonne[c] -= parte;
        resto -= parte;
    }
    colonne[ColonneCedono[0]] -= resto; // what the rounding left, from the widest
    for (int c = 0; c < 7; ++c)
        Grid1->setColumnWidth(c, colonne[c]);
}

// AbilitazioniCompilazione decides from the state and from whether the list is empty. Print and
// Exit are not touched here; cmdStampa_Click tests for an empty list itself.
void FrmCompilaElenco::ApplicaStato() {
    const Abilitazioni a = AbilitazioniCompilazione(stato, modello->Vuoto());
    cmdAggiungi->setEnabled(a.aggiungi);
    cmdModifica->setEnabled(a.modifica);
    cmdElimina->setEnabled(a.elimina);
    cmdConferma->setEnabled(a.conferma);
    cmdAnnulla->setEnabled(a.annulla);
    Grid1->setEnabled(a.griglia);
    for (QLineEdit* c : {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale, txtFirma})
        c->setEnabled(a.caselle);
}

// Also drops the chosen row, so a caller that still needs its number must copy it first, as
// cmdConferma_Click does.
void FrmCompilaElenco::SvuotaCaselle() {
    for (QLineEdit* c : {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale, txtFirma})
        c->clear();
    rigaScelta = -1;
    Grid1->clearSelection();
}

// The texts are given by position, so their order must stay that of the fields of TestiAssegno.
TestiAssegno FrmCompilaElenco::Testi() const {
    return {txtCitta->text(),   txtData->text(),    txtIntestazione->text(),
            txtImporto->text(), txtCausale->text(), txtFirma->text()};
}

// Leads from the field that ConvalidaAssegno refuses to the box that gets the focus.
QLineEdit* FrmCompilaElenco::Casella(CampoAssegno campo) const {
    switch (campo) {
    case CampoAssegno::Citta:
        return txtCitta;
    case CampoAssegno::Data:
        return txtData;
    case CampoAssegno::Intestazione:
        return txtIntestazione;
    case CampoAssegno::Importo:
        return txtImporto;
    case CampoAssegno::Causale:
        return txtCausale;
    case CampoAssegno::Firma:
        return txtFirma;
    }
    // Reached only by a value that none of the cases names.
    return txtCitta;
}

// Chooses a row and copies its cheque into the boxes. It does nothing while a cheque is being
// typed, so that the text is not overwritten, nor for a row that holds no cheque.
void FrmCompilaElenco::Grid1_Click(int riga) {
    if (stato != StatoCompilazione::Consultazione || modello->Vuoto() || riga < 0 ||
        riga >= modello->Assegni())
        return;
    rigaScelta = riga;
    // NoUpdate moves the current cell without touching the selection. The selection is then set
    // from column 1 on, which leaves the number in column 0 out of it.
    Grid1->selectionModel()->setCurrentIndex(modello->index(riga, 1),
                                             QItemSelectionModel::NoUpdate);
    Grid1->selectionModel()->select(
        QItemSelection(modello->index(riga, 1), modello->index(riga, ColonnaIndice)),
        QItemSelectionModel::ClearAndSelect);
    // The boxes stand in the order of columns 1 to 6, so column `c` goes into entry `c - 1`.
    QLineEdit* caselle[] = {txtCitta, txtData, txtIntestazione, txtImporto, txtCausale, txtFirma};
    for (int c = 1; c <= 6; ++c)
        caselle[c - 1]->setText(modello->Cella(riga, c).toString());
}

void FrmCompilaElenco::cmdAggiungi_Click() {
    SvuotaCaselle();
    // Taken once the boxes are empty, so Escape asks only if something has been typed since.
    testiIniziali = Testi();
    // Set before the user can reach the date box, because eventFilter offers today's date only in
    // this state.
    stato = StatoCompilazione::Aggiunta;
    ApplicaStato();
    txtCitta->setFocus();
}

void FrmCompilaElenco::cmdModifica_Click() {
    if (rigaScelta < 0) {
        MostraAvviso(T::SelezionareRiga);
        return;
    }
    // A cheque already on paper: the clerk is told that the register keeps what was printed.
    if (const std::optional<QString> domanda = DomandaAssegnoStampato(
            db, modello->Letto(rigaScelta), T::StampatoModifica, LinguaInUso());
        domanda && Messaggio(*domanda, Stile::SiNoAvviso) != Risposta::Si)
        return;
    stato = StatoCompilazione::Modifica;
    // ModificaAssegno later gets this copy beside the new values, so that a change stored by
    // another program meanwhile is reported instead of overwritten.
    inModifica = modello->Letto(rigaScelta);
    testiIniziali = Testi();
    ApplicaStato();
    txtCitta->setFocus();
}

void FrmCompilaElenco::cmdElimina_Click() {
    if (rigaScelta < 0) {
        MostraAvviso(T::SelezionareRiga);
        return;
    }
    // One question: for a cheque already on paper it says so, and what the register keeps.
    const std::optional<QString> stampato =
        DomandaAssegnoStampato(db, modello->Letto(rigaScelta), T::StampatoElimina, LinguaInUso());
    if (Messaggio(stampato.value_or(Testo(T::ConfermaEliminaRecord)),
                  stampato ? Stile::SiNoAvviso : Stile::SiNo) != Risposta::Si)
        return;
    const int riga = rigaScelta;
    // The cheque is passed as the grid shows it, not just its Indice, so the archive can refuse
    // when another program has changed or deleted it; the grid then shows the list as it now is.
    const EsitoAssegno esito = EliminaAssegno(db, modello->Letto(riga));
    if (esito != EsitoAssegno::Fatto) {
        MostraListaAttuale(modello->Indice(riga), esito);
        return;
    }
    // Only this row leaves the model, with no reload. The choice is then cleared because its row
    // is gone, and ApplicaStato follows in case that was the last cheque.
    modello->Elimina(riga);
    SvuotaCaselle();
    ApplicaStato();
    Messaggio(Testo(T::CancellazioneEseguita), Stile::OK);
}

// Gives up a change that the archive refused and shows the list as stored. The order matters:
// Grid1_Click works only when looking through the list, and SvuotaCaselle would undo its choice if
// it came after. The message comes last, over a window that is already up to date.
void FrmCompilaElenco::MostraListaAttuale(qint32 indice, EsitoAssegno esito) {
    stato = StatoCompilazione::Consultazione;
    RiempiGriglia();
    SvuotaCaselle();
    ApplicaStato();
    cmdAggiungi->setFocus();
    // The same cheque stays chosen, showing what the other program stored.
    if (const int riga = modello->RigaDi(indice); riga >= 0) {
        Grid1_Click(riga);
        Grid1->scrollTo(modello->index(riga, 1));
    }
    // Any outcome other than Cambiato is told as a deletion.
    Messaggio(Testo(esito == EsitoAssegno::Cambiato ? T::AssegnoCambiatoDaAltri
                                                    : T::AssegnoEliminatoDaAltri),
              Stile::Errore);
}

// Stores the cheque being typed, as a new one or over the one in `inModifica`. A refused value
// changes nothing: the message is shown, the box at fault gets the focus, and the texts and the
// state stay for another try.
void FrmCompilaElenco::cmdConferma_Click() {
    const bool aggiunta = stato == StatoCompilazione::Aggiunta;
    const std::variant<Assegno, RifiutoAssegno> esito =
        ConvalidaAssegno(Testi(), LinguaInUso(), Oggi(), aggiunta);
    if (const auto* rifiuto = std::get_if<RifiutoAssegno>(&esito)) {
        MostraAvviso(rifiuto->testo);
        Casella(rifiuto->campo)->setFocus();
        return;
    }
    Assegno assegno = std::get<Assegno>(esito);
    assegno.elenco = elenco;
    int riga = rigaScelta;
    if (aggiunta) {
        // The archive comes first, so that an error raised there leaves the grid without a cheque
        // that was not stored.
        AggiungiAssegno(db, assegno);
        modello->Aggiungi(assegno);
        riga = modello->Assegni() - 1;
    } else {
        const Assegno primo = inModifica;
        // The boxes hold neither the Indice nor the number in the list, so both come from the
        // cheque as first read.
        assegno.indice = primo.indice;
        assegno.ordinale = primo.ordinale;
        // This inner `esito` is the archive's answer and hides the validation result of the same
        // name.
        if (const EsitoAssegno esito = ModificaAssegno(db, primo, assegno);
            esito != EsitoAssegno::Fatto) {
            MostraListaAttuale(primo.indice, esito);
            return;
        }
        // The row shows what was stored, as the grid shows every cheque; the grid may have
        // read the list again meanwhile.
        riga = modello->RigaDi(primo.indice);
        // RigaDi gives -1 when the list, read again meanwhile, no longer has the cheque; then
        // there is no row to replace.
        if (riga >= 0)
            modello->Sostituisci(riga, assegno);
    }
    // The stored amount may be wider than those measured before, or may have been the widest and
    // now be shorter.
    AdattaColonne();
    stato = StatoCompilazione::Consultazione;
    SvuotaCaselle();
    ApplicaStato();
    // Comes after ApplicaStato, because a disabled button cannot take the focus.
    cmdAggiungi->setFocus();
    Grid1->scrollTo(modello->index(riga, 1));
}

// Drops what was typed without asking; the question for a key pressed by mistake is in reject.
void FrmCompilaElenco::cmdAnnulla_Click() {
    stato = StatoCompilazione::Consultazione;
    SvuotaCaselle();
    ApplicaStato();
    cmdAggiungi->setFocus();
}

void FrmCompilaElenco::cmdStampa_Click() {
    // Nothing to print; the chosen row and the state stay as they are.
    if (modello->Vuoto())
        return;
    if (!Stampante().DialogoStampante(true))
        return;
    // Made only after the printer dialog has been accepted, and kept until the report has run.
    Clessidra clessidra;
    EseguiReportElenco(db, elenco, DestinazioneReport::Stampante, Testo(T::TitoloElencoAssegni));
}

// The checks are stopped first, so that a box losing the focus as the window closes does not bring
// up a message. done ends exec without passing through reject.
void FrmCompilaElenco::cmdEsci_Click() {
    uscite->Ferma();
    done(QDialog::Accepted);
}

// A blank box may be left. Otherwise ControlloData rewrites the text with separators, so in
// Italian "010224" comes back to the box as "01/02/24".
bool FrmCompilaElenco::txtData_LostFocus() {
    QString testo = txtData->text().trimmed();
    if (testo.isEmpty())
        return true;
    // Both tests are needed: ControlloData takes every fourth year as a leap year and accepts
    // 29/02/1900, which LeggiData refuses because the calendar has no such day.
    if (!ControlloData(testo, LinguaInUso()) || !LeggiData(testo, LinguaInUso(), Oggi())) {
        MostraAvviso(T::FormatoErrato);
        return false;
    }
    txtData->setText(testo);
    return true;
}

// A blank box may be left, and an accepted text stays as typed. The tests go from the general to
// the particular: in Italian "12.50" is unreadable, "1,234" reads but has three decimals, and
// "0,00" reads but is zero.
bool FrmCompilaElenco::txtImporto_LostFocus() {
    const QString testo = txtImporto->text().trimmed();
    if (testo.isEmpty())
        return true;
    const std::optional<qint64> importo = LeggiImporto(testo, LinguaInUso());
    if (!importo)
        MostraAvviso(T::FormatoErrato);
    else if (OltreCentesimi(testo, LinguaInUso()))
        MostraAvviso(T::ImportoOltreCentesimi);
    else if (ImportoNullo(*importo))
        MostraAvviso(T::ImportoZero);
    else
        return true;
    return false;
}

void FrmCompilaElenco::reject() {
    // Escape is cmdAnnulla, which checks no box; a key pressed by mistake must not throw
    // away what was typed, so it asks first.
    if (!cmdAnnulla->isEnabled())
        return;
    EseguiComando([this] {
        // Compared with the texts at the start, not with blanks, so a cheque opened for
        // modification and left untouched is dropped without a question.
        if (Testi() != testiIniziali &&
            Messaggio(Testo(T::AssegnoNonConfermato), Stile::SiNo) != Risposta::Si)
            return;
        cmdAnnulla_Click();
    });
}

// Refuses a close asked for by the system, such as a keyboard shortcut; the window is left through
// cmdEsci_Click.
void FrmCompilaElenco::closeEvent(QCloseEvent* evento) {
    evento->ignore();
}

bool FrmCompilaElenco::eventFilter(QObject* oggetto, QEvent* evento) {
    // Entering the date box while adding offers today's date, unless a date is there.
    if (oggetto == txtData && evento->type() == QEvent::FocusIn &&
        stato == StatoCompilazione::Aggiunta && txtData->text().trimmed().isEmpty()) {
        txtData->setText(MostraData(Oggi(), LinguaInUso()));
        testiIniziali.data = txtData->text(); // offered, not typed
    }
    // The event still goes on to the box, which needs it to take the focus.
    return QDialog::eventFilter(oggetto, evento);
}
