/*
 * Serves the register to a table view without holding all of it. Apri counts the rows that pass
 * the filter; after that data asks Riga for a row, Riga asks Blocco for its block, and Blocco
 * returns a held one or reads it from the archive. The blocks held, their order of use and the
 * runs' states are filled from const methods as the view asks. Blocks are known by number alone,
 * so a change of filter or order has to empty them.
 */
#include "shell/ModelloRegistro.h"

#include "archive/ErroreArchivio.h"
#include "base/Errore.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"

#include <QDateTime>
#include <QFont>
#include <algorithm>
#include <limits>

namespace {

QString Numero(const auto& n) {
    return n ? QString::number(*n) : QString();
}

} // namespace

// The count comes first because it may throw: the model then still has its old filter and rows,
// and no reset has been left open.
void ModelloRegistro::Apri(const Connessione& archivio, const FiltroRegistro& nuovo, Lingua nuova) {
    const qint64 contate = ContaRegistro(archivio, nuovo);
    beginResetModel();
    db = archivio;
    filtro = nuovo;
    lingua = nuova;
    righe = contate;
    blocchi.clear();
    usati.clear();
    stati.clear();
    endResetModel();
}

// Counts again and drops the blocks and states held, while the sort order stays as it was.
void ModelloRegistro::Rileggi() {
    Apri(db, filtro, lingua);
}

// Columns 1 and 2 both sort by Esecuzione. A column out of range gives an empty name, which sort
// takes as nothing to do.
QString ModelloRegistro::CampoDi(int colonna) {
    static const char* const campi[Colonne] = {
        "Voce",     "Esecuzione",   "Esecuzione", "Evento",   "Momento",      "Utente",
        "Macchina", "Destinazione", "Elenco",     "Ordinale", "Intestazione", "Importo",
        "Data",     "Modello",      "Foglio",     "Seriale",  "Riferimento",  "MotivoAnnullo"};
    return colonna >= 0 && colonna < Colonne ? QString::fromUtf8(campi[colonna]) : QString();
}

int ModelloRegistro::rowCount(const QModelIndex& genitore) const {
    // A table's rows have no children, so a valid parent has none.
    if (genitore.isValid())
        return 0;
    // Qt counts rows in int, while the register's count is 64 bit.
    return int(std::min<qint64>(righe, std::numeric_limits<int>::max()));
}

int ModelloRegistro::columnCount(const QModelIndex& genitore) const {
    return genitore.isValid() ? 0 : Colonne;
}

// Keeps the blocks used last: `usati` lists their numbers, the oldest first, and a block asked for
// again moves to the end. The pointer returned is good only until a later call reads or drops a
// block, or the model is reset.
const QList<RigaVistaRegistro>* ModelloRegistro::Blocco(qint64 blocco) const {
    if (const auto c = blocchi.constFind(blocco); c != blocchi.constEnd()) {
        usati.removeOne(blocco);
        usati << blocco;
        return &*c;
    }
    const qint64 primo = blocco * RigheBlocco;
    // The last block may be short: with blocks of 100 and 250 rows, block 2 starts at 200 and has
    // 50.
    const int quanti = int(std::min<qint64>(RigheBlocco, righe - primo));
    if (quanti <= 0)
        return nullptr;
    // The block beside one held is read from its edge (by entry, the common order); one far
    // from the start is read from the end: no block costs more than the half of the rows.
    PassoRegistro passo;
    passo.salta = primo;
    passo.quanti = quanti;
    const bool perVoce = ordine.campo == QLatin1String("Voce");
    // The block before must be full, since only then is its last entry the one just above this
    // block's first row. A block left empty by a failed read has no edge to start from.
    if (const auto prima = blocchi.constFind(blocco - 1);
        perVoce && prima != blocchi.constEnd() && prima->size() == RigheBlocco) {
        passo.oltre = prima->last().voce.voce;
    } else if (const auto dopo = blocchi.constFind(blocco + 1);
               perVoce && dopo != blocchi.constEnd() && !dopo->isEmpty()) {
        passo.oltre = dopo->first().voce.voce;
        passo.indietro = true;
    } else if (primo > righe / 2) {
        passo.indietro = true;
        // Rows to skip counted from the end: of 1000 rows, the block of 100 that starts at 600
        // skips 1000 - 600 - 100 = 300 instead of 600.
        passo.salta = righe - primo - quanti;
    }
    QList<RigaVistaRegistro> letto;
    try {
        letto = BloccoRegistro(db, filtro, ordine, passo, &stati);
    } catch (const Errore& e) {
        // Held empty until the rows are read again, so that the view does not ask on and on.
        if (errore)
            errore(e.Messaggio());
    }
    lette += letto.size();
    blocchi.insert(blocco, letto);
    usati << blocco;
    // The block just read is at the end of the list, so older ones go first.
    while (usati.size() > BlocchiTenuti)
        blocchi.remove(usati.takeFirst());
    return &blocchi[blocco];
}

