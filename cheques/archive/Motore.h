#pragma once

// What differs between the two stores an archive can live in, a SQLite file or a PostgreSQL
// database: the connection, cursor, reader, bulk insertion, snapshot and transaction classes
// speak only to this.
#include "archive/DefinizioneTabella.h"
#include "archive/Valori.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class ErroreArchivio;

namespace motore {

// One statement: prepared once, run again with new values after Azzera.
class Istruzione {
public:
    virtual ~Istruzione() = default;
    // Binds the values to the ? marks in order; a different count raises ErroreArchivio.
    virtual void Lega(const QVariantList& valori) = 0;
    // Ready to run again with new values.
    virtual void Azzera() = 0;
    // Runs the statement at its first call; true while rows come. Raises ErroreArchivio.
    virtual bool Passo() = 0;
    virtual int Colonne() const = 0;
    // A column's name, in the archive's own spelling for the schema's names.
    virtual QString NomeColonna(int i) const = 0;
    // As SQLite gives it: whole numbers as qlonglong, texts as QString, a Null as an invalid
    // QVariant.
    virtual QVariant Valore(int i) const = 0;
    // Appends the value as text (a Null as nothing) to `testo`.
    virtual void AggiungiTesto(int i, QString& testo) const = 0;
    // The value as a whole number, as SQLite converts it (a Null or no number: 0).
    virtual qint64 Intero(int i) const = 0;
};

// How a bound value reaches the store.
enum class Genere { Nullo, Intero, Reale, Byte, Testo };

inline Genere GenereValore(const QVariant& v) {
    if (v.isNull())
        return Genere::Nullo;
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Genere::Intero;
    case QMetaType::Double:
    case QMetaType::Float:
        return Genere::Reale;
    case QMetaType::QByteArray:
        return Genere::Byte;
    default:
        return Genere::Testo;
    }
}

// A text value as UTF-8; a date as the archive writes it.
inline QByteArray TestoValore(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return DataArchivio::Testo(v.toDate()).toUtf8();
    if (v.typeId() == QMetaType::QDateTime)
        return DataArchivio::Testo(v.toDateTime()).toUtf8();
    return v.toString().toUtf8();
}

// One row's cell for a bulk insertion.
struct Cella {
    enum class Tipo : quint8 { Nullo, Intero, Testo } tipo = Tipo::Nullo;
    qint64 intero = 0; // for text, where it starts in the block's texts
    qsizetype lunghezza = 0;
};

// The rows an InserimentoRighe holds: each of `colonne` cells, texts as UTF-8 in `testi`.
struct BloccoRighe {
    QList<Cella> celle;
    QByteArray testi;
    QList<qint64> etichette;
    QByteArrayView Testo(const Cella& c) const {
        return QByteArrayView(testi.constData() + c.intero, c.lunghezza);
    }
};

// Writes blocks of rows into one table; a refused row raises ErroreRigaInserita with its
// label, anything else ErroreArchivio. A store may tell a refusal only at Completa.
class Inseritore {
public:
    virtual ~Inseritore() = default;
    // Rows that are best sent together.
    virtual int RigheBlocco() const = 0;
    virtual void Scrivi(const BloccoRighe& blocco) = 0;
    // Every block given has reached the store; nothing to do where Scrivi writes it whole.
    virtual void Completa() {}
};

class Motore {
public:
    virtual ~Motore() = default;

    // The path or the address the archive was opened with.
    virtual QString Percorso() const = 0;
    // Raises ErroreArchivio when the store cannot be used as a command begins: a file moved
    // since it was opened, a server connection that is lost and cannot be made again.
    virtual void Controlla() = 0;
    virtual bool InTransazione() const = 0;

    // A statement; `aBlocchi`: read forward over many rows, fetched a block at a time.
    virtual std::unique_ptr<Istruzione> Prepara(const QString& sql, bool aBlocchi = false) = 0;
    // Rows changed by the last statement run.
    virtual int Modificate() const = 0;
    // Runs the INSERT of one row into the table and returns what names the row (see Riga).
    virtual qint64 Inserisci(const QString& tabella, const QString& sql,
                             const QVariantList& valori) = 0;

