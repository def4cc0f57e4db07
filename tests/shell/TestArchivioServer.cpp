// Archives on the tests' own PostgreSQL server: create-archive on a URI, and copy-archive
// there and back.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "ServerPostgres.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/GestioneArchivi.h"
#include "archive/LettoreRighe.h"
#include "archive/Schema.h"
#include "base/Testi.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns the rows as text, sorted by Indice, so that tables read from two different engines can
// be compared with ==. Without the ORDER BY the engine could give the rows in another order and
// equal tables would seem to differ. The table must have an Indice column.
QList<QVariantList> Righe(const Connessione& db, const QString& tabella) {
    QList<QVariantList> righe;
    // Names go through Identificatore because PostgreSQL folds an unquoted mixed-case name to
    // lower case: Elenchi would be looked up as elenchi and not found.
    LettoreRighe l(db, "SELECT * FROM " + db.Identificatore(tabella) + " ORDER BY " +
                           db.Identificatore("Indice"));
    while (l.Avanza()) {
        QVariantList riga;
        for (int i = 0; i < l.Colonne().size(); ++i)
            riga << l.Valore(i).toString(); // the same text whatever type the engine gives
        righe << riga;
    }
    return righe;
}

class Server : public ::testing::Test {
protected:
    // ASSERT, not EXPECT: a fatal failure here makes googletest skip the test body, so no test
    // goes on without a server.
    void SetUp() override {
        ASSERT_TRUE(ServerPostgres::Condiviso().Avviato()) << ServerPostgres::Condiviso().Errore();
    }
    // One server serves all these tests, so each makes its own database with NuovoDatabase.
    // UltimoDatabase follows the newest one: read it before making another.
    ServerPostgres& server = ServerPostgres::Condiviso();
    CartellaTemporanea cartella;
};

TEST_F(Server, CreateArchiveBuildsTheTablesInAnEmptyDatabaseAndRefusesOneThatHoldsAny) {
    const QString uri = server.NuovoDatabase();
    const Esito e = Esegui({"create-archive", uri});
    ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
    // An empty answer means that no table of the archive is missing.
    EXPECT_TRUE(TabellaMancante(Connessione::Apri(uri)).isEmpty());
    EXPECT_EQ(ProvaArchivioServer(uri), std::nullopt);

    const QString parziale = server.NuovoDatabase();
    // One table with an archive's name, whatever its columns, is enough for the refusal. The
    // quotes keep its capital letter.
    ASSERT_TRUE(server.Sql(server.UltimoDatabase(), "CREATE TABLE \"Elenchi\" (x integer)"));
    // Said in the language asked for.
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const Esito rifiuto = Esegui(
            {"create-archive", parziale, "--language", lingua == Lingua::Italiano ? "it" : "en"});
        EXPECT_EQ(rifiuto.stato, 1);
        EXPECT_TRUE(rifiuto.errori.contains(Testo(T::TabellaGiaNelDatabase, lingua).arg("Elenchi")))
            << rifiuto.errori.toStdString();
    }
    // In the language asked for, every line of it.
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const Esito copia =
        Esegui({"copy-archive", "--from", demo, "--to", parziale, "--language", "it"});
    // The whole text is compared, so one more line, or one in another language, fails here; the
    // loop above only looks for the message inside the output.
    EXPECT_EQ(copia.errori,
              "assegni: " + Testo(T::TabellaGiaNelDatabase, Lingua::Italiano).arg("Elenchi") +
                  "\n");
    // Read after all three refusals: any table that create-archive or copy-archive had built
    // before giving up would be in this list beside Elenchi.
    QString tabelle;
    server.Sql(server.UltimoDatabase(),
               "SELECT string_agg(table_name, ',') FROM information_schema.tables WHERE "
               "table_schema = 'public'",
               &tabelle);
    EXPECT_EQ(tabelle.trimmed(), "Elenchi");
    EXPECT_NE(ProvaArchivioServer(parziale), std::nullopt);
}

