/*
 * Opens or creates an archive, on a server or in a file, and passes each operation on to the
 * engine object behind it. Copies of a Connessione share that engine, as does the Cursore a query
 * returns. Statements run through Query, which collects the whole result, or Esegui, which
 * discards rows and returns a count; both show the statement to the observer first. Calls that
 * need the engine go through Controlla, which raises an error when nothing is open.
 */
#include "archive/Connessione.h"

#include "Motore.h"
#include "archive/Aggiornamento.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/Schema.h"
#include "base/FileSicuri.h"
#include "base/NomiFile.h"
#include "base/Testi.h"

#include <sys/stat.h>

Connessione Connessione::Apri(const QString& percorso) {
    Connessione c = ApriSenzaAggiornare(percorso);
    AggiornaSePuoi(c);
    return c;
}

Connessione Connessione::ApriSenzaAggiornare(const QString& percorso) {
    Connessione c;
    if (IndirizzoServer(percorso)) {
        c.db = motore::ApriPostgres(percorso, false);
    } else {
        // SQLite would wait on a FIFO and read a device for ever.
        if (!FileRegolare(percorso))
            throw ErroreArchivio(Testo(T::ErroreArchivio),
                                 Esiste(percorso) ? Testo(T::PercorsoNonFileNormale).arg(percorso)
                                                  : Testo(T::FileNonTrovato).arg(percorso));
        c.db = motore::ApriSqlite(percorso, false);
    }
    // Set before the version is read, because VersioneDi looks at the path to tell a server from a
    // file.
    c.percorso = percorso;
    // A file says its version as it opens; a server archive's is read here.
    if (IndirizzoServer(percorso)) {
        // Only a higher number is refused: if this program knew version 2, an archive at 3 would
        // raise the error while one at 1 or 2 would open.
        if (const int versione = VersioneDi(c); versione > VersioneArchivio)
            throw ErroreVersioneArchivio(
                Testo(T::ArchivioPiuRecente).arg(versione).arg(VersioneArchivio), percorso);
    }
    return c;
}

// Creates no tables and runs no upgrade; the caller gets a connection to fill.
Connessione Connessione::Crea(const QString& percorso) {
    Connessione c;
    if (IndirizzoServer(percorso)) {
        c.db = motore::ApriPostgres(percorso, true);
        c.percorso = percorso;
        return c;
    }
    // A link, even one to nowhere, is an existing name: SQLite would create its target.
    struct stat s {};
    // lstat looks at the link itself, where stat would report a dangling link as missing. An empty
    // name is refused too, as SQLite would open a temporary database for it.
    if (percorso.isEmpty() || ::lstat(ByteNome(percorso).constData(), &s) == 0)
        throw ErroreArchivio(Testo(T::FileGiaEsistente).arg(percorso));
    c.db = motore::ApriSqlite(percorso, true);
    c.percorso = percorso;
    return c;
}

bool Connessione::InTransazione() const {
    return db && db->InTransazione();
}

void Connessione::Controlla() const {
    if (!db)
        throw ErroreArchivio(Testo(T::DatabaseNonAperto));
    db->Controlla();
}

QStringList Connessione::Tabelle() const {
    Controlla();
    return db->Tabelle();
}

void Connessione::EliminaTabella(const QString& nome) {
    Esegui(QStringLiteral("DROP TABLE %1").arg(Identificatore(nome)));
}

void Connessione::CreaTabella(const DefinizioneTabella& definizione) {
    Controlla();
    db->CreaTabella(definizione);
}

QStringList Connessione::Colonne(const QString& tabella) const {
    Controlla();
    return db->Colonne(tabella);
}

bool Connessione::ColonnaTesto(const QString& tabella, const QString& colonna) const {
    Controlla();
    // An empty optional means the column does not exist, which is kept apart from a column that is
    // there but holds no text.
    const std::optional<bool> testo = db->ColonnaTesto(tabella, colonna);
    if (!testo)
        throw ErroreArchivio(QStringLiteral("%1.%2: no such column").arg(tabella, colonna));
    return *testo;
}

