// The list operations on a real archive file: keys given by the store, copies that keep
// Nulls, deletes and copies that change nothing when the list is not there, and operations
// that write all or nothing.
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"

#include <gtest/gtest.h>

namespace {

class ArchivioElenchi : public ::testing::Test {
protected:
    void SetUp() override {
        CreaArchivioVuoto(cartella.Percorso("archivio.mdb"));
        db = Connessione::Apri(cartella.Percorso("archivio.mdb"));
        DistanziaChiavi(db);
    }
    // A list with `n` cheques; the cheque k is paid to "Beneficiario k" with k euro.
    qint32 Elenco(const QString& descrizione, int n) {
        const qint32 e = InserisciElenco(db, descrizione);
        for (int k = 1; k <= n; ++k) {
            Assegno a;
            a.elenco = e;
            a.importo = k * 10000;
            a.data = QDate(2026, 1, k);
            a.citta = "Bologna";
            a.intestazione = QStringLiteral("Beneficiario %1").arg(k);
            a.firma = k % 2 ? std::optional<QString>() : QStringLiteral("Firma");
            AggiungiAssegno(db, a);
            EXPECT_EQ(a.ordinale, k);
        }
        return e;
    }
    // Ordinale and payee of each cheque of a list, as stored.
    QStringList Contenuto(qint32 elenco) {
        QStringList righe;
        for (const Assegno& a : AssegniElenco(db, elenco))
            righe << QStringLiteral("%1 %2").arg(a.ordinale).arg(a.intestazione);
        return righe;
    }
    int Righe(const char* tabella) {
        return db.Query(QStringLiteral("SELECT * FROM %1").arg(tabella)).RecordCount();
    }
    CartellaTemporanea cartella;
    Connessione db;
};

TEST_F(ArchivioElenchi, ANewListGetsTheKeyTheStoreGaveIt) {
    const qint32 primo = InserisciElenco(db, "Primo");
    const qint32 secondo = InserisciElenco(db, "Secondo");
    const qint32 terzo = InserisciElenco(db, "Terzo");
    EXPECT_EQ(secondo, primo + 1);
    // Higher lists deleted: the next one still gets a number of its own, never an old one.
    ASSERT_TRUE(EliminaElenco(db, terzo));
    ASSERT_TRUE(EliminaElenco(db, secondo));
    const qint32 nuovo = InserisciElenco(db, "Nuovo");
    EXPECT_GT(nuovo, terzo);
    EXPECT_EQ(
        db.Query("SELECT Descrizione FROM Elenchi WHERE Indice = ?", {nuovo}).Testo("Descrizione"),
        "Nuovo");
    // Another program adding a list in between does not change what this one gets back.
    Connessione altro = Connessione::Apri(cartella.Percorso("archivio.mdb"));
    const qint32 mio = InserisciElenco(db, "Mio");
    InserisciElenco(altro, "Altrui");
    Assegno a;
    a.elenco = mio;
    a.data = QDate(2026, 1, 1);
    a.intestazione = "X";
    AggiungiAssegno(db, a);
    EXPECT_EQ(db.Query("SELECT Elenco FROM DettaglioElenco WHERE Indice = ?", {a.indice})
                  .Valore("Elenco")
                  .toInt(),
              mio);
}

TEST_F(ArchivioElenchi, CopyKeepsEveryFieldAndTheNulls) {
    const qint32 origine = Elenco("Origine", 3);
    db.Esegui("UPDATE DettaglioElenco SET Causa = NULL WHERE Ordinale = 1");
    db.Esegui("UPDATE DettaglioElenco SET Causa = '' WHERE Ordinale = 2");
    const Duplicato copia = DuplicaElenco(db, origine, "Copia");
    ASSERT_EQ(copia.esito, EsitoElenco::Fatto);
    const QList<Assegno> prima = AssegniElenco(db, origine);
    const QList<Assegno> dopo = AssegniElenco(db, copia.elenco);
    ASSERT_EQ(dopo.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dopo[i].elenco, copia.elenco);
        EXPECT_NE(dopo[i].indice, prima[i].indice);
        EXPECT_EQ(dopo[i].ordinale, prima[i].ordinale);
        EXPECT_EQ(dopo[i].importo, prima[i].importo);
        EXPECT_EQ(dopo[i].data, prima[i].data);
        EXPECT_EQ(dopo[i].citta, prima[i].citta);
        EXPECT_EQ(dopo[i].intestazione, prima[i].intestazione);
        EXPECT_EQ(dopo[i].firma, prima[i].firma) << i;
        EXPECT_EQ(dopo[i].causa, prima[i].causa) << i;
    }
    EXPECT_EQ(dopo[0].causa, std::nullopt);
    EXPECT_EQ(dopo[1].causa, std::optional<QString>(""));
    EXPECT_EQ(dopo[0].firma, std::nullopt);

    // An empty list copies into an empty list.
    const qint32 vuoto = InserisciElenco(db, "Vuoto");
    const Duplicato copiaVuota = DuplicaElenco(db, vuoto, "Copia del vuoto");
    EXPECT_EQ(copiaVuota.esito, EsitoElenco::Fatto);
    EXPECT_TRUE(AssegniElenco(db, copiaVuota.elenco).isEmpty());
}