TEST_F(Server, ACopyToTheServerAndBackGivesTheSameRows) {
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const QString uri = server.NuovoDatabase();
    const QString ritorno = cartella.Percorso("ritorno.mdb");
    ASSERT_EQ(Esegui({"copy-archive", "--from", demo, "--to", uri}).stato, 0);
    const Esito indietro =
        Esegui({"copy-archive", "--from", uri, "--to", ritorno, "--language", "en"});
    ASSERT_EQ(indietro.stato, 0) << indietro.errori.toStdString();
    // The counts are those of the demonstration archive, and the English words are why the command
    // above passes --language en.
    EXPECT_EQ(indietro.uscita,
              "Forms copied: 1; lists: 1; checks: 5.\nPrint register rows copied: 0.\n");
    const Connessione da = Connessione::Apri(demo);
    const Connessione a = Connessione::Apri(ritorno);
    for (const char* t : {"TipiAssegni", "Elenchi", "DettaglioElenco"})
        EXPECT_EQ(Righe(a, t), Righe(da, t)) << t;
    // On the server, the next list continues after the highest copied.
    Connessione db = Connessione::Apri(uri);
    Cursore elenco = db.ApriTabella("Elenchi");
    elenco.AddNew();
    elenco.Imposta("Descrizione", QStringLiteral("Nuovo"));
    // The demonstration has one list, so Update must give 2. Numbering that began afresh would
    // give 1, which the copied list already has. Comparing with the row count holds only while the
    // demonstration numbers its lists from 1 without gaps.
    EXPECT_EQ(elenco.Update(), Righe(da, "Elenchi").size() + 1);
    // A target that holds the tables is refused, and keeps what it held.
    EXPECT_EQ(Esegui({"copy-archive", "--from", demo, "--to", uri}).stato, 1);
    // Still two lists, the copied one and Nuovo: a copy that replaced the rows would leave 1, one
    // that added to them 3.
    EXPECT_EQ(Righe(Connessione::Apri(uri), "Elenchi").size(), Righe(da, "Elenchi").size() + 1);
}

// What the server warns of as a connection starts (here a collation version it recorded that
// is not the system's) is the administrator's business: libpq's lines never come before the
// program's own, nor without them.
TEST_F(Server, TheServersWarningsAreNotPrinted) {
    const QString uri = server.NuovoDatabase();
    ASSERT_EQ(Esegui({"create-archive", uri}).stato, 0);
    // Every connection to this database from here on draws PostgreSQL's warning, so the two
    // commands below, one that succeeds and one that fails, both meet it.
    ASSERT_TRUE(server.Sql(server.UltimoDatabase(),
                           "UPDATE pg_database SET datcollversion = '0.0' WHERE datname = "
                           "current_database()"));
    const Esito esporta = Esegui({"export-models", "--database", uri, "--out",
                                  cartella.Percorso("modelli.json"), "--language", "en"});
    EXPECT_EQ(esporta.stato, 0);
    EXPECT_EQ(esporta.errori, "");
    const Esito stampa =
        Esegui({"print-cheques", "--database", uri, "--list", "7", "--model", "Nessuno", "--pdf",
                cartella.Percorso("assegni.pdf"), "--language", "en"});
    EXPECT_EQ(stampa.stato, 1);
    // The program's own line has to come first; the next check covers the lines after it.
    EXPECT_TRUE(stampa.errori.startsWith("assegni: ")) << stampa.errori.toStdString();
    EXPECT_FALSE(stampa.errori.contains("WARNING")) << stampa.errori.toStdString();
}

// A printing task opens its archive once and prints from that one connection: a second one
// would be a second login on the server, and could read another state of the archive.
TEST_F(Server, APrintingTaskConnectsToTheArchiveOnce) {
    const QString uri = DimostrazioneProva(MotoreProva::Server, cartella);
    // Kept now, because SessioniFinite needs the name of this database for every task.
    const QString database = server.UltimoDatabase();
    const QString pdf = cartella.Percorso("stampa.pdf");
    const QList<QStringList> compiti = {
        {"print-cheques", "--database", uri, "--list", "1", "--model", "Banca Popolare A4", "--pdf",
         pdf},
        {"print-mask", "--database", uri, "--model", "Banca Popolare A4", "--pdf", pdf},
        {"print-report", "--database", uri, "--list", "1", "--pdf", pdf},
    };
    for (const QStringList& compito : compiti) {
        // The three tasks write to the same path: a file left by the one before would satisfy the
        // check that the PDF exists.
        QFile::remove(pdf);
        // Read again before each task, so that only that task's sessions are counted: 4 before and
        // 5 after is one connection, 6 would be two. The test itself must not open and close a
        // connection to this database between the two readings.
        const int prima = server.SessioniFinite(database);
        ASSERT_GE(prima, 0);
        const Esito e = Esegui(compito);
        ASSERT_EQ(e.stato, 0) << compito[0].toStdString() << e.errori.toStdString();
        EXPECT_TRUE(QFile::exists(pdf)) << compito[0].toStdString();
        EXPECT_EQ(server.SessioniFinite(database) - prima, 1) << compito[0].toStdString();
    }
}

// libpq's "key=value" form names an archive wherever a URI does.
TEST_F(Server, AKeyValueAddressIsAServerArchive) {
    // The URI returned is not used: the address below is put together from the database's name.
    server.NuovoDatabase();
    // libpq takes a host that is a directory path as the place of a Unix socket. The last arg
    // fills %3 and %4 in one pass, so a % in the user's name is not read as another marker.
    const QString indirizzo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                  .arg(server.CartellaSocket())
                                  .arg(server.Porta())
                                  .arg(server.Superutente(), server.UltimoDatabase());
    const Esito crea = Esegui({"create-archive", indirizzo});
    ASSERT_EQ(crea.stato, 0) << crea.errori.toStdString();
    // Opened by URI, to show that both forms reach the same database: had the key=value text been
    // taken for a file name, the tables would be missing here.
    EXPECT_TRUE(
        TabellaMancante(Connessione::Apri(server.UriSocket(server.UltimoDatabase()))).isEmpty());
    const QString copia = cartella.Percorso("copia.mdb");
    const Esito esporta = Esegui(
        {"export-models", "--database", indirizzo, "--out", cartella.Percorso("modelli.json")});
    EXPECT_EQ(esporta.stato, 0) << esporta.errori.toStdString();
    EXPECT_EQ(Esegui({"copy-archive", "--from", indirizzo, "--to", copia}).stato, 0);
    EXPECT_TRUE(TabellaMancante(Connessione::Apri(copia)).isEmpty());
}

