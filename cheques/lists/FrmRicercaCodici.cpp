#include "lists/FrmRicercaCodici.h"

#include "archive/OsservatoreArchivio.h"
#include "archive/Ricerche.h"
#include "base/Dialoghi.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/RicercaCodici.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"
#include "widgets/Geometria.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace {

// The frame of the classic desktop the sizes on resizing were laid out for (borders of 4
// pixels, a caption of 19): the outer size they start from is the client area plus this, so
// that the buttons at the foot stay inside the window.
constexpr int BordiX = 2 * 4;
constexpr int BordiY = 2 * 4 + 19;
constexpr int AperturaW = 5790;
constexpr int AperturaH = 5010;
constexpr int LarghezzaGriglia = 5775; // when it opens

} // namespace

// The grid's rows: column 0 numbers them, the others show the fields found.
class ModelloGrigliaRicerca : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Imposta(const QStringList& nuoviTitoli, const RigheTesto& nuoveRighe, bool numerate) {
        beginResetModel();
        titoli = nuoviTitoli;
        righe = nuoveRighe;
        numeri = numerate;
        endResetModel();
    }
    int rowCount(const QModelIndex& genitore = {}) const override {
        return genitore.isValid() ? 0 : righe.Righe();
    }
    int columnCount(const QModelIndex& genitore = {}) const override {
        return genitore.isValid() ? 0 : int(titoli.size()) + 1;
    }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        if (!i.isValid())
            return {};
        if (i.column() == 0) {
            if (ruolo == Qt::DisplayRole)
                return numeri ? QVariant(i.row() + 1) : QVariant(QString());
            if (ruolo == Qt::BackgroundRole)
                return fondoFisso; // the fixed column, in the palette's button face
            if (ruolo == Qt::TextAlignmentRole)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        }
        if (ruolo == Qt::DisplayRole || ruolo == Qt::ToolTipRole)
            return righe.Cella(i.row(), i.column() - 1).toString();
        return {};
    }
    QVariant headerData(int sezione, Qt::Orientation o, int ruolo) const override {
        if (o == Qt::Horizontal && ruolo == Qt::DisplayRole)
            return sezione == 0 ? QString() : titoli.value(sezione - 1);
        return QAbstractTableModel::headerData(sezione, o, ruolo);
    }
    void ImpostaFondoFisso(const QBrush& fondo) { fondoFisso = fondo; }
    QString Codice(int riga) const {
        return riga >= 0 && riga < righe.Righe() ? righe.Cella(riga, 0).toString() : QString();
    }

private:
    QStringList titoli;
    RigheTesto righe;
    bool numeri = false;
    QBrush fondoFisso;
};

