// The archive's administration through the real program: its upgrade, the copy that carries
// the print register, the clerks' rights on a server, and backups restored.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "ServerPostgres.h"
#include "StampaQString.h"
#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/LettoreRighe.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every row of the register, every field as text, in the order written.
QList<QStringList> RigheRegistro(const Connessione& db) {
    QList<QStringList> righe;
    LettoreRighe l(db, QStringLiteral("SELECT * FROM RegistroStampe ORDER BY Voce"));
    while (l.Avanza()) {
        QStringList riga;
        for (int i = 0; i < l.Colonne().size(); ++i)
            riga << l.Valore(i).toString();
        righe << riga;
    }
    return righe;
}

// A day's work in the register: a run of two cheques, its end, a form voided.
void GiornataNelRegistro(const Connessione& db) {
    const QList<VoceRegistro> scritte = EsecuzioneDiProva(db);
    AnnullaModulo(db, scritte.first().voce, QStringLiteral("inceppato"));
}

// The register's rows refuse to change, whoever asks: the engine's own refusal.
void RegistroImmutabile(const Connessione& db, const char* chi) {
    for (const char* sql : {"UPDATE RegistroStampe SET Importo = 1", "DELETE FROM RegistroStampe",
                            "DELETE FROM RegistroStampe WHERE Voce = 1"}) {
        try {
            db.Esegui(QString::fromLatin1(sql));
            ADD_FAILURE() << chi << ": " << sql << " was let through";
        } catch (const ErroreArchivio& e) {
            // The file's trigger speaks the language of the upgrade that made it.
            const QString detto = e.Messaggio() + e.Dettaglio();
            EXPECT_TRUE(detto.contains("append-only") ||
                        detto.contains(Testo(T::RegistroSoloAggiunte, Lingua::Italiano)) ||
                        detto.contains(Testo(T::RegistroSoloAggiunte, Lingua::Inglese)))
                << chi << ": " << sql << "\n"
                << e.Messaggio() << "\n"
                << e.Dettaglio();
        }
    }
}

QString TestoDi(const Esito& e) {
    return QStringLiteral("exit %1\n%2%3").arg(e.stato).arg(e.uscita, e.errori);
}

class Aggiorna : public ::testing::TestWithParam<MotoreProva> {
protected:
    bool Server() const { return GetParam() == MotoreProva::Server; }
    CartellaTemporanea cartella;
};

ENTRAMBI_I_MOTORI(Aggiorna);

// upgrade-archive on an archive of the release before the register: it says what it did, then
// that the archive is up to date; one newer than the program is refused, naming both versions.
TEST_P(Aggiorna, UpgradeArchiveSaysWhatItDidAndRefusesAnArchiveNewerThanTheProgram) {
    QString indirizzo = cartella.Percorso("vecchio.mdb");
    if (Server()) {
        ASSERT_TRUE(ServerPostgres::Condiviso().Avviato());
        indirizzo = ServerPostgres::Condiviso().NuovoDatabase();
    }
    ArchivioPrimaDelRegistro(indirizzo);
    const Esito fatto = Esegui({"upgrade-archive", indirizzo, "--language", "en"});
    EXPECT_EQ(fatto.stato, 0) << TestoDi(fatto);
    EXPECT_EQ(fatto.uscita, "Archive upgraded from version 1 to version 2.\n");
    {
        const Connessione db = Connessione::ApriSenzaAggiornare(indirizzo);
        EXPECT_TRUE(HaRegistro(db));
        EXPECT_EQ(VersioneDi(db), VersioneArchivio);
        EXPECT_EQ(db.Query("SELECT Importo FROM DettaglioElenco WHERE Indice = 907")
                      .Valore("Importo")
                      .toLongLong(),
                  3855000);
        VoceRegistro inizio;
        inizio.evento = EventoRegistro::Inizio;
        inizio.elenco = 41;
        AggiungiAlRegistro(db, {inizio});
        RegistroImmutabile(db, "after the upgrade");
    }
    const Esito ancora = Esegui({"upgrade-archive", indirizzo, "--language", "it"});
    EXPECT_EQ(ancora.stato, 0) << TestoDi(ancora);
    EXPECT_EQ(ancora.uscita, Testo(T::ArchivioGiaAggiornato, Lingua::Italiano).arg(2) + "\n");

    // A later program's archive.
    if (Server()) {
        ASSERT_TRUE(ServerPostgres::Condiviso().Sql(
            ServerPostgres::Condiviso().UltimoDatabase(),
            "COMMENT ON TABLE registrostampe IS 'Assegni archive version 3'"));
    } else {
        QProcess p;
        p.start("sqlite3", {indirizzo, "PRAGMA user_version = 3"});
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0);
    }
    const QString rifiuto =
        "assegni: " + Testo(T::ArchivioPiuRecente, Lingua::Inglese).arg(3).arg(2) + "\n" +
        indirizzo + "\n";
    for (const QStringList& compito :
         {QStringList{"upgrade-archive", indirizzo, "--language", "en"},
          QStringList{"print-report", "--database", indirizzo, "--list", "41", "--pdf",
                      cartella.Percorso("elenco.pdf"), "--language", "en"}}) {
        const Esito e = Esegui(compito);
        EXPECT_EQ(e.stato, 1) << compito[0];
        EXPECT_TRUE(e.errori.startsWith(rifiuto)) << compito[0] << "\n" << e.errori;
    }
    EXPECT_THROW(Connessione::Apri(indirizzo), ErroreVersioneArchivio);
}

