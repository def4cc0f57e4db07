/*
 * Shows an archive's print register in a filtered table, from which a printed form can be voided,
 * the rows exported to CSV or PDF, and the register's chain checked. LeggiFiltro turns the boxes
 * into a filter, and the model keeps the one last applied; both exports take it from the model, so
 * text typed since then does not affect them. The check runs in a thread of its own and reports
 * through FineVerifica. Carica must run before the table has rows; Avvia does this before showing
 * the window.
 */
#include "shell/FrmRegistroStampe.h"

#include "archive/LuogoArchivio.h"
#include "archive/RegistroCsv.h"
#include "base/Clessidra.h"
#include "base/Dialoghi.h"
#include "base/Errore.h"
#include "base/EseguiComando.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "printing/ReportRegistro.h"
#include "printing/SuperficieQt.h"
#include "shell/ModelloRegistro.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"
#include "widgets/Geometria.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace {

// Serves as the window's object name and as the key of its stored size, so the constructor and
// done() must go on using the same value.
const QString NomeFinestra = QStringLiteral("frmRegistroStampe");

// No position is given, since the layouts place the controls; the parent owns what is made here.
template <class Controllo> Controllo* Crea(QWidget* genitore, const char* nome) {
    auto* c = new Controllo(genitore);
    c->setObjectName(QString::fromUtf8(nome));
    return c;
}

// A number the box holds: nothing for an empty box; false when it holds what is no number.
template <class N> bool LeggiNumero(const QLineEdit* casella, std::optional<N>& numero) {
    const QString testo = casella->text().trimmed();
    numero.reset();
    if (testo.isEmpty())
        return true;
    bool ok = false;
    const qlonglong n = testo.toLongLong(&ok);
    // The text is read as 64 bits first, so a number too large for N is refused instead of being
    // cut down: with a signed 32-bit N, 2147483648 gives false. Negative numbers are refused too.
    if (!ok || n < 0 || n > std::numeric_limits<N>::max())
        return false;
    numero = N(n);
    return true;
}

} // namespace