TEST_F(ArchivioElenchi, CopyAndDeleteOfNoListChangeNothing) {
    const qint32 e = Elenco("Uno", 2);
    const int elenchi = Righe("Elenchi"), assegni = Righe("DettaglioElenco");
    EXPECT_EQ(DuplicaElenco(db, e + 50, "Copia").esito, EsitoElenco::Inesistente);
    EXPECT_FALSE(EliminaElenco(db, e + 50));
    // A taken description, in other letter case, is refused by copy and by rename.
    EXPECT_EQ(DuplicaElenco(db, e, "UNO").esito, EsitoElenco::DescrizioneUsata);
    const qint32 altro = InserisciElenco(db, "Altro");
    EXPECT_EQ(RinominaElenco(db, altro, "uno"), EsitoElenco::DescrizioneUsata);
    EXPECT_EQ(RinominaElenco(db, e + 50, "Nessuno"), EsitoElenco::Inesistente);
    EXPECT_EQ(Righe("Elenchi"), elenchi + 1);
    EXPECT_EQ(Righe("DettaglioElenco"), assegni);
    // A list keeps its own description, in any case, and may take one with an apostrophe.
    EXPECT_EQ(RinominaElenco(db, e, "UNO"), EsitoElenco::Fatto);
    EXPECT_EQ(RinominaElenco(db, e, "L'elenco"), EsitoElenco::Fatto);
    EXPECT_TRUE(DescrizioneUsata(db, "l'ELENCO"));
    EXPECT_FALSE(DescrizioneUsata(db, "l'ELENCO", e));
}

TEST_F(ArchivioElenchi, DeleteRemovesTheListAndOnlyItsCheques) {
    const qint32 a = Elenco("A", 3);
    const qint32 b = Elenco("B", 2);
    ASSERT_TRUE(EliminaElenco(db, a));
    EXPECT_FALSE(EsisteElenco(db, a));
    EXPECT_TRUE(AssegniElenco(db, a).isEmpty());
    EXPECT_EQ(Contenuto(b), QStringList({"1 Beneficiario 1", "2 Beneficiario 2"}));
}

TEST_F(ArchivioElenchi, DeletingACheckClosesTheGapInItsListOnly) {
    const qint32 a = Elenco("A", 5);
    const qint32 b = Elenco("B", 5);
    const qint32 terzo = AssegniElenco(db, a)[2].indice;
    EXPECT_EQ(EliminaAssegno(db, b, terzo), std::nullopt) << "a cheque of another list";
    EXPECT_EQ(EliminaAssegno(db, a, terzo), 3);
    EXPECT_EQ(Contenuto(a), QStringList({"1 Beneficiario 1", "2 Beneficiario 2", "3 Beneficiario 4",
                                         "4 Beneficiario 5"}));
    EXPECT_EQ(Contenuto(b).size(), 5);
    EXPECT_EQ(Contenuto(b).last(), "5 Beneficiario 5");
    EXPECT_EQ(EliminaAssegno(db, a, terzo), std::nullopt) << "already gone";
    // The next cheque comes after the last one.
    Assegno nuovo;
    nuovo.elenco = a;
    nuovo.data = QDate(2026, 2, 1);
    nuovo.intestazione = "Nuovo";
    AggiungiAssegno(db, nuovo);
    EXPECT_EQ(nuovo.ordinale, 5);
}

TEST_F(ArchivioElenchi, AFailurePartWayLeavesTheArchiveAsItWas) {
    const qint32 a = Elenco("A", 4);
    // The store refuses the third row written into DettaglioElenco, and any renumbering.
    db.Esegui("CREATE TEMP TRIGGER terzo BEFORE INSERT ON DettaglioElenco WHEN "
              "(SELECT count(*) FROM DettaglioElenco) >= 6 BEGIN SELECT RAISE(ABORT, 'full'); END");
    db.Esegui("CREATE TEMP TRIGGER numeri BEFORE UPDATE OF Ordinale ON DettaglioElenco BEGIN "
              "SELECT RAISE(ABORT, 'no'); END");
    const int elenchi = Righe("Elenchi");
    EXPECT_THROW(DuplicaElenco(db, a, "Copia"), ErroreArchivio);
    EXPECT_EQ(Righe("Elenchi"), elenchi) << "no list without its cheques";
    EXPECT_EQ(Righe("DettaglioElenco"), 4);
    EXPECT_THROW(EliminaAssegno(db, a, AssegniElenco(db, a)[1].indice), ErroreArchivio);
    EXPECT_EQ(Contenuto(a).size(), 4) << "no cheque deleted without the renumbering";
    db.Esegui("CREATE TEMP TRIGGER elenchi BEFORE DELETE ON Elenchi BEGIN "
              "SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(EliminaElenco(db, a), ErroreArchivio);
    EXPECT_EQ(Contenuto(a).size(), 4) << "no cheques deleted without their list";
}

TEST_F(ArchivioElenchi, AFullListAndAVanishedListRefuseANewCheque) {
    const qint32 a = Elenco("A", 1);
    db.Esegui("UPDATE DettaglioElenco SET Ordinale = 32767");
    Assegno x;
    x.elenco = a;
    x.data = QDate(2026, 1, 1);
    x.intestazione = "X";
    EXPECT_THROW(AggiungiAssegno(db, x), ErroreArchivio);
    x.elenco = a + 7;
    EXPECT_THROW(AggiungiAssegno(db, x), ErroreArchivio);
    EXPECT_EQ(Righe("DettaglioElenco"), 1);
}

} // namespace