// copy-archive carries the register whole between files and servers, its chain as whole in the
// copy, and gives the copy the register's triggers, indexes and version.
TEST(Copia, TheRegisterIsCopiedWholeFileToServerServerToFileFileToFile) {
    ServerPostgres& server = ServerPostgres::Condiviso();
    ASSERT_TRUE(server.Avviato());
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    GiornataNelRegistro(Connessione::Apri(demo));
    const QList<QStringList> originali = RigheRegistro(Connessione::Apri(demo));
    ASSERT_EQ(originali.size(), 5);

    const QString sulServer = server.NuovoDatabase();
    const QString ritorno = cartella.Percorso("ritorno.mdb");
    const QString altroFile = cartella.Percorso("copia.mdb");
    const struct {
        QString da, a;
    } copie[] = {{demo, sulServer}, {sulServer, ritorno}, {demo, altroFile}};
    for (const auto& c : copie) {
        const Esito e = Esegui({"copy-archive", "--from", c.da, "--to", c.a, "--language", "en"});
        ASSERT_EQ(e.stato, 0) << TestoDi(e);
        EXPECT_EQ(e.uscita,
                  "Forms copied: 1; lists: 1; checks: 5.\nPrint register rows copied: 5.\n");
        const Connessione copia = Connessione::ApriSenzaAggiornare(c.a);
        EXPECT_EQ(VersioneDi(copia), VersioneArchivio) << c.a;
        EXPECT_EQ(RigheRegistro(copia), originali) << c.a;
        EXPECT_EQ(VerificaCatena(copia).Messaggio(), Testo(T::RegistroIntegro).arg(5)) << c.a;
        RegistroImmutabile(copia, "the copy");
        // The indexes the upgrade makes.
        const Cursore indici = copia.Query(
            IndirizzoServer(c.a)
                ? "SELECT count(*) AS N FROM pg_indexes WHERE schemaname = current_schema() AND "
                  "indexname IN ('registrostampe_chiaveassegno', 'dettaglioelenco_elencoordinale')"
                : "SELECT count(*) AS N FROM sqlite_master WHERE type = 'index' AND name IN "
                  "('RegistroStampe_ChiaveAssegno', 'DettaglioElenco_ElencoOrdinale')");
        EXPECT_EQ(indici.Valore("N").toInt(), 2) << c.a;
    }
    // The chain goes on after the rows copied, in each copy.
    for (const auto& c : copie) {
        const Connessione copia = Connessione::Apri(c.a);
        VoceRegistro altra;
        altra.evento = EventoRegistro::Inizio;
        altra.elenco = 1;
        const VoceRegistro scritta = AggiungiAlRegistro(copia, {altra}).first();
        EXPECT_EQ(scritta.voce, 6) << c.a;
        EXPECT_EQ(scritta.hashPrecedente, originali.last().last()) << c.a;
        EXPECT_EQ(VerificaCatena(copia).Messaggio(), Testo(T::RegistroIntegro).arg(6)) << c.a;
    }
}