// A database that cannot hold every character is refused before anything is built in it.
TEST_F(Server, ADatabaseThatIsNotUtf8IsRefusedByCreateAndCopy) {
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    // Only a place to run the CREATE DATABASE from, since a statement needs a database to connect
    // to.
    server.NuovoDatabase();
    // PostgreSQL allows an encoding other than the template's only when copying template0, and the
    // C locale goes with any encoding.
    ASSERT_TRUE(server.Sql(server.UltimoDatabase(),
                           "CREATE DATABASE latino ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' "
                           "TEMPLATE template0"));
    const QString uri = server.UriSocket("latino");
    // create-archive speaks the user's language.
    const QStringList messaggi = {
        "assegni: " + Testo(T::DatabaseNonUtf8, Lingua::Italiano).arg("LATIN1") + "\n",
        "assegni: " + Testo(T::DatabaseNonUtf8, Lingua::Inglese).arg("LATIN1") + "\n"};
    // create-archive is given no --language, so its message may be in either language; both are
    // accepted, but as the whole output.
    for (const QStringList& argomenti :
         {QStringList{"create-archive", uri},
          QStringList{"copy-archive", "--from", demo, "--to", uri, "--language", "en"}}) {
        const Esito e = Esegui(argomenti);
        EXPECT_EQ(e.stato, 1);
        EXPECT_TRUE(messaggi.contains(e.errori)) << argomenti.join(' ').toStdString() << "\n"
                                                 << e.errori.toStdString();
    }
    QString tabelle;
    ASSERT_TRUE(server.Sql("latino",
                           "SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                           "'public'",
                           &tabelle));
    EXPECT_EQ(tabelle.trimmed(), "0");
}

// A file written before it compared descriptions as a server does may hold two that the
// server takes as one: the copy names the row it cannot copy and leaves the database empty.
TEST_F(Server, ACopyTheServerRefusesNamesTheRowAndWritesNothing) {
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    {
        // The block closes this connection before the program opens the same file.
        Connessione db = Connessione::Apri(demo);
        // Skips the first two columns, Indice and Descrizione, to which the INSERT below gives
        // values of its own. This relies on their being first in the table.
        QStringList campi = db.Colonne("TipiAssegni").mid(2);
        for (QString& c : campi)
            c = db.Identificatore(c);
        // U+FB00 is the ff ligature, one character: the description has five characters and OFFICE
        // six, so the file sees two different texts where the server sees one.
        db.Esegui("UPDATE TipiAssegni SET Descrizione = ? WHERE Indice = 1",
                  {QString::fromUtf16(u"O\ufb00ice")});
        // Row 25 repeats row 1 in everything but number and description, so only the uniqueness of
        // the description can stop it.
        db.Esegui("INSERT INTO TipiAssegni (Indice, Descrizione, " + campi.join(", ") +
                  ") SELECT 25, 'OFFICE', " + campi.join(", ") +
                  " FROM TipiAssegni WHERE Indice = 1");
    }
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        // A new database for each language, so that the second refusal cannot come from something
        // the first run left.
        const QString uri = server.NuovoDatabase();
        const Esito e = Esegui({"copy-archive", "--from", demo, "--to", uri, "--language",
                                lingua == Lingua::Italiano ? "it" : "en"});
        EXPECT_EQ(e.stato, 1);
        const QStringList righe = e.errori.split(u'\n');
        // Guards righe[1] below: output without a line break would split into a single item.
        ASSERT_GE(righe.size(), 2) << e.errori;
        EXPECT_EQ(righe[0],
                  "assegni: " +
                      Testo(T::RigaNonCopiata, lingua).arg("TipiAssegni", "25", "OFFICE"));
        // The second line gives the server's reason, recognised by the name of the constraint.
        EXPECT_TRUE(righe[1].contains("TipiAssegni_Descrizione_unico")) << e.errori;
        EXPECT_EQ(e.uscita, "");
        QString tabelle;
        ASSERT_TRUE(server.Sql(server.UltimoDatabase(),
                               "SELECT count(*) FROM information_schema.tables WHERE "
                               "table_schema = 'public'",
                               &tabelle));
        // Zero tables, not just zero rows: the tables built for the copy must go too when a row is
        // refused.
        EXPECT_EQ(tabelle.trimmed(), "0");
    }
}

} // namespace
