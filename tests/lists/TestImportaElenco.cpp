// The import of delimited text on real archive files: how a line splits, how a file is read
// whatever its line ends and code page, and an import that stores all of the file or none.
#include "CartellaTemporanea.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/Valori.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/ImportaElenco.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct CasoRiga {
    const char* riga;
    char16_t separatore;
    QStringList campi;
};

TEST(SeparaCampi, ATableOfLines) {
    const CasoRiga casi[] = {
        {"a,b,c", u',', {"a", "b", "c"}},
        {"  a , b ,c  ", u',', {"a", "b", "c"}},
        // A separator in the last place opens an empty last field.
        {"a,b,", u',', {"a", "b", ""}},
        {"a;b;;d", u';', {"a", "b", "", "d"}},
        // Only the space is a blank: Tab keeps the empty outer fields.
        {"\ta\tb\t", u'\t', {"", "a", "b", ""}},
        {"\t\t", u'\t', {"", "", ""}},
        {"solo", u',', {"solo"}},
        {"   ", u',', {}},
        {"", u',', {}},
        // A separator inside quotes still cuts.
        {"\"Rossi, Mario\",100", u',', {"\"Rossi", "Mario\"", "100"}},
        {"x|\"y\"|z", u'|', {"x", "\"y\"", "z"}},
    };
    for (const CasoRiga& c : casi)
        EXPECT_EQ(SeparaCampi(QString::fromUtf8(c.riga), QChar(c.separatore)), c.campi) << c.riga;
}

TEST(TogliVirgolette, QuotesComeOffBothEndsOnly) {
    const struct {
        const char* campo;
        std::optional<QString> risultato;
    } casi[] = {
        {"", QString()},
        {"abc", QStringLiteral("abc")},
        {"\"abc\"", QStringLiteral("abc")},
        {"\"\"", QString()},
        // Doubled quotes inside are kept as they are.
        {"\"a\"\"b\"", QStringLiteral("a\"\"b")},
        {"a\"b", QStringLiteral("a\"b")},
        {"\"Rossi", std::nullopt},
        {"Mario\"", std::nullopt},
        {"\"", std::nullopt},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TogliVirgolette(QString::fromUtf8(c.campo)), c.risultato) << c.campo;
}

TEST(DecodificaTesto, Utf8WithOrWithoutMarkElseWindows1252) {
    EXPECT_EQ(DecodificaTesto("\xEF\xBB\xBF"
                              "Citt\xC3\xA0"),
              QString::fromUtf8("Città"));
    EXPECT_EQ(DecodificaTesto("Citt\xC3\xA0"), QString::fromUtf8("Città"));
    EXPECT_EQ(DecodificaTesto("Citt\xE0 \x80"), QString::fromUtf8("Città €"));
}