// Builds the controls without opening the register: the model is given the archive only in Carica
// and cmdFiltra_Click.
FrmRegistroStampe::FrmRegistroStampe(const Connessione& aperto, QWidget* genitore)
    : QDialog(genitore), archivio(aperto) {
    setObjectName(NomeFinestra);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    uscite = new ControlliUscita(this);

    // Created in reading order, which is also the tab order.
    lblDal = Crea<QLabel>(this, "lblDal");
    txtDal = Crea<QLineEdit>(this, "txtDal");
    lblAl = Crea<QLabel>(this, "lblAl");
    txtAl = Crea<QLineEdit>(this, "txtAl");
    lblElenco = Crea<QLabel>(this, "lblElenco");
    txtElenco = Crea<QLineEdit>(this, "txtElenco");
    lblSeriale = Crea<QLabel>(this, "lblSeriale");
    txtSeriale = Crea<QLineEdit>(this, "txtSeriale");
    lblIntestazione = Crea<QLabel>(this, "lblIntestazione");
    txtIntestazione = Crea<QLineEdit>(this, "txtIntestazione");
    lblUtente = Crea<QLabel>(this, "lblUtente");
    txtUtente = Crea<QLineEdit>(this, "txtUtente");
    lblEvento = Crea<QLabel>(this, "lblEvento");
    cmbEvento = Crea<QComboBox>(this, "cmbEvento");
    cmdFiltra = Crea<QPushButton>(this, "cmdFiltra");
    grdRegistro = Crea<QTableView>(this, "grdRegistro");
    lblRighe = Crea<QLabel>(this, "lblRighe");
    lblCatena = Crea<QLabel>(this, "lblCatena");
    cmdVerificaCatena = Crea<QPushButton>(this, "cmdVerificaCatena");
    lblMotivo = Crea<QLabel>(this, "lblMotivo");
    txtMotivo = Crea<QLineEdit>(this, "txtMotivo");
    txtMotivo->setMaxLength(200);
    cmdAnnullaModulo = Crea<QPushButton>(this, "cmdAnnullaModulo");
    cmdEsportaCsv = Crea<QPushButton>(this, "cmdEsportaCsv");
    cmdStampaReport = Crea<QPushButton>(this, "cmdStampaReport");
    cmdChiudi = Crea<QPushButton>(this, "cmdChiudi");
    for (auto [etichetta, casella] : {std::pair<QLabel*, QWidget*>{lblDal, txtDal},
                                      {lblAl, txtAl},
                                      {lblElenco, txtElenco},
                                      {lblSeriale, txtSeriale},
                                      {lblIntestazione, txtIntestazione},
                                      {lblUtente, txtUtente},
                                      {lblEvento, cmbEvento},
                                      {lblMotivo, txtMotivo}})
        etichetta->setBuddy(casella);
    for (QLineEdit* data : {txtDal, txtAl})
        data->setMaxLength(10);
    txtIntestazione->setMaxLength(50);
    lblCatena->setWordWrap(true);
    lblCatena->setTextInteractionFlags(Qt::TextSelectableByMouse);

    modello = new ModelloRegistro(this);
    // A block that could not be read (a server gone away while the table scrolls) is told once
    // the table has been drawn, never from within its painting.
    modello->errore = [this](const QString& messaggio) {
        // While one message is waiting or open, further failed blocks are dropped. The flag is
        // lowered after Messaggio returns, so a later failure is told again.
        if (erroreDetto)
            return;
        erroreDetto = true;
        // With this as its context the pending call is dropped if the window is destroyed first.
        // The message is captured by copy, as the reference is gone by then.
        QTimer::singleShot(0, this, [this, messaggio] {
            Messaggio(messaggio, Stile::Errore);
            erroreDetto = false;
        });
    };
    grdRegistro->setModel(modello);
    grdRegistro->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRegistro->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRegistro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRegistro->setWordWrap(false);
    grdRegistro->setAlternatingRowColors(true);
    // Rows of one height, never measured on their contents: the table never reads a row it
    // does not show.
    grdRegistro->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdRegistro->verticalHeader()->hide(); // the entry numbers the rows
    grdRegistro->verticalHeader()->setDefaultSectionSize(grdRegistro->fontMetrics().height() + 6);
    grdRegistro->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdRegistro->horizontalHeader()->setStretchLastSection(true);
    grdRegistro->horizontalHeader()->setSortIndicatorShown(true);
    // Set before sorting is enabled, because enabling it sorts at once by the column and order the
    // header shows.
    grdRegistro->horizontalHeader()->setSortIndicator(ModelloRegistro::Voce, Qt::AscendingOrder);
    grdRegistro->setSortingEnabled(true);
    // Another order or filter starts at its first row.
    connect(modello, &QAbstractItemModel::modelReset, grdRegistro, &QTableView::scrollToTop);

    // The filters above, the table taking the room the window gives, the commands below; the
    // style's margins and spacing around them.
    auto* filtri = new QGridLayout;
    filtri->addWidget(lblDal, 0, 0);
    filtri->addWidget(txtDal, 0, 1);
    filtri->addWidget(lblAl, 0, 2);
    filtri->addWidget(txtAl, 0, 3);
    filtri->addWidget(lblElenco, 0, 4);
    filtri->addWidget(txtElenco, 0, 5);
    filtri->addWidget(lblSeriale, 0, 6);
    filtri->addWidget(txtSeriale, 0, 7);
    filtri->addWidget(lblIntestazione, 1, 0);
    filtri->addWidget(txtIntestazione, 1, 1, 1, 3);
    filtri->addWidget(lblUtente, 1, 4);
    filtri->addWidget(txtUtente, 1, 5);
    filtri->addWidget(lblEvento, 1, 6);
    filtri->addWidget(cmbEvento, 1, 7);
    filtri->addWidget(cmdFiltra, 1, 8);
    // These columns hold the boxes, so extra width goes to them and not to their labels.
    for (int c : {1, 3, 5, 7})
        filtri->setColumnStretch(c, 1);
    auto* stato = new QHBoxLayout;
    stato->addWidget(lblRighe, 1);
    stato->addWidget(lblCatena, 2, Qt::AlignRight);
    stato->addWidget(cmdVerificaCatena);
    lblCatena->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(lblMotivo);
    comandi->addWidget(txtMotivo, 1);
    comandi->addWidget(cmdAnnullaModulo);
    comandi->addSpacing(DaTwips(240));
    comandi->addWidget(cmdEsportaCsv);
    comandi->addWidget(cmdStampaReport);
    comandi->addWidget(cmdChiudi);
    auto* tutto = new QVBoxLayout(this);
    tutto->setContentsMargins(MarginiFinestra(this));
    tutto->addLayout(filtri);
    tutto->addWidget(grdRegistro, 1);
    tutto->addLayout(stato);
    tutto->addLayout(comandi);
    cmdFiltra->setDefault(true);
    cmdFiltra->setAutoDefault(true);

    uscite->Comando(cmdFiltra, [this] { cmdFiltra_Click(); });
    uscite->Comando(cmdAnnullaModulo, [this] { cmdAnnullaModulo_Click(); });
    uscite->Comando(cmdEsportaCsv, [this] { cmdEsportaCsv_Click(); });
    uscite->Comando(cmdStampaReport, [this] { cmdStampaReport_Click(); });
    uscite->Comando(cmdVerificaCatena, [this] { cmdVerificaCatena_Click(); });
    uscite->Uscita(cmdChiudi, [this] { reject(); });

    ImpostaDidascalie();
    // As it was last left, within the screen.
    QSize dimensione =
        LeggiDimensioneFinestra(NomeFinestra).value_or(QSize(DaTwips(15000), DaTwips(8400)));
    if (const QScreen* schermo = screen())
        dimensione = dimensione.boundedTo(schermo->availableSize());
    // Applied after the limit to the screen, so the least size the layout needs wins over both the
    // stored size and the screen's.
    resize(dimensione.expandedTo(minimumSizeHint()));
    CentraFinestra(this);
}