// The tests' own server with an office on it: the archive's owner, who is no superuser, and
// roles for the clerks, each made once for the whole server.
class Ufficio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Avviato()) << server.Errore();
        for (const char* r : {"titolare", "rossi", "verdi", "lettrice", "Cassa \"Due\""})
            Ruolo(QString::fromUtf8(r));
        server.NuovoDatabase();
        database = server.UltimoDatabase();
        // The owner of the database owns its schema public (PostgreSQL 15 on).
        ASSERT_TRUE(server.Sql(database, "ALTER DATABASE " + database +
                                             " OWNER TO titolare;\n"
                                             "ALTER SCHEMA public OWNER TO titolare;"));
    }
    void Ruolo(const QString& nome) {
        QString uscita;
        const QString citato = QString(nome).replace("\"", "\"\"");
        ASSERT_TRUE(server.Sql("postgres",
                               "DO $$ BEGIN CREATE ROLE \"" + citato +
                                   "\" LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$",
                               &uscita))
            << uscita;
    }
    QString Uri(const QString& ruolo) const { return server.UriSocket(database, ruolo); }
    // What the role may do on each of the archive's tables, as the server says it.
    QSet<QString> Diritti(const QString& ruolo) const {
        QString uscita;
        EXPECT_TRUE(server.Sql(
            database,
            "SELECT t.relname || ':' || p FROM pg_class t CROSS JOIN unnest(ARRAY['SELECT', "
            "'INSERT', 'UPDATE', 'DELETE', 'TRUNCATE']) p WHERE t.relnamespace = "
            "'public'::regnamespace AND t.relkind = 'r' AND has_table_privilege('" +
                QString(ruolo).replace("'", "''") + "', t.oid, p)",
            &uscita))
            << uscita;
        QSet<QString> d;
        for (const QString& riga : uscita.split('\n', Qt::SkipEmptyParts))
            d.insert(riga.trimmed());
        return d;
    }

    ServerPostgres& server = ServerPostgres::Condiviso();
    QString database;
    CartellaTemporanea cartella;
};