FrmRicercaCodici::FrmRicercaCodici(QWidget* genitore) : QDialog(genitore) {
    setObjectName(QStringLiteral("frmHelp"));
    setFont(CarattereFinestre());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    // Created in reading order, which is also the tab order.
    lblRadice = new QLabel(this);
    lblRadice->setObjectName(QStringLiteral("lblRadice"));
    lblRadice->setFont(CarattereFinestre(12));
    PosizionaTwips(lblRadice, 0, 240, 852, 252);
    txtRadice = new QLineEdit(this);
    txtRadice->setObjectName(QStringLiteral("txtRadice"));
    PosizionaTwips(txtRadice, 960, 240, 3252, 288);
    cmdAvvia = new QPushButton(this);
    cmdAvvia->setObjectName(QStringLiteral("cmdAvvia"));
    PosizionaTwips(cmdAvvia, 4320, 240, 1452, 492);
    lblResoconto = new QLabel(this);
    lblResoconto->setObjectName(QStringLiteral("lblResoconto"));
    QFont corsivo = CarattereFinestre(9.75);
    corsivo.setItalic(true);
    lblResoconto->setFont(corsivo);
    ColoraTesto(lblResoconto, QColor(0, 0, 128));
    PosizionaTwips(lblResoconto, 960, 600, 3252, 252);

    modello = new ModelloGrigliaRicerca(this);
    griglia = new QTableView(this);
    griglia->setObjectName(QStringLiteral("Griglia"));
    modello->ImpostaFondoFisso(griglia->palette().brush(QPalette::Button));
    griglia->setModel(modello);
    griglia->verticalHeader()->hide();
    griglia->verticalHeader()->setDefaultSectionSize(DaTwips(240));
    griglia->horizontalHeader()->setHighlightSections(false);
    griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    griglia->horizontalHeader()->setStretchLastSection(false);
    griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    griglia->setSelectionMode(QAbstractItemView::SingleSelection);
    griglia->setWordWrap(false);
    griglia->installEventFilter(this);
    PosizionaTwips(griglia, 0, 960, 5775, 3255);

    cmdOk = new QPushButton(QStringLiteral("O.K."), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    PosizionaTwips(cmdOk, 120, 4320, 2892, 612);
    cmdAnnulla = new QPushButton(this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    PosizionaTwips(cmdAnnulla, 3120, 4320, 2652, 612);
    // Enter belongs to the box or the grid that has the focus, never to a default button.
    for (QPushButton* b : {cmdAvvia, cmdOk, cmdAnnulla})
        b->setAutoDefault(false);

    uscite = new ControlliUscita(this);
    uscite->Comando(cmdAvvia, [this] { cmdAvvia_Click(); });
    uscite->Comando(cmdOk, [this] { Scelta(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    connect(txtRadice, &QLineEdit::returnPressed, this,
            [this] { uscite->Esegui([this] { cmdAvvia_Click(); }); });
    connect(griglia, &QTableView::doubleClicked, this,
            [this] { uscite->Esegui([this] { Scelta(); }); });

    // Placed for the size the window opens at, its least: as it grows the grid takes the room,
    // the root's box widens, the search button keeps to the right edge and the two buttons
    // below the grid keep to its foot and share its width.
    resize(DaTwips(AperturaW) - BordiX, DaTwips(AperturaH) - BordiY);
    // The outer size in twips, as the places are given, of the part inside the style's margins.
    const QSize interno = rect().marginsRemoved(MarginiFinestra(this)).size();
    Disponi((interno.width() + BordiX) * 15, (interno.height() + BordiY) * 15);
    FinestraCrescente(this, {{txtRadice, Allarga},
                             {cmdAvvia, ADestra},
                             {griglia, Riempie},
                             {cmdOk, {0, 0.5, 1, 1}},
                             {cmdAnnulla, {0.5, 1, 1, 1}}});
}

FrmRicercaCodici::~FrmRicercaCodici() {
    uscite->Ferma();
}

void FrmRicercaCodici::Avvia(const Vista& dati, const QString& nomeTabella, const QString& campi,
                             const QString& titoli, QWidget* o,
                             const std::optional<QString>& nomeDelDatabase, const QString& filtro) {
    Prepara(dati.Database(), nomeDelDatabase.value_or(dati.Database().Percorso()), nomeTabella,
            campi, titoli, o, filtro);
    exec();
}

void FrmRicercaCodici::Avvia(const Connessione& dati, const QString& nomeTabella,
                             const QString& campi, const QString& titoli, QWidget* o,
                             const std::optional<QString>& nomeDelDatabase, const QString& filtro) {
    Prepara(dati, nomeDelDatabase.value_or(QString()), nomeTabella, campi, titoli, o, filtro);
    exec();
}

void FrmRicercaCodici::Prepara(const Connessione& dati, const QString& percorsoDati,
                               const QString& nomeTabella, const QString& campiDati,
                               const QString& titoliDati, QWidget* o, const QString& filtroDati) {
    connessione = dati;
    percorso = percorsoDati;
    filtro = filtroDati;
    destinazione = o;
    titoli = SpezzaStringa(titoliDati, u',');
    campi = SpezzaStringa(campiDati, u',').mid(0, titoli.size());
    tabella = nomeTabella;

    // Each start begins afresh: empty root and count, one blank row, nothing to choose.
    radiceCercata.reset();
    delete osservatore;
    osservatore = connessione.Aperta()
                      ? OsservatoreArchivio::Segui(connessione, this, [this] { AggiornaDaAltri(); })
                      : nullptr;
    txtRadice->clear();
    lblResoconto->clear();
    cmdOk->setEnabled(false);
    // The size it had when last closed; the columns share the grid's width at that size.
    RipristinaDimensione(this);
    ImpostaGriglia();
    CentraFinestra(this);

    lblRadice->setText(Testo(T::Radice));
    NomeAccessibile(txtRadice, Testo(T::Radice));
    NomeAccessibile(griglia, Testo(T::FinestraAiuto));
    cmdAnnulla->setText(Testo(T::Annulla));
    cmdAvvia->setText(Testo(T::AvviaRicerca));
    setWindowTitle(Testo(T::FinestraAiuto));
    txtRadice->setFocus();
}

void FrmRicercaCodici::ImpostaGriglia() {
    // One blank row.
    RigheTesto vuota;
    vuota.colonne = int(titoli.size());
    for (int i = 0; i < vuota.colonne; ++i)
        vuota.Aggiungi({});
    modello->Imposta(titoli, vuota, false);
    // The grid's width as the places give it when the window opens, and what the window has
    // grown since.
    const int larghezza = LarghezzaGriglia + (width() - (DaTwips(AperturaW) - BordiX)) * 15;
    const QList<int> larghezze = ::ImpostaGriglia(larghezza, int(titoli.size()));
    for (int i = 0; i < larghezze.size(); ++i)
        griglia->setColumnWidth(i, DaTwips(larghezze[i]));
}

void FrmRicercaCodici::cmdAvvia_Click() {
    Connessione db = connessione;
    if (!db.Aperta()) {
        if (percorso.isEmpty()) {
            Ui().Messaggio(Testo(T::DatabaseNonAperto), QString(), Stile::Errore);
            return;
        }
        // A connection for this search only.
        db = Connessione::Apri(percorso);
    }
    const RigheTesto righe = LeggiTesti(CercaCodici(db, tabella, campi, txtRadice->text(), filtro));
    if (righe.Vuote()) {
        Ui().Messaggio(Testo(T::NessunDatoSelezionato), QString(), Stile::OK);
        return;
    }
    radiceCercata = txtRadice->text();
    cmdOk->setEnabled(true);
    lblResoconto->setText(ResocontoRicerca(righe.Righe()));
    modello->Imposta(titoli, righe, true);
    griglia->setFocus();
    const QModelIndex ultima = modello->index(modello->rowCount() - 1, 1);
    griglia->setCurrentIndex(ultima);
    griglia->scrollTo(ultima);
}

void FrmRicercaCodici::AggiornaDaAltri() {
    if (!radiceCercata)
        return;
    const RigheTesto righe =
        LeggiTesti(CercaCodici(connessione, tabella, campi, *radiceCercata, filtro));
    const QModelIndex corrente = griglia->currentIndex();
    const QString codice = modello->Codice(corrente.row());
    const int verticale = griglia->verticalScrollBar()->value();
    const int orizzontale = griglia->horizontalScrollBar()->value();
    if (righe.Vuote()) {
        // None left: as before a search, with the root as typed.
        radiceCercata.reset();
        lblResoconto->clear();
        ImpostaGriglia();
        cmdOk->setEnabled(false);
        return;
    }
    modello->Imposta(titoli, righe, true);
    lblResoconto->setText(ResocontoRicerca(righe.Righe()));
    // The same code chosen, else the row in its place.
    int riga = std::min(qMax(corrente.row(), 0), righe.Righe() - 1);
    for (int r = 0; r < righe.Righe(); ++r)
        if (righe.Cella(r, 0) == codice) {
            riga = r;
            break;
        }
    griglia->setCurrentIndex(modello->index(riga, qMax(corrente.column(), 1)));
    griglia->verticalScrollBar()->setValue(verticale);
    griglia->horizontalScrollBar()->setValue(orizzontale);
}

void FrmRicercaCodici::Scelta() {
    const QString codice = modello->Codice(griglia->currentIndex().row());
    if (auto* box = qobject_cast<QLineEdit*>(destinazione.data()))
        box->setText(codice);
    else if (auto* etichetta = qobject_cast<QLabel*>(destinazione.data()))
        etichetta->setText(codice);
    accept();
}

bool FrmRicercaCodici::eventFilter(QObject* oggetto, QEvent* evento) {
    if (oggetto == griglia && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent*>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            uscite->Esegui([this] { Scelta(); });
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

// The controls for an outer size of w × h twips, inside the style's margins.
void FrmRicercaCodici::Disponi(int w, int h) {
    const QPoint margine(MarginiFinestra(this).left(), MarginiFinestra(this).top());
    auto sposta = [margine](QWidget* c, int x, int y, int larghezza, int altezza) {
        PosizionaTwips(c, x, y, larghezza, altezza);
        c->move(c->pos() + margine);
    };
    sposta(lblRadice, 0, 240, 852, 252);
    sposta(lblResoconto, 960, 600, 3252, 252);
    sposta(griglia, 0, 960, w - 240, h - 2136);
    const int larghezzaOk = (w - 300) / 2;
    sposta(cmdOk, 100, h - 1060, larghezzaOk, 612);
    sposta(cmdAnnulla, larghezzaOk + 200, h - 1060, larghezzaOk - 50, 612);
    sposta(cmdAvvia, w - 1572, 240, 1452, 492);
    sposta(txtRadice, 960, 240, w - 2640, 288);
}