FrmRegistroStampe::~FrmRegistroStampe() {
    uscite->Ferma();
    if (verifica) {
        // Destroying a QThread that still runs ends the program. The flag asks VerificaCatena to
        // stop, and wait() holds the destructor until the thread has ended.
        interrompi->store(true);
        verifica->wait();
    }
}

// Refilling the event box puts its choice back to the first item, all events. The table keeps its
// rows until a filter is applied again.
void FrmRegistroStampe::ImpostaDidascalie() {
    const QStringList filtri = Testo(T::FiltriRegistro).split(u'|');
    const std::pair<QLabel*, QWidget*> caselle[] = {
        {lblDal, txtDal},         {lblAl, txtAl},
        {lblElenco, txtElenco},   {lblIntestazione, txtIntestazione},
        {lblSeriale, txtSeriale}, {lblUtente, txtUtente},
        {lblEvento, cmbEvento}};
    // The pieces of the filter text are matched to these pairs by position, so the order here must
    // follow the text and not the layout. A missing piece gives an empty caption.
    for (int i = 0; i < int(std::size(caselle)); ++i) {
        caselle[i].first->setText(filtri.value(i));
        NomeAccessibile(caselle[i].second, filtri.value(i));
    }
    lblMotivo->setText(Testo(T::MotivoAnnullo));
    NomeAccessibile(txtMotivo, Testo(T::MotivoAnnullo));
    setWindowTitle(Testo(T::TitoloRegistro));
    NomeAccessibile(grdRegistro, Testo(T::TitoloRegistro));
    cmbEvento->clear();
    // All events takes index 0, which moves each event up by one; LeggiFiltro subtracts it again.
    // The pieces of the text must therefore stand in the order of EventoRegistro's values.
    cmbEvento->addItem(Testo(T::TuttiGliEventi));
    for (const QString& evento : Testo(T::EventiRegistro).split(u'|'))
        cmbEvento->addItem(evento);
    const std::pair<QPushButton*, T> pulsanti[] = {
        {cmdFiltra, T::ApplicaFiltri},
        {cmdAnnullaModulo, T::CmdAnnullaModuloRegistro},
        {cmdEsportaCsv, T::CmdEsportaCsvRegistro},
        {cmdStampaReport, T::CmdStampaReportRegistro},
        {cmdVerificaCatena, T::CmdVerificaCatenaRegistro},
        {cmdChiudi, T::Esci}};
    for (const auto& [pulsante, testo] : pulsanti) {
        pulsante->setText(Testo(testo));
        NomeAccessibile(pulsante, Testo(testo));
        LargoPerDidascalia(pulsante);
    }
    NomeAccessibile(lblCatena, Testo(T::CmdVerificaCatenaRegistro));
    // Comes after the language is settled, since titles, dates and amounts differ in width from
    // one language to another.
    Larghezze();
}