// A clerk keeps working on an archive of the last release until its owner upgrades it: what
// needs the register names the task; the clerk cannot upgrade, the owner can.
TEST_F(Ufficio, AClerkWorksOnAnArchiveOfTheLastReleaseUntilItsOwnerUpgradesIt) {
    ArchivioPrimaDelRegistro(Uri("titolare"));
    // The rights the README gave a clerk before the register.
    ASSERT_TRUE(server.Sql(database, "GRANT SELECT, INSERT, UPDATE, DELETE ON elenchi, "
                                     "tipiassegni, dettaglioelenco TO rossi"));
    {
        const Connessione db = Connessione::Apri(Uri("rossi"));
        EXPECT_FALSE(HaRegistro(db));
        EXPECT_EQ(db.Esegui("UPDATE DettaglioElenco SET Causa = 'Saldo' WHERE Indice = 907"), 1);
        VoceRegistro inizio;
        inizio.evento = EventoRegistro::Inizio;
        try {
            AggiungiAlRegistro(db, {inizio});
            ADD_FAILURE() << "a run recorded without the register";
        } catch (const ErroreArchivio& e) {
            EXPECT_EQ(e.Messaggio(), Testo(T::RegistroMancante));
        }
    }
    EXPECT_EQ(Esegui({"print-report", "--database", Uri("rossi"), "--list", "41", "--pdf",
                      cartella.Percorso("elenco.pdf")})
                  .stato,
              0);
    // A copy made by the clerk from the old archive holds an empty register.
    const QString copia = cartella.Percorso("copia.mdb");
    const Esito copiata =
        Esegui({"copy-archive", "--from", Uri("rossi"), "--to", copia, "--language", "en"});
    EXPECT_EQ(copiata.stato, 0) << TestoDi(copiata);
    EXPECT_TRUE(copiata.uscita.endsWith("Print register rows copied: 0.\n")) << copiata.uscita;
    {
        const Connessione c = Connessione::ApriSenzaAggiornare(copia);
        EXPECT_TRUE(HaRegistro(c));
        EXPECT_EQ(VersioneDi(c), VersioneArchivio);
        EXPECT_EQ(VerificaCatena(c).Messaggio(), Testo(T::RegistroIntegro).arg(0));
    }

    const Esito impiegato = Esegui({"upgrade-archive", Uri("rossi"), "--language", "en"});
    EXPECT_EQ(impiegato.stato, 1);
    EXPECT_EQ(impiegato.errori, "assegni: " + Testo(T::RegistroMancante, Lingua::Inglese) + "\n");
    EXPECT_FALSE(HaRegistro(Connessione::Apri(Uri("rossi"))));

    const Esito titolare = Esegui({"upgrade-archive", Uri("titolare"), "--language", "en"});
    EXPECT_EQ(titolare.stato, 0) << TestoDi(titolare);
    EXPECT_EQ(titolare.uscita, "Archive upgraded from version 1 to version 2.\n");
    // Opened by its owner, the archive would have been upgraded as it opened.
    const Connessione db = Connessione::Apri(Uri("titolare"));
    EXPECT_EQ(VersioneDi(db), VersioneArchivio);
    EXPECT_EQ(db.Query("SELECT Causa FROM DettaglioElenco WHERE Indice = 907").Testo("Causa"),
              "Saldo");
}