TEST(PassiIndicatore, FiveThenTensUpToTheEnd) {
    PassiIndicatore passi(100);
    QList<int> visti{passi.Iniziale()};
    for (int letti = 0; letti <= 1000; ++letti)
        if (const std::optional<int> v = passi.Passo(letti, 1000))
            visti << *v;
    EXPECT_EQ(visti, (QList<int>{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

class Importazione : public ::testing::Test {
protected:
    void SetUp() override {
        Stato().LinguaCorrente = Lingua::Italiano;
        CreaArchivioVuoto(cartella.Percorso("archivio.mdb"));
        db = Connessione::Apri(cartella.Percorso("archivio.mdb"));
        elenco = InserisciElenco(db, "Importati");
        r.elenco = elenco;
        r.file = cartella.Percorso("ingresso.txt");
        r.oggi = QDate(2026, 3, 1);
        r.posizioni.intestazione = 1;
        r.posizioni.importo = 2;
    }
    void File(const QByteArray& contenuto) {
        QFile f(r.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contenuto), contenuto.size());
    }
    // Ordinale, payee and amount of each cheque, as stored.
    QStringList Contenuto() {
        QStringList righe;
        for (const Assegno& a : AssegniElenco(db, elenco))
            righe << QStringLiteral("%1 %2 %3").arg(a.ordinale).arg(a.intestazione).arg(a.importo);
        return righe;
    }
    CartellaTemporanea cartella;
    Connessione db;
    qint32 elenco = 0;
    RichiestaImportazione r;
};

TEST_F(Importazione, EachLineEndGivesTheSameRowsAndBlankLinesUseNoOrdinale) {
    for (const char* fine : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(QByteArray(fine).toHex().constData());
        db.Esegui("DELETE FROM DettaglioElenco");
        const QByteArray f(fine);
        File("Rossi,10" + f + f + "   " + f + "Bianchi,1.234,5" + f);
        // 1.234,5 splits at the comma: the amount is 1.234.
        EXPECT_EQ(ImportaElenco(db, r), 2);
        EXPECT_EQ(Contenuto(), (QStringList{"1 Rossi 100000", "2 Bianchi 12340000"}));
    }
}

TEST_F(Importazione, OnlyTheChosenFieldsAreSet) {
    File("Rossi,10\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    const Assegno a = AssegniElenco(db, elenco).constFirst();
    EXPECT_EQ(a.citta, QString());
    EXPECT_EQ(a.data, DataArchivio::Zero);
    EXPECT_FALSE(a.firma);
    EXPECT_FALSE(a.causa);
}

TEST_F(Importazione, AllFieldsByTheLanguagesRules) {
    r.separatore = u'\t';
    r.posizioni = {5, 3, 2, 4, 6, 7};
    File("\tBologna\t15/03/2026\tRossi\t1.234,50\tAnna\tAffitto\t\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    r.lingua = Lingua::Inglese;
    File("\tBologna\t03/15/2026\tRossi\t1,234.50\t\"\"\t\"Rent\"\t\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    const QList<Assegno> a = AssegniElenco(db, elenco);
    ASSERT_EQ(a.size(), 2);
    for (const Assegno& x : a) {
        EXPECT_EQ(x.citta, "Bologna");
        EXPECT_EQ(x.data, QDate(2026, 3, 15));
        EXPECT_EQ(x.intestazione, "Rossi");
        EXPECT_EQ(x.importo, 12345000);
    }
    EXPECT_EQ(a[0].firma, QString("Anna"));
    EXPECT_EQ(a[1].firma, QString(""));
    EXPECT_EQ(a[1].causa, QString("Rent"));
}

TEST_F(Importazione, CodePagesAreDecidedPerFile) {
    r.posizioni = {2, 0, 1, 0, 0, 0};
    File("Citt\xE0,1\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    File("\xEF\xBB\xBF"
         "Citt\xC3\xA0,2\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    // Two files joined: the second one's mark starts a line and is dropped there too.
    File("\xEF\xBB\xBF"
         "Citt\xC3\xA0,5\n\xEF\xBB\xBF"
         "Citt\xC3\xA0,6\n");
    ASSERT_EQ(ImportaElenco(db, r), 2);
    // A separator outside ASCII, in either code page.
    r.separatore = u'§';
    File("Citt\xE0\xA7"
         "3\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    File("Citt\xC3\xA0\xC2\xA7"
         "4\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    const QList<Assegno> a = AssegniElenco(db, elenco);
    ASSERT_EQ(a.size(), 6);
    for (const Assegno& assegno : a)
        EXPECT_EQ(assegno.citta, QString::fromUtf8("Città"));
    EXPECT_EQ(a[3].importo, 60000);
    EXPECT_EQ(a[5].importo, 40000);
}

TEST_F(Importazione, TheNextOrdinaleFollowsTheListsCheques) {
    for (int k = 0; k < 7; ++k) {
        Assegno a;
        a.elenco = elenco;
        a.data = QDate(2026, 1, 1);
        AggiungiAssegno(db, a);
    }
    File("Rossi,1\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    EXPECT_EQ(Contenuto().constLast(), "8 Rossi 10000");
}

struct CasoErrore {
    const char* riga;
    PosizioniCampi posizioni;
    int testo;
};

TEST_F(Importazione, AFaultAtLineFiftyStoresNothingAndNamesTheLine) {
    const CasoErrore casi[] = {
        {"Rossi,abc", {2, 0, 0, 1, 0, 0}, 983},
        {"Rossi,-1", {2, 0, 0, 1, 0, 0}, 983},
        {"Rossi,0", {2, 0, 0, 1, 0, 0}, 396},
        {"Rossi,0000", {2, 0, 0, 1, 0, 0}, 396},
        // A position past the end of a short line is empty: no amount.
        {"Rossi", {2, 0, 0, 1, 0, 0}, 983},
        {"Rossi,1,1/1", {2, 3, 0, 1, 0, 0}, 984},
        {"Rossi,1,31/02/2026", {2, 3, 0, 1, 0, 0}, 984},
        {"\"Rossi, Mario\",100", {2, 0, 0, 1, 0, 0}, 982},
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u", {0, 0, 0, 1, 0, 0}, 981},
        {"Una citta dal nome molto lungo davvero,1", {2, 0, 1, 0, 0, 0}, 985},
    };
    for (const CasoErrore& c : casi) {
        SCOPED_TRACE(c.riga);
        QByteArray testo;
        for (int k = 1; k < 50; ++k)
            testo += "Rossi,1,01/01/2026\n";
        File(testo + c.riga + "\nBianchi,2\n");
        r.posizioni = c.posizioni;
        try {
            ImportaElenco(db, r);
            ADD_FAILURE() << "imported";
        } catch (const ErroreImportazione& e) {
            EXPECT_EQ(e.Testo(), Testo(195));
            EXPECT_TRUE(e.Dettaglio().startsWith("Riga 50: ")) << e.Dettaglio().toStdString();
            EXPECT_TRUE(e.Dettaglio().contains(Testo(c.testo).section(u'%', 0, 0)))
                << e.Dettaglio().toStdString();
        }
        EXPECT_TRUE(Contenuto().isEmpty());
    }
}

TEST_F(Importazione, AStoreRefusalNamesItsLineAndStoresNothing) {
    db.Esegui("CREATE TRIGGER Rifiuto BEFORE INSERT ON DettaglioElenco WHEN NEW.Intestazione = "
              "'Vietato' BEGIN SELECT RAISE(ABORT, 'vietato'); END");
    QByteArray testo;
    for (int k = 1; k <= 250; ++k)
        testo += k == 150 ? "Vietato,1\n" : "Rossi,1\n";
    File(testo);
    try {
        ImportaElenco(db, r);
        ADD_FAILURE() << "imported";
    } catch (const ErroreImportazione& e) {
        EXPECT_TRUE(e.Dettaglio().startsWith("Riga 150: ")) << e.Dettaglio().toStdString();
        EXPECT_TRUE(e.Dettaglio().contains("vietato")) << e.Dettaglio().toStdString();
    }
    EXPECT_TRUE(Contenuto().isEmpty());
    // Past a hundred rows and with a last part of fewer: every row, in its order.
    db.Esegui("DROP TRIGGER Rifiuto");
    EXPECT_EQ(ImportaElenco(db, r), 250);
    const QStringList c = Contenuto();
    ASSERT_EQ(c.size(), 250);
    EXPECT_EQ(c[149], "150 Vietato 10000");
    EXPECT_EQ(c[249], "250 Rossi 10000");
}

TEST_F(Importazione, TheListMayNotPass32767) {
    db.Esegui("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
              "Intestazione) VALUES (?, 32766, 0, ?, '', '')",
              {elenco, DataArchivio::Testo(DataArchivio::Zero)});
    File("Rossi,1\n\nBianchi,2\n");
    try {
        ImportaElenco(db, r);
        ADD_FAILURE() << "imported";
    } catch (const ErroreImportazione& e) {
        EXPECT_EQ(e.Dettaglio(), Testo(980).arg(3).arg(Testo(986)));
    }
    EXPECT_EQ(Contenuto().size(), 1);
}

TEST_F(Importazione, AListGoneOrAMissingFileIsRefused) {
    File("Rossi,1\n");
    r.elenco = elenco + 1;
    EXPECT_THROW(ImportaElenco(db, r), ErroreImportazione);
    r.elenco = elenco;
    r.file = cartella.Percorso("manca.txt");
    EXPECT_THROW(ImportaElenco(db, r), ErroreImportazione);
    r.file = cartella.Percorso();
    EXPECT_THROW(ImportaElenco(db, r), ErroreImportazione);
    r.file = cartella.Percorso("ingresso.txt");
    r.posizioni.importo = 21;
    EXPECT_THROW(ImportaElenco(db, r), ErroreImportazione);
    EXPECT_TRUE(Contenuto().isEmpty());
}

TEST_F(Importazione, AnEmptyFileAddsNothing) {
    File("");
    EXPECT_EQ(ImportaElenco(db, r), 0);
}

TEST_F(Importazione, EsisteChiaveOpensItsOwnConnection) {
    const QString percorso = cartella.Percorso("archivio.mdb");
    EXPECT_TRUE(EsisteChiave(percorso, "Elenchi", QString::number(elenco)));
    EXPECT_TRUE(EsisteChiave(percorso, "Elenchi", QStringLiteral(" %1 ").arg(elenco)));
    EXPECT_FALSE(EsisteChiave(percorso, "Elenchi", QString::number(elenco + 1)));
    EXPECT_FALSE(EsisteChiave(percorso, "Elenchi", "1a"));
    EXPECT_FALSE(EsisteChiave(percorso, "Elenchi", ""));
    EXPECT_FALSE(EsisteChiave(cartella.Percorso("nessuno.mdb"), "Elenchi", "1"));
}

} // namespace
