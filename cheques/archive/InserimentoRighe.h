#pragma once

#include "archive/ErroreArchivio.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Connessione;
namespace motore {
class Motore;
class Inseritore;
struct BloccoRighe;
} // namespace motore

// A refused row of an InserimentoRighe: `etichetta` is what the caller gave the row.
class ErroreRigaInserita : public ErroreArchivio {
public:
    ErroreRigaInserita(qint64 etichetta, const ErroreArchivio& e)
        : ErroreArchivio(e.Testo(), e.Dettaglio()), etichetta(etichetta) {}
    qint64 etichetta;
};

// Writes many rows into one table, a block of rows at a time: the table's checks and its
// key counter then cost once a block instead of once a row. Values are given cell after cell,
// text as UTF-8 bytes, so no text is converted on the way. The rows reach the store as blocks
// fill, all of them by Completa(); the caller's transaction keeps them all or none.
class InserimentoRighe {
public:
    InserimentoRighe(const Connessione& db, const QString& tabella, const QStringList& colonne);
    ~InserimentoRighe();
    InserimentoRighe(const InserimentoRighe&) = delete;
    InserimentoRighe& operator=(const InserimentoRighe&) = delete;

    void Intero(qint64 valore);
    void TestoUtf8(QByteArrayView valore);
    void Nullo();
    // Ends the row, which a refusal names by `etichetta`. Raises ErroreRigaInserita for a row
    // given so far that the table refuses (the rows before it then stay written, those after
    // it not), ErroreArchivio when the archive fails (a full disk, a lock). A server tells a
    // refusal only at Completa.
    void FineRiga(qint64 etichetta);
    // Writes the rows still held and waits for the store to take them all; raises as FineRiga
    // does.
    void Completa();

private:
    void Scrivi();

    std::shared_ptr<motore::Motore> db;
    std::unique_ptr<motore::Inseritore> scrittura;
    std::unique_ptr<motore::BloccoRighe> blocco;
    qsizetype numeroColonne = 0;
    int righeBlocco = 1;
};