// grant-clerk gives exactly a clerk's rights or a reader's, says what it granted, and only
// for the archive's owner; the role's name reaches SQL only quoted.
TEST_F(Ufficio, GrantClerkGivesExactlyAClerksOrAReadersRights) {
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    ASSERT_EQ(Esegui({"copy-archive", "--from", demo, "--to", Uri("titolare")}).stato, 0);
    const QSet<QString> impiegato = {
        "tipiassegni:SELECT",     "tipiassegni:INSERT",     "tipiassegni:UPDATE",
        "tipiassegni:DELETE",     "elenchi:SELECT",         "elenchi:INSERT",
        "elenchi:UPDATE",         "elenchi:DELETE",         "dettaglioelenco:SELECT",
        "dettaglioelenco:INSERT", "dettaglioelenco:UPDATE", "dettaglioelenco:DELETE",
        "registrostampe:SELECT",  "registrostampe:INSERT"};
    const QSet<QString> lettore = {"tipiassegni:SELECT", "elenchi:SELECT", "dettaglioelenco:SELECT",
                                   "registrostampe:SELECT"};

    // rossi had more than a clerk's on the register, verdi will be a reader after a clerk; the
    // office keeps its database from PUBLIC.
    ASSERT_TRUE(server.Sql(database, "GRANT ALL ON ALL TABLES IN SCHEMA public TO rossi;\n"
                                     "REVOKE CONNECT, TEMPORARY ON DATABASE " +
                                         database + " FROM PUBLIC;"));
    const Esito r =
        Esegui({"grant-clerk", "--database", Uri("titolare"), "rossi", "--language", "en"});
    ASSERT_EQ(r.stato, 0) << TestoDi(r);
    // USAGE on public is PUBLIC's here: nothing to grant.
    EXPECT_EQ(r.uscita,
              Testo(T::DirittiImpiegato, Lingua::Inglese).arg("rossi") +
                  "\n    GRANT CONNECT, TEMPORARY ON DATABASE " + database + " TO rossi;\n" +
                  "    GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE \"elenchi\", "
                  "\"tipiassegni\", \"dettaglioelenco\" TO rossi;\n"
                  "    GRANT SELECT, INSERT ON TABLE \"registrostampe\" TO rossi;\n"
                  "    GRANT USAGE ON SEQUENCE public.elenchi_indice_seq, "
                  "public.tipiassegni_indice_seq, public.dettaglioelenco_indice_seq TO rossi;\n");
    EXPECT_EQ(Diritti("rossi"), impiegato);
    for (const QStringList& a : {QStringList{"verdi"}, QStringList{"verdi", "--read-only"},
                                 QStringList{"lettrice", "--read-only"}})
        ASSERT_EQ(Esegui(QStringList{"grant-clerk", "--database", Uri("titolare")} + a).stato, 0)
            << a.join(' ');
    EXPECT_EQ(Diritti("verdi"), lettore);
    EXPECT_EQ(Diritti("lettrice"), lettore);
    const Esito l = Esegui({"grant-clerk", "--database", Uri("titolare"), "--read-only",
                            "Cassa \"Due\"", "--language", "it"});
    ASSERT_EQ(l.stato, 0) << TestoDi(l);
    EXPECT_TRUE(l.uscita.startsWith(
        Testo(T::DirittiLettore, Lingua::Italiano).arg(QString::fromUtf8("Cassa \"Due\""))))
        << l.uscita;
    EXPECT_TRUE(l.uscita.contains("TO \"Cassa \"\"Due\"\"\";")) << l.uscita;
    EXPECT_EQ(Diritti("Cassa \"Due\""), lettore);

    // Refusals: exit 1, nothing changed.
    const QString rifiutoRuolo = "rossi\"; DROP TABLE elenchi; --";
    const struct {
        QStringList argomenti;
        QString messaggio;
    } rifiuti[] = {
        {{"--database", Uri("rossi"), "lettrice"},
         Testo(T::DirittiSoloDalProprietario, Lingua::Inglese).arg("rossi")},
        {{"--database", Uri("titolare"), rifiutoRuolo},
         Testo(T::RuoloInesistente, Lingua::Inglese).arg(rifiutoRuolo)},
        {{"--database", Uri("titolare"), "titolare"},
         Testo(T::RuoloProprietario, Lingua::Inglese).arg("titolare")},
        {{"--database", demo, "rossi"}, Testo(T::DirittiSoloSuServer, Lingua::Inglese)},
    };
    for (const auto& rifiuto : rifiuti) {
        const Esito e = Esegui(QStringList{"grant-clerk", "--language", "en"} + rifiuto.argomenti);
        EXPECT_EQ(e.stato, 1) << rifiuto.argomenti.join(' ');
        EXPECT_EQ(e.errori, "assegni: " + rifiuto.messaggio + "\n") << rifiuto.argomenti.join(' ');
    }
    EXPECT_EQ(Diritti("lettrice"), lettore);
    EXPECT_EQ(Diritti("rossi"), impiegato);
    EXPECT_EQ(Esegui({"grant-clerk", "--database", Uri("titolare")}).stato, 2);

    // The clerk does every clerk's task.
    const QString righeCsv = cartella.Percorso("righe.csv");
    ScriviFile(righeCsv, "Parma;30/12/2026;Forni Emiliani;150;Acconto\n");
    // A model of a new description, for import-models.
    const QString modelli = cartella.Percorso("nuovo.json");
    {
        const QString json = cartella.Percorso("esportati.json");
        ASSERT_EQ(Esegui({"export-models", "--database", demo, "--out", json}).stato, 0);
        ScriviFile(modelli, LeggiFile(json).replace("Banca Popolare A4", "Banca Popolare bis"));
    }
    const auto compiti = [&](const QString& ruolo) {
        const QString pdf = cartella.Percorso(ruolo + ".pdf");
        QList<QStringList> lista = {
            {"create-list", "--description", "Spese gennaio"},
            {"import-list", "--list", "2", "--file", righeCsv, "--separator", ";", "--city", "1",
             "--date", "2", "--payee", "3", "--amount", "4", "--reason", "5", "--language", "it"},
            {"print-cheques", "--list", "2", "--model", "Banca Popolare A4", "--pdf", pdf},
            {"print-report", "--list", "1", "--pdf", pdf},
            {"print-mask", "--model", "Banca Popolare A4", "--pdf", pdf},
            {"export-models", "--out", cartella.Percorso(ruolo + ".json")},
            {"import-models", modelli},
            {"copy-archive", "--to", cartella.Percorso(ruolo + "-copia.mdb")},
        };
        for (QStringList& c : lista) {
            c.insert(1, c[0] == "copy-archive" ? "--from" : "--database");
            c.insert(2, Uri(ruolo));
        }
        return lista;
    };
    for (const QStringList& c : compiti("rossi")) {
        const Esito e = Esegui(c);
        EXPECT_EQ(e.stato, 0) << c[0] << "\n" << TestoDi(e);
    }
    {
        const Connessione db = Connessione::Apri(Uri("rossi"));
        EXPECT_EQ(db.Esegui("UPDATE DettaglioElenco SET Causa = 'Saldo' WHERE Elenco = 2"), 1);
        EXPECT_EQ(db.Esegui("DELETE FROM DettaglioElenco WHERE Elenco = 2"), 1);
        VoceRegistro inizio;
        inizio.evento = EventoRegistro::Inizio;
        inizio.elenco = 1;
        EXPECT_NO_THROW(AggiungiAlRegistro(db, {inizio}));
        // Without the right: the trigger's refusal for a clerk who has it is below.
        for (const char* sql : {"UPDATE RegistroStampe SET Importo = 1",
                                "DELETE FROM RegistroStampe", "TRUNCATE RegistroStampe"})
            EXPECT_THROW(db.Esegui(sql), ErroreArchivio) << sql;
    }
    // The reader reads and prints reports, and writes nothing.
    const QList<QStringList> lettura = compiti("lettrice");
    for (int i = 0; i < lettura.size(); ++i) {
        if (lettura[i][0] == "print-cheques")
            continue; // it records the run in the register
        const bool scrive = lettura[i][0] == "create-list" || lettura[i][0] == "import-list" ||
                            lettura[i][0] == "import-models";
        const Esito e = Esegui(lettura[i]);
        EXPECT_EQ(e.stato, scrive ? 1 : 0) << lettura[i][0] << "\n" << TestoDi(e);
    }
    {
        const Connessione db = Connessione::Apri(Uri("lettrice"));
        VoceRegistro inizio;
        inizio.evento = EventoRegistro::Inizio;
        EXPECT_THROW(AggiungiAlRegistro(db, {inizio}), ErroreArchivio);
        EXPECT_THROW(db.Esegui("UPDATE DettaglioElenco SET Causa = 'x'"), ErroreArchivio);
        EXPECT_THROW(db.Esegui("UPDATE RegistroStampe SET Importo = 1"), ErroreArchivio);
    }
    EXPECT_TRUE(VerificaCatena(Connessione::Apri(Uri("titolare"))).Integro());
}

