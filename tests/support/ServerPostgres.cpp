/*
 * Runs a private PostgreSQL server in a temporary folder and hands out connection URIs for fresh
 * databases on it. The constructor does the whole setup through Avvia: cluster, certificates,
 * configuration, start on a free loopback port, password role. If a step fails, errore keeps the
 * reason and the folder is removed. Server tools, openssl and psql run through Esegui, which
 * cleans the environment and picks the user. Stopping, pausing and resuming find the server
 * through the pid file in its data folder, and a detached shell process cleans up when the
 * destructor does not run.
 */
#include "ServerPostgres.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The newest server installed: Debian keeps each major version in its own folder, and
// pg_config names only the client's.
QString CartellaBinari() {
    QDir radice(QStringLiteral("/usr/lib/postgresql"));
    QStringList versioni = radice.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator ordine;
    ordine.setNumericMode(true);
    // Numeric mode puts 9 before 16, where a plain text comparison would put 16 first. The list is
    // then walked from its end, so 16 is tried before 9.
    std::sort(versioni.begin(), versioni.end(), ordine);
    for (auto v = versioni.crbegin(); v != versioni.crend(); ++v) {
        const QString b = radice.filePath(*v + QStringLiteral("/bin"));
        // A version folder may hold client tools alone, so it counts only when both server
        // programs can be run.
        if (QFileInfo(b + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(b + QStringLiteral("/pg_ctl")).isExecutable())
            return b;
    }
    return {};
}

// A port nobody listens on now; another program may take it before the server does, so the
// caller retries.
int PortaLibera() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to choose a free port, which getsockname then reads back. The socket
    // is closed before returning so that the server can bind the port; 0 is returned on failure.
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int p = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        p = ntohs(a.sin_port);
    ::close(s);
    return p;
}

bool Scrivi(const QString& percorso, const QByteArray& dati, QIODevice::OpenMode modo) {
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly | modo))
        return false;
    // Small writes may wait in QFile's buffer until the file is closed, so the error is read after
    // close, when a full disk has had its chance to show.
    const bool scritto = f.write(dati) == dati.size();
    f.close();
    return scritto && f.error() == QFile::NoError;
}

// Reads the state letter two places after the last closing bracket: in "12 (postgres) S 1" that is
// S. A zombie (Z) counts as gone, although kill(pid, 0) would still find it; otherwise the wait in
// Chiudi could run to its end for a server that has already exited.
bool Vivo(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray riga = stat.readAll();
    const qsizetype fine = riga.lastIndexOf(')');
    return fine >= 0 && riga.size() > fine + 2 && riga.at(fine + 2) != 'Z';
}

// Stops the server and removes the folder once the test program is gone, however it went:
// an abort or a kill skips every destructor.
const char* const guardiano = R"(t=$1; d=$2
while kill -0 "$t" 2>/dev/null; do sleep 1; done
[ -d "$d" ] || exit 0
p=$(head -n 1 "$d/dati/postmaster.pid" 2>/dev/null)
if [ -n "$p" ]; then
  kill -CONT "$p" 2>/dev/null
  for s in /proc/[0-9]*/stat; do
    read -r l < "$s" || continue
    r=${l##*) }; set -- $r
    if [ "$2" = "$p" ]; then q=${s%/stat}; kill -CONT "${q#/proc/}" 2>/dev/null; fi
  done
  kill -INT "$p" 2>/dev/null
  i=0
  while [ $i -lt 20 ] && kill -0 "$p" 2>/dev/null; do sleep 0.5; i=$((i+1)); done
  kill -KILL "$p" 2>/dev/null
fi
rm -rf "$d"
)";

} // namespace

// The server starts at the first call and is shared by the whole process, so tests keep apart by
// asking NuovoDatabase for a database of their own.
ServerPostgres& ServerPostgres::Condiviso() {
    static ServerPostgres server;
    return server;
}

ServerPostgres::ServerPostgres() : creatore(::getpid()) {
    avviato = Avvia();
    // Removes the half-made folder and stops a server that did start; errore is left as it is for
    // the caller to show.
    if (!avviato)
        Chiudi();
}

