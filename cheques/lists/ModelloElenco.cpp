/*
 * Feeds a Qt grid with the cheques of one list, joining their shown texts in one string and
 * marking where each text ends. Loading fills the rows, the string and the ends together, and
 * adding, replacing or removing a cheque must keep the three in step, since a cell is found only
 * by arithmetic on the ends. Amounts, dates and Null marks stay beside the texts because a
 * formatted or empty text could not give them back. The view always sees at least one row, so
 * going from no cheque to one, or back, is announced as changed data and not as a row inserted or
 * removed.
 */
#include "lists/ModelloElenco.h"

#include "archive/Interrogazioni.h"
#include "archive/Valori.h"
#include "base/ValoriDigitati.h"
#include "lists/RegoleElenchi.h"

// Everything is read into local containers first, so an exception while reading leaves the rows,
// texts and language held before untouched.
void ModelloElenco::Carica(const Connessione& db, qint32 elenco, Lingua nuova) {
    LettoreRighe l = AssegniGriglia(db, elenco);
    const int indice = l.Colonna(QStringLiteral("Indice"));
    const int ordinale = l.Colonna(QStringLiteral("Ordinale"));
    const int citta = l.Colonna(QString::fromUtf8("Città"));
    const int data = l.Colonna(QStringLiteral("Data"));
    const int intestazione = l.Colonna(QStringLiteral("Intestazione"));
    const int importo = l.Colonna(QStringLiteral("Importo"));
    const int causa = l.Colonna(QStringLiteral("Causa"));
    const int firma = l.Colonna(QStringLiteral("Firma"));
    QList<Riga> nuoveRighe;
    QString nuovoTesto;
    QList<qsizetype> nuoveFini;
    QString dataArchivio;
    while (l.Avanza()) {
        dataArchivio.clear();
        l.AggiungiTesto(data, dataArchivio);
        const std::optional<QDate> d = DataArchivio::Leggi(QStringView(dataArchivio));
        // A Null text and an empty one both take zero characters in the packed string; these bits
        // are what lets Letto tell them apart.
        const quint8 nulli = (l.Valore(causa).isNull() ? CausaNulla : 0) |
                             (l.Valore(firma).isNull() ? FirmaNulla : 0);
        nuoveRighe.append({qint32(l.Intero(indice)), qint32(l.Intero(ordinale)), l.Intero(importo),
                           d.value_or(QDate()).toJulianDay(), nulli});
        l.AggiungiTesto(citta, nuovoTesto);
        // An end is recorded after each of the six texts even when nothing was appended, as with a
        // missing date; skipping one would shift every later cell.
        nuoveFini << nuovoTesto.size();
        // The zero date is what a cheque imported without a date holds: it has none.
        if (d && *d != DataArchivio::Zero)
            AggiungiData(*d, nuova, nuovoTesto);
        nuoveFini << nuovoTesto.size();
        l.AggiungiTesto(intestazione, nuovoTesto);
        nuoveFini << nuovoTesto.size();
        AggiungiImporto(l.Intero(importo), nuova, nuovoTesto);
        nuoveFini << nuovoTesto.size();
        l.AggiungiTesto(causa, nuovoTesto);
        nuoveFini << nuovoTesto.size();
        l.AggiungiTesto(firma, nuovoTesto);
        nuoveFini << nuovoTesto.size();
    }
    nuovoTesto.squeeze();
    nuoveFini.squeeze();
    nuoveRighe.squeeze();
    // The reset encloses only the moves, so views never query rows, texts and ends that belong to
    // different loads.
    beginResetModel();
    righe = std::move(nuoveRighe);
    this->elenco = elenco;
    testo = std::move(nuovoTesto);
    fini = std::move(nuoveFini);
    lingua = nuova;
    endResetModel();
}

QStringView ModelloElenco::Cella(int riga, int colonna) const {
    // Valid for columns 1 to 6 only. Row 2, column 3 gives 2 * 6 + 3 - 1 = 14, so the text runs
    // from fini[13] to fini[14]. Column 0 or 7 would land on a text of a neighbouring row.
    const qsizetype i = qsizetype(riga) * Testi + colonna - 1;
    const qsizetype inizio = i == 0 ? 0 : fini[i - 1];
    return QStringView(testo).mid(inizio, fini[i] - inizio);
}

ModelloElenco::Riga ModelloElenco::RigaDa(const Assegno& a) {
    return {a.indice, a.ordinale, a.importo, a.data.toJulianDay(),
            quint8((a.causa ? 0 : CausaNulla) | (a.firma ? 0 : FirmaNulla))};
}

Assegno ModelloElenco::Letto(int riga) const {
    const Riga& r = righe[riga];
    Assegno a;
    a.indice = r.indice;
    a.elenco = elenco;
    a.ordinale = r.ordinale;
    a.importo = r.importo;
    // Date and amount come from the stored values, not from cells 2 and 4, which hold them
    // formatted for the language.
    a.data = QDate::fromJulianDay(r.giorno);
    a.citta = Cella(riga, 1).toString();
    a.intestazione = Cella(riga, 3).toString();
    if (!(r.nulli & CausaNulla))
        a.causa = Cella(riga, 5).toString();
    if (!(r.nulli & FirmaNulla))
        a.firma = Cella(riga, 6).toString();
    return a;
}