void FrmRegistroStampe::Larghezze() {
    // Each column as wide as its title and what it usually holds, measured on samples: the
    // table never reads rows to size its columns.
    const Lingua lingua = Stato().LinguaCorrente;
    const QStringList titoli = Testo(T::ColonneVistaRegistro).split(u'|');
    // The longest event name by number of characters stands for the whole column.
    QString evento;
    for (const QString& e : Testo(T::EventiRegistro).split(u'|'))
        if (e.size() > evento.size())
            evento = e;
    // One sample for each column, in the model's column order. A column added without a sample
    // gets an empty string here and is sized by its title alone.
    const QString campioni[ModelloRegistro::Colonne] = {
        QStringLiteral("9999999"), QStringLiteral("9999999"),
        // An unfinished run's longer state begins with what it is, in bold; the rest is its
        // tip.
        Testo(T::EsecuzioneFermata).arg(999), evento,
        MostraData(QDate(2026, 12, 28), lingua) + QStringLiteral(" 00:00:00"),
        QStringLiteral("mmmmmmmm"), QStringLiteral("mmmmmmmm"), QStringLiteral("mmmmmmmmmmmm"),
        QStringLiteral("9999 - mmmmmmmmmm"), QStringLiteral("99999"),
        QStringLiteral("mmmmmmmmmmmmmmm"), MostraImporto(9999999990000, lingua),
        MostraData(QDate(2026, 12, 28), lingua), QStringLiteral("mmmmmmmmmmmm"),
        QStringLiteral("99999"), QStringLiteral("9999999999"), QStringLiteral("9999999"),
        QStringLiteral("mmmmmmmmmmmm")};
    const QFontMetrics metrica = grdRegistro->fontMetrics();
    const QFontMetrics testata = grdRegistro->horizontalHeader()->fontMetrics();
    // The wider of sample and title decides, the title having 24 added for itself, and 12 are
    // added to the result. A sample of 80 and a title of 70 give max(80, 94) + 12 = 106.
    for (int c = 0; c < ModelloRegistro::Colonne; ++c)
        grdRegistro->setColumnWidth(c, std::max(metrica.horizontalAdvance(campioni[c]),
                                                testata.horizontalAdvance(titoli.value(c)) + 24) +
                                           12);
}

// Opens the register with an empty filter, then starts the chain check, which goes on in its
// thread while the table can already be used.
void FrmRegistroStampe::Carica() {
    EseguiComando([this] {
        modello->Apri(archivio, {}, Stato().LinguaCorrente);
        MostraRighe();
    });
    EseguiComando([this] { cmdVerificaCatena_Click(); });
}

void FrmRegistroStampe::Avvia() {
    Carica();
    exec();
}

