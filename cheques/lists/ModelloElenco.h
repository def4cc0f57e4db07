#pragma once

#include "archive/Elenchi.h"
#include "base/Lingua.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class Connessione;

// The cheques of one list as the compilation grid shows them, in their order: each row's key
// (Indice) and number (Ordinale) held as numbers, never read back from a text, with the amount,
// the date and which optional texts are Null, so that the cheque as read can be given back
// whole (a save checks nobody changed it since); and its six
// texts (city, date, payee, amount, reason, signature) packed in one text, so that a long
// list costs a few allocations, not one per cell. Column 0 shows the number, columns 1 to 6
// the texts, column 7 the key. An empty list shows one blank row.
class ModelloElenco : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Colonne = 8;
    static constexpr int ColonnaIndice = 7;

    using QAbstractTableModel::QAbstractTableModel;

    // The cheques of list `elenco` from the archive, by Ordinale, in place of those held.
    // Raises ErroreArchivio, keeping what was held.
    void Carica(const Connessione& db, qint32 elenco, Lingua lingua);

    int Assegni() const { return int(righe.size()); }
    bool Vuoto() const { return righe.isEmpty(); }
    qint32 Indice(int riga) const { return righe[riga].indice; }
    qint32 Ordinale(int riga) const { return righe[riga].ordinale; }
    // A text of a row, columns 1 to 6.
    QStringView Cella(int riga, int colonna) const;
    // The cheque of a row as it was read (or last written by this window), every stored field.
    Assegno Letto(int riga) const;
    // The row of the cheque with this key; -1 when the list holds none.
    int RigaDi(qint32 indice) const;

    // A cheque as stored, at the end of the list.
    void Aggiungi(const Assegno& assegno);
    // Row `riga` shows the cheque as stored; its key and number stay.
    void Sostituisci(int riga, const Assegno& assegno);
    // Takes the row away; the numbers of the rows after it go down by one, as the archive's.
    void Elimina(int riga);

    void ImpostaIntestazioni(const QStringList& testi);
    void ImpostaFondoFisso(const QBrush& fondo) { fondoFisso = fondo; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    static constexpr int Testi = 6; // texts held per row
    enum Nulli : quint8 { CausaNulla = 1, FirmaNulla = 2 };
    struct Riga {
        qint32 indice;
        qint32 ordinale;
        qint64 importo;
        qint64 giorno; // QDate's Julian day; an unreadable date is QDate()'s
        quint8 nulli;
    };
    static Riga RigaDa(const Assegno& assegno);
    // Appends the six texts of a cheque to `testo` and their ends to `fini`.
    void AggiungiTesti(const Assegno& assegno, QString& testo, QList<qsizetype>& fini) const;
    qsizetype Inizio(int riga) const { return riga == 0 ? 0 : fini[qsizetype(riga) * Testi - 1]; }

    QList<Riga> righe;
    qint32 elenco = 0;
    QString testo;
    QList<qsizetype> fini; // where each text ends in `testo`, six per row
    Lingua lingua = Lingua::Italiano;
    QStringList intestazioni;
    QBrush fondoFisso;
};
