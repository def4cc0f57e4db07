#pragma once

#include "archive/Cursore.h"
#include "archive/DefinizioneTabella.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace motore {
class Motore;
}

// A connection to one archive: a SQLite file, or a database on a PostgreSQL server named by a
// libpq URI. Text equality and LIKE ignore letter case, accented letters included; a LIKE is
// written through Like(), since a server refuses a bare LIKE on its case-blind texts. Every
// value reaches SQL only as a bound value.
class Connessione {
public:
    Connessione() = default;

    // Opens an existing archive (a server address connects to its database); a missing file, one
    // that is not a regular file (a folder, a FIFO, a device) or one that is not a database raises
    // ErroreArchivio and leaves the file untouched.
    // An archive made before the print register is upgraded as it opens, where that can be
    // done (AggiornaSePuoi).
    static Connessione Apri(const QString& percorso);
    // The same, leaving the archive at the version it has: for what must see that version
    // first (the explicit upgrade says what it did).
    static Connessione ApriSenzaAggiornare(const QString& percorso);
    // Creates a new, empty archive; the file must not exist (nor be a link), the database on a
    // server must hold none of the archive's tables.
    static Connessione Crea(const QString& percorso);

    bool Aperta() const { return bool(db); }
    void Chiudi() { db.reset(); }
    // The path or the address as given.
    const QString& Percorso() const { return percorso; }
    // Whether a transaction is open on the connection.
    bool InTransazione() const;

    QStringList Tabelle() const;
    void EliminaTabella(const QString& nome);
    void CreaTabella(const DefinizioneTabella& definizione);
    // The table's columns in their order; none for a table that does not exist.
    QStringList Colonne(const QString& tabella) const;
    // Whether the column holds text.
    bool ColonnaTesto(const QString& tabella, const QString& colonna) const;

    // Runs a query; ? marks take the values in order.
    Cursore Query(const QString& sql, const QVariantList& valori = {}) const;
    // A cursor over a table (optionally filtered and ordered) that can write.
    Cursore ApriTabella(const QString& tabella, const QString& condizione = {},
                        const QVariantList& valori = {}) const;
    // Runs a statement that returns no rows; returns the number of rows changed.
    int Esegui(const QString& sql, const QVariantList& valori = {}) const;

    // A table's or a column's name as the archive's SQL writes it, quoted.
    QString Identificatore(const QString& nome) const;
    // `campo LIKE ? ESCAPE '\'` as the store writes it, letter case ignored, accented letters
    // included; `campo` is quoted already.
    QString Like(const QString& campo) const;
    // The same, accents ignored as well, on the field and on the bound pattern alike: "citta"
    // finds "Città", "Citta" finds "città". For searches a person types, never for equality.
    QString LikeSenzaAccenti(const QString& campo) const;
    // After rows were written with their own keys (a copy), the keys the store gives next
    // continue after the highest in the table.
    void ContinuaChiavi(const QString& tabella) const;
    // Inside a writing transaction: the key the table's next row must be given, the next after
    // the highest; nothing where the store's own counter gives that already.
    std::optional<qint64> ProssimaChiave(const QString& tabella) const;

    // Who is told the text and the values of each query and statement the program's
    // connections run (a reading, a write, a copy for a snapshot), before it runs: nobody by
    // default. A trace of what an action asks of the archive; tests read the plans of its
    // statements. Set it while no connection is in use on another thread.
    using Osservatore = std::function<void(const QString& sql, const QVariantList& valori)>;
    static void OsservaIstruzioni(Osservatore osservatore);

private:
    friend class InserimentoRighe;
    friend class Istantanea;
    friend class LettoreRighe;
    friend class OsservatoreArchivio;
    friend class Transazione;
    // Tells the observer, if there is one, of a statement about to run.
    static void Osserva(const QString& sql, const QVariantList& valori);
    // Raises ErroreArchivio when the connection is closed, or when its file has been moved,
    // removed or replaced since it was opened (another program's doing): its rows would be the
    // old file's, and its writes would be lost; a lost server connection is made again.
    void Controlla() const;
    std::shared_ptr<motore::Motore> db;
    QString percorso;
};

// The connection a window holds on its archive, replaced when the window is bound to another.
class Vista {
public:
    bool Legata() const { return connessione.Aperta(); }
    void Lega(const QString& percorso);
    // Binds to a connection already open on the archive.
    void Lega(const Connessione& aperta);
    const Connessione& Database() const { return connessione; }

private:
    Connessione connessione;
};
