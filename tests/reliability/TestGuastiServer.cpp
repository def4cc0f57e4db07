// A server archive whose server stops or stalls while a task runs, a role without a right, and
// readers that must lock nobody out: the real program as a process, against this program's own
// server (stopping it disturbs no other test program).
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "ServerPostgres.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "base/Lingua.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace {

class GuastiServer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Avviato()) << server.Errore().toStdString();
        Stato().LinguaCorrente = Lingua::Inglese;
        archivio = DimostrazioneProva(MotoreProva::Server, cartella);
        ASSERT_FALSE(archivio.isEmpty());
        database = server.UltimoDatabase();
    }
    void TearDown() override {
        // A test that failed half-way leaves the server running for the next.
        server.Riprendi();
        if (server.Pid() == 0)
            server.Riavvia();
    }
    // A new list of `quanti` cheques, every field filled, written by the server in one go.
    qint32 ElencoGrande(int quanti) {
        const Connessione db = Connessione::Apri(archivio);
        const qint32 elenco = InserisciElenco(db, QStringLiteral("Grande"));
        db.Esegui("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
                  "Intestazione, Firma, Causa) SELECT ?, g, g * 10000, DATE '2026-12-01', "
                  "'Parma', 'Ditta ' || g, 'Firma', 'Causa ' || g FROM generate_series(1, ?) g",
                  {elenco, quanti});
        return elenco;
    }
    // Waits until `sql` counts a row in the archive's database; false when the process ended
    // first.
    bool Aspetta(QProcess& p, const QString& sql) {
        for (int i = 0; i < 3000 && p.state() != QProcess::NotRunning; ++i) {
            QString n;
            server.Sql(database, sql, &n);
            if (n.trimmed().toInt() > 0)
                return true;
            p.waitForFinished(10);
        }
        return false;
    }
    // Holds a lock of `modo` on the list's cheques, on a connection of the test's own, for as
    // long as the object lives; `Attende` waits until the task's connection waits for it, as
    // the server sees it: the task stands there, whatever the machine's load, until the lock
    // goes or a fault comes.
    struct Blocco {
        Blocco(const QString& archivio, const char* modo) : db(Connessione::Apri(archivio)) {
            db.Esegui(QStringLiteral("BEGIN"));
            db.Esegui(
                QStringLiteral("LOCK TABLE DettaglioElenco IN %1 MODE").arg(QLatin1String(modo)));
        }
        ~Blocco() {
            try {
                db.Esegui(QStringLiteral("ROLLBACK"));
            } catch (const ErroreArchivio&) {
                // The server was stopped: the lock went with it.
            }
        }
        Connessione db;
    };
    bool Attende(QProcess& p) {
        return Aspetta(p, "SELECT count(*) FROM pg_stat_activity WHERE datname = "
                          "current_database() AND application_name = 'assegni' AND "
                          "wait_event_type = 'Lock'");
    }
    QString FileGrande(int righe) {
        const QString file = cartella.Percorso("grande.txt");
        QByteArray testo;
        testo.reserve(righe * 24);
        for (int k = 1; k <= righe; ++k)
            testo += "Ditta " + QByteArray::number(k) + "," + QByteArray::number(k) + ",Parma\n";
        ScriviFile(file, testo);
        return file;
    }
    void Avvia(QProcess& p, const QStringList& argomenti) {
        p.start(ASSEGNI_PROGRAMMA, argomenti + QStringList{"--language", "en"});
        ASSERT_TRUE(p.waitForStarted());
    }
    QStringList Importa(qint32 elenco, const QString& file) const {
        return {"import-list", "--database", archivio,      "--list", QString::number(elenco),
                "--file",      file,         "--separator", ",",      "--payee",
                "1",           "--amount",   "2",           "--city", "3"};
    }
    int Righe(qint32 elenco) const {
        return int(AssegniElenco(Connessione::Apri(archivio), elenco).size());
    }

    ServerPostgres& server = ServerPostgres::Condiviso();
    CartellaTemporanea cartella;
    QString archivio;
    QString database;
};