// Reads all the boxes before complaining, and then reports only the first wrong one in the order
// from date, to date, list, serial. That box gets the focus with its text selected, and the caller
// gets nothing.
std::optional<FiltroRegistro> FrmRegistroStampe::LeggiFiltro() {
    FiltroRegistro filtro;
    const Lingua lingua = Stato().LinguaCorrente;
    QLineEdit* sbagliata = nullptr;
    // An empty box leaves its end of the period unset. Oggi() is handed over as the reference day
    // for reading what was typed.
    for (auto [casella, data] : {std::pair{txtDal, &filtro.dal}, std::pair{txtAl, &filtro.al}}) {
        const QString testo = casella->text().trimmed();
        if (testo.isEmpty())
            continue;
        *data = LeggiData(testo, lingua, Oggi());
        if (!*data && !sbagliata)
            sbagliata = casella;
    }
    if (!LeggiNumero(txtElenco, filtro.elenco) && !sbagliata)
        sbagliata = txtElenco;
    if (!LeggiNumero(txtSeriale, filtro.seriale) && !sbagliata)
        sbagliata = txtSeriale;
    if (sbagliata) {
        Messaggio(Testo(T::FormatoErrato), Stile::Avviso);
        sbagliata->setFocus();
        sbagliata->selectAll();
        return std::nullopt;
    }
    filtro.intestazione = txtIntestazione->text().trimmed();
    filtro.utente = txtUtente->text().trimmed();
    // Index 1 is the first event, so 1 - 1 gives EventoRegistro(0). Index 0 leaves the event
    // unset, and so does -1, when nothing is chosen.
    if (cmbEvento->currentIndex() > 0)
        filtro.evento = EventoRegistro(cmbEvento->currentIndex() - 1);
    return filtro;
}

// A refused filter returns false and leaves the table on the filter it already had.
bool FrmRegistroStampe::cmdFiltra_Click() {
    const std::optional<FiltroRegistro> filtro = LeggiFiltro();
    if (!filtro)
        return false;
    modello->Apri(archivio, *filtro, Stato().LinguaCorrente);
    MostraRighe();
    return true;
}

void FrmRegistroStampe::MostraRighe() {
    lblRighe->setText(Testo(T::RigheRegistro).arg(modello->rowCount()));
}

// Puts the selection back on an entry after the rows were read again; riga is where it stood
// before.
void FrmRegistroStampe::Seleziona(qint64 voce, int riga) {
    int dove = -1;
    // The old row is tried first, which spares looking the entry up through the whole model when
    // it has not moved.
    if (const RigaVistaRegistro* r = modello->Riga(riga); r && r->voce.voce == voce)
        dove = riga;
    else
        dove = modello->RigaDellaVoce(voce);
    // When the entry is no longer among the rows, the nearest remaining place is taken: old row 7
    // with 7 rows left gives min(7, 6) = 6. An empty table gives -1, and nothing is selected.
    if (dove < 0)
        dove = std::min(riga, modello->rowCount() - 1);
    if (dove < 0)
        return;
    const QModelIndex indice = modello->index(dove, ModelloRegistro::Voce);
    grdRegistro->selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
    grdRegistro->scrollTo(indice);
}

// Voids the form of the selected print entry, after a reason has been written and the question
// answered with Yes. Until then each way out leaves the register untouched.
void FrmRegistroStampe::cmdAnnullaModulo_Click() {
    const QModelIndexList scelte = grdRegistro->selectionModel()->selectedRows();
    // With no selection the row is -1, for which the model has to return null, as the test below
    // relies on it.
    const int riga = scelte.isEmpty() ? -1 : scelte.first().row();
    const RigaVistaRegistro* scelta = modello->Riga(riga);
    if (!scelta || !scelta->voce.Stampa()) {
        Messaggio(Testo(T::SelezionareRigaStampata), Stile::Avviso);
        grdRegistro->setFocus();
        return;
    }
    const QString motivo = txtMotivo->text().trimmed();
    if (motivo.isEmpty()) {
        Messaggio(Testo(T::ScrivereMotivoAnnullo), Stile::Avviso);
        txtMotivo->setFocus();
        return;
    }
    // A copy, because it is still needed after Rileggi has made the model read its rows again.
    const VoceRegistro stampa = scelta->voce;
    const QString domanda =
        Testo(T::ConfermaAnnulloModulo)
            .arg(stampa.voce)
            .arg(stampa.assegno ? QString::number(*stampa.assegno) : QString())
            .arg(stampa.intestazione)
            .arg(stampa.seriale ? QString::number(*stampa.seriale) : QStringLiteral("-"));
    if (Messaggio(domanda, Stile::SiNo) != Risposta::Si)
        return;
    // If this throws, the lines below do not run: the typed reason stays in its box and can be
    // used for another try.
    AnnullaModulo(archivio, stampa.voce, motivo);
    txtMotivo->clear();
    // The rows are read again before the count and the selection, which both depend on the new
    // contents. The chain check comes last, as the register has just changed.
    modello->Rileggi();
    MostraRighe();
    Seleziona(stampa.voce, riga);
    cmdVerificaCatena_Click();
}

