#include "lists/ModelloElenco.h"

#include "archive/Interrogazioni.h"
#include "archive/Valori.h"
#include "base/ValoriDigitati.h"
#include "lists/RegoleElenchi.h"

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
        nuoveRighe.append({qint32(l.Intero(indice)), qint32(l.Intero(ordinale))});
        l.AggiungiTesto(citta, nuovoTesto);
        nuoveFini << nuovoTesto.size();
        dataArchivio.clear();
        l.AggiungiTesto(data, dataArchivio);
        // The zero date is what a cheque imported without a date holds: it has none.
        if (const std::optional<QDate> d = DataArchivio::Leggi(QStringView(dataArchivio));
            d && *d != DataArchivio::Zero)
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
    beginResetModel();
    righe = std::move(nuoveRighe);
    testo = std::move(nuovoTesto);
    fini = std::move(nuoveFini);
    lingua = nuova;
    endResetModel();
}

QStringView ModelloElenco::Cella(int riga, int colonna) const {
    const qsizetype i = qsizetype(riga) * Testi + colonna - 1;
    const qsizetype inizio = i == 0 ? 0 : fini[i - 1];
    return QStringView(testo).mid(inizio, fini[i] - inizio);
}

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
    if (!primo)
        beginInsertRows({}, int(righe.size()), int(righe.size()));
    righe.append({assegno.indice, assegno.ordinale});
    AggiungiTesti(assegno, testo, fini);
    if (primo)
        emit dataChanged(index(0, 0), index(0, Colonne - 1)); // the blank row now shows it
    else
        endInsertRows();
}

void ModelloElenco::Sostituisci(int riga, const Assegno& assegno) {
    QString nuovo;
    QList<qsizetype> nuoveFini;
    AggiungiTesti(assegno, nuovo, nuoveFini);
    const qsizetype inizio = Inizio(riga);
    const qsizetype fine = fini[qsizetype(riga) * Testi + Testi - 1];
    testo.replace(inizio, fine - inizio, nuovo);
    const qsizetype scarto = nuovo.size() - (fine - inizio);
    for (int k = 0; k < Testi; ++k)
        fini[qsizetype(riga) * Testi + k] = inizio + nuoveFini[k];
    for (qsizetype i = qsizetype(riga + 1) * Testi; i < fini.size(); ++i)
        fini[i] += scarto;
    emit dataChanged(index(riga, 1), index(riga, Testi));
}

void ModelloElenco::Elimina(int riga) {
    const bool ultimo = righe.size() == 1;
    if (!ultimo)
        beginRemoveRows({}, riga, riga);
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
    if (riga < righe.size())
        emit dataChanged(index(riga, 0), index(int(righe.size()) - 1, 0));
}

void ModelloElenco::ImpostaIntestazioni(const QStringList& testi) {
    intestazioni = testi;
    emit headerDataChanged(Qt::Horizontal, 0, Colonne - 1);
}

int ModelloElenco::rowCount(const QModelIndex& padre) const {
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
    return i.column() == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