ServerPostgres::~ServerPostgres() {
    // A forked child inherits this object, and its exit must not stop the parent's server.
    if (::getpid() == creatore)
        Chiudi();
}

// Runs a program to its end and returns true only for a normal exit with code 0. With comeServer
// it runs as the server's user when the tests run as root. The text in uscita holds standard
// output and standard error together, so a failure message can quote it.
bool ServerPostgres::Esegui(const QString& programma, const QStringList& argomenti, bool comeServer,
                            QString* uscita, const QByteArray& ingresso) const {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Variables such as PGHOST or PGDATA from the caller's shell would point the tools at another
    // server. The connection timeout also begins with PG, so it has to be set after this loop.
    for (const QString& k : ambiente.keys())
        if (k.startsWith(QStringLiteral("PG")))
            ambiente.remove(k);
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    ambiente.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The server's user may not enter the test's own current folder.
    if (!cartella.isEmpty())
        p.setWorkingDirectory(cartella);
    if (comeServer && daRadice) {
        const uid_t u = uid;
        const gid_t g = gid;
        // The order matters: once setuid has given up root, the groups can no longer be changed.
        // Exit code 126 makes the run count as failed, so the program is not started with root's
        // rights by mistake.
        p.setChildProcessModifier([u, g] {
            // Only async-signal-safe calls between fork and exec.
            if (::setgroups(0, nullptr) != 0 || ::setgid(g) != 0 || ::setuid(u) != 0)
                ::_exit(126);
        });
    }
    p.start(programma, argomenti);
    if (!p.waitForStarted(10000)) {
        if (uscita)
            *uscita = programma + QStringLiteral(": ") + p.errorString();
        return false;
    }
    if (!ingresso.isEmpty())
        p.write(ingresso);
    // psql reads its script from standard input up to the end of file; with the channel left open
    // it would wait until the time limit.
    p.closeWriteChannel();
    // The limit of 90 seconds is longer than the 30 that pg_ctl is given to start the server, so
    // pg_ctl can report its own failure first.
    const bool finito = p.waitForFinished(90000);
    if (!finito) {
        p.kill();
        p.waitForFinished(5000);
    }
    const QString testo = QString::fromUtf8(p.readAll());
    if (uscita)
        *uscita = finito ? testo : programma + QStringLiteral(" did not finish: ") + testo;
    return finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Each step needs the ones before it: the folder before the cluster, the cluster and certificates
// before the configuration, and a running server before the role. A failed step sets errore and
// returns false, leaving the clean-up to the constructor.
bool ServerPostgres::Avvia() {
    bin = CartellaBinari();
    if (bin.isEmpty()) {
        errore = QStringLiteral("no PostgreSQL server under /usr/lib/postgresql/*/bin");
        return false;
    }
    // PostgreSQL refuses to run as root, so a test program run by root needs another account for
    // the server.
    daRadice = ::geteuid() == 0;
    if (daRadice) {
        const passwd* pw = ::getpwnam("postgres");
        if (!pw)
            pw = ::getpwnam("nobody");
        if (!pw) {
            errore = QStringLiteral("running as root, and neither \"postgres\" nor \"nobody\" "
                                    "exists to run the server as");
            return false;
        }
        uid = pw->pw_uid;
        gid = pw->pw_gid;
    }
    // The socket's path must stay short (about 100 bytes), and the server's user must be able to
    // reach the folder: root's own temporary folder may be closed to it.
    QString base = daRadice ? QStringLiteral("/tmp") : QDir::tempPath();
    // A base of 60 characters, 15 for "/pgprova-XXXXXX" and 15 for a socket name such as
    // "/.s.PGSQL.54321" make 90, which stays below the limit.
    if (base.size() > 60)
        base = QStringLiteral("/tmp");
    // mkdtemp writes the chosen name into this buffer and makes the folder open to its owner
    // alone, which is why its mode is widened below.
    QByteArray modello = QFile::encodeName(base + QStringLiteral("/pgprova-XXXXXX"));
    if (!::mkdtemp(modello.data())) {
        errore = QStringLiteral("cannot make a temporary folder in ") + base;
        return false;
    }
    cartella = QFile::decodeName(modello);
    dati = cartella + QStringLiteral("/dati");
    // Clients of any user reach the socket; the data folder itself stays the server's alone.
    if (::chmod(modello.constData(), 0755) != 0 ||
        (daRadice && ::chown(modello.constData(), uid, gid) != 0)) {
        errore = QStringLiteral("cannot give the folder to the server's user: ") + cartella;
        return false;
    }
    {
        // Started before the server exists, so a crash at a later step is covered too. The script
        // gets this process's pid as $1 and the folder as $2, while "guardiano" is its $0. Its
        // streams go to the null device so that it does not hold open the pipes of whoever runs
        // the tests. After an ordinary Chiudi it finds no folder and exits.
        QProcess guardia;
        guardia.setProgram(QStringLiteral("/bin/sh"));
        guardia.setArguments({QStringLiteral("-c"), QString::fromLatin1(guardiano),
                              QStringLiteral("guardiano"), QString::number(::getpid()), cartella});
        guardia.setStandardInputFile(QProcess::nullDevice());
        guardia.setStandardOutputFile(QProcess::nullDevice());
        guardia.setStandardErrorFile(QProcess::nullDevice());
        if (!guardia.startDetached()) {
            errore = QStringLiteral("cannot start the process that cleans up after a crash");
            return false;
        }
    }

    QString uscita;
    // initdb refuses root as well, hence the server's user. The two --auth choices hold only until
    // pg_hba.conf is replaced below.
    if (!Esegui(bin + QStringLiteral("/initdb"),
                {QStringLiteral("-D"), dati, QStringLiteral("-E"), QStringLiteral("UTF8"),
                 QStringLiteral("--locale=C.UTF-8"), QStringLiteral("-U"), superutente,
                 QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                 QStringLiteral("--no-sync")},
                true, &uscita)) {
        errore = QStringLiteral("initdb failed: ") + uscita;
        return false;
    }

    // A CA of the tests' own and a server certificate it signs, for localhost by name and
    // address, so a client can ask for verify-full.
    const QString estensioni = cartella + QStringLiteral("/server.ext");
    if (!Scrivi(estensioni,
                "basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=DNS:localhost,IP:127.0.0.1\n",
                QIODevice::Truncate)) {
        errore = QStringLiteral("cannot write ") + estensioni;
        return false;
    }
    const QString c = cartella + QLatin1Char('/');
    // The first command makes the self-signed CA, the second the server's key and signing request,
    // the third the certificate from both. Each reads files left by the earlier ones, so the order
    // is fixed.
    const QList<QStringList> certificati = {
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
         QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), c + QStringLiteral("ca.key"), QStringLiteral("-out"),
         c + QStringLiteral("ca.crt"), QStringLiteral("-days"), QStringLiteral("30"),
         QStringLiteral("-subj"), QStringLiteral("/CN=Assegni test CA"), QStringLiteral("-addext"),
         QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
         QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
        {QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"),
         QStringLiteral("-nodes"), QStringLiteral("-keyout"), c + QStringLiteral("server.key"),
         QStringLiteral("-out"), c + QStringLiteral("server.csr"), QStringLiteral("-subj"),
         QStringLiteral("/CN=localhost")},
        {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
         c + QStringLiteral("server.csr"), QStringLiteral("-CA"), c + QStringLiteral("ca.crt"),
         QStringLiteral("-CAkey"), c + QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
         QStringLiteral("2"), QStringLiteral("-days"), QStringLiteral("30"),
         QStringLiteral("-extfile"), estensioni, QStringLiteral("-out"),
         c + QStringLiteral("server.crt")},
    };
    for (const QStringList& passo : certificati)
        if (!Esegui(QStringLiteral("openssl"), passo, false, &uscita)) {
            errore = QStringLiteral("openssl failed: ") + uscita;
            return false;
        }
    // openssl ran as the test's user, so the files change owner when the server has its own. The
    // server will not start with a private key that other users can read.
    for (const char* nome : {"server.key", "server.crt", "ca.key"}) {
        const QByteArray f = QFile::encodeName(c + QLatin1String(nome));
        if (::chmod(f.constData(), 0600) != 0 || (daRadice && ::chown(f.constData(), uid, gid))) {
            errore = QStringLiteral("cannot give %1 to the server's user").arg(QLatin1String(nome));
            return false;
        }
    }
    // Clients run by other users need to read the CA to verify the server.
    if (::chmod(QFile::encodeName(c + QStringLiteral("ca.crt")).constData(), 0644) != 0) {
        errore = QStringLiteral("cannot make the CA readable");
        return false;
    }

    const QByteArray r = ruolo.toUtf8();
    const QByteArray s = superutente.toUtf8();
    // The first matching line decides, so the password role's lines stand before the wider trust
    // line; after it, that role would get in over the socket without a password. Over TCP the
    // superuser is trusted and other roles need a password.
    const QByteArray hba = "local all " + r + " scram-sha-256\n" +
                           "local all all trust\n"
                           // host lines take TLS and plain connections alike.
                           "host all " +
                           r + " 127.0.0.1/32 scram-sha-256\n" + "host all " + s +
                           " 127.0.0.1/32 trust\n" + "host all all 127.0.0.1/32 scram-sha-256\n";
    // Without fsync the machine still holds every write, so an immediate stop loses no commit;
    // commits stay synchronous for that.
    const QByteArray conf = "\n# The tests' own server.\n"
                            "listen_addresses = '127.0.0.1'\n"
                            "unix_socket_directories = '" +
                            QFile::encodeName(cartella) +
                            "'\n"
                            "unix_socket_permissions = 0777\n"
                            "max_connections = 100\n"
                            "shared_buffers = 16MB\n"
                            "fsync = off\n"
                            "full_page_writes = off\n"
                            "ssl = on\n"
                            "ssl_cert_file = '" +
                            QFile::encodeName(c) + "server.crt'\n" + "ssl_key_file = '" +
                            QFile::encodeName(c) + "server.key'\n" +
                            "password_encryption = 'scram-sha-256'\n";
    // pg_hba.conf is replaced whole, while the settings are appended: when a name occurs twice in
    // postgresql.conf the last one wins, so these override what initdb wrote.
    if (!Scrivi(dati + QStringLiteral("/pg_hba.conf"), hba, QIODevice::Truncate) ||
        !Scrivi(dati + QStringLiteral("/postgresql.conf"), conf, QIODevice::Append)) {
        errore = QStringLiteral("cannot write the server's configuration in ") + dati;
        return false;
    }

    // Another test program may take the free port first: try a few.
    bool partito = false;
    // A port of 0 uses up an attempt without starting anything. After six failures errore still
    // holds the message of the last start that was tried.
    for (int tentativo = 0; tentativo < 6 && !partito; ++tentativo) {
        const int p = PortaLibera();
        partito = p > 0 && AvviaSuPorta(p);
    }
    if (!partito)
        return false;
    // Sql connects as the superuser over the trusted socket, so it works before this role exists.
    if (!Sql(QStringLiteral("postgres"),
             QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2';").arg(ruolo, password), &uscita)) {
        errore = QStringLiteral("cannot make the password role: ") + uscita;
        return false;
    }
    // An earlier port may have failed and left its message here.
    errore.clear();
    return true;
}

// Waits until the server accepts connections, for 30 seconds at most. The port is stored only on
// success, so a value other than 0 means that the server has run on it.
bool ServerPostgres::AvviaSuPorta(int p) {
    QString uscita;
    const QString registro = cartella + QStringLiteral("/server.log");
    if (Esegui(bin + QStringLiteral("/pg_ctl"),
               {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"),
                QStringLiteral("30"), QStringLiteral("-D"), dati, QStringLiteral("-l"), registro,
                QStringLiteral("-o"), QStringLiteral("-p %1").arg(p)},
               true, &uscita)) {
        porta = p;
        return true;
    }
    QFile log(registro);
    // The last two texts go in with one call, so a "%3" inside the tool's output is not taken for
    // a place to fill. Just the last 2000 bytes of the log are quoted.
    errore = QStringLiteral("the server did not start on port %1: %2\n%3")
                 .arg(p)
                 .arg(uscita, log.open(QIODevice::ReadOnly)
                                  ? QString::fromUtf8(log.readAll().right(2000))
                                  : QString());
    return false;
}

// May be called again: an empty cartella means there is nothing left to close.
void ServerPostgres::Chiudi() {
    if (cartella.isEmpty())
        return;
    if (const qint64 pid = Pid(); pid > 0 && Vivo(pid)) {
        // A paused process would not act on the interrupt until it is resumed.
        Riprendi();
        // A fast shutdown: SIGTERM would wait for every client to leave.
        ::kill(static_cast<pid_t>(pid), SIGINT);
        // Waits up to 15 seconds, 150 turns of 100 milliseconds.
        for (int i = 0; i < 150 && Vivo(pid); ++i)
            QThread::msleep(100);
        if (Vivo(pid)) {
            // The children are listed and killed before the postmaster: once it is dead they get
            // another parent, and Figli would not find them.
            for (qint64 figlio : Figli(pid))
                ::kill(static_cast<pid_t>(figlio), SIGKILL);
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }
    QDir(cartella).removeRecursively();
    cartella.clear();
    avviato = false;
}

// The first line of postmaster.pid is the server's pid. The result is 0 when there is no data
// folder, no file or no number. A killed server leaves the file behind, so a positive value does
// not prove that it runs.
qint64 ServerPostgres::Pid() const {
    if (dati.isEmpty())
        return 0;
    QFile f(dati + QStringLiteral("/postmaster.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readLine().trimmed().toLongLong();
}

QList<qint64> ServerPostgres::Figli(qint64 padre) const {
    QList<qint64> figli;
    const QStringList voci = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& voce : voci) {
        bool numero = false;
        const qint64 pid = voce.toLongLong(&numero);
        if (!numero)
            continue;
        // A process may end between the listing and this read; it is then skipped.
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and brackets.
        const QByteArray riga = stat.readAll();
        // From "815 (postgres) S 812 ..." this leaves "S", "812" and so on, so field 1 is the
        // parent.
        const QList<QByteArray> campi = riga.mid(riga.lastIndexOf(')') + 2).split(' ');
        if (campi.size() > 1 && campi.at(1).toLongLong() == padre)
            figli.append(pid);
    }
    return figli;
}

void ServerPostgres::Segnala(int segnale) const {
    const qint64 pid = Pid();
    if (pid <= 0)
        return;
    // Stopped first, the postmaster forks no backend the list would miss; resumed last, it
    // finds its backends running.
    if (segnale == SIGSTOP)
        ::kill(static_cast<pid_t>(pid), segnale);
    for (qint64 figlio : Figli(pid))
        ::kill(static_cast<pid_t>(figlio), segnale);
    if (segnale != SIGSTOP)
        ::kill(static_cast<pid_t>(pid), segnale);
}

// A paused server keeps its connections open but answers nothing, so a client waits instead of
// seeing a closed connection. Riprendi undoes it.
void ServerPostgres::Sospendi() {
    Segnala(SIGSTOP);
}

void ServerPostgres::Riprendi() {
    Segnala(SIGCONT);
}

// An immediate stop skips the final checkpoint, as in a crash, and the next start recovers from
// the log. Folder, data and port are kept for Riavvia.
void ServerPostgres::FermaSubito() {
    if (Pid() <= 0)
        return;
    Riprendi(); // a paused server would never answer pg_ctl
    QString uscita;
    if (!Esegui(bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("stop"), QStringLiteral("-w"), QStringLiteral("-m"),
                 QStringLiteral("immediate"), QStringLiteral("-D"), dati},
                true, &uscita))
        errore = QStringLiteral("pg_ctl stop failed: ") + uscita;
}

// Starts again on the same port, so URIs handed out earlier still lead to the server. It returns
// false after Chiudi, or if no start has ever succeeded.
bool ServerPostgres::Riavvia() {
    if (cartella.isEmpty() || porta == 0)
        return false;
    if (Pid() > 0)
        FermaSubito();
    avviato = AvviaSuPorta(porta);
    return avviato;
}

QString ServerPostgres::NuovoDatabase() {
    // The counter moves on even when the creation fails, so a name is not tried twice.
    const QString nome = QStringLiteral("prova_%1").arg(++contatore);
    QString uscita;
    // template0 accepts an encoding and locale of its own and holds nothing added to template1. On
    // failure the caller gets an empty string and errore tells why.
    if (!Sql(QStringLiteral("postgres"),
             QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                            "LOCALE 'C.UTF-8';")
                 .arg(nome),
             &uscita)) {
        errore = QStringLiteral("cannot make database %1: %2").arg(nome, uscita);
        return {};
    }
    ultimoDatabase = nome;
    return UriSocket(nome);
}

// The host part is empty and the folder goes in the query: libpq takes a host that begins with a
// slash as a socket folder. An empty utente means the superuser. The values are filled in with one
// call because an encoded "%20" would look like a place marker to a second one.
QString ServerPostgres::UriSocket(const QString& database, const QString& utente) const {
    return QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(database)),
             QString::fromLatin1(QUrl::toPercentEncoding(cartella, "/")), QString::number(porta),
             QString::fromLatin1(QUrl::toPercentEncoding(utente.isEmpty() ? superutente : utente)));
}

