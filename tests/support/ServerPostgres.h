/*
 * Builds and controls one throwaway database server that the tests share. The first call to
 * Condiviso runs the constructor, which makes the TLS certificates, gives the files to the
 * server's user, runs initdb, writes the login rules, starts the server and then creates the
 * password role; each step needs the files left by those before it. After that, tests take
 * connection URIs from NuovoDatabase, UriSocket and UriTcp, or stop, restart and suspend the
 * server. The port, the folder and the user are fixed at construction, so URIs stay valid across
 * Riavvia. Helpers report failure by returning false and usually leave a text in errore.
 */
#pragma once

// A PostgreSQL server of the tests' own: a new cluster in a temporary folder, listening on a
// Unix socket there and on 127.0.0.1 at a free port, with a password role and TLS; stopped and
// removed at the end, by its own process id. Run as an unprivileged user when the tests run as
// root (initdb refuses root).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class ServerPostgres {
public:
    // The local static is built on the first call and destroyed at normal program exit, which is
    // when the destructor stops the server. The constructor is private, so this is the way in.
    static ServerPostgres& Condiviso() {
        static ServerPostgres server;
        return server;
    }

    bool Avviato() const { return pid > 0; }
    const QString& Errore() const { return errore; }

    // A fresh empty database, as the superuser over the socket.
    QString NuovoDatabase() {
        // The counter goes up before use and is not put back when CREATE DATABASE fails, so names
        // run prova1, prova2 and are not reused. A failure gives an empty string.
        const QString nome = QStringLiteral("prova%1").arg(++database);
        QString uscita;
        if (!Sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(nome),
                 &uscita))
            return {};
        return UriSocket(nome, Superutente());
    }
    QString UriSocket(const QString& db, const QString& utente) const {
        // The host goes in the query because it is a folder: libpq takes a host that starts with a
        // slash as a socket directory. The port is still needed, as it is part of the socket's
        // file name.
        return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
            .arg(db, cartella.path())
            .arg(porta)
            .arg(utente);
    }
    QString UriTcp(const QString& db, const QString& utente, const QString& altro = {},
                   const QString& host = QStringLiteral("127.0.0.1")) const {
        QString uri =
            QStringLiteral("postgresql://%1@%2:%3/%4").arg(utente, host).arg(porta).arg(db);
        if (!altro.isEmpty())
            uri += u'?' + altro;
        return uri;
    }
    QString Superutente() const { return QStringLiteral("postgres"); }
    // This goes unquoted into CREATE ROLE, which folds it to lower case, and as is into
    // pg_hba.conf, which does not. Keep it a plain lower-case word or the two stop matching.
    QString RuoloConPassword() const { return QStringLiteral("cassiere"); }
    // The constructor places this between single quotes in SQL without escaping, so it must not
    // contain a quote.
    QString Password() const { return QStringLiteral("Segreta-7f3"); }
    QString CertificatoRadice() const { return cartella.filePath(QStringLiteral("ca.crt")); }

    // Runs SQL in a database as the superuser; the rows in `uscita`, fields split by |.
    bool Sql(const QString& db, const QString& sql, QString* uscita) const {
        QProcess p;
        // -X skips the user's psqlrc, which could change the output; -A, -t and -q leave bare rows
        // without headers or status lines.
        p.start(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"),
                 QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-d"), UriSocket(db, Superutente()), QStringLiteral("-c"), sql});
        p.waitForFinished(30000);
        // Standard error is appended directly after the rows, so on failure `uscita` holds psql's
        // message, and a notice can appear there on success too. A null pointer means the caller
        // wants no text.
        if (uscita)
            *uscita = QString::fromUtf8(p.readAllStandardOutput()).trimmed() +
                      QString::fromUtf8(p.readAllStandardError()).trimmed();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Immediate shutdown, as a crash would be.
    void FermaSubito() {
        // The guard matters beyond skipping work: kill with -1 would signal every process the user
        // may signal, and with 0 the tests' own group.
        if (pid <= 0)
            return;
        ::kill(pid, SIGQUIT);
        // Waiting here collects the child and ensures that the postmaster is gone before Riavvia
        // starts another on the same folder and port.
        int stato = 0;
        ::waitpid(pid, &stato, 0);
        // Forgetting the id makes a second call do nothing, so a number since reused by another
        // process is not signalled.
        pid = -1;
    }
    // The data folder and port are the same, so existing databases come back after the server's
    // crash recovery.
    bool Riavvia() {
        FermaSubito();
        return Avvia();
    }
    // The server and every process of it stopped, then let go on.
    void Sospendi() { Segnale(SIGSTOP); }
    void Riprendi() { Segnale(SIGCONT); }
    pid_t Pid() const { return pid; }

    ~ServerPostgres() {
        // A suspended server would not act on SIGQUIT, and the waitpid in FermaSubito would block
        // forever, so it is resumed first. The folder is a member and is removed only after this
        // body ends.
        Riprendi();
        FermaSubito();
    }

private:
    // A return before Avvia leaves pid at -1, which Avviato reports as false.
    ServerPostgres() {
        if (!cartella.isValid()) {
            errore = QStringLiteral("no temporary folder");
            return;
        }
        // The trailing slash is needed, since program names are appended directly. psql, openssl
        // and setpriv are instead looked up in PATH.
        bin = QStringLiteral("/usr/lib/postgresql/15/bin/");
        if (!QFile::exists(bin + QStringLiteral("initdb"))) {
            errore = QStringLiteral("PostgreSQL 15 is not installed");
            return;
        }
        porta = PortaLibera();
        if (::geteuid() == 0) {
            const passwd* pw = ::getpwnam("nobody");
            if (pw) {
                utente = pw->pw_uid;
                gruppo = pw->pw_gid;
            }
        }
        const QString dati = cartella.filePath(QStringLiteral("dati"));
        // The first command makes a self-signed authority, the second a server key and a signing
        // request. -nodes leaves the keys without a passphrase, which nobody could type when the
        // server starts. The chain stops at the first failure, with errore set by Comando.
        if (!Comando(QStringLiteral("openssl"),
                     {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                      QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                      QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=Prova CA"),
                      QStringLiteral("-keyout"), cartella.filePath(QStringLiteral("ca.key")),
                      QStringLiteral("-out"), CertificatoRadice()},
                     false) ||
            !Comando(QStringLiteral("openssl"),
                     {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                      QStringLiteral("-nodes"), QStringLiteral("-subj"),
                      QStringLiteral("/CN=localhost"), QStringLiteral("-keyout"),
                      cartella.filePath(QStringLiteral("server.key")), QStringLiteral("-out"),
                      cartella.filePath(QStringLiteral("server.csr"))},
                     false))
            return;
        // A client that checks the host name compares it with these entries, so both localhost and
        // the default address of UriTcp are listed. The file is closed before openssl reads it,
        // which flushes the text.
        QFile estensioni(cartella.filePath(QStringLiteral("ext.cnf")));
        if (!estensioni.open(QIODevice::WriteOnly) ||
            estensioni.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n") < 0)
            return;
        estensioni.close();
        if (!Comando(QStringLiteral("openssl"),
                     {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                      cartella.filePath(QStringLiteral("server.csr")), QStringLiteral("-CA"),
                      CertificatoRadice(), QStringLiteral("-CAkey"),
                      cartella.filePath(QStringLiteral("ca.key")),
                      QStringLiteral("-CAcreateserial"), QStringLiteral("-days"),
                      QStringLiteral("2"), QStringLiteral("-extfile"), estensioni.fileName(),
                      QStringLiteral("-out"), cartella.filePath(QStringLiteral("server.crt"))},
                     false))
            return;
        // PostgreSQL refuses to start with TLS if its private key is open to other users.
        QFile::setPermissions(cartella.filePath(QStringLiteral("server.key")),
                              QFile::ReadOwner | QFile::WriteOwner);
        // The server's user must own what it reads and writes here. A failed chown counts only
        // when that user differs from the current one. The authority's key is not handed over, as
        // the server has no use for it.
        for (const char* nome : {"", "/server.key", "/server.crt", "/ca.crt"})
            if (::chown(QFile::encodeName(cartella.path() + QLatin1String(nome)).constData(),
                        utente, gruppo) != 0 &&
                utente != ::geteuid()) {
                errore = QStringLiteral("cannot hand the folder to the server's user");
                return;
            }
        // This runs as the server's user because the server insists on owning its data folder. The
        // fixed locale keeps sorting independent of the machine's settings.
        if (!Comando(bin + QStringLiteral("initdb"),
                     {QStringLiteral("-D"), dati, QStringLiteral("-U"), Superutente(),
                      QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                      QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8")},
                     true))
            return;
        QFile hba(dati + QStringLiteral("/pg_hba.conf"));
        // The first matching rule wins, so the password role's line must come before the general
        // trust line. Over the socket cassiere needs a password and postgres does not; over TCP
        // postgres matches the third line and cassiere falls to the fourth.
        const QByteArray regole = "local all " + RuoloConPassword().toUtf8() +
                                  " scram-sha-256\n"
                                  "local all all trust\n"
                                  "host all " +
                                  Superutente().toUtf8() +
                                  " 127.0.0.1/32 trust\n"
                                  "host all all 127.0.0.1/32 scram-sha-256\n";
        // Truncating drops the rules initdb wrote but keeps the file's owner, so the server can
        // still read it.
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(regole) < 0)
            return;
        hba.close();
        if (!Avvia())
            return;
        QString uscita;
        if (!Sql(QStringLiteral("postgres"),
                 QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                     .arg(RuoloConPassword(), Password()),
                 &uscita))
            errore = uscita;
    }

    bool Avvia() {
        QProcess avvio;
        QStringList argomenti = {
            QStringLiteral("-D"),
            cartella.filePath(QStringLiteral("dati")),
            QStringLiteral("-k"),
            cartella.path(),
            QStringLiteral("-p"),
            QString::number(porta),
            QStringLiteral("-c"),
            QStringLiteral("listen_addresses=127.0.0.1"),
            QStringLiteral("-c"),
            QStringLiteral("ssl=on"),
            QStringLiteral("-c"),
            QStringLiteral("ssl_cert_file=") + cartella.filePath(QStringLiteral("server.crt")),
            QStringLiteral("-c"),
            QStringLiteral("ssl_key_file=") + cartella.filePath(QStringLiteral("server.key")),
            QStringLiteral("-c"),
            QStringLiteral("fsync=off")};
        QString programma = bin + QStringLiteral("postgres");
        // The prepends run backwards, so the command reads setpriv, --reuid, --regid,
        // --clear-groups, postgres, then its options. setpriv replaces itself with postgres, so
        // the id returned by fork is the postmaster's.
        if (utente != ::geteuid()) {
            argomenti.prepend(programma);
            argomenti.prepend(QStringLiteral("--clear-groups"));
            argomenti.prepend(QStringLiteral("--regid=%1").arg(gruppo));
            argomenti.prepend(QStringLiteral("--reuid=%1").arg(utente));
            programma = QStringLiteral("setpriv");
        }
        // Not a QProcess child: it is stopped by its own id, whenever the tests say.
        QList<QByteArray> byte;
        byte << programma.toUtf8();
        for (const QString& a : argomenti)
            byte << a.toUtf8();
        // argv points into the arrays held by `byte`, which must stay unchanged until the exec.
        // All of this is prepared before fork, leaving the child only simple system calls.
        std::vector<char*> argv;
        for (QByteArray& b : byte)
            argv.push_back(b.data());
        argv.push_back(nullptr);
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            // The child uses _exit so that a failed exec does not run the test program's exit
            // handlers and static destructors in the copy.
            const int nulla = ::open("/dev/null", O_RDWR);
            ::dup2(nulla, 1);
            ::dup2(nulla, 2);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        pid = figlio;
        // pg_isready exits with 0 only once connections are accepted, so a server still recovering
        // is polled again. The pauses alone add up to 200 times 50 ms, or 10 seconds.
        for (int i = 0; i < 200; ++i) {
            QProcess pronto;
            pronto.start(bin + QStringLiteral("pg_isready"),
                         {QStringLiteral("-h"), cartella.path(), QStringLiteral("-p"),
                          QString::number(porta), QStringLiteral("-q")});
            pronto.waitForFinished(5000);
            if (pronto.exitCode() == 0)
                return true;
            QThread::msleep(50);
        }
        errore = QStringLiteral("the server did not start");
        return false;
    }

    bool Comando(const QString& programma, const QStringList& argomenti, bool comeServer) {
        QProcess p;
        // setpriv is used only when the server's user differs from the current one.
        if (comeServer && utente != ::geteuid())
            p.start(QStringLiteral("setpriv"),
                    QStringList{QStringLiteral("--reuid=%1").arg(utente),
                                QStringLiteral("--regid=%1").arg(gruppo),
                                QStringLiteral("--clear-groups"), programma} +
                        argomenti);
        else
            p.start(programma, argomenti);
        p.waitForFinished(120000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            errore = programma + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
            return false;
        }
        return true;
    }

    static int PortaLibera() {
        // Binding to port 0 makes the kernel choose a free port, and getsockname reads it back in
        // network byte order. The socket is closed so that the server can bind the port itself. A
        // failure gives 0.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int porta = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            porta = ntohs(a.sin_port);
        ::close(s);
        return porta;
    }

    // The postmaster and its children, found by their parent.
    void Segnale(int segnale) {
        // The postmaster is signalled first, so that when suspended it does not start new children
        // during the scan.
        if (pid <= 0)
            return;
        ::kill(pid, segnale);
        const QStringList processi = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString& p : processi) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
            // Entries without a readable stat file are skipped, including processes that ended
            // after the listing.
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray riga = stat.readAll();
            // The process name sits in parentheses and may itself hold spaces or parentheses, so
            // fields are counted from the last one. From "4242 (postgres) S 4200 1" the rest is "S
            // 4200 1", and field 1 is the parent, 4200.
            const QList<QByteArray> campi = riga.mid(riga.lastIndexOf(')') + 2).split(' ');
            if (campi.size() > 1 && campi[1].toInt() == pid)
                ::kill(p.toInt(), segnale);
        }
    }

    QTemporaryDir cartella;
    QString bin;
    QString errore;
    int porta = 0;
    int database = 0;
    // These start as the process's own ids and change only when it runs as root, so comparing
    // utente with geteuid tells whether setpriv is needed.
    uid_t utente = ::geteuid();
    gid_t gruppo = ::getegid();
    pid_t pid = -1;
};