// The faults land while the import waits for its first rows to be taken, from a file the list
// can hold whole.
TEST_F(GuastiServer, AServerStoppedDuringAnImportEndsItWithTheMessageAndStoresNothing) {
    const qint32 elenco = InserisciElenco(Connessione::Apri(archivio), QStringLiteral("Import"));
    const Blocco blocco(archivio, "SHARE");
    QProcess p;
    Avvia(p, Importa(elenco, FileGrande(30000)));
    ASSERT_TRUE(Attende(p)) << p.readAllStandardError().toStdString();
    server.FermaSubito();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString errori = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(errori.contains(Testo(T::ServerNonRisponde))) << errori.toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QString());
    ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
    EXPECT_EQ(Righe(elenco), 0);
}

TEST_F(GuastiServer, AServerPausedDuringAnImportEndsItByItselfWithTheMessage) {
    const qint32 elenco = InserisciElenco(Connessione::Apri(archivio), QStringLiteral("Import"));
    std::optional<Blocco> blocco(std::in_place, archivio, "SHARE");
    QProcess p;
    Avvia(p, Importa(elenco, FileGrande(30000)));
    ASSERT_TRUE(Attende(p)) << p.readAllStandardError().toStdString();
    server.Sospendi();
    const bool finito = p.waitForFinished(60000);
    server.Riprendi();
    blocco.reset();
    ASSERT_TRUE(finito) << "the program waits on a paused server for ever";
    EXPECT_EQ(p.exitCode(), 1);
    const QString errori = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(errori.contains(Testo(T::ServerNonRisponde))) << errori.toStdString();
    EXPECT_EQ(Righe(elenco), 0);
}

