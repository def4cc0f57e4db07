// The tests' own PostgreSQL server: it starts, makes databases, lets the password role in only
// with its password and over TLS the CA vouches for, and takes the faults the engine's tests give.
#include "ServerPostgres.h"
#include "StampaQString.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// Result of one psql run. riuscito is true only when psql ended in time, normally and with exit
// code 0; uscita holds its trimmed output, error messages included.
struct Risposta {
    bool riuscito;
    QString uscita;
};

// psql as a client of the engine is: no settings of the user, nothing but the URI and, when
// given, the password in its environment.
Risposta Psql(const QString& uri, const QString& sql, const QString& password = {}) {
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // keys() returns a separate list, so entries can be removed from ambiente while the loop runs.
    // A PGHOST or PGPASSWORD inherited from the shell would otherwise fill in what the URI leaves
    // out and change the outcome.
    for (const QString& k : ambiente.keys())
        if (k.startsWith(QStringLiteral("PG")))
            ambiente.remove(k);
    // An empty password sets no variable at all, so the cases without a password offer the server
    // none.
    if (!password.isEmpty())
        ambiente.insert(QStringLiteral("PGPASSWORD"), password);
    QProcess p;
    p.setProcessEnvironment(ambiente);
    // psql writes its errors to stderr; merging the channels brings them into uscita, where the
    // refusal cases look for them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // -X skips psqlrc and -w forbids a password prompt, so a missing password fails instead of
    // waiting for input. -A and -t leave bare rows with the fields joined by "|", the form the
    // expected answers have.
    p.start(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-w"), QStringLiteral("-A"), QStringLiteral("-t"),
             QStringLiteral("-d"), uri, QStringLiteral("-c"), sql});
    // False both on timeout and when psql could not be started. The exit status is tested as well,
    // because an exit code means nothing after a crash.
    const bool finito = p.waitForFinished(60000);
    return {finito && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
            QString::fromUtf8(p.readAll()).trimmed()};
}

// Every test here goes through this one shared server. ASSERT needs a function returning void, so
// a failed start is only recorded here, and each test repeats the check with ASSERT_TRUE to stop
// itself.
ServerPostgres& Server() {
    ServerPostgres& s = ServerPostgres::Condiviso();
    EXPECT_TRUE(s.Avviato()) << s.Errore();
    return s;
}

} // namespace

TEST(ServerPostgres, MakesFreshDatabasesWithIcuCollationsAndRunsSql) {
    ServerPostgres& s = Server();
    ASSERT_TRUE(s.Avviato());
    const QString uri = s.NuovoDatabase();
    ASSERT_FALSE(uri.isEmpty()) << s.Errore();
    // Read before NuovoDatabase is called again below, so that nome and uri stand for the same
    // database.
    const QString nome = s.UltimoDatabase();
    // The URI has no host before the path; host is given as a parameter, where libpq takes a
    // directory to mean the Unix socket inside it.
    EXPECT_EQ(uri, QStringLiteral("postgresql:///%1?host=%2&port=%3&user=%4")
                       .arg(nome, s.CartellaSocket(), QString::number(s.Porta()), s.Superutente()));
    EXPECT_NE(s.NuovoDatabase(), uri);

    QString uscita;
    EXPECT_TRUE(s.Sql(nome,
                      QStringLiteral("CREATE COLLATION italiano (provider = icu, locale = 'it-IT');"
                                     "CREATE TABLE t (n text COLLATE italiano);"
                                     "INSERT INTO t VALUES ('b'), ('À'), ('a');"
                                     "SELECT string_agg(n, ',' ORDER BY n) FROM t;"),
                      &uscita))
        << uscita;
    // Sorting by bytes would give "a,b,À"; the accented letter comes before b only under a
    // linguistic collation.
    EXPECT_EQ(uscita.trimmed(), QStringLiteral("a,À,b"));
    // The division by zero must make Sql report failure and keep the second SELECT from running.
    EXPECT_FALSE(s.Sql(nome, QStringLiteral("SELECT 1/0; SELECT 'still ran';"), &uscita));
    EXPECT_FALSE(uscita.contains(QStringLiteral("still ran"))) << uscita;

    const Risposta r = Psql(uri, QStringLiteral("SELECT current_user, count(*) FROM t"));
    EXPECT_TRUE(r.riuscito) << r.uscita;
    EXPECT_EQ(r.uscita, s.Superutente() + QStringLiteral("|3"));
}

