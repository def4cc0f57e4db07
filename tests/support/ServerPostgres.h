#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

// A PostgreSQL server of the tests' own: a new cluster in a temporary folder, listening on a Unix
// socket in that folder and on 127.0.0.1 at a free port, stopped and removed at the end by its own
// process id. Root runs the server as the "postgres" user (else "nobody"), since the server
// refuses to run as root. A watcher process stops it and removes the folder if the test program
// dies without running its destructors.
class ServerPostgres {
public:
    // The one server of this test program, started at first use; stopped at program exit.
    static ServerPostgres& Condiviso();
    ServerPostgres();
    ~ServerPostgres();
    ServerPostgres(const ServerPostgres&) = delete;
    ServerPostgres& operator=(const ServerPostgres&) = delete;

    bool Avviato() const { return avviato; } // false when it could not start; Errore() says why
    QString Errore() const { return errore; }
    QString CartellaSocket() const { return cartella; }
    int Porta() const { return porta; }
    qint64 Pid() const; // the postmaster's process id, 0 when it is not running
    // A new empty database (a fresh name each call, owned by the superuser), made from template0
    // so the ICU collations are all there; returns its URI over the Unix socket as the superuser
    // role: "postgresql:///NAME?host=SOCKETDIR&port=PORT&user=SUPERUSER"; empty on failure.
    QString NuovoDatabase();
    // The name of the database in the last URI NuovoDatabase() gave.
    QString UltimoDatabase() const { return ultimoDatabase; }
    // URIs for a database by name: over the socket, or over TCP ("postgresql://HOST:PORT/NAME?
    // user=...&extra"; extra = more URI parameters, e.g. "sslmode=verify-full&sslrootcert=...";
    // for TLS the host must be "localhost" so that verify-full matches the certificate).
    QString UriSocket(const QString& database, const QString& utente = {}) const; // {} = superuser
    QString UriTcp(const QString& database, const QString& utente = {}, const QString& extra = {},
                   const QString& host = QStringLiteral("127.0.0.1")) const;
    QString Superutente() const { return superutente; }
    // A role that logs in only with a password (scram-sha-256), over the socket and over TCP; it
    // owns nothing, a test grants it what it needs. Any other role a test makes with a password
    // may log in over TCP too.
    QString RuoloConPassword() const { return ruolo; }
    QString Password() const { return password; }
    QString CertificatoRadice() const; // the CA file to give as sslrootcert
    // Runs SQL through psql (-X -q -A -t, ON_ERROR_STOP, statements read from standard input, so
    // each outside a transaction unless it opens one) as the superuser on the database; false
    // when psql fails. `uscita` gets psql's output, rows unaligned with '|' between fields, and
    // its errors.
    bool Sql(const QString& database, const QString& sql, QString* uscita = nullptr) const;
    // Runs one of the server's own client programs (pg_dump, pg_restore, createdb) as the test
    // runs, with `argomenti`; false when it fails. `uscita` gets its output and its errors.
    bool Strumento(const QString& nome, const QStringList& argomenti,
                   QString* uscita = nullptr) const;
    // How many connections to the database have ended, read from another database once none
    // is left (a backend counts its session as it goes); -1 when that cannot be read.
    int SessioniFinite(const QString& database) const;
    // How many connections to the database are open now, from other databases.
    int SessioniAperte(const QString& database) const;
    // Faults: stop at once (pg_ctl stop -m immediate), start again on the same folder and port,
    // pause and resume the postmaster and its backends (SIGSTOP / SIGCONT to every process of the
    // cluster: a backend serving a connection is a child process).
    void FermaSubito();
    bool Riavvia();
    void Sospendi();
    void Riprendi();

private:
    bool Avvia();
    bool AvviaSuPorta(int p);
    void Chiudi();
    bool Esegui(const QString& programma, const QStringList& argomenti, bool comeServer,
                QString* uscita, const QByteArray& ingresso = {}) const;
    QList<qint64> Figli(qint64 padre) const;
    void Segnala(int segnale) const;

    bool avviato = false;
    QString errore;
    QString bin;
    QString cartella;
    QString dati;
    int porta = 0;
    bool daRadice = false;
    uid_t uid = 0;
    gid_t gid = 0;
    qint64 creatore = 0; // a forked child (a death test) must not stop the server on exit
    int contatore = 0;
    QString ultimoDatabase;
    QString superutente = QStringLiteral("amministratore");
    QString ruolo = QStringLiteral("impiegato");
    QString password = QStringLiteral("Cassa-Continua-7");
};