// With blocks of 100, row 250 is item 50 of block 2. The result is null when the block came back
// shorter than counted, as after a failed read.
const RigaVistaRegistro* ModelloRegistro::Riga(int riga) const {
    if (riga < 0 || riga >= righe)
        return nullptr;
    const QList<RigaVistaRegistro>* b = Blocco(riga / RigheBlocco);
    const int i = riga % RigheBlocco;
    return b && i < b->size() ? &(*b)[i] : nullptr;
}

// Searches only the blocks in memory and reads nothing, so -1 means that the entry is not held,
// not that the register lacks it.
int ModelloRegistro::RigaDellaVoce(qint64 voce) const {
    for (auto b = blocchi.constBegin(); b != blocchi.constEnd(); ++b)
        for (int i = 0; i < b->size(); ++i)
            if ((*b)[i].voce.voce == voce)
                return int(b.key() * RigheBlocco + i);
    return -1;
}

QString ModelloRegistro::Cella(const RigaVistaRegistro& r, int colonna) const {
    const VoceRegistro& v = r.voce;
    switch (colonna) {
    case Voce:
        return QString::number(v.voce);
    case Esecuzione:
        return Numero(r.esecuzione);
    case Stato:
        return r.esecuzione ? TestoStato(r.stato) : QString();
    case Evento:
        return TestoEvento(v.evento);
    case Momento:
        return MostraMomento(v.momento, lingua);
    case Utente:
        // The role follows in brackets only when it says more than the user's name.
        return v.ruolo.isEmpty() || v.ruolo == v.utente
                   ? v.utente
                   : v.utente + QStringLiteral(" (") + v.ruolo + u')';
    case Macchina:
        return v.macchina;
    case Destinazione:
        return v.destinazione;
    case Elenco:
        return v.descrizioneElenco.isEmpty() || !v.elenco
                   ? Numero(v.elenco)
                   : QString::number(*v.elenco) + QStringLiteral(" - ") + v.descrizioneElenco;
    case Assegno:
        return Numero(v.assegno);
    case Intestazione:
        return v.intestazione;
    case Importo:
        return v.importo ? MostraImporto(*v.importo, lingua) : QString();
    case Data:
        // Only the first ten characters, the yyyy-MM-dd part, are parsed, so a time after them
        // does no harm.
        return v.data.isEmpty()
                   ? QString()
                   : MostraData(QDate::fromString(v.data.left(10), Qt::ISODate), lingua);
    case Modello:
        return v.modello;
    case Foglio:
        return Numero(v.foglio);
    case Seriale:
        return Numero(v.seriale);
    case Riferimento:
        return Numero(v.riferimento);
    case Motivo:
        return v.motivo;
    default:
        return {};
    }
}

QVariant ModelloRegistro::data(const QModelIndex& indice, int ruolo) const {
    if (!indice.isValid())
        return {};
    const int c = indice.column();
    // Alignment depends on the column alone and is answered before Riga, so it never causes a
    // read; the roles refused below do not either.
    if (ruolo == Qt::TextAlignmentRole) {
        static const QList<int> numeri = {Voce,    Esecuzione, Elenco,  Assegno,
                                          Importo, Foglio,     Seriale, Riferimento};
        return QVariant::fromValue(numeri.contains(c) ? Qt::AlignRight | Qt::AlignVCenter
                                                      : Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (ruolo != Qt::DisplayRole && ruolo != Qt::FontRole && ruolo != Qt::ToolTipRole)
        return {};
    const RigaVistaRegistro* r = Riga(indice.row());
    if (!r)
        return {};
    // The state counts only for a row that belongs to a run.
    const bool incompiuta = r->esecuzione && r->stato.stato == StatoEsecuzione::Incompiuta;
    if (ruolo == Qt::FontRole) {
        // An unfinished run stands out: its paper must be looked at.
        if (!incompiuta || c != Stato)
            return {};
        QFont f;
        f.setBold(true);
        return f;
    }
    if (ruolo == Qt::ToolTipRole)
        return c == Stato || c == Destinazione || c == Motivo ? Cella(*r, c) : QVariant();
    return Cella(*r, c);
}

QVariant ModelloRegistro::headerData(int sezione, Qt::Orientation verso, int ruolo) const {
    if (ruolo != Qt::DisplayRole)
        return {};
    if (verso == Qt::Vertical)
        return QString::number(sezione + 1);
    // The titles are one text split at the bars, in column order; value gives an empty title past
    // the end.
    return Testo(T::ColonneVistaRegistro).split(u'|').value(sezione);
}

// The filter is unchanged, so the row count and the states already read stay good; only the blocks
// are dropped.
void ModelloRegistro::sort(int colonna, Qt::SortOrder verso) {
    const OrdinamentoRegistro nuovo{CampoDi(colonna), verso == Qt::DescendingOrder};
    if (nuovo.campo.isEmpty() || nuovo == ordine)
        return;
    // Other rows stand at every place now: the selection goes with them.
    beginResetModel();
    ordine = nuovo;
    blocchi.clear();
    usati.clear();
    endResetModel();
}