TEST(ServerPostgres, PasswordRoleNeedsItsPasswordAndTlsVerifiesTheServer) {
    ServerPostgres& s = Server();
    ASSERT_TRUE(s.Avviato());
    ASSERT_FALSE(s.NuovoDatabase().isEmpty()) << s.Errore();
    const QString db = s.UltimoDatabase();
    const QString ruolo = s.RuoloConPassword();
    // verify-full checks the certificate chain against the root and also the host against the
    // certificate, so "localhost" and the default host must both be covered by it.
    const QString verifica =
        QStringLiteral("sslmode=verify-full&sslrootcert=") + s.CertificatoRadice();
    // The second field tells whether this very connection is encrypted; coalesce turns a missing
    // row into false, so the answer ends in "|t" or "|f".
    const QString domanda =
        QStringLiteral("SELECT current_user, coalesce((SELECT ssl FROM pg_stat_ssl WHERE pid = "
                       "pg_backend_pid()), false)");
    struct Caso {
        const char* nome;
        QString uri;
        QString password;
        bool entra;
        QString risposta; // the answer, or a piece of the error
    };
    // The password is asked by role, not by transport: the role needs it on the socket too, while
    // the superuser enters over TCP without one. The case without the CA expects no default root
    // certificate in the user's home, where libpq looks when sslrootcert is absent.
    const Caso casi[] = {
        {"TLS verified", s.UriTcp(db, ruolo, verifica, QStringLiteral("localhost")), s.Password(),
         true, ruolo + QStringLiteral("|t")},
        {"TLS verified by address", s.UriTcp(db, ruolo, verifica), s.Password(), true,
         ruolo + QStringLiteral("|t")},
        {"socket", s.UriSocket(db, ruolo), s.Password(), true, ruolo + QStringLiteral("|f")},
        {"TCP without password",
         s.UriTcp(db, ruolo, verifica, QStringLiteral("localhost")),
         {},
         false,
         QStringLiteral("password")},
        {"TCP wrong password", s.UriTcp(db, ruolo, verifica, QStringLiteral("localhost")),
         QStringLiteral("sbagliata"), false, QStringLiteral("password authentication failed")},
        {"socket without password", s.UriSocket(db, ruolo), {}, false, QStringLiteral("password")},
        {"TLS without the CA",
         s.UriTcp(db, ruolo, QStringLiteral("sslmode=verify-full"), QStringLiteral("localhost")),
         s.Password(), false, QStringLiteral("root certificate")},
        {"superuser over TCP", s.UriTcp(db), {}, true, s.Superutente() + QStringLiteral("|t")},
    };
    for (const Caso& c : casi) {
        const Risposta r = Psql(c.uri, domanda, c.password);
        EXPECT_EQ(r.riuscito, c.entra) << c.nome << ": " << r.uscita;
        if (c.entra)
            EXPECT_EQ(r.uscita, c.risposta) << c.nome;
        else
            EXPECT_TRUE(r.uscita.contains(c.risposta)) << c.nome << ": " << r.uscita;
    }
}

TEST(ServerPostgres, StopsAtOnceAndStartsAgainOnTheSamePort) {
    ServerPostgres& s = Server();
    ASSERT_TRUE(s.Avviato());
    const QString uri = s.NuovoDatabase();
    ASSERT_FALSE(uri.isEmpty()) << s.Errore();
    ASSERT_TRUE(s.Sql(s.UltimoDatabase(), QStringLiteral("CREATE TABLE t (n int);")));
    // Port and process number are taken while the server runs. The port must survive the restart
    // because uri, used again below, contains it.
    const int porta = s.Porta();
    const qint64 prima = s.Pid();
    ASSERT_GT(prima, 0);

    s.FermaSubito();
    EXPECT_EQ(s.Pid(), 0);
    EXPECT_FALSE(Psql(uri, QStringLiteral("SELECT 1")).riuscito);

    ASSERT_TRUE(s.Riavvia()) << s.Errore();
    EXPECT_EQ(s.Porta(), porta);
    EXPECT_NE(s.Pid(), prima);
    // A count of 0 is a success here: it shows that the table outlived the abrupt stop, since a
    // lost table would make the query fail.
    const Risposta r = Psql(uri, QStringLiteral("SELECT count(*) FROM t"));
    EXPECT_TRUE(r.riuscito) << r.uscita;
    EXPECT_EQ(r.uscita, QStringLiteral("0"));
}

TEST(ServerPostgres, PausedServerLetsNoConnectionInUntilResumed) {
    ServerPostgres& s = Server();
    ASSERT_TRUE(s.Avviato());
    ASSERT_FALSE(s.NuovoDatabase().isEmpty()) << s.Errore();
    // libpq gives up after two seconds; without the limit an unanswering server would hold psql
    // until the 60 seconds in Psql run out.
    const QString uri = s.UriTcp(s.UltimoDatabase(), {}, QStringLiteral("connect_timeout=2"));

    s.Sospendi();
    const Risposta fermo = Psql(uri, QStringLiteral("SELECT 1"));
    // The server is shared, so it is resumed before the outcome is checked and no failed
    // expectation can leave it paused for later tests.
    s.Riprendi();
    EXPECT_FALSE(fermo.riuscito) << fermo.uscita;
    const Risposta ripreso = Psql(uri, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(ripreso.riuscito) << ripreso.uscita;
    EXPECT_EQ(ripreso.uscita, QStringLiteral("1"));
}
