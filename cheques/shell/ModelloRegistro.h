#pragma once

#include "archive/Connessione.h"
#include "archive/PagineRegistro.h"
#include "base/Lingua.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <functional>

// The print register as the register window's table shows it: the rows the filter shows,
// counted once, then read a block at a time as the view asks for them (a few blocks kept, the
// least recently used given back), ordered by the engine. Opening a register of any length
// reads the count and the blocks in view, nothing more.
class ModelloRegistro : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RigheBlocco = 100;
    static constexpr int BlocchiTenuti = 16;

    enum Colonna {
        Voce,
        Esecuzione,
        Stato,
        Evento,
        Momento,
        Utente,
        Macchina,
        Destinazione,
        Elenco,
        Assegno,
        Intestazione,
        Importo,
        Data,
        Modello,
        Foglio,
        Seriale,
        Riferimento,
        Motivo,
        Colonne
    };

    using QAbstractTableModel::QAbstractTableModel;

    // The rows of the archive the filter shows, in the order, in place of those held. Raises
    // ErroreArchivio, keeping what was held.
    void Apri(const Connessione& db, const FiltroRegistro& filtro, Lingua lingua);
    // The same filter read again (rows written since included).
    void Rileggi();
    const FiltroRegistro& Filtro() const { return filtro; }
    const OrdinamentoRegistro& Ordine() const { return ordine; }

    // The row, its block read if it is not held; nothing past the end or when the read failed
    // (its message went to the error handler).
    const RigaVistaRegistro* Riga(int riga) const;
    // The position of an entry among the blocks held; -1 when it is in none.
    int RigaDellaVoce(qint64 voce) const;
    // The rows read from the archive since the model was made: what opening and scrolling cost.
    qint64 RigheLette() const { return lette; }
    // A block that could not be read: its message (the view asks again only after Rileggi).
    std::function<void(const QString&)> errore;

    // The field a column is ordered by.
    static QString CampoDi(int colonna);

    int rowCount(const QModelIndex& genitore = {}) const override;
    int columnCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo) const override;
    QVariant headerData(int sezione, Qt::Orientation verso, int ruolo) const override;
    // Ordered by the engine: the blocks are read again in the new order.
    void sort(int colonna, Qt::SortOrder verso) override;

private:
    const QList<RigaVistaRegistro>* Blocco(qint64 blocco) const;
    QString Cella(const RigaVistaRegistro& r, int colonna) const;

    Connessione db;
    FiltroRegistro filtro;
    OrdinamentoRegistro ordine;
    Lingua lingua = Lingua::Italiano;
    qint64 righe = 0;
    mutable QHash<qint64, QList<RigaVistaRegistro>> blocchi;
    mutable QList<qint64> usati;                  // the blocks held, the most recently used last
    mutable QHash<qint64, EsitoEsecuzione> stati; // of the runs read, until read again
    mutable qint64 lette = 0;
};