TEST_F(GuastiServer, AServerStoppedWhilePrintingLeavesNoPdf) {
    const qint32 elenco = ElencoGrande(10000);
    const QString pdf = cartella.Percorso("uscita/assegni.pdf");
    ASSERT_TRUE(QDir().mkpath(cartella.Percorso("uscita")));
    // The run stands at its reading of the list.
    const Blocco blocco(archivio, "ACCESS EXCLUSIVE");
    QProcess p;
    Avvia(p, {"print-cheques", "--database", archivio, "--list", QString::number(elenco), "--model",
              "Banca Popolare A4", "--pdf", pdf});
    ASSERT_TRUE(Attende(p)) << p.readAllStandardError().toStdString();
    server.FermaSubito();
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString errori = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << errori.toStdString();
    EXPECT_TRUE(errori.contains(Testo(T::ServerNonRisponde))) << errori.toStdString();
    EXPECT_EQ(QDir(cartella.Percorso("uscita"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
}

// A commit whose answer comes too late (a slow disk, a synchronous standby that is down) is
// asked after on a new connection, the wait said, and the task tells what really happened:
// written, undone, or, when the server cannot tell, that the list must be checked first.
TEST_F(GuastiServer, ACommitWhoseAnswerIsLostIsAskedAfterAndWhatHappenedIsTold) {
    enum class Esito { Scritto, Annullato, Ignoto };
    const struct {
        const char* caso;
        const char* dopoLAttesa; // what the commit does once it has taken 9 s
        bool fermaServer;        // the server stops while the commit waits
        Esito esito;
    } casi[] = {
        {"written after 9 s", "", false, Esito::Scritto},
        {"refused after 9 s", "RAISE EXCEPTION 'standby refused';", false, Esito::Annullato},
        {"the server stops meanwhile", "", true, Esito::Ignoto},
    };
    const QString file = FileGrande(2000);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const qint32 elenco =
            InserisciElenco(Connessione::Apri(archivio), QStringLiteral("Commit %1").arg(c.caso));
        // Once per transaction, at its commit: a deferred trigger.
        QString uscita;
        ASSERT_TRUE(server.Sql(
            database,
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION commit_lento() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "BEGIN IF current_setting('prova.lento', true) IS DISTINCT FROM 'si' THEN PERFORM "
                "set_config('prova.lento', 'si', true); PERFORM pg_sleep(9); %1 END IF; RETURN "
                "NULL; END $$; DROP TRIGGER IF EXISTS commit_lento ON DettaglioElenco; CREATE "
                "CONSTRAINT TRIGGER commit_lento AFTER INSERT ON DettaglioElenco DEFERRABLE "
                "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION commit_lento()")
                .arg(QLatin1String(c.dopoLAttesa)),
            &uscita))
            << uscita.toStdString();
        QProcess p;
        Avvia(p, Importa(elenco, file));
        if (c.fermaServer) {
            ASSERT_TRUE(Aspetta(p, "SELECT count(*) FROM pg_stat_activity WHERE application_name "
                                   "= 'assegni' AND state = 'active' AND query = 'COMMIT'"))
                << p.readAllStandardError().toStdString();
            server.FermaSubito();
        }
        ASSERT_TRUE(p.waitForFinished(90000));
        if (c.fermaServer) {
            ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
        }
        const QString errori = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(errori.contains(Testo(T::AttesaEsitoConferma).arg(20))) << errori.toStdString();
        EXPECT_FALSE(errori.contains(Testo(T::ServerNonRisponde))) << errori.toStdString();
        switch (c.esito) {
        case Esito::Scritto:
            EXPECT_EQ(p.exitCode(), 0) << errori.toStdString();
            EXPECT_EQ(Righe(elenco), 2000);
            break;
        case Esito::Annullato:
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_TRUE(errori.contains(Testo(T::ConfermaAnnullata))) << errori.toStdString();
            EXPECT_EQ(Righe(elenco), 0);
            break;
        case Esito::Ignoto:
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_TRUE(errori.contains(Testo(T::EsitoConfermaIgnoto))) << errori.toStdString();
            EXPECT_EQ(Righe(elenco), 0); // the commit never ended
            break;
        }
    }
    ASSERT_TRUE(server.Sql(database, "DROP TRIGGER commit_lento ON DettaglioElenco"));
}

// Printing reads the list as it stood when it began, and nobody waits for it.
TEST_F(GuastiServer, PrintingReadsOneSnapshotAndLocksNobodyOut) {
    const qint32 elenco = ElencoGrande(10000);
    const QString pdf = cartella.Percorso("assegni.pdf");
    QProcess p;
    Avvia(p, {"print-cheques", "--database", archivio, "--list", QString::number(elenco), "--model",
              "Banca Popolare A4", "--pdf", pdf});
    // The run has taken its copy of the list and reads it, pass after pass.
    ASSERT_TRUE(Aspetta(p, "SELECT count(*) FROM pg_class WHERE relpersistence = 't' AND "
                           "relkind = 'r'"))
        << p.readAllStandardError().toStdString();
    {
        const Connessione altro = Connessione::Apri(archivio);
        Assegno a;
        a.elenco = elenco;
        a.importo = 770000;
        a.data = QDate(2026, 12, 2);
        a.citta = QStringLiteral("Parma");
        a.intestazione = QStringLiteral("Aggiunto Dopo");
        ASSERT_NO_THROW(AggiungiAssegno(altro, a)); // within the lock time-out, or it throws
        EXPECT_EQ(a.ordinale, 10001);
    }
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString testo = TestoPdf(pdf);
    EXPECT_TRUE(testo.contains("Ditta 10000"));
    EXPECT_TRUE(testo.contains("Ditta 1\n") || testo.contains("Ditta 1 "));
    EXPECT_FALSE(testo.contains("Aggiunto Dopo"));
    EXPECT_EQ(Righe(elenco), 10001);
}

// A clerk's role may read, add and change rows but not delete them: the delete is refused with
// the program's message and the server's own text on the next line, and nothing changes.
TEST_F(GuastiServer, ARoleWithoutDeleteGetsTheMessageWithTheServersTextAndDeletesNothing) {
    const QString ruolo = "senza_delete_" + database;
    QString uscita;
    ASSERT_TRUE(server.Sql(database,
                           "CREATE ROLE " + ruolo +
                               " LOGIN; GRANT SELECT, INSERT, UPDATE ON TipiAssegni, Elenchi, "
                               "DettaglioElenco TO " +
                               ruolo + "; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " +
                               ruolo,
                           &uscita))
        << uscita.toStdString();
    const Connessione db = Connessione::Apri(server.UriSocket(database, ruolo));
    const QList<Assegno> prima = AssegniElenco(db, 1);
    ASSERT_GE(prima.size(), 3);
    for (const bool inglese : {true, false}) {
        Stato().LinguaCorrente = inglese ? Lingua::Inglese : Lingua::Italiano;
        try {
            EliminaAssegno(db, prima[1]);
            ADD_FAILURE() << "deleted";
        } catch (const ErroreArchivio& e) {
            const QStringList righe = e.Messaggio().split(u'\n');
            ASSERT_EQ(righe.size(), 2) << e.Messaggio().toStdString();
            EXPECT_EQ(righe[0], Testo(T::ServerRifiutaUtente));
            EXPECT_TRUE(righe[1].contains("permission denied")) << righe[1].toStdString();
        }
    }
    // Adding and changing still go; what is stored is as it was.
    Assegno nuovo = prima[0];
    nuovo.intestazione = QStringLiteral("Cambiato");
    EXPECT_EQ(ModificaAssegno(db, prima[0], nuovo), EsitoAssegno::Fatto);
    const QList<Assegno> dopo = AssegniElenco(db, 1);
    ASSERT_EQ(dopo.size(), prima.size());
    for (int i = 0; i < dopo.size(); ++i) {
        EXPECT_EQ(dopo[i].indice, prima[i].indice);
        EXPECT_EQ(dopo[i].ordinale, prima[i].ordinale);
    }
}

// A clerk's role that logs in with a password, over TLS with the server's certificate checked:
// a task asks for the password on its terminal once, whatever connections it opens, and it is
// never echoed, written or shown; a wrong one is refused with the program's message.
TEST_F(GuastiServer, APasswordOverTlsIsAskedOnceOnTheTerminalAndNeverShownOrWritten) {
    const QString ruolo = server.RuoloConPassword();
    QString uscita;
    ASSERT_TRUE(
        server.Sql(database,
                   "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " +
                       ruolo + "; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " + ruolo,
                   &uscita))
        << uscita.toStdString();
    const QString uri = server.UriTcp(
        database, ruolo, "sslmode=verify-full&sslrootcert=" + server.CertificatoRadice(),
        QStringLiteral("localhost"));
    const QString pdf = cartella.Percorso("elenco.pdf");
    // The task on a terminal of its own (script gives it one); the password typed once asked.
    const auto esegui = [&](const QString& password) {
        QProcess p;
        QStringList comando{ASSEGNI_PROGRAMMA, "print-report",
                            "--database",      uri,
                            "--list",          "1",
                            "--pdf",           pdf,
                            "--language",      "en"};
        for (QString& parte : comando)
            parte = "'" + parte + "'";
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("HOME", cartella.Percorso());
        ambiente.insert("XDG_CONFIG_HOME", cartella.Percorso());
        ambiente.remove("PGPASSWORD");
        ambiente.insert("PGPASSFILE", cartella.Percorso("nessuno.pgpass"));
        p.setProcessEnvironment(ambiente);
        p.start("script", {"-q", "-e", "-c", comando.join(' '), "/dev/null"});
        EXPECT_TRUE(p.waitForStarted());
        QByteArray terminale;
        bool scritta = false;
        while (!p.waitForFinished(20)) {
            terminale += p.readAllStandardOutput();
            if (!scritta && terminale.contains("Password for")) {
                p.write((password + "\n").toUtf8());
                scritta = true;
            }
            if (p.state() == QProcess::NotRunning)
                break;
        }
        terminale += p.readAllStandardOutput() + p.readAllStandardError();
        return std::pair{p.exitCode(), QString::fromUtf8(terminale)};
    };
    const auto [stato, terminale] = esegui(server.Password());
    EXPECT_EQ(stato, 0) << terminale.toStdString();
    EXPECT_EQ(terminale.count("Password for"), 1) << terminale.toStdString();
    EXPECT_FALSE(terminale.contains(server.Password())) << terminale.toStdString();
    EXPECT_TRUE(TestoPdf(pdf).contains("Tipografia Emiliana S.n.c."));

    QFile::remove(pdf);
    const auto [rifiuto, messaggio] = esegui("Sbagliata-123");
    EXPECT_EQ(rifiuto, 1);
    EXPECT_TRUE(messaggio.contains(Testo(T::AccessoServerRifiutato))) << messaggio.toStdString();
    EXPECT_FALSE(messaggio.contains("Sbagliata-123")) << messaggio.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    // Nothing the program left in its folders holds the password.
    QDirIterator file(cartella.Percorso(), QDir::Files | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (file.hasNext()) {
        const QString f = file.next();
        EXPECT_FALSE(LeggiFile(f).contains(server.Password().toUtf8())) << f.toStdString();
    }
}

} // namespace