// The register's trigger refuses an UPDATE or a DELETE of its rows to every role: a clerk
// given those rights by mistake, and the archive's owner.
TEST_F(Ufficio, TheTriggerRefusesTheClerksAndTheOwnersUpdateAndDelete) {
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    ASSERT_EQ(Esegui({"copy-archive", "--from", demo, "--to", Uri("titolare")}).stato, 0);
    GiornataNelRegistro(Connessione::Apri(Uri("titolare")));
    ASSERT_TRUE(server.Sql(database, "GRANT ALL ON ALL TABLES IN SCHEMA public TO verdi"));
    for (const char* ruolo : {"verdi", "titolare"}) {
        const Connessione db = Connessione::Apri(Uri(ruolo));
        RegistroImmutabile(db, ruolo);
        EXPECT_THROW(db.Esegui("TRUNCATE RegistroStampe"), ErroreArchivio) << ruolo;
    }
    EXPECT_EQ(VerificaCatena(Connessione::Apri(Uri("titolare"))).Messaggio(),
              Testo(T::RegistroIntegro).arg(5));
}

// Backups as the README gives them: pg_dump -Fc of a server archive restored with pg_restore
// into a new database, and copy-archive of a file while a clerk is writing in it; each prints
// the same report as the archive it was taken from.
TEST(Copie, ABackupRestoredPrintsTheSameReport) {
    ServerPostgres& server = ServerPostgres::Condiviso();
    ASSERT_TRUE(server.Avviato());
    CartellaTemporanea cartella;
    const auto report = [&](const QString& archivio) {
        const QString pdf = cartella.Percorso("report.pdf");
        QFile::remove(pdf);
        const Esito e = Esegui({"print-report", "--database", archivio, "--list", "1", "--pdf", pdf,
                                "--language", "en"});
        EXPECT_EQ(e.stato, 0) << TestoDi(e);
        return TestoPdf(pdf);
    };

    // The server: a dump in the custom format, restored into a new database.
    const QString uri = DimostrazioneProva(MotoreProva::Server, cartella);
    GiornataNelRegistro(Connessione::Apri(uri));
    const QString atteso = report(uri);
    ASSERT_TRUE(atteso.contains("Fornitori dicembre 2026")) << atteso;
    const QString copia = cartella.Percorso("assegni.dump");
    QString uscita;
    ASSERT_TRUE(server.Strumento("pg_dump", {"-Fc", "-f", copia, "-d", uri}, &uscita)) << uscita;
    ASSERT_TRUE(server.Sql("postgres",
                           "CREATE DATABASE ripristino TEMPLATE template0 ENCODING "
                           "'UTF8'",
                           &uscita))
        << uscita;
    ASSERT_TRUE(
        server.Strumento("pg_restore", {"-d", server.UriSocket("ripristino"), copia}, &uscita))
        << uscita;
    const QString ripristinato = server.UriSocket("ripristino");
    EXPECT_EQ(report(ripristinato), atteso);
    {
        const Connessione db = Connessione::ApriSenzaAggiornare(ripristinato);
        EXPECT_EQ(VersioneDi(db), VersioneArchivio);
        EXPECT_EQ(RigheRegistro(db), RigheRegistro(Connessione::Apri(uri)));
        EXPECT_EQ(VerificaCatena(db).Messaggio(), Testo(T::RegistroIntegro).arg(5));
        RegistroImmutabile(db, "restored");
    }
    // An administrator's own pattern: ILIKE under the deterministic collation, as the README
    // says; a bare LIKE or ILIKE on the case-blind texts is refused by the server.
    ASSERT_TRUE(server.Sql("ripristino",
                           "SELECT count(*) FROM dettaglioelenco WHERE intestazione COLLATE "
                           "\"und-x-icu\" ILIKE 'IDRAULICA%'",
                           &uscita))
        << uscita;
    EXPECT_EQ(uscita.trimmed(), "1");
    for (const char* confronto : {"LIKE", "ILIKE"})
        EXPECT_FALSE(
            server.Sql("ripristino", QStringLiteral("SELECT count(*) FROM dettaglioelenco WHERE "
                                                    "intestazione %1 'Idraulica%'")
                                         .arg(confronto)))
            << confronto;
    ASSERT_TRUE(server.Sql("postgres", "DROP DATABASE ripristino"));

    // The file: copied while a clerk holds a write half done; the copy is the archive as it
    // stood before it.
    const QString vivo = CreaDimostrazione(cartella.Percorso("ufficio"));
    GiornataNelRegistro(Connessione::Apri(vivo));
    const QString prima = report(vivo);
    const QString salvata = cartella.Percorso("salvata.mdb");
    {
        const Connessione impiegato = Connessione::Apri(vivo);
        Transazione scrittura(impiegato);
        impiegato.Esegui("UPDATE DettaglioElenco SET Intestazione = 'Scritta a metà'");
        const Esito e = Esegui({"copy-archive", "--from", vivo, "--to", salvata});
        EXPECT_EQ(e.stato, 0) << TestoDi(e);
        scrittura.Conferma();
    }
    EXPECT_NE(report(vivo), prima);
    EXPECT_EQ(report(salvata), prima);
    EXPECT_EQ(RigheRegistro(Connessione::Apri(salvata)), RigheRegistro(Connessione::Apri(vivo)));
    EXPECT_TRUE(VerificaCatena(Connessione::Apri(salvata)).Integro());
}

} // namespace