namespace {
// One observer serves the whole process; as a local static it is made at first use, so no other
// static can reach it too early.
Connessione::Osservatore& OsservatoreIstruzioni() {
    static Connessione::Osservatore osservatore;
    return osservatore;
}
} // namespace

void Connessione::OsservaIstruzioni(Osservatore osservatore) {
    OsservatoreIstruzioni() = std::move(osservatore);
}

void Connessione::Osserva(const QString& sql, const QVariantList& valori) {
    if (const Osservatore& o = OsservatoreIstruzioni())
        o(sql, valori);
}

Cursore Connessione::Query(const QString& sql, const QVariantList& valori) const {
    Controlla();
    // Shown before it is prepared, so the observer also sees a statement that then fails.
    Osserva(sql, valori);
    const std::unique_ptr<motore::Istruzione> q = db->Prepara(sql);
    q->Lega(valori);
    Cursore c;
    c.db = db;
    // The first step is taken before the column names are read, and its result starts the loop
    // below. A query without rows still gives a cursor with its column names.
    const bool righe = q->Passo();
    for (int i = 0; i < q->Colonne(); ++i)
        c.colonne << q->NomeColonna(i);
    for (bool ancora = righe; ancora; ancora = q->Passo()) {
        QList<QVariant> riga;
        riga.reserve(c.colonne.size());
        for (int i = 0; i < c.colonne.size(); ++i)
            riga << q->Valore(i);
        c.righe << riga;
    }
    return c;
}

// The condition is appended as it stands, so it must bring its own WHERE or ORDER BY, with its
// values passed separately in valori.
Cursore Connessione::ApriTabella(const QString& tabella, const QString& condizione,
                                 const QVariantList& valori) const {
    Controlla();
    QString sql =
        QStringLiteral("SELECT %1, * FROM %2").arg(db->Riga(tabella), Identificatore(tabella));
    if (!condizione.isEmpty())
        sql += QLatin1Char(' ') + condizione;
    Cursore c = Query(sql, valori);
    // The row key was selected in front of the table's own columns and is now split off: a row of
    // 7, 1, "x" leaves 7 in rowid and 1, "x" in the row. The heading goes too, so names and values
    // stay aligned.
    c.colonne.removeFirst();
    for (auto& riga : c.righe)
        c.rowid << riga.takeFirst().toLongLong();
    c.tabella = tabella;
    c.campoChiave = db->ChiavePrimaria(tabella);
    return c;
}

int Connessione::Esegui(const QString& sql, const QVariantList& valori) const {
    Controlla();
    Osserva(sql, valori);
    const std::unique_ptr<motore::Istruzione> q = db->Prepara(sql);
    q->Lega(valori);
    // Stepped to the end so that the statement is carried out in full; the count is asked for only
    // afterwards.
    while (q->Passo()) {
    }
    return db->Modificate();
}

QString Connessione::Identificatore(const QString& nome) const {
    // Works without an open archive as well, then quoting by the rules for files.
    return db ? db->Identificatore(nome) : motore::IdentificatoreFile(nome);
}

QString Connessione::Like(const QString& campo) const {
    Controlla();
    return db->Like(campo);
}

QString Connessione::LikeSenzaAccenti(const QString& campo) const {
    Controlla();
    return db->LikeSenzaAccenti(campo);
}

void Connessione::ContinuaChiavi(const QString& tabella) const {
    Controlla();
    db->ContinuaChiavi(tabella);
}

std::optional<qint64> Connessione::ProssimaChiave(const QString& tabella) const {
    Controlla();
    return db->ProssimaChiave(tabella);
}

void Vista::Lega(const QString& percorso) {
    // The archive is opened before anything is assigned, so if that raises an error the view keeps
    // its earlier connection.
    Lega(Connessione::Apri(percorso));
}

// Shares the engine connection already open; nothing is reopened or upgraded here.
void Vista::Lega(const Connessione& aperta) {
    connessione = aperta;
}
