// Archives on the tests' own PostgreSQL server: create-archive on a URI, and copy-archive
// there and back.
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

#include <gtest/gtest.h>

namespace {

QList<QVariantList> Righe(const Connessione& db, const QString& tabella) {
    QList<QVariantList> righe;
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
    void SetUp() override {
        ASSERT_TRUE(ServerPostgres::Condiviso().Avviato()) << ServerPostgres::Condiviso().Errore();
    }
    ServerPostgres& server = ServerPostgres::Condiviso();
    CartellaTemporanea cartella;
};

TEST_F(Server, CreateArchiveBuildsTheTablesInAnEmptyDatabaseAndRefusesOneThatHoldsAny) {
    const QString uri = server.NuovoDatabase();
    const Esito e = Esegui({"create-archive", uri});
    ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
    EXPECT_TRUE(TabellaMancante(Connessione::Apri(uri)).isEmpty());
    EXPECT_EQ(ProvaArchivioServer(uri), std::nullopt);

    const QString parziale = server.NuovoDatabase();
    ASSERT_TRUE(server.Sql(server.UltimoDatabase(), "CREATE TABLE \"Elenchi\" (x integer)"));
    // Said in the language asked for.
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const Esito rifiuto = Esegui(
            {"create-archive", parziale, "--language", lingua == Lingua::Italiano ? "it" : "en"});
        EXPECT_EQ(rifiuto.stato, 1);
        EXPECT_TRUE(rifiuto.errori.contains(Testo(T::TabellaGiaNelDatabase, lingua).arg("Elenchi")))
            << rifiuto.errori.toStdString();
    }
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
    EXPECT_EQ(indietro.uscita, "Forms copied: 1; lists: 1; checks: 5.\n");
    const Connessione da = Connessione::Apri(demo);
    const Connessione a = Connessione::Apri(ritorno);
    for (const char* t : {"TipiAssegni", "Elenchi", "DettaglioElenco"})
        EXPECT_EQ(Righe(a, t), Righe(da, t)) << t;
    // On the server, the next list continues after the highest copied.
    Connessione db = Connessione::Apri(uri);
    Cursore elenco = db.ApriTabella("Elenchi");
    elenco.AddNew();
    elenco.Imposta("Descrizione", QStringLiteral("Nuovo"));
    EXPECT_EQ(elenco.Update(), Righe(da, "Elenchi").size() + 1);
    // A target that holds the tables is refused, and keeps what it held.
    EXPECT_EQ(Esegui({"copy-archive", "--from", demo, "--to", uri}).stato, 1);
    EXPECT_EQ(Righe(Connessione::Apri(uri), "Elenchi").size(), Righe(da, "Elenchi").size() + 1);
}

} // namespace