void FrmRegistroStampe::cmdEsportaCsv_Click() {
    const std::optional<QString> file =
        Ui().FileDaSalvare(Testo(T::CmdEsportaCsvRegistro), QStringLiteral("CSV (*.csv)|*.csv"));
    if (!file)
        return;
    // What the table shows, by the filter it was read with; never over the archive itself.
    if (SovrascriveArchivio(*file, archivio.Percorso())) {
        Messaggio(Testo(T::FileEArchivio).arg(*file), Stile::Errore);
        return;
    }
    // Made after the dialogs have closed, and kept until the method ends, even when the export
    // throws.
    Clessidra attesa;
    EsportaRegistro(archivio, modello->Filtro(), *file);
}

void FrmRegistroStampe::cmdStampaReport_Click() {
    const std::optional<QString> file =
        Ui().FileDaSalvare(Testo(T::CmdStampaReportRegistro), QStringLiteral("PDF (*.pdf)|*.pdf"));
    if (!file)
        return;
    Clessidra attesa;
    SuperficieQt pdf(*file);
    // The surface is told the archive's path before the report is drawn on it; the CSV export
    // makes its own comparison above.
    pdf.ProteggiArchivio(archivio.Percorso());
    StampaReportRegistro(archivio, modello->Filtro(), pdf);
    pdf.Chiudi();
}

void FrmRegistroStampe::cmdVerificaCatena_Click() {
    // One check at a time: verifica is set from the start of a thread until its finished handler
    // has run, and a request in between does nothing.
    if (verifica)
        return;
    // A connection of its own, opened here (where a server may ask for a password) and handed
    // to the thread whole: the window's own goes on reading the table meanwhile.
    auto db = std::make_shared<Connessione>(Connessione::Apri(archivio.Percorso()));
    // Shared by the thread and by the finished handler, so the results live until the last of the
    // two lets go of them, whichever that is.
    auto esito = std::make_shared<VerificaRegistro>();
    auto errore = std::make_shared<QString>();
    lblCatena->setText(Testo(T::VerificaCatenaInCorso));
    // Each run gets a new flag, and the thread's function holds its own share of it, so a stop
    // asked of one run cannot reach a later one.
    interrompi = std::make_shared<std::atomic<bool>>(false);
    verifica.reset(QThread::create([db, esito, errore, fermo = interrompi] {
        // An exception that left the thread's function would end the program, so failures are
        // turned into text here. An empty text means that the check ran to its end without
        // throwing.
        try {
            *esito = VerificaCatena(*db, fermo.get());
        } catch (const Errore& e) {
            *errore = e.Messaggio();
        } catch (const std::exception& e) {
            *errore = QString::fromLocal8Bit(e.what());
        }
        db->Chiudi();
    }));
    // The signal comes from the other thread, and having this window as its context brings the
    // handler back to the window's thread, where labels may be changed.
    connect(verifica.get(), &QThread::finished, this, [this, esito, errore] {
        // finished is sent shortly before the thread has really ended, so wait() must come before
        // the object is deleted. The reset also opens the way for the next check.
        verifica->wait();
        verifica.reset();
        FineVerifica(errore->isEmpty() ? esito->Messaggio() : *errore);
    });
    verifica->start();
}

// The label is set before the signal goes out, so a receiver already finds the new text there.
void FrmRegistroStampe::FineVerifica(const QString& messaggio) {
    lblCatena->setText(messaggio);
    emit CatenaVerificata();
}

// accept(), reject() and the close button all pass through here in a QDialog, so the size is kept
// however the window is closed. It is written first, while the window still has it.
void FrmRegistroStampe::done(int esito) {
    ScriviDimensioneFinestra(NomeFinestra, size());
    QDialog::done(esito);
}
