// The server engine: a PostgreSQL database reached through libpq.
#include "Motore.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/InserimentoRighe.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Valori.h"
#include "base/Dialoghi.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QScopeGuard>
#include <QThread>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <libpq-fe.h>
#include <optional>
#include <poll.h>

namespace {

// Type numbers of the server's catalogue that the archive reads.
enum : Oid {
    TipoBool = 16,
    TipoBytea = 17,
    TipoNome = 19,
    TipoInt8 = 20,
    TipoInt2 = 21,
    TipoInt4 = 23,
    TipoText = 25,
    TipoOid = 26,
    TipoFloat4 = 700,
    TipoFloat8 = 701,
    TipoBpchar = 1042,
    TipoVarchar = 1043,
    TipoDate = 1082,
    TipoTimestamp = 1114,
    TipoTimestamptz = 1184,
    TipoNumeric = 1700,
};

// Time without any answer from the server after which it is given up.
constexpr int AttesaMassimaMs = 8000;
// Time a commit whose answer was lost is asked after on a new connection, and between asks.
constexpr int AttesaEsitoMs = 20000;
constexpr int IntervalloEsitoMs = 250;
// The same for a connection being made: the connect_timeout it is given.
constexpr int AttesaConnessioneMs = 5000;
// The same for a connection made again while the program is idle, with nobody waiting for it:
// a server out of reach holds the windows no longer than this at each attempt.
constexpr int AttesaRicollegamentoMs = 1000;
// One writer at a time on an archive, as a file's write lock gives: the archive in the
// database's default schema has always taken this fixed number (the same in every copy), one
// in another schema the schema's own after `ChiaviSchemi`, so that two archives of one
// database lock each other out no more than two files do.
constexpr qint64 ChiaveScrittura = 0x417373656769;
constexpr qint64 ChiaviSchemi = qint64(0x4174) << 32;
// Rows a reader fetches at a time inside a transaction.
constexpr int RigheLettura = 1000;

// Passwords that worked, for this session only, by the address they were given for.
QHash<QString, QString>& PasswordSessione() {
    static QHash<QString, QString> password;
    return password;
}

// A name as the server keeps it when the SQL writes it unquoted: ASCII letters in lower case.
QString Piegato(const QString& nome) {
    QString s = nome;
    for (QChar& c : s)
        if (c.unicode() >= u'A' && c.unicode() <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    return s;
}

// Quoted as it is, letter case kept.
QString Citato(const QString& nome) {
    QString s = nome;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The program's ? marks as the server's $1, $2…, outside quoted texts and names.
QByteArray Segnaposti(const QString& sql, int* numero) {
    QString uscita;
    uscita.reserve(sql.size() + 16);
    int n = 0;
    QChar virgolette;
    for (const QChar c : sql) {
        if (!virgolette.isNull()) {
            if (c == virgolette)
                virgolette = QChar();
        } else if (c == u'\'' || c == u'"') {
            virgolette = c;
        } else if (c == u'?') {
            uscita += u'$' + QString::number(++n);
            continue;
        }
        uscita += c;
    }
    *numero = n;
    return uscita.toUtf8();
}

// libpq's text as a message's second line: its own line breaks kept, the tab that indents
// their continuation dropped.
QString TestoLibpq(const char* testo) {
    return QString::fromUtf8(testo).trimmed().replace(QStringLiteral("\n\t"), QStringLiteral("\n"));
}

// The program's words for the server's SQLSTATE: the faults a user can mend are named.
T TestoErrore(const char* stato) {
    const QByteArray s(stato ? stato : "");
    if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03")
        return T::ServerNonRisponde;
    if (s == "55P03" || s == "40001" || s == "40P01")
        return T::ArchivioInUso;
    if (s == "42501")
        return T::ServerRifiutaUtente;
    if (s == "53100")
        return T::DiscoArchivioPieno;
    if (s == "25006")
        return T::ArchivioNonModificabile;
    if (s == "28P01" || s == "28000")
        return T::AccessoServerRifiutato;
    return T::ErroreArchivio;
}

// Whether libpq refused the server for its identity: a certificate that fails verification or
// names another host, or a server without TLS where TLS is required. libpq's own words come
// in the user's language, the TLS library's in English.
bool IdentitaNonVerificata(const QString& messaggio) {
    static const char* const segni[] = {
        "certificate verify failed",
        "does not match host name",
        "non combacia col nome host",
        "SSL was required",
        "SSL è stato richiesto",
        "root certificate file",
        "certificato radice",
        "host name from server certificate",
        "nome dell'host del server dal certificato",
        "SSL certificate's name",
        "nome del certificato SSL",
        "SSL certificate's address",
        "indirizzo del certificato SSL",
    };
    for (const char* segno : segni)
        if (messaggio.contains(QString::fromUtf8(segno), Qt::CaseInsensitive))
            return true;
    return false;
}

// A row's own fault: a rule of the table (class 23), a value that does not fit (22), or a
// trigger's refusal (P0001), which a file's trigger also charges to its row.
bool ErroreDellaRiga(const QByteArray& stato) {
    return stato.startsWith("23") || stato.startsWith("22") || stato == "P0001";
}

// A refusal of the server: its SQLSTATE kept, to tell a row's fault from the archive's, and
// where it happened (a COPY's line).
class ErroreServer : public ErroreArchivio {
public:
    ErroreServer(const QString& testo, const QString& dettaglio, QByteArray stato_,
                 QByteArray contesto_)
        : ErroreArchivio(testo, dettaglio), stato(std::move(stato_)),
          contesto(std::move(contesto_)) {}
    QByteArray stato;
    QByteArray contesto;
};

struct LiberaRisultato {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Risultato = std::unique_ptr<PGresult, LiberaRisultato>;

// Values bound to a statement, in the server's text form (bytes in binary).
struct Parametri {
    QList<Oid> tipi;
    QList<QByteArray> testi;
    QList<bool> nulli;
    QList<int> formati;

    void Aggiungi(const QVariant& v) {
        Oid tipo = 0;
        QByteArray testo;
        int formato = 0;
        const motore::Genere genere = motore::GenereValore(v);
        switch (genere) {
        case motore::Genere::Nullo:
            break;
        case motore::Genere::Intero:
            tipo = TipoInt8;
            testo = QByteArray::number(v.toLongLong());
            break;
        case motore::Genere::Reale: {
            const double d = v.toDouble();
            tipo = TipoFloat8;
            testo = std::isnan(d)   ? QByteArray("NaN")
                    : std::isinf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                    : QByteArray::number(d, 'g', 17);
            break;
        }
        case motore::Genere::Byte:
            tipo = TipoBytea;
            testo = v.toByteArray();
            formato = 1;
            break;
        case motore::Genere::Testo:
            // Of no stated type: the server takes it as its column's (a Data column's text
            // becomes its timestamp).
            testo = motore::TestoValore(v);
            break;
        }
        const bool nullo = genere == motore::Genere::Nullo;
        tipi << tipo;
        testi << testo;
        nulli << nullo;
        formati << formato;
    }
};

// The values of a statement that awaits `attesi` of them; another count is refused.
Parametri Legati(int attesi, const QVariantList& valori) {
    if (attesi != valori.size())
        throw ErroreArchivio(
            QStringLiteral("%1 values given for %2 parameters").arg(valori.size()).arg(attesi));
    Parametri p;
    for (const QVariant& v : valori)
        p.Aggiungi(v);
    return p;
}

class MotorePostgres;

// A query's rows, fetched whole or, inside a transaction, a block at a time through a cursor.
class IstruzionePg : public motore::Istruzione {
public:
    IstruzionePg(std::shared_ptr<MotorePostgres> custode, const QString& sql_, bool aBlocchi_);
    ~IstruzionePg() override;
    void Lega(const QVariantList& valori) override;
    void Azzera() override;
    bool Passo() override;
    int Colonne() const override;
    QString NomeColonna(int i) const override;
    QVariant Valore(int i) const override;
    void AggiungiTesto(int i, QString& testo) const override;
    qint64 Intero(int i) const override;

private:
    void Esegui() const;
    void Chiudi() const;
    const char* Grezzo(int i) const { return PQgetvalue(risultato.get(), riga, i); }

    std::shared_ptr<MotorePostgres> custode; // its cursor is closed on the connection
    MotorePostgres& m;
    QByteArray sql;
    int attesi = 0;
    bool aBlocchi;
    Parametri parametri;
    mutable Risultato risultato;
    mutable bool eseguita = false;
    mutable QByteArray cursore; // open while more blocks may come
    mutable quint64 generazione = 0;
    int riga = -1;
};

class MotorePostgres : public motore::Motore, public std::enable_shared_from_this<MotorePostgres> {
public:
    explicit MotorePostgres(const QString& indirizzo_) : indirizzo(indirizzo_.trimmed()) {
        Connetti();
    }
    ~MotorePostgres() override { Lascia(); }

    QString Percorso() const override { return indirizzo; }

    void Controlla() override {
        if (InTransazione())
            return;
        // A connection lost outside a transaction is made again for the next action.
        RiapriSeChiusa();
    }

    bool InTransazione() const override {
        if (transazionePerduta)
            return true;
        if (!conn)
            return false;
        const PGTransactionStatusType s = PQtransactionStatus(conn);
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }

    std::unique_ptr<motore::Istruzione> Prepara(const QString& sql, bool aBlocchi) override {
        return std::make_unique<IstruzionePg>(shared_from_this(), sql, aBlocchi);
    }

    int Modificate() const override { return modificate; }

    qint64 Inserisci(const QString& tabella, const QString& sql,
                     const QVariantList& valori) override {
        const QString chiave = ChiavePrimaria(tabella);
        if (chiave.isEmpty()) {
            Esegui(sql, valori);
            return 0;
        }
        const Risultato r =
            Esegui(sql + QStringLiteral(" RETURNING ") + Identificatore(chiave), valori);
        return PQntuples(r.get()) ? std::atoll(PQgetvalue(r.get(), 0, 0)) : 0;
    }

    QStringList Tabelle() override {
        const Risultato r =
            Esegui(QStringLiteral("SELECT c.relname FROM pg_class c WHERE c.relnamespace = "
                                  "(SELECT oid FROM pg_namespace WHERE nspname = "
                                  "current_schema()) AND c.relkind IN ('r', 'p') ORDER BY c.oid"));
        return Nomi(r.get());
    }

    QStringList Colonne(const QString& tabella) override {
        const Risultato r = Esegui(QStringLiteral("SELECT a.attname FROM pg_attribute a WHERE "
                                                  "a.attrelid = %1 AND a.attnum > 0 AND NOT "
                                                  "a.attisdropped ORDER BY a.attnum")
                                       .arg(Classe()),
                                   {Piegato(tabella)});
        return Nomi(r.get());
    }

    std::optional<bool> ColonnaTesto(const QString& tabella, const QString& colonna) override {
        const Risultato r =
            Esegui(QStringLiteral("SELECT a.atttypid IN (25, 1042, 1043) FROM pg_attribute a "
                                  "WHERE a.attrelid = %1 AND a.attname = ? AND a.attnum > 0 AND "
                                  "NOT a.attisdropped")
                       .arg(Classe()),
                   {Piegato(tabella), Piegato(colonna)});
        if (PQntuples(r.get()) == 0)
            return std::nullopt;
        return *PQgetvalue(r.get(), 0, 0) == 't';
    }

    QString ChiavePrimaria(const QString& tabella) override {
        const auto trovata = chiavi.constFind(Piegato(tabella));
        if (trovata != chiavi.constEnd())
            return *trovata;
        const Risultato r =
            Esegui(QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a ON "
                                  "a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) WHERE "
                                  "i.indrelid = %1 AND i.indisprimary")
                       .arg(Classe()),
                   {Piegato(tabella)});
        const QStringList nomi = Nomi(r.get());
        const QString chiave = nomi.size() == 1 ? nomi.constFirst() : QString();
        if (!chiave.isEmpty())
            chiavi.insert(Piegato(tabella), chiave);
        return chiave;
    }

    QString Riga(const QString& tabella) override {
        const QString chiave = ChiavePrimaria(tabella);
        if (chiave.isEmpty())
            throw ErroreArchivio(QStringLiteral("%1 has no primary index").arg(tabella));
        return Identificatore(chiave);
    }

    void CreaTabella(const DefinizioneTabella& definizione) override;

    QString Identificatore(const QString& nome) const override { return Citato(Piegato(nome)); }

    // LIKE is refused on a collation that ignores case; ILIKE under the deterministic ICU
    // collation folds case as the file's LIKE does, accented letters included.
    QString Like(const QString& campo) const override {
        return QStringLiteral("(%1 COLLATE \"und-x-icu\") ILIKE ? ESCAPE '\\'").arg(campo);
    }

    // Both sides taken apart into letters and accents (NFD) and the combining marks' blocks
    // removed, as the file's senza_accenti() does; regular expressions refuse a collation that
    // ignores case, so the text goes through "C" on the way.
    QString LikeSenzaAccenti(const QString& campo) const override {
        const auto senza = [](const QString& testo) {
            return QStringLiteral("regexp_replace(normalize((%1)::text COLLATE \"C\", NFD), "
                                  "'[\\u0300-\\u036f\\u1ab0-\\u1aff\\u1dc0-\\u1dff\\u20d0-"
                                  "\\u20ff\\ufe20-\\ufe2f]', '', 'g')")
                .arg(testo);
        };
        return QStringLiteral(
                   "(%1 COLLATE \"und-x-icu\") ILIKE (%2 COLLATE \"und-x-icu\") ESCAPE '\\'")
            .arg(senza(campo), senza(QStringLiteral("?")));
    }

    void ContinuaChiavi(const QString& tabella) override {
        const QString chiave = ChiavePrimaria(tabella);
        if (chiave.isEmpty())
            return;
        const QString t = Identificatore(tabella);
        const QString k = Identificatore(chiave);
        // pg_get_serial_sequence reads its table's name as SQL writes it.
        Esegui(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), coalesce((SELECT "
                              "max(%1) FROM %2), 0) + 1, false)")
                   .arg(k, t),
               {t, Piegato(chiave)});
    }

    // An identity hands its numbers out ahead of the transactions: one rolled back keeps its
    // number, and after a crash the sequence resumes past the values it had logged in advance.
    // Read under the write lock instead, the highest plus one leaves no gap. The identity
    // still moves on by one, so that it never falls behind: a row it numbers (another tool's)
    // does not meet one numbered here.
    std::optional<qint64> ProssimaChiave(const QString& tabella) override {
        const QString chiave = ChiavePrimaria(tabella);
        if (chiave.isEmpty())
            return std::nullopt;
        const QString t = Identificatore(tabella);
        const QString k = Identificatore(chiave);
        const Risultato r = Esegui(QStringLiteral("SELECT coalesce(max(%1), 0) + 1, "
                                                  "nextval(pg_get_serial_sequence(?, ?)) FROM %2")
                                       .arg(k, t),
                                   {t, Piegato(chiave)});
        return std::atoll(PQgetvalue(r.get(), 0, 0));
    }

    void Inizia(bool scrittura) override {
        if (!scrittura) {
            Esegui(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
            ++generazione;
            return;
        }
        Esegui(QStringLiteral("BEGIN"));
        ++generazione;
        try {
            // Waits up to the lock time-out for another program's writing to end. The
            // transaction's id tells later what became of a commit whose answer is lost.
            const Risultato r = Esegui(
                QStringLiteral("SELECT pg_advisory_xact_lock(coalesce((SELECT CASE WHEN "
                               "n.nspname = 'public' THEN %1 ELSE %2 + n.oid::bigint END FROM "
                               "pg_namespace n WHERE n.nspname = current_schema()), %1)), "
                               "txid_current()::text")
                    .arg(ChiaveScrittura)
                    .arg(ChiaviSchemi));
            idTransazione = QByteArray(PQgetvalue(r.get(), 0, 1));
        } catch (...) {
            // A connection given up took the transaction with it.
            if (conn && PQstatus(conn) == CONNECTION_OK) {
                try {
                    Esegui(QStringLiteral("ROLLBACK"));
                } catch (const ErroreArchivio&) {
                }
            }
            transazionePerduta = false; // no Transazione was made to roll it back
            throw;
        }
    }

    QString Copia(const QString& nome, const QString& sql, const QVariantList& valori) override {
        const QString tabella = Identificatore(nome);
        Esegui(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT row_number() OVER () AS "
                              "\"riga istantanea\", q.* FROM (%2) q")
                   .arg(tabella, sql),
               valori);
        // The copy's columns as the query named them.
        const Risultato r =
            Esegui(QStringLiteral("SELECT * FROM pg_temp.%1 WHERE 1 = 0").arg(tabella));
        QStringList colonne;
        ++copieVive;
        for (int i = 1; i < PQnfields(r.get()); ++i)
            colonne << Citato(QString::fromUtf8(PQfname(r.get(), i)));
        return QStringLiteral("SELECT %1 FROM pg_temp.%2 ORDER BY \"riga istantanea\"")
            .arg(colonne.join(QStringLiteral(", ")), tabella);
    }

    void EliminaCopia(const QString& nome) override {
        copieVive = qMax(0, copieVive - 1);
        // A copy lives only as long as the connection it was made on.
        if (!conn || PQstatus(conn) != CONNECTION_OK)
            return;
        Esegui(QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1").arg(Identificatore(nome)));
    }

    std::unique_ptr<motore::Inseritore> NuovoInserimento(const QString& tabella,
                                                         const QStringList& colonne) override;

    // Other programs' changes come as notifications on the archive's channel, sent by its
    // tables' triggers as their transactions commit; libpq keeps those that arrive while a
    // statement runs for the next call. The connection listens from the first call on, again
    // on every connection made after it.
    std::optional<quint64> Cambiamenti() override {
        // Nor while a lost commit's outcome is asked after: the wait shown meanwhile lets the
        // windows draw, not read an archive in an unknown state.
        if (InTransazione() || copiaAperta || esitoInAttesa)
            return avvisi;
        if (!ascolto) {
            ascolto = true;
            try {
                if (conn && PQstatus(conn) == CONNECTION_OK)
                    Ascolta();
            } catch (const ErroreArchivio&) {
                // Listened to on the next connection made; this one may be lost.
            }
        }
        if (!conn || PQstatus(conn) != CONNECTION_OK || chiusuraAnnunciata)
            return std::nullopt;
        if (PQisBusy(conn))
            return avvisi;
        if (!PQconsumeInput(conn) || PQstatus(conn) != CONNECTION_OK)
            return std::nullopt;
        const int proprio = PQbackendPID(conn);
        while (PGnotify* n = PQnotifies(conn)) {
            // The program's own writes on this connection are no news to it.
            if (n->be_pid != proprio && canale == n->relname)
                ++avvisi;
            PQfreemem(n);
        }
        return avvisi;
    }

    int DescrittoreAvvisi() const override {
        return ascolto && conn && PQstatus(conn) == CONNECTION_OK ? PQsocket(conn) : -1;
    }

    void SeguiDescrittore(std::function<void()> cambiato) override {
        descrittoreCambiato = std::move(cambiato);
    }

    bool Ricollega() override {
        if (InTransazione() || esitoInAttesa)
            return false;
        inSottofondo = true;
        try {
            RiapriSeChiusa();
        } catch (const ErroreArchivio&) {
            inSottofondo = false;
            return false;
        }
        inSottofondo = false;
        return conn && PQstatus(conn) == CONNECTION_OK;
    }

    // Runs one statement and returns its last result; raises ErroreArchivio.
    Risultato Esegui(const QString& sql, const QVariantList& valori = {}) {
        int attesi = 0;
        const QByteArray testo = Segnaposti(sql, &attesi);
        return Esegui(testo, Legati(attesi, valori));
    }

    Risultato Esegui(const QByteArray& sql, const Parametri& p) {
        if (sql != "COMMIT" && sql != "ROLLBACK")
            return Invia(sql, p);
        const std::optional<QByteArray> id = std::exchange(idTransazione, std::nullopt);
        if (sql == "ROLLBACK" || !id || transazionePerduta)
            return Invia(sql, p);
        try {
            return Invia(sql, p);
        } catch (const ErroreArchivio& e) {
            // Refused by the server, which answered: the transaction is undone.
            if (conn)
                throw;
            EsitoCommitPerduto(*id, e);
            return nullptr;
        }
    }

    // Runs one statement and returns its last result, as Esegui, a commit's outcome aside.
    Risultato Invia(const QByteArray& sql, const Parametri& p) {
        // A statement can only follow a COPY's end.
        AbbandonaCopia();
        if (transazionePerduta) {
            // Nothing of the lost transaction is left on the server to roll back.
            if (sql == "ROLLBACK") {
                transazionePerduta = false;
                return nullptr;
            }
            throw ErroreArchivio(Testo(T::ServerNonRisponde),
                                 Testo(T::ConnessionePersaInTransazione));
        }
        // Nothing of a transaction is on a connection found closed before a statement that
        // begins one: it is opened again, unseen.
        if (!InTransazione())
            RiapriSeChiusa();
        else if (!conn || PQstatus(conn) != CONNECTION_OK)
            Connetti();
        apertaAllInvio = InTransazione();
        QList<const char*> valori;
        QList<int> lunghezze;
        for (qsizetype i = 0; i < p.testi.size(); ++i) {
            valori << (p.nulli[i] ? nullptr : p.testi[i].constData());
            lunghezze << int(p.testi[i].size());
        }
        if (!PQsendQueryParams(conn, sql.constData(), int(p.tipi.size()), p.tipi.constData(),
                               valori.constData(), lunghezze.constData(), p.formati.constData(), 0))
            Perdi();
        Risultato r = Raccogli();
        modificate = r ? std::atoi(PQcmdTuples(r.get())) : 0;
        // A transaction that failed earlier ends with ROLLBACK when asked to COMMIT.
        if (sql == "COMMIT" && r && qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0)
            throw ErroreArchivio(Testo(T::ErroreArchivio), Testo(T::TransazioneAnnullata));
        return r;
    }

    // Sends bytes of the COPY under way as far as the socket takes them, without waiting for
    // the server's answer; raises as Esegui does, a refusal of the server included.
    void DatiCopia(QByteArrayView dati) {
        if (!copiaAperta)
            throw ErroreArchivio(Testo(T::ErroreArchivio), Testo(T::InserimentoInterrotto));
        int esito;
        while ((esito = PQputCopyData(conn, dati.constData(), int(dati.size()))) == 0)
            Attendi(POLLOUT);
        if (esito > 0)
            while ((esito = PQflush(conn)) == 1)
                Attendi(POLLOUT);
        if (esito < 0)
            FineCopiaInterrotta();
    }

    // Ends the COPY under way and reads its result; raises as Esegui does.
    void FineCopia() {
        if (!copiaAperta)
            throw ErroreArchivio(Testo(T::ErroreArchivio), Testo(T::InserimentoInterrotto));
        int esito;
        while ((esito = PQputCopyEnd(conn, nullptr)) == 0)
            Attendi(POLLOUT);
        if (esito < 0)
            FineCopiaInterrotta();
        copiaAperta = false;
        Risultato r = Raccogli();
        modificate = r ? std::atoi(PQcmdTuples(r.get())) : 0;
    }

    // A COPY left unfinished is given up: the server undoes it.
    void AbbandonaCopia() {
        if (!copiaAperta)
            return;
        copiaAperta = false;
        try {
            while (PQputCopyEnd(conn, "insertion given up") == 0)
                Attendi(POLLOUT);
            Raccogli();
        } catch (const ErroreArchivio&) {
            // Its refusal is what was asked for; a lost connection is told at the next
            // statement.
        }
    }

    PGconn* conn = nullptr;
    quint64 generazione = 0; // transactions begun on the connection

private:
    // libpq no longer takes a COPY's data: the connection lost, or the server ended it.
    [[noreturn]] void FineCopiaInterrotta() {
        if (PQstatus(conn) != CONNECTION_OK)
            Perdi();
        copiaAperta = false;
        Raccogli();
        throw ErroreArchivio(Testo(T::ErroreArchivio), QStringLiteral("COPY ended unasked"));
    }

    // The class of the table named by the first value, in the current schema.
    static QString Classe() {
        return QStringLiteral("(SELECT c.oid FROM pg_class c WHERE c.relname = ? AND "
                              "c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = "
                              "current_schema()))");
    }

    static QStringList Nomi(const PGresult* r) {
        QStringList nomi;
        for (int i = 0; i < PQntuples(r); ++i)
            nomi << motore::NomeArchivio(QString::fromUtf8(PQgetvalue(r, i, 0)));
        return nomi;
    }

    // Which server and user, for a question or a message; never the password.
    QString Server() const {
        if (!conn)
            return indirizzo.section(QLatin1Char('?'), 0, 0);
        return QStringLiteral("%1@%2:%3/%4")
            .arg(QString::fromUtf8(PQuser(conn)), QString::fromUtf8(PQhost(conn)),
                 QString::fromUtf8(PQport(conn)), QString::fromUtf8(PQdb(conn)));
    }

    PGconn* Apri(const std::optional<QString>& password) {
        const QByteArray uri = indirizzo.toUtf8();
        const QByteArray pw = password ? password->toUtf8() : QByteArray();
        // Before dbname, so that the address's own values win; after it, what the program
        // needs whatever the address says.
        QList<const char*> chiavi = {"connect_timeout",     "keepalives",       "keepalives_idle",
                                     "keepalives_interval", "keepalives_count", "tcp_user_timeout",
                                     "application_name",    "dbname",           "client_encoding"};
        QList<const char*> valori = {"5",   "1", "3", "1", "3", "6000", "assegni", uri.constData(),
                                     "UTF8"};
        if (password) {
            chiavi << "password";
            valori << pw.constData();
        }
        chiavi << nullptr;
        valori << nullptr;
        // Started without waiting, so that the notices are taken before the server's first
        // words: what it warns of as the session starts (a collation version out of date) is
        // its administrator's business, and libpq would print it on the terminal.
        apertaScaduta = false;
        PGconn* c = PQconnectStartParams(chiavi.constData(), valori.constData(), 1);
        if (!c)
            throw ErroreArchivio(Testo(T::ErroreArchivio), QStringLiteral("out of memory"));
        PQsetNoticeProcessor(
            c, [](void*, const char*) {}, nullptr);
        // Each wait as long as the address's connect_timeout asks for a whole attempt.
        PostgresPollingStatusType stato = PGRES_POLLING_WRITING;
        while (PQstatus(c) != CONNECTION_BAD && stato != PGRES_POLLING_OK &&
               stato != PGRES_POLLING_FAILED) {
            pollfd p{PQsocket(c), short(stato == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
            int esito;
            do
                esito = ::poll(&p, 1, inSottofondo ? AttesaRicollegamentoMs : AttesaConnessioneMs);
            while (esito < 0 && errno == EINTR);
            if (esito <= 0) {
                apertaScaduta = true;
                break;
            }
            stato = PQconnectPoll(c);
        }
        return c;
    }

    void Connetti() {
        Lascia();
        const auto cache = PasswordSessione().constFind(indirizzo);
        std::optional<QString> password;
        if (cache != PasswordSessione().constEnd())
            password = *cache;
        conn = Apri(password);
        // A password kept from earlier that no longer works is asked for again.
        const bool superata =
            password && PQstatus(conn) != CONNECTION_OK && PQconnectionUsedPassword(conn);
        if (PQstatus(conn) != CONNECTION_OK && (PQconnectionNeedsPassword(conn) || superata)) {
            PasswordSessione().remove(indirizzo);
            const RichiestaPassword& richiesta = RichiestaPasswordAttuale();
            // Asked only on the program's own thread, where its windows are: a connection
            // made again on an import's thread goes without, as if none were given.
            const bool chiedibile =
                !QCoreApplication::instance() ||
                QThread::currentThread() == QCoreApplication::instance()->thread();
            const std::optional<QString> data = richiesta && chiedibile && !inSottofondo
                                                    ? richiesta(Server())
                                                    : std::optional<QString>();
            if (!data) {
                const QString server = Server();
                Lascia();
                throw ErroreArchivio(Testo(T::PasswordServerMancante), server);
            }
            password = *data;
            Lascia();
            conn = Apri(password);
        }
        if (PQstatus(conn) != CONNECTION_OK) {
            const QString messaggio =
                apertaScaduta
                    ? Testo(T::NessunaRispostaIn).arg(Server()).arg(AttesaConnessioneMs / 1000)
                    : TestoLibpq(PQerrorMessage(conn));
            // A password sent and the server then refusing: the user or the password is
            // wrong (asked again at the next action); the server's own refusals start FATAL.
            const bool rifiutato = PQconnectionUsedPassword(conn) ||
                                   messaggio.contains(QLatin1String("authentication failed")) ||
                                   messaggio.contains(QLatin1String("pg_hba.conf"));
            // A server starting up, shutting down or in recovery is one that cannot serve yet.
            const bool risposto = messaggio.contains(QLatin1String("FATAL")) &&
                                  !messaggio.contains(QLatin1String("the database system is"));
            Lascia();
            throw ErroreArchivio(Testo(IdentitaNonVerificata(messaggio)
                                           ? T::IdentitaServerNonVerificata
                                       : rifiutato ? T::AccessoServerRifiutato
                                       : risposto  ? T::ErroreArchivio
                                                   : T::ServerNonRisponde),
                                 messaggio);
        }
        if (password)
            PasswordSessione().insert(indirizzo, *password);
        PQsetnonblocking(conn, 1);
        // The server's notices (a collation already there) are not the user's business.
        // A FATAL one, while no statement runs, is the server ending the connection (a
        // restart, an administrator's command), which then closes.
        chiusuraAnnunciata = false;
        PQsetNoticeReceiver(
            conn,
            [](void* motore, const PGresult* r) {
                const char* gravita = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
                if (gravita && (qstrcmp(gravita, "FATAL") == 0 || qstrcmp(gravita, "PANIC") == 0))
                    static_cast<MotorePostgres*>(motore)->chiusuraAnnunciata = true;
            },
            this);
        // Dates come back as the file keeps them; a wait for a lock ends as a file's busy
        // time-out does.
        for (const char* impostazione : {"SET DateStyle = ISO, YMD", "SET lock_timeout = '5s'"})
            Esegui(QByteArray(impostazione), Parametri());
        if (ascolto) {
            try {
                Ascolta();
            } catch (const ErroreArchivio&) {
                // The connection serves without: the windows then learn of changes only
                // from their own commands, as before.
            }
        }
        // What other programs changed while there was no connection was not heard.
        if (std::exchange(connessoPrima, true))
            ++avvisi;
        if (descrittoreCambiato)
            descrittoreCambiato();
    }

    // Listens on the archive's channel: its name made on the server from the database's and
    // the schema's, as the triggers make it (motore::CanaleAvvisi).
    void Ascolta() {
        const Risultato r =
            Esegui(QStringLiteral("SELECT %1")
                       .arg(motore::CanaleAvvisi(QStringLiteral("current_schema()"))));
        canale = QByteArray(PQgetvalue(r.get(), 0, 0));
        Esegui(QStringLiteral("LISTEN %1").arg(Citato(QString::fromLatin1(canale))));
    }

    // Whether the connection, idle since its last answer, is closed or being closed by the
    // server: what the server sent meanwhile is read, without waiting.
    bool ChiusaDalServer() {
        if (!conn || PQstatus(conn) != CONNECTION_OK)
            return true;
        pollfd p{PQsocket(conn), POLLIN, 0};
        int esito;
        do
            esito = ::poll(&p, 1, 0);
        while (esito < 0 && errno == EINTR);
        if (esito > 0 && !PQconsumeInput(conn))
            return true;
        return chiusuraAnnunciata || PQstatus(conn) != CONNECTION_OK;
    }

    // A connection found closed outside a transaction is opened again, unless rows copied on
    // it are still to be read: those went with it, which the action that reads them is told.
    void RiapriSeChiusa() {
        if (!ChiusaDalServer())
            return;
        if (conn && copieVive > 0) {
            Lascia();
            chiavi.clear();
            throw ErroreArchivio(Testo(T::ServerNonRisponde),
                                 QStringLiteral("the connection was lost with the rows copied "
                                                "on it"));
        }
        Connetti();
    }

    void Lascia() {
        if (conn && descrittoreCambiato)
            descrittoreCambiato();
        if (conn)
            PQfinish(conn);
        conn = nullptr;
        copiaAperta = false;
        idTransazione.reset();
        copieVive = 0; // the connection's temporary store goes with it
    }

    // The answer to the COMMIT of transaction `id` was lost, so it may have been written or
    // not: a new connection asks the server until it says, the wait shown to the user, for at
    // most AttesaEsitoMs. Returns when it was written; raises when it was undone, or when the
    // server did not tell, with `perso`'s detail.
    void EsitoCommitPerduto(const QByteArray& id, const ErroreArchivio& perso) {
        transazionePerduta = false;
        esitoInAttesa = true;
        const auto fine = qScopeGuard([this] { esitoInAttesa = false; });
        const QString attesa = Testo(T::AttesaEsitoConferma).arg(AttesaEsitoMs / 1000);
        QByteArray esito;
        QElapsedTimer tempo;
        tempo.start();
        for (;;) {
            Ui().Attesa(attesa);
            try {
                if (!conn)
                    Connetti();
                const Risultato r = Invia("SELECT txid_status(" + id + ")", Parametri());
                // No answer: the server keeps no record of the transaction any more.
                esito = PQgetisnull(r.get(), 0, 0) ? QByteArray("?")
                                                   : QByteArray(PQgetvalue(r.get(), 0, 0));
            } catch (const ErroreArchivio&) {
                // A refusal of the question: the server cannot tell.
                if (conn)
                    esito = "?";
                Lascia(); // else asked again on a connection of its own
            }
            if (esito == "committed" || esito == "aborted" || esito == "?" ||
                tempo.elapsed() >= AttesaEsitoMs)
                break;
            ::poll(nullptr, 0, IntervalloEsitoMs);
        }
        Ui().Attesa({});
        if (esito == "committed")
            return;
        // What Transazione rolls back next is on no connection.
        transazionePerduta = true;
        throw ErroreArchivio(
            Testo(esito == "aborted" ? T::ConfermaAnnullata : T::EsitoConfermaIgnoto),
            perso.Dettaglio());
    }

    // The connection is given up: a server that does not answer is not waited for again.
    [[noreturn]] void Perdi(const QString& dettaglio = {}) {
        const QString messaggio =
            dettaglio.isEmpty() && conn ? TestoLibpq(PQerrorMessage(conn)) : dettaglio;
        transazionePerduta = transazionePerduta || apertaAllInvio;
        Lascia();
        chiavi.clear();
        throw ErroreArchivio(Testo(T::ServerNonRisponde), messaggio);
    }

    // Waits for the socket, at most the time limit; raises once it has passed.
    void Attendi(short eventi) {
        pollfd p{PQsocket(conn), short(eventi | POLLIN), 0};
        int esito;
        do
            esito = ::poll(&p, 1, AttesaMassimaMs);
        while (esito < 0 && errno == EINTR);
        if (esito == 0)
            Perdi(Testo(T::NessunaRispostaIn).arg(Server()).arg(AttesaMassimaMs / 1000));
        if (esito < 0 || !PQconsumeInput(conn))
            Perdi();
    }

    // The results of what was sent: the last one, or the first error raised.
    Risultato Raccogli() {
        int esito;
        while ((esito = PQflush(conn)) == 1)
            Attendi(POLLOUT);
        if (esito < 0)
            Perdi();
        Risultato ultimo;
        Risultato errore;
        for (;;) {
            while (PQisBusy(conn))
                Attendi(0);
            Risultato r(PQgetResult(conn));
            if (!r)
                break;
            const ExecStatusType stato = PQresultStatus(r.get());
            if (stato == PGRES_COPY_IN) {
                copiaAperta = true;
                return r;
            }
            if (stato == PGRES_FATAL_ERROR || stato == PGRES_BAD_RESPONSE ||
                stato == PGRES_NONFATAL_ERROR) {
                if (!errore)
                    errore = std::move(r);
            } else if (!errore) {
                ultimo = std::move(r);
            }
        }
        if (PQstatus(conn) != CONNECTION_OK)
            Perdi(errore ? TestoLibpq(PQresultErrorMessage(errore.get())) : QString());
        if (errore) {
            const char* stato = PQresultErrorField(errore.get(), PG_DIAG_SQLSTATE);
            const char* primo = PQresultErrorField(errore.get(), PG_DIAG_MESSAGE_PRIMARY);
            const char* dettaglio = PQresultErrorField(errore.get(), PG_DIAG_MESSAGE_DETAIL);
            const char* contesto = PQresultErrorField(errore.get(), PG_DIAG_CONTEXT);
            QString testo = QString::fromUtf8(primo ? primo : PQresultErrorMessage(errore.get()));
            if (dettaglio)
                testo += QStringLiteral(" (%1)").arg(QString::fromUtf8(dettaglio));
            throw ErroreServer(Testo(TestoErrore(stato)), testo, QByteArray(stato ? stato : ""),
                               QByteArray(contesto ? contesto : ""));
        }
        return ultimo;
    }

    QString indirizzo;
    bool apertaScaduta = false; // the last connection made waited in vain
    int modificate = 0;
    bool transazionePerduta = false;
    bool apertaAllInvio = false;             // a transaction was open when the statement was sent
    bool copiaAperta = false;                // a COPY takes data
    bool chiusuraAnnunciata = false;         // the server said it ends the connection
    std::optional<QByteArray> idTransazione; // of the writing transaction under way
    int copieVive = 0;                       // copies made on the connection, not yet dropped
    QHash<QString, QString> chiavi;          // primary keys by table
    bool ascolto = false;                    // the archive's channel is listened to
    QByteArray canale;                       // its name
    quint64 avvisi = 0;                      // other connections' changes heard of
    bool connessoPrima = false;              // a connection was made before this one
    bool inSottofondo = false;               // made again by the watcher: asks nothing, waits less
    bool esitoInAttesa = false;              // a lost commit's outcome is being asked after
    std::function<void()> descrittoreCambiato;
};

// Rows by one COPY for the whole insertion, inside a savepoint when in a transaction: each
// block is sent as soon as it is given, without waiting for the server, which tells a refusal
// only at the end. The rows are kept as sent, so that a refusal names its row and the rows
// before it stay written, as on a file.
class InseritorePg : public motore::Inseritore {
public:
    InseritorePg(MotorePostgres& m_, const QString& tabella, const QStringList& colonne)
        : m(m_), numeroColonne(colonne.size()), nomeServer(Piegato(tabella).toUtf8()) {
        QStringList nomi;
        for (const QString& c : colonne)
            nomi << m.Identificatore(c);
        const QString lista = nomi.join(QStringLiteral(", "));
        copia = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(m.Identificatore(tabella), lista);
        QStringList segni;
        for (qsizetype i = 0; i < colonne.size(); ++i)
            segni << QStringLiteral("$%1").arg(i + 1);
        singola = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m.Identificatore(tabella), lista, segni.join(QStringLiteral(", ")))
                      .toUtf8();
    }

    // An insertion left unfinished writes nothing of its COPY.
    ~InseritorePg() override {
        if (!aperta)
            return;
        try {
            m.AbbandonaCopia();
            if (protetto) {
                m.Esegui(QStringLiteral("ROLLBACK TO inserimento_righe"));
                m.Esegui(QStringLiteral("RELEASE inserimento_righe"));
            }
        } catch (const ErroreArchivio&) {
            // The caller's transaction is rolled back anyway.
        }
    }

    // Large enough that a row's share of the sending costs little.
    int RigheBlocco() const override { return 5000; }

    void Scrivi(const motore::BloccoRighe& righe) override {
        const qsizetype prima = etichette.size();
        const qsizetype dove = dati.size();
        Aggiungi(righe);
        if (!aperta && !copiaRifiutata)
            Apri();
        if (copiaRifiutata) {
            // The table takes no COPY: its rows one at a time, as an INSERT takes them.
            Singole(prima, etichette.size(), m.InTransazione());
            Dimentica();
            return;
        }
        try {
            m.DatiCopia(QByteArrayView(dati).sliced(dove));
        } catch (const ErroreServer& e) {
            Rifiutata(e);
        }
    }

    void Completa() override {
        if (!aperta)
            return;
        try {
            m.FineCopia();
        } catch (const ErroreServer& e) {
            Rifiutata(e);
            return;
        }
        aperta = false;
        if (protetto)
            m.Esegui(QStringLiteral("RELEASE inserimento_righe"));
        Dimentica();
    }

private:
    void Apri() {
        protetto = m.InTransazione();
        if (protetto)
            m.Esegui(QStringLiteral("SAVEPOINT inserimento_righe"));
        try {
            ApriCopia();
        } catch (const ErroreServer&) {
            if (protetto) {
                m.Esegui(QStringLiteral("ROLLBACK TO inserimento_righe"));
                m.Esegui(QStringLiteral("RELEASE inserimento_righe"));
            }
            copiaRifiutata = true;
            return;
        }
        aperta = true;
    }

    void ApriCopia() {
        const Risultato r = m.Esegui(copia);
        if (!r || PQresultStatus(r.get()) != PGRES_COPY_IN)
            throw ErroreArchivio(Testo(T::ErroreArchivio), QStringLiteral("COPY refused"));
    }

    // The COPY was refused, so nothing of it was written: the rows before the refused one
    // are copied again and the refusal names its row. Raises, unless the rows one at a time
    // all go in.
    void Rifiutata(const ErroreServer& e) {
        aperta = false;
        if (!protetto) {
            Singole(0, etichette.size(), false);
            Dimentica();
            return;
        }
        m.Esegui(QStringLiteral("ROLLBACK TO inserimento_righe"));
        if (const std::optional<qsizetype> riga = RigaRifiutata(e)) {
            bool riscritte = true;
            if (*riga > 0) {
                try {
                    ApriCopia();
                    m.DatiCopia(QByteArrayView(dati).first(inizi[*riga]));
                    m.FineCopia();
                } catch (const ErroreServer&) {
                    m.Esegui(QStringLiteral("ROLLBACK TO inserimento_righe"));
                    riscritte = false;
                }
            }
            if (riscritte) {
                m.Esegui(QStringLiteral("RELEASE inserimento_righe"));
                if (!ErroreDellaRiga(e.stato))
                    throw e;
                throw ErroreRigaInserita(etichette[*riga], e);
            }
        }
        // No line named: the rows go again one at a time.
        Singole(0, etichette.size(), true);
        m.Esegui(QStringLiteral("RELEASE inserimento_righe"));
        Dimentica();
    }

    // The refused row from the server's "COPY table, line N": the word may be in the
    // server's language, the number follows the table's name and its comma.
    std::optional<qsizetype> RigaRifiutata(const ErroreServer& e) const {
        for (const QByteArray& linea : e.contesto.split('\n')) {
            const qsizetype nome = linea.indexOf(nomeServer + ',');
            if (nome < 1 || (linea[nome - 1] != ' ' && linea[nome - 1] != '"'))
                continue;
            qsizetype k = nome + nomeServer.size() + 1;
            while (k < linea.size() && !std::isdigit(static_cast<unsigned char>(linea[k])) &&
                   linea[k] != ',' && linea[k] != ':')
                ++k;
            qint64 numero = 0;
            bool cifre = false;
            for (; k < linea.size() && std::isdigit(static_cast<unsigned char>(linea[k])); ++k) {
                numero = numero * 10 + (linea[k] - '0');
                cifre = true;
                if (numero > etichette.size())
                    break;
            }
            if (cifre && numero >= 1 && numero <= etichette.size())
                return qsizetype(numero - 1);
        }
        return std::nullopt;
    }

    // The block in COPY's text form, after the rows kept, each row's start noted.
    void Aggiungi(const motore::BloccoRighe& righe) {
        dati.reserve(dati.size() + righe.testi.size() + righe.celle.size() * 8);
        for (qsizetype i = 0; i < righe.celle.size(); ++i) {
            if (i % numeroColonne == 0)
                inizi << dati.size();
            const motore::Cella& c = righe.celle[i];
            switch (c.tipo) {
            case motore::Cella::Tipo::Nullo:
                dati += "\\N";
                break;
            case motore::Cella::Tipo::Intero:
                dati += QByteArray::number(c.intero);
                break;
            case motore::Cella::Tipo::Testo: {
                // Runs of plain bytes go whole; only COPY's own marks are escaped.
                const QByteArrayView testo = righe.Testo(c);
                qsizetype inizio = 0;
                for (qsizetype k = 0; k < testo.size(); ++k) {
                    const char b = testo[k];
                    const char* fuga = b == '\\'   ? "\\\\"
                                       : b == '\t' ? "\\t"
                                       : b == '\n' ? "\\n"
                                       : b == '\r' ? "\\r"
                                                   : nullptr;
                    if (!fuga)
                        continue;
                    dati.append(testo.sliced(inizio, k - inizio));
                    dati.append(fuga);
                    inizio = k + 1;
                }
                dati.append(testo.sliced(inizio));
                break;
            }
            }
            dati += (i + 1) % numeroColonne ? '\t' : '\n';
        }
        etichette << righe.etichette;
    }

    // Rows written for good need not be kept.
    void Dimentica() {
        dati.clear();
        inizi.clear();
        etichette.clear();
    }

    // Row `r` of those kept as the values of its INSERT: COPY's text form read back, so that
    // the server reads each value as its COPY would.
    Parametri Valori(qsizetype r) const {
        const qsizetype fine = r + 1 < inizi.size() ? inizi[r + 1] : dati.size();
        const QByteArrayView riga = QByteArrayView(dati).sliced(inizi[r], fine - inizi[r] - 1);
        Parametri p;
        for (qsizetype inizio = 0; inizio <= riga.size();) {
            qsizetype fineCampo = riga.indexOf('\t', inizio);
            if (fineCampo < 0)
                fineCampo = riga.size();
            const QByteArrayView campo = riga.sliced(inizio, fineCampo - inizio);
            inizio = fineCampo + 1;
            const bool nullo = campo == "\\N";
            QByteArray testo;
            testo.reserve(campo.size());
            for (qsizetype k = 0; !nullo && k < campo.size(); ++k) {
                if (campo[k] != '\\' || k + 1 == campo.size()) {
                    testo += campo[k];
                    continue;
                }
                const char b = campo[++k];
                testo += b == 't' ? '\t' : b == 'n' ? '\n' : b == 'r' ? '\r' : b;
            }
            p.tipi << 0;
            p.testi << testo;
            p.nulli << nullo;
            p.formati << 0;
        }
        return p;
    }

    // Rows [da, a) of those kept one at a time, each behind a savepoint of its own when in a
    // transaction, so that those before a refused one stay written, as on a file.
    void Singole(qsizetype da, qsizetype a, bool protetto_) {
        for (qsizetype r = da; r < a; ++r) {
            const Parametri p = Valori(r);
            if (protetto_)
                m.Esegui(QStringLiteral("SAVEPOINT inserimento_riga"));
            try {
                m.Esegui(singola, p);
            } catch (const ErroreServer& e) {
                if (protetto_) {
                    m.Esegui(QStringLiteral("ROLLBACK TO inserimento_riga"));
                    m.Esegui(QStringLiteral("RELEASE inserimento_riga"));
                }
                if (!ErroreDellaRiga(e.stato))
                    throw;
                throw ErroreRigaInserita(etichette[r], e);
            }
            if (protetto_)
                m.Esegui(QStringLiteral("RELEASE inserimento_riga"));
        }
    }

    MotorePostgres& m;
    qsizetype numeroColonne;
    QByteArray nomeServer; // the table's name in the server's messages
    QString copia;
    QByteArray singola;
    bool aperta = false;         // the COPY takes data
    bool protetto = false;       // behind the savepoint
    bool copiaRifiutata = false; // the table takes rows only one at a time
    QByteArray dati;             // the rows of the COPY under way, in its form
    QList<qsizetype> inizi;      // where each row starts in `dati`
    QList<qint64> etichette;
};

std::unique_ptr<motore::Inseritore> MotorePostgres::NuovoInserimento(const QString& tabella,
                                                                     const QStringList& colonne) {
    return std::make_unique<InseritorePg>(*this, tabella, colonne);
}

void MotorePostgres::CreaTabella(const DefinizioneTabella& definizione) {
    // Texts compare as on a file: letter case ignored, accented letters included.
    Esegui(QStringLiteral("CREATE COLLATION IF NOT EXISTS assegni_nocase (provider = icu, locale "
                          "= 'und-u-ks-level2', deterministic = false)"));
    // Index and constraint names are the schema's, not the table's: the table's name first.
    const auto nomeIndice = [&](const QString& nome) {
        return Citato(definizione.nome + u'_' + nome);
    };
    QStringList parti;
    bool indicePosto = false;
    for (const Campo& c : definizione.campi) {
        const QString n = Identificatore(c.nome);
        const bool primaria = definizione.indice.primario && c.nome == definizione.indice.campo;
        if (c.autoIncremento) {
            if (!primaria)
                throw ErroreArchivio(
                    QStringLiteral("auto-number %1 needs the primary index").arg(c.nome));
            // BY DEFAULT: a copy keeps its rows' keys.
            parti << n + QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY CONSTRAINT ") +
                         nomeIndice(definizione.indice.nome) + QStringLiteral(" PRIMARY KEY");
            indicePosto = true;
            continue;
        }
        QString sql = n + u' ';
        switch (c.tipo) {
        case TipoCampo::Intero32:
            sql += QStringLiteral("integer");
            break;
        case TipoCampo::Intero16:
            sql += QStringLiteral("smallint");
            break;
        case TipoCampo::Intero64:
        case TipoCampo::Valuta:
            sql += QStringLiteral("bigint");
            break;
        case TipoCampo::Data:
            sql += QStringLiteral("timestamp(0) without time zone");
            break;
        case TipoCampo::Testo: {
            // varchar(n) would cut spaces past its size silently where a file refuses the
            // text: the size is the rule's, named as on a file.
            const int minimo = c.testoVuotoAmmesso ? 0 : 1;
            sql += QStringLiteral("varchar COLLATE assegni_nocase CONSTRAINT %1 CHECK "
                                  "(length(%2) BETWEEN %3 AND %4)")
                       .arg(Citato(QStringLiteral("%1: text of %2 to %3 characters")
                                       .arg(c.nome)
                                       .arg(minimo)
                                       .arg(c.dimensione)),
                            n)
                       .arg(minimo)
                       .arg(c.dimensione);
            break;
        }
        }
        if (c.obbligatorio)
            sql += QStringLiteral(" NOT NULL");
        if (c.unico)
            sql += QStringLiteral(" CONSTRAINT %1 UNIQUE")
                       .arg(nomeIndice(c.nome + u'_' + QStringLiteral("unico")));
        parti << sql;
    }
    if (!indicePosto && !definizione.indice.campo.isEmpty()) {
        const QString tipo =
            definizione.indice.primario ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE");
        parti << QStringLiteral("CONSTRAINT %1 %2 (%3)")
                     .arg(nomeIndice(definizione.indice.nome), tipo,
                          Identificatore(definizione.indice.campo));
    }
    chiavi.remove(Piegato(definizione.nome));
    Esegui(QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
               .arg(Identificatore(definizione.nome), parti.join(QStringLiteral(",\n  "))));
}

IstruzionePg::IstruzionePg(std::shared_ptr<MotorePostgres> custode_, const QString& sql_,
                           bool aBlocchi_)
    : custode(std::move(custode_)), m(*custode), aBlocchi(aBlocchi_) {
    sql = Segnaposti(sql_, &attesi);
}

IstruzionePg::~IstruzionePg() {
    try {
        Chiudi();
    } catch (const ErroreArchivio&) {
        // The cursor goes with its transaction.
    }
}

void IstruzionePg::Lega(const QVariantList& valori) {
    parametri = Legati(attesi, valori);
}

void IstruzionePg::Azzera() {
    Chiudi();
    risultato.reset();
    eseguita = false;
    riga = -1;
    parametri = Parametri();
}

void IstruzionePg::Chiudi() const {
    if (cursore.isEmpty())
        return;
    const QByteArray nome = cursore;
    cursore.clear();
    // Only the transaction it was declared in knows the cursor.
    if (m.generazione == generazione && m.InTransazione())
        m.Esegui("CLOSE " + nome, Parametri());
}

void IstruzionePg::Esegui() const {
    eseguita = true;
    if (aBlocchi && m.InTransazione()) {
        static quint64 numero = 0;
        cursore = "lettore_righe_" + QByteArray::number(++numero);
        m.Esegui("DECLARE " + cursore + " NO SCROLL CURSOR FOR " + sql, parametri);
        generazione = m.generazione;
        risultato =
            m.Esegui("FETCH " + QByteArray::number(RigheLettura) + " FROM " + cursore, Parametri());
        if (PQntuples(risultato.get()) < RigheLettura)
            Chiudi();
    } else {
        risultato = m.Esegui(sql, parametri);
    }
}

bool IstruzionePg::Passo() {
    if (!eseguita) {
        Esegui();
        riga = -1;
    }
    if (!risultato)
        return false;
    if (++riga < PQntuples(risultato.get()))
        return true;
    if (cursore.isEmpty())
        return false;
    risultato =
        m.Esegui("FETCH " + QByteArray::number(RigheLettura) + " FROM " + cursore, Parametri());
    riga = 0;
    if (PQntuples(risultato.get()) < RigheLettura)
        Chiudi();
    return riga < PQntuples(risultato.get());
}

int IstruzionePg::Colonne() const {
    if (!eseguita)
        Esegui();
    return risultato ? PQnfields(risultato.get()) : 0;
}

QString IstruzionePg::NomeColonna(int i) const {
    if (!eseguita)
        Esegui();
    return motore::NomeArchivio(QString::fromUtf8(PQfname(risultato.get(), i)));
}

QVariant IstruzionePg::Valore(int i) const {
    const PGresult* r = risultato.get();
    if (PQgetisnull(r, riga, i))
        return QVariant();
    const char* v = PQgetvalue(r, riga, i);
    const int lunghezza = PQgetlength(r, riga, i);
    switch (PQftype(r, i)) {
    case TipoInt2:
    case TipoInt4:
    case TipoInt8:
    case TipoOid:
        return QVariant(qlonglong(std::strtoll(v, nullptr, 10)));
    case TipoNumeric: {
        // sum() of whole numbers is a numeric, whole.
        const QByteArray testo(v, lunghezza);
        if (!testo.contains('.') && !testo.contains('N')) {
            bool ok = false;
            const qlonglong n = testo.toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        const qsizetype punto = testo.indexOf('.');
        if (punto > 0 && testo.mid(punto + 1).count('0') == testo.size() - punto - 1) {
            bool ok = false;
            const qlonglong n = testo.left(punto).toLongLong(&ok);
            if (ok)
                return QVariant(n);
        }
        return QVariant(testo.toDouble());
    }
    case TipoFloat4:
    case TipoFloat8:
        return QVariant(QByteArray(v, lunghezza).toDouble());
    case TipoBool:
        return QVariant(qlonglong(*v == 't' ? 1 : 0));
    case TipoTimestamp:
    case TipoTimestamptz:
        // Seconds whole, as a file holds them; no fraction nor zone.
        return QVariant(QString::fromLatin1(v, qMin(lunghezza, 19)));
    case TipoDate: {
        // A day as the archive writes one; what names no day ("infinity") stays as sent.
        const QString giorno = QString::fromLatin1(v, lunghezza);
        const QDate data = QDate::fromString(giorno, Qt::ISODate);
        return QVariant(data.isValid() ? DataArchivio::Testo(data) : giorno);
    }
    case TipoBytea: {
        size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &n);
        const QByteArray byte(reinterpret_cast<const char*>(b), qsizetype(n));
        PQfreemem(b);
        return QVariant(byte);
    }
    default:
        return QVariant(QString::fromUtf8(v, lunghezza));
    }
}

void IstruzionePg::AggiungiTesto(int i, QString& testo) const {
    const PGresult* r = risultato.get();
    if (PQgetisnull(r, riga, i))
        return;
    switch (PQftype(r, i)) {
    case TipoInt2:
    case TipoInt4:
    case TipoInt8:
    case TipoText:
    case TipoVarchar:
    case TipoBpchar:
    case TipoNome: {
        const char* v = Grezzo(i);
        const qsizetype byte = PQgetlength(r, riga, i);
        // ASCII, the common case, is appended without a text of its own in between.
        bool ascii = true;
        for (qsizetype k = 0; k < byte && ascii; ++k)
            ascii = static_cast<unsigned char>(v[k]) < 0x80;
        if (ascii)
            testo.append(QLatin1StringView(v, byte));
        else
            testo.append(QString::fromUtf8(v, byte));
        return;
    }
    default: {
        const QVariant v = Valore(i);
        if (v.typeId() == QMetaType::Double)
            testo.append(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
        else
            testo.append(v.toString());
        return;
    }
    }
}

qint64 IstruzionePg::Intero(int i) const {
    const PGresult* r = risultato.get();
    if (PQgetisnull(r, riga, i))
        return 0;
    switch (PQftype(r, i)) {
    case TipoBool:
        return *Grezzo(i) == 't' ? 1 : 0;
    case TipoFloat4:
    case TipoFloat8:
    case TipoNumeric:
        return qint64(std::strtod(Grezzo(i), nullptr));
    default:
        // As a file's engine reads a text: its leading number, else 0.
        return std::strtoll(Grezzo(i), nullptr, 10);
    }
}

} // namespace

namespace motore {

QString NomeArchivio(const QString& nome) {
    static const QHash<QString, QString> nomi = [] {
        QHash<QString, QString> h;
        for (const DefinizioneTabella& t : {DefinizioneTipiAssegni(), DefinizioneElenchi(),
                                            DefinizioneDettaglioElenco(), DefinizioneRegistro()}) {
            h.insert(Piegato(t.nome).toCaseFolded(), t.nome);
            for (const Campo& c : t.campi)
                h.insert(Piegato(c.nome).toCaseFolded(), c.nome);
        }
        return h;
    }();
    return nomi.value(nome.toCaseFolded(), nome);
}

std::shared_ptr<Motore> ApriPostgres(const QString& indirizzo, bool crea) {
    auto m = std::make_shared<MotorePostgres>(indirizzo);
    if (crea) {
        // Texts travel as UTF-8 whatever the database keeps: one that cannot hold every
        // character would refuse a payee's "€" only at its first write.
        const Risultato codifica = m->Esegui(QStringLiteral("SHOW server_encoding"));
        const QString nome = QString::fromUtf8(PQgetvalue(codifica.get(), 0, 0));
        if (nome.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
            throw ErroreArchivio(Testo(T::DatabaseNonUtf8).arg(nome));
        // As an existing file is refused: a database that holds any of the archive's tables,
        // the print register's included.
        const QStringList tabelle = m->Tabelle();
        QStringList nostre;
        for (const DefinizioneTabella& t : TabelleArchivio())
            nostre << t.nome;
        for (const QString& nome : nostre << TabellaRegistro)
            if (tabelle.contains(nome, Qt::CaseInsensitive))
                throw ErroreArchivio(Testo(T::TabellaGiaNelDatabase).arg(nome));
    }
    return m;
}

} // namespace motore