QString ServerPostgres::UriTcp(const QString& database, const QString& utente, const QString& extra,
                               const QString& host) const {
    QString uri = QStringLiteral("postgresql://%1:%2/%3?user=%4")
                      .arg(host, QString::number(porta),
                           QString::fromLatin1(QUrl::toPercentEncoding(database)),
                           QString::fromLatin1(
                               QUrl::toPercentEncoding(utente.isEmpty() ? superutente : utente)));
    if (!extra.isEmpty())
        uri += QLatin1Char('&') + extra;
    return uri;
}

QString ServerPostgres::CertificatoRadice() const {
    return cartella + QStringLiteral("/ca.crt");
}

// Feeds the script to psql as the superuser. ON_ERROR_STOP makes psql fail at the first error;
// without it a failed statement would still end with code 0. Statements before the error stay
// committed unless the script opens a transaction. Output is bare values, with columns parted by
// "|", and the session counts below rely on that.
bool ServerPostgres::Sql(const QString& database, const QString& sql, QString* uscita) const {
    const QString psql = QFileInfo(bin + QStringLiteral("/psql")).isExecutable()
                             ? bin + QStringLiteral("/psql")
                             : QStringLiteral("psql");
    return Esegui(psql,
                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"),
                   QStringLiteral("-t"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                   QStringLiteral("-d"), UriSocket(database), QStringLiteral("-f"),
                   QStringLiteral("-")},
                  false, uscita, sql.toUtf8());
}