    // The catalogue, in the archive's own spelling of the schema's names.
    virtual QStringList Tabelle() = 0;
    virtual QStringList Colonne(const QString& tabella) = 0;
    // Whether the column holds text; nothing for a column that does not exist.
    virtual std::optional<bool> ColonnaTesto(const QString& tabella, const QString& colonna) = 0;
    // The primary key's column, empty when there is none.
    virtual QString ChiavePrimaria(const QString& tabella) = 0;
    // What names a row in a WHERE clause for a cursor's writes: a column or rowid.
    virtual QString Riga(const QString& tabella) = 0;

    virtual void CreaTabella(const DefinizioneTabella& definizione) = 0;
    virtual QString Identificatore(const QString& nome) const = 0;
    // `campo LIKE ? ESCAPE '\'`, letter case ignored, accented letters included.
    virtual QString Like(const QString& campo) const = 0;
    // The same with the accents of both sides left out as well: "citta" finds "Città".
    virtual QString LikeSenzaAccenti(const QString& campo) const = 0;
    virtual void ContinuaChiavi(const QString& tabella) = 0;
    // Inside a writing transaction: the key the table's next row takes, the next after the
    // highest, where the store's own counter would not give it; nothing where it does.
    virtual std::optional<qint64> ProssimaChiave(const QString& tabella) = 0;

    // The outermost transaction: `scrittura` holds the archive's single writer lock from the
    // start, otherwise it is a consistent reading that locks nobody out.
    virtual void Inizia(bool scrittura) = 0;
    // Copies the rows of a query into the connection's temporary store as `nome`; returns
    // the query that reads them back in order.
    virtual QString Copia(const QString& nome, const QString& sql, const QVariantList& valori) = 0;
    virtual void EliminaCopia(const QString& nome) = 0;

    virtual std::unique_ptr<Inseritore> NuovoInserimento(const QString& tabella,
                                                         const QStringList& colonne) = 0;

    // Other programs' changes, for the windows that show the archive. A number that changes
    // when another connection has committed a change to the archive since the last call, or
    // when the connection was made again (what changed meanwhile is unknown); nothing when the
    // connection is found lost. Never waits: inside a transaction, or with the store busy, it
    // gives the last number, and a change is told at a later call.
    virtual std::optional<quint64> Cambiamenti() = 0;
    // The descriptor that turns readable when the store sends word of a change; -1 where
    // there is none.
    virtual int DescrittoreAvvisi() const { return -1; }
    // Called just before that descriptor closes and just after a new one has been opened;
    // none to stop.
    virtual void SeguiDescrittore(std::function<void()> cambiato) { (void)cambiato; }
    // Makes a connection found lost again, asking the user nothing and waiting for the server
    // less than a command does; false when it cannot be made yet (the next command tells why).
    virtual bool Ricollega() { return true; }
};

// A file archive: the existing file opened (one of a later version than VersioneArchivio
// raises ErroreVersioneArchivio), or a new one created with this version.
std::shared_ptr<Motore> ApriSqlite(const QString& percorso, bool crea);
// A name quoted as a file archive writes it, for a connection that is not open.
QString IdentificatoreFile(const QString& nome);
// A database on a server named by a libpq URI: connected, or checked to hold none of the
// archive's tables (crea).
std::shared_ptr<Motore> ApriPostgres(const QString& indirizzo, bool crea);

// The SQL expression of the channel on which a server archive's triggers tell of changes to
// its tables: "assegni_" and the MD5 digest of the database's and the schema's names (an
// expression of the server's giving the schema), so that archives in other databases or
// schemas of one server never hear each other, and the name is a plain identifier of 40
// characters whatever the names are.
inline QString CanaleAvvisi(const QString& schema) {
    return QStringLiteral("'assegni_' || md5(current_database() || '/' || coalesce(%1, ''))")
        .arg(schema);
}

// The schema's name as the archive spells it (letter case ignored; "città" gives "Città"), or
// the name itself when it is none of the schema's.
QString NomeArchivio(const QString& nome);

} // namespace motore