int ModelloElenco::RigaDi(qint32 indice) const {
    for (int r = 0; r < righe.size(); ++r)
        if (righe[r].indice == indice)
            return r;
    return -1;
}

// The ends count from the start of `t`: they are final when `t` is the model's own string, but
// relative when it is a fresh one, as in Sostituisci.
void ModelloElenco::AggiungiTesti(const Assegno& a, QString& t, QList<qsizetype>& f) const {
    // One cheque at a time: shown as its boxes show it when chosen.
    const TestiAssegno testi = TestiAssegnoDi(a, lingua);
    for (const QString* cella : {&testi.citta, &testi.data, &testi.intestazione, &testi.importo,
                                 &testi.causale, &testi.firma}) {
        t += *cella;
        f << t.size();
    }
}

void ModelloElenco::Aggiungi(const Assegno& assegno) {
    const bool primo = righe.isEmpty();
    // With no cheques rowCount already answers 1, so the first one fills the blank row and no
    // insertion may be announced.
    if (!primo)
        beginInsertRows({}, int(righe.size()), int(righe.size()));
    righe.append(RigaDa(assegno));
    AggiungiTesti(assegno, testo, fini);
    if (primo)
        emit dataChanged(index(0, 0), index(0, Colonne - 1)); // the blank row now shows it
    else
        endInsertRows();
}

void ModelloElenco::Sostituisci(int riga, const Assegno& assegno) {
    righe[riga] = {righe[riga].indice, righe[riga].ordinale, assegno.importo,
                   assegno.data.toJulianDay(), RigaDa(assegno).nulli};
    QString nuovo;
    QList<qsizetype> nuoveFini;
    AggiungiTesti(assegno, nuovo, nuoveFini);
    // Both bounds must be taken before the ends are rewritten below, since they measure the old
    // texts.
    const qsizetype inizio = Inizio(riga);
    const qsizetype fine = fini[qsizetype(riga) * Testi + Testi - 1];
    testo.replace(inizio, fine - inizio, nuovo);
    const qsizetype scarto = nuovo.size() - (fine - inizio);
    for (int k = 0; k < Testi; ++k)
        fini[qsizetype(riga) * Testi + k] = inizio + nuoveFini[k];
    // Later rows move by the difference in length: if the old texts took 30 characters and the new
    // ones 34, each later end grows by 4.
    for (qsizetype i = qsizetype(riga + 1) * Testi; i < fini.size(); ++i)
        fini[i] += scarto;
    emit dataChanged(index(riga, 1), index(riga, Testi));
}

void ModelloElenco::Elimina(int riga) {
    const bool ultimo = righe.size() == 1;
    if (!ultimo)
        beginRemoveRows({}, riga, riga);
    // Start and length are worked out while the row's ends still exist; once those are removed,
    // the same position in `fini` belongs to the following row.
    const qsizetype inizio = Inizio(riga);
    const qsizetype lunghezza = fini[qsizetype(riga) * Testi + Testi - 1] - inizio;
    testo.remove(inizio, lunghezza);
    fini.remove(qsizetype(riga) * Testi, Testi);
    for (qsizetype i = qsizetype(riga) * Testi; i < fini.size(); ++i)
        fini[i] -= lunghezza;
    righe.remove(riga);
    for (qsizetype r = riga; r < righe.size(); ++r)
        --righe[r].ordinale;
    if (ultimo) {
        emit dataChanged(index(0, 0), index(0, Colonne - 1)); // blank again
        return;
    }
    endRemoveRows();
    // Only column 0 of the rows that moved up needs repainting, as their numbers fell by one;
    // nothing follows when the last row was removed.
    if (riga < righe.size())
        emit dataChanged(index(riga, 0), index(int(righe.size()) - 1, 0));
}

void ModelloElenco::ImpostaIntestazioni(const QStringList& testi) {
    intestazioni = testi;
    emit headerDataChanged(Qt::Horizontal, 0, Colonne - 1);
}

int ModelloElenco::rowCount(const QModelIndex& padre) const {
    // The blank row counts here but has no entry in `righe`, so a row number from the view is not
    // enough to index it.
    return padre.isValid() ? 0 : std::max(1, int(righe.size()));
}

int ModelloElenco::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : Colonne;
}

QVariant ModelloElenco::data(const QModelIndex& i, int ruolo) const {
    if (!i.isValid())
        return {};
    const int colonna = i.column();
    switch (ruolo) {
    case Qt::DisplayRole:
        // Must come before any access by row, because the blank row has nothing behind it.
        if (righe.isEmpty())
            return QString();
        if (colonna == 0)
            return QString::number(righe[i.row()].ordinale);
        if (colonna == ColonnaIndice)
            return QString::number(righe[i.row()].indice);
        return Cella(i.row(), colonna).toString();
    case Qt::TextAlignmentRole:
        if (colonna == 0 || colonna == 4)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case Qt::BackgroundRole:
        // The fixed column: the cheque's number, never highlighted.
        if (colonna == 0)
            return fondoFisso;
        return {};
    default:
        return {};
    }
}

QVariant ModelloElenco::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const {
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole)
        return intestazioni.value(sezione);
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

Qt::ItemFlags ModelloElenco::flags(const QModelIndex& i) const {
    if (!i.isValid())
        return Qt::NoItemFlags;
    // The number column stays enabled but cannot be selected.
    return i.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