// Takes the tool from the server's own folder, so their versions match. PG variables are removed
// from its environment, so the connection must be given in argomenti.
bool ServerPostgres::Strumento(const QString& nome, const QStringList& argomenti,
                               QString* uscita) const {
    return Esegui(bin + u'/' + nome, argomenti, false, uscita);
}

// Asks from the postgres database, so the query's own session is not counted for another one. A
// failed query gives -1, which differs from no sessions.
int ServerPostgres::SessioniAperte(const QString& database) const {
    QString uscita;
    if (!Sql(QStringLiteral("postgres"),
             QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1'")
                 .arg(database),
             &uscita))
        return -1;
    return uscita.trimmed().toInt();
}

// Waits until nobody is connected to the database, then returns how many sessions its statistics
// have counted. An answer of "2|7" means two are still open and the loop goes on; "0|7" returns 7.
// The pauses add up to 10 seconds, 400 of 25 milliseconds, besides the time psql takes. A failed
// query or a session that stays open gives -1.
int ServerPostgres::SessioniFinite(const QString& database) const {
    for (int prova = 0; prova < 400; ++prova) {
        QString uscita;
        if (!Sql(QStringLiteral("postgres"),
                 QStringLiteral("SELECT (SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                "'%1'), (SELECT sessions FROM pg_stat_database WHERE datname = "
                                "'%1')")
                     .arg(database),
                 &uscita))
            return -1;
        const QStringList campi = uscita.trimmed().split(u'|');
        if (campi.size() == 2 && campi[0] == QLatin1String("0"))
            return campi[1].toInt();
        QThread::msleep(25);
    }
    return -1;
}
