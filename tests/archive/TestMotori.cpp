// The record store on both engines from the same test bodies: a SQLite file in a temporary
// folder and a new database on the tests' own PostgreSQL server.
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "ServerPostgres.h"
#include "StampaQString.h"
#include "archive/AvvisiModifiche.h"
#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/InserimentoRighe.h"
#include "archive/Istantanea.h"
#include "archive/LettoreRighe.h"
#include "archive/OsservatoreArchivio.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/Lingua.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDateTime>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Chosen as the test parameter: SetUp turns the value into an address, and a few tests branch on
// it where the two engines rightly differ, as in how many rows a second writer could add.
enum class Motore { File, Server };

// Each TEST_P body runs once per engine, and GoogleTest builds a new fixture object for each run,
// so no rows carry over from one test to the next. The bodies reach the store through db, and open
// a second connection from indirizzo when they need another writer.
class Motori : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override {
        if (GetParam() == Motore::Server) {
            ServerPostgres& server = ServerPostgres::Condiviso();
            // A fatal assertion here leaves SetUp at once, and GoogleTest then skips the test
            // body, so no test goes on with an empty address or an unopened connection.
            ASSERT_TRUE(server.Avviato()) << server.Errore().toStdString();
            indirizzo = server.NuovoDatabase();
            ASSERT_FALSE(indirizzo.isEmpty());
        } else {
            indirizzo = cartella.Percorso(QStringLiteral("prova.mdb"));
        }
        // Crea makes the archive empty, and the three tables come in one transaction that counts
        // only once Conferma has run. The order of creation is also the order that Tabelle is
        // expected to give back.
        db = Connessione::Crea(indirizzo);
        Transazione t(db);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
        t.Conferma();
    }
    // Adds a list through a cursor and returns the key that Update reports. The key comes from the
    // store's own counter, unlike the numbers InserisciElenco works out from the highest one
    // present. The connection is a parameter so that a test can write as another program would.
    qint64 NuovoElenco(const Connessione& c, const QString& descrizione) {
        // The condition is never true, so the cursor opens with no rows: it is wanted for adding
        // one, and existing rows need not be read.
        Cursore e = c.ApriTabella(QStringLiteral("Elenchi"), QStringLiteral("WHERE 1 = 0"));
        e.AddNew();
        e.Imposta(QStringLiteral("Descrizione"), descrizione);
        return e.Update();
    }
    // A cheque with every field filled; `cambia` alters it before the write.
    qint64 NuovoAssegno(const Connessione& c, qint64 elenco,
                        const std::function<void(Cursore&)>& cambia = {}) {
        // Again a cursor with no rows, opened just to add to. The list number is written as given
        // and not looked up first, which lets the tests of field ranges store cheques under lists
        // that do not exist.
        Cursore a = c.ApriTabella(QStringLiteral("DettaglioElenco"), QStringLiteral("WHERE 1 = 0"));
        a.AddNew();
        a.Imposta(QStringLiteral("Elenco"), elenco);
        // The snapshot test tells its rows apart by this default: it expects 7 for the cheque left
        // as it is beside the 3 it sets itself.
        a.Imposta(QStringLiteral("Ordinale"), 7);
        // Amounts are whole numbers of ten-thousandths, so 12345000 stands for 1234.5.
        a.Imposta(QStringLiteral("Importo"), qint64(12345000));
        a.Imposta(QStringLiteral("Data"), QDate(2026, 12, 20));
        a.Imposta(QStringLiteral("Città"), QStringLiteral("Milano"));
        a.Imposta(QStringLiteral("Intestazione"), QStringLiteral("Rossi & Figli"));
        a.Imposta(QStringLiteral("Firma"), QStringLiteral("M. Bianchi"));
        a.Imposta(QStringLiteral("Causa"), QStringLiteral("Fatt. 12"));
        // With no function passed, cambia is empty and calling it would throw. When there is one
        // it runs after the defaults, so what it sets replaces them, and before Update, so the
        // store sees the altered row alone.
        if (cambia)
            cambia(a);
        return a.Update();
    }
    // The statement must name its count n, since the value is looked up by that name. The row is
    // read straight after the query, with no MoveFirst before it.
    qint64 Conta(const Connessione& c, const QString& sql, const QVariantList& valori = {}) {
        return c.Query(sql, valori).Valore(QStringLiteral("n")).toLongLong();
    }

    CartellaTemporanea cartella;
    QString indirizzo;
    // Declared after cartella, so it is destroyed before it: the connection goes first and the
    // temporary folder that holds its file afterwards.
    Connessione db;
};

// GoogleTest appends this to the test's name, so a failure says which engine it came from. Such
// names must be unique and made of letters, digits or underscores.
std::string Nome(const ::testing::TestParamInfo<Motore>& info) {
    return info.param == Motore::File ? "File" : "Server";
}

INSTANTIATE_TEST_SUITE_P(Entrambi, Motori, ::testing::Values(Motore::File, Motore::Server), Nome);

// PostgreSQL folds unquoted names to lower case, as the trigger further down shows with
// NEW.descrizione. The names must still come back in the schema's own spelling and order on both
// engines, because callers look values up by those names.
TEST_P(Motori, TheCatalogueSpellsTheSchemasNames) {
    EXPECT_EQ(db.Tabelle(), QStringList({"TipiAssegni", "Elenchi", "DettaglioElenco"}));
    QStringList attese;
    for (const Campo& c : DefinizioneDettaglioElenco().campi)
        attese << c.nome;
    EXPECT_EQ(db.Colonne(QStringLiteral("DettaglioElenco")), attese);
    EXPECT_TRUE(db.ColonnaTesto(QStringLiteral("DettaglioElenco"), QStringLiteral("Città")));
    EXPECT_FALSE(db.ColonnaTesto(QStringLiteral("DettaglioElenco"), QStringLiteral("Importo")));
    // CosaManca gives back an empty optional when the archive has what the schema asks for, so
    // false is the good answer here.
    EXPECT_FALSE(CosaManca(db));
    EXPECT_EQ(db.Percorso(), indirizzo);
    // A second archive is not made over the first.
    EXPECT_THROW(Connessione::Crea(indirizzo), ErroreArchivio);
}

// Two lists are added first so that the cheques' list is number 3. In a new table the cheques' own
// keys start lower, so a mix-up of Indice and Elenco would show.
TEST_P(Motori, EveryTypeComesBackAsStored) {
    NuovoElenco(db, QStringLiteral("Prima"));
    NuovoElenco(db, QStringLiteral("Seconda"));
    const qint64 elenco = NuovoElenco(db, QStringLiteral("Fornitori"));
    ASSERT_EQ(elenco, 3);
    // 922337203685477 times 10000 is 9223372036854770000, and 5807 more gives 9223372036854775807,
    // the top of a signed 64-bit integer. Any passage through a double would lose its last digits.
    const qint64 grande = 922337203685477LL * 10000 + 5807; // the largest amount there is
    const qint64 a = NuovoAssegno(db, elenco, [&](Cursore& c) {
        c.Imposta(QStringLiteral("Importo"), grande);
        c.Imposta(QStringLiteral("Città"), QStringLiteral("Città"));
        // Null and empty text are different values and must stay so. Firma is stored as null and
        // reads back as an invalid QVariant; Causa is stored as empty text and reads back valid
        // and empty.
        c.Imposta(QStringLiteral("Firma"), QVariant());
        c.Imposta(QStringLiteral("Causa"), QString(""));
    });
    const qint64 b = NuovoAssegno(db, elenco, [&](Cursore& c) {
        c.Imposta(QStringLiteral("Importo"), qint64(1)); // one ten-thousandth
        c.Imposta(QStringLiteral("Data"), QStringLiteral("1899-12-30 00:00:00"));
    });
    Cursore letto = db.Query(
        QStringLiteral("SELECT * FROM DettaglioElenco WHERE Elenco = ? ORDER BY Indice"), {elenco});
    ASSERT_EQ(letto.RecordCount(), 2);
    QStringList attese;
    for (const Campo& c : DefinizioneDettaglioElenco().campi)
        attese << c.nome;
    // SELECT * has to give the columns in the order of the table's definition, which is where the
    // expected names are taken from.
    EXPECT_EQ(letto.Colonne(), attese);
    letto.MoveFirst();
    // The comparison is between QVariants and not between plain numbers, so a key or an amount
    // that came back as text would fail even with the right digits.
    EXPECT_EQ(letto.Valore("Indice"), QVariant(qlonglong(a)));
    EXPECT_EQ(letto.Valore("Elenco"), QVariant(qlonglong(elenco)));
    EXPECT_EQ(letto.Valore("Ordinale"), QVariant(qlonglong(7)));
    EXPECT_EQ(letto.Valore("Importo"), QVariant(qlonglong(grande)));
    EXPECT_EQ(letto.Valore("Data"), QVariant(QStringLiteral("2026-12-20 00:00:00")));
    EXPECT_EQ(letto.Valore("Città"), QVariant(QStringLiteral("Città")));
    EXPECT_EQ(letto.Valore("Intestazione"), QVariant(QStringLiteral("Rossi & Figli")));
    EXPECT_FALSE(letto.Valore("Firma").isValid());
    EXPECT_EQ(letto.Valore("Causa"), QVariant(QString("")));
    letto.MoveNext();
    EXPECT_EQ(letto.Valore("Indice"), QVariant(qlonglong(b)));
    EXPECT_EQ(letto.Valore("Importo"), QVariant(qlonglong(1)));
    EXPECT_EQ(letto.Valore("Data"), QVariant(QStringLiteral("1899-12-30 00:00:00")));
    EXPECT_EQ(letto.Valore("Firma"), QVariant(QStringLiteral("M. Bianchi")));

    // A sum of amounts is a whole number; so is a count.
    const Cursore somma = db.Query(
        QStringLiteral("SELECT sum(Importo) AS Totale, count(*) AS n FROM DettaglioElenco WHERE "
                       "Importo < ?"),
        {qint64(1000000)});
    EXPECT_EQ(somma.Valore("Totale"), QVariant(qlonglong(1)));
    EXPECT_EQ(somma.Valore("n"), QVariant(qlonglong(1)));

    // The forward reader gives the same values, its text and its whole number as a file's.
    LettoreRighe lettore(db, QStringLiteral("SELECT Importo, Data, Firma, Città FROM "
                                            "DettaglioElenco ORDER BY Indice"));
    // The reader starts before the first row, so Avanza must succeed once before any value is
    // read. It returns false when no row is left, as the third call checks after two cheques.
    ASSERT_TRUE(lettore.Avanza());
    EXPECT_EQ(lettore.Colonne(), QStringList({"Importo", "Data", "Firma", "Città"}));
    QString testo;
    for (int i = 0; i < 4; ++i) {
        // AggiungiTesto appends to what the string already holds. A null adds nothing, which is
        // why the expected text has two bars in a row where Firma stands.
        lettore.AggiungiTesto(i, testo);
        testo += u'|';
    }
    EXPECT_EQ(testo, QString::number(grande) + QStringLiteral("|2026-12-20 00:00:00||Città|"));
    EXPECT_EQ(lettore.Intero(0), grande);
    // As a whole number a text is worth its leading digits: the date 2026-12-20 gives 2026, a
    // city's name with no digits gives 0, and so does a null.
    EXPECT_EQ(lettore.Intero(1), 2026);
    EXPECT_EQ(lettore.Intero(2), 0);
    EXPECT_EQ(lettore.Intero(3), 0);
    ASSERT_TRUE(lettore.Avanza());
    EXPECT_FALSE(lettore.Avanza());
}

// A day or a moment given to either engine is stored, and read back, as the archive's one
// date text; so is a day the server computes.
TEST_P(Motori, DatesAreStoredAndReadAsTheArchivesText) {
    const qint64 elenco = NuovoElenco(db, QStringLiteral("Date"));
    // A bare day gains midnight as its time, and a moment keeps its seconds. The year 987 is
    // padded to 0987, so that the text has the same length for every year of up to four digits and
    // sorts in date order.
    const struct {
        QVariant valore;
        const char* testo;
    } casi[] = {
        {QDate(2026, 12, 20), "2026-12-20 00:00:00"},
        {QDate(1899, 12, 30), "1899-12-30 00:00:00"},
        {QDate(987, 6, 5), "0987-06-05 00:00:00"},
        {QDateTime(QDate(2027, 1, 4), QTime(9, 8, 7)), "2027-01-04 09:08:07"},
        {QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)), "2024-02-29 23:59:59"},
    };
    for (const auto& c : casi) {
        const qint64 a = NuovoAssegno(
            db, elenco, [&](Cursore& r) { r.Imposta(QStringLiteral("Data"), c.valore); });
        EXPECT_EQ(db.Query(QStringLiteral("SELECT Data FROM DettaglioElenco WHERE Indice = ?"), {a})
                      .Valore(QStringLiteral("Data")),
                  QString::fromLatin1(c.testo))
            << c.testo;
    }
    // These casts are asked of the server alone, because SQLite has no date type and would turn
    // the text into the number 2026. PostgreSQL returns a real date, which has no time of its own,
    // so the reader must add midnight. The infinite date is no day at all and must pass through as
    // its own word.
    if (GetParam() == Motore::Server) {
        EXPECT_EQ(db.Query(QStringLiteral("SELECT CAST(? AS DATE) AS giorno"), {"2026-03-04"})
                      .Valore(QStringLiteral("giorno")),
                  QStringLiteral("2026-03-04 00:00:00"));
        EXPECT_EQ(db.Query(QStringLiteral("SELECT CAST('infinity' AS DATE) AS giorno"))
                      .Valore(QStringLiteral("giorno")),
                  QStringLiteral("infinity"));
    }
}

// The descriptions come in pairs that a careless comparison would confuse: two cities in different
// case, and texts that differ just where LIKE has a special character. Each search must find its
// own row and leave out the neighbour.
TEST_P(Motori, TextEqualityAndLikeIgnoreCaseAccentsIncludedAndRootsAreLiteral) {
    const QStringList descrizioni = {"Città di Bologna",
                                     "CITTÀ DI MODENA",
                                     "sconto 50% maggio",
                                     "sconto 50 maggio",
                                     "a_b",
                                     "axb",
                                     "c\\d",
                                     "cd"};
    for (const QString& d : descrizioni)
        NuovoElenco(db, d);
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM Elenchi WHERE Descrizione = ?"),
                    {QStringLiteral("città di bologna")}),
              1);
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM Elenchi WHERE Descrizione = ?"),
                    {QStringLiteral("Città di modena")}),
              1);
    // Runs a search and returns the descriptions found. They are sorted because the order of the
    // rows is not what is checked. QString sorts by character code, so CITTÀ DI MODENA comes
    // before Città di Bologna.
    const auto cerca = [&](const QString& radice) {
        QStringList trovate;
        LettoreRighe r =
            CercaCodici(db, QStringLiteral("Elenchi"),
                        {QStringLiteral("Indice"), QStringLiteral("Descrizione")}, radice, {});
        while (r.Avanza())
            trovate << r.Testo(QStringLiteral("Descrizione"));
        trovate.sort();
        return trovate;
    };
    EXPECT_EQ(cerca(QStringLiteral("CITTÀ")), QStringList({"CITTÀ DI MODENA", "Città di Bologna"}));
    EXPECT_EQ(cerca(QStringLiteral("città di m")), QStringList({"CITTÀ DI MODENA"}));
    // Taken as a LIKE pattern, the percent sign would also match the description without it. In
    // the same way the underscore below would match axb, and the backslash, read as an escape,
    // would find cd in place of c\d. The root must therefore be escaped before it reaches LIKE.
    EXPECT_EQ(cerca(QStringLiteral("50%")), QStringList({"sconto 50% maggio"}));
    EXPECT_EQ(cerca(QStringLiteral("A_B")), QStringList({"a_b"}));
    EXPECT_EQ(cerca(QStringLiteral("c\\d")), QStringList({"c\\d"}));
}

// What one engine takes as the same description the other does too: a letter composed or
// written with its accent apart, a ligature or a full-width letter and the letters they stand
// for, in any case. Accents and the sharp s still tell descriptions apart.
TEST_P(Motori, DescriptionsAreOneOrTwoAlikeOnBothEngines) {
    // The last field says whether the two texts count as one description. Some pairs differ even
    // in length: the ligature makes the first word five characters against the six of OFFICE. Full
    // uppercasing would turn the sharp s into SS and wrongly join the fifth pair.
    const struct {
        const char16_t* prima;
        const char16_t* seconda;
        bool una;
    } casi[] = {
        {u"Caf\u00e9 Roma", u"CAFE\u0301 ROMA", true},
        {u"O\ufb00ice", u"OFFICE", true},
        {u"\uff21genzia 2", u"agenzia \u00b2", true},
        {u"Citt\u00e0", u"CITT\u00c0", true},
        {u"Stra\u00dfe", u"STRASSE", false},
        {u"Cafe Roma", u"Caf\u00e9 Roma", false},
        {u"Office", u"Offices", false},
    };
    for (const auto& c : casi) {
        const QString prima = QString::fromUtf16(c.prima);
        const QString seconda = QString::fromUtf16(c.seconda);
        const std::optional<qint32> elenco = InserisciElencoNuovo(db, prima);
        ASSERT_TRUE(elenco) << prima;
        // InserisciElencoNuovo returns an empty optional when the description is already used, so
        // the second insertion must succeed exactly when the two are different. The count that
        // follows is 1 either way: the row found is the first when they are one, the second when
        // they are two.
        EXPECT_EQ(InserisciElencoNuovo(db, seconda).has_value(), !c.una) << prima << " " << seconda;
        // Equality finds the one row that matches.
        EXPECT_EQ(Conta(db,
                        QStringLiteral("SELECT count(*) AS n FROM Elenchi WHERE Descrizione = ?"),
                        {seconda}),
                  1)
            << seconda;
        // The table is emptied between cases because they share descriptions: Café Roma is in the
        // first and the sixth, Office in the second and the last. Rows left behind would make a
        // later insertion fail for the wrong reason.
        Transazione t(db);
        db.Esegui(QStringLiteral("DELETE FROM Elenchi"));
        t.Conferma();
    }
}

TEST_P(Motori, RefusalsAreTheSameAndStoreNothing) {
    const qint64 elenco = NuovoElenco(db, QStringLiteral("Fornitori"));
    // The city holds 30 characters. The second case has 28 letters and 3 spaces, 31 in all: a
    // PostgreSQL varchar would silently cut the excess spaces, so the refusal cannot be left to
    // the column's length alone. 32768 and 2147483648 are one past the top of 16 and 32 signed
    // bits.
    const struct {
        const char* caso;
        std::function<void(Cursore&)> cambia;
    } casi[] = {
        {"city too long",
         [](Cursore& c) { c.Imposta(QStringLiteral("Città"), QString(31, u'x')); }},
        {"city too long by spaces",
         [](Cursore& c) { c.Imposta(QStringLiteral("Città"), QString(28, u'x') + "   "); }},
        {"required text missing",
         [](Cursore& c) { c.Imposta(QStringLiteral("Intestazione"), QVariant()); }},
        {"16-bit overflow", [](Cursore& c) { c.Imposta(QStringLiteral("Ordinale"), 32768); }},
        {"32-bit overflow",
         [](Cursore& c) { c.Imposta(QStringLiteral("Elenco"), qint64(2147483648LL)); }},
    };
    for (const auto& caso : casi) {
        try {
            NuovoAssegno(db, elenco, caso.cambia);
            // Reached only if the row was stored. The failure does not stop the loop, so the
            // remaining cases still run and are reported by name.
            ADD_FAILURE() << caso.caso << ": stored";
        } catch (const ErroreArchivio& e) {
            EXPECT_EQ(e.Testo(), Testo(T::ErroreArchivio)) << caso.caso;
            EXPECT_FALSE(e.Dettaglio().isEmpty()) << caso.caso;
        }
    }
    // A list with a null description is refused as well. The counts below then find no cheque and
    // the single list made at the start, so none of the refusals left a row behind.
    EXPECT_THROW(NuovoElenco(db, QString()), ErroreArchivio);
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM DettaglioElenco")), 0);
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM Elenchi")), 1);
}

// Each field at both ends of what it holds, and one past each: the end is stored and read back
// as it was, one past is refused and stores nothing.
TEST_P(Motori, EachFieldHoldsBothEndsAndRefusesOnePast) {
    const qint64 elenco = NuovoElenco(db, QStringLiteral("Fornitori"));
    const QString zero = DataArchivio::Testo(DataArchivio::Zero);
    // Lengths are counted in characters and not in bytes: 30 letters à take 60 bytes in UTF-8 and
    // must still fit. Importo has no case past its ends because a qint64 cannot hold one. The ends
    // of Elenco are stored although no such lists exist, so the table itself does not tie a cheque
    // to a list.
    const struct {
        const char* campo;
        QVariant valore;
        bool tenuto;
    } casi[] = {
        {"Città", QString(30, u'à'), true},
        {"Città", QString(31, u'à'), false},
        {"Città", QString(""), true},
        {"Intestazione", QString(50, u'x'), true},
        {"Intestazione", QString(51, u'x'), false},
        {"Intestazione", QString(""), true},
        {"Firma", QString(30, u'x'), true},
        {"Firma", QString(31, u'x'), false},
        {"Causa", QString(20, u'x'), true},
        {"Causa", QString(21, u'x'), false},
        {"Ordinale", qint64(-32768), true},
        {"Ordinale", qint64(32767), true},
        {"Ordinale", qint64(-32769), false},
        {"Ordinale", qint64(32768), false},
        {"Elenco", qint64(-2147483648LL), true},
        {"Elenco", qint64(2147483647LL), true},
        {"Elenco", qint64(-2147483649LL), false},
        {"Elenco", qint64(2147483648LL), false},
        {"Importo", std::numeric_limits<qint64>::min(), true},
        {"Importo", std::numeric_limits<qint64>::max(), true},
        {"Data", QStringLiteral("0100-01-01 00:00:00"), true},
        {"Data", QStringLiteral("9999-12-31 00:00:00"), true},
        {"Data", zero, true},
    };
    // Counts the rows actually stored, 15 of the 23 cases when all goes well. Comparing it with
    // the table at the end shows that a refused cheque left nothing, even where the error was
    // reported properly.
    qint64 tenuti = 0;
    for (const auto& caso : casi) {
        const QString campo = QString::fromUtf8(caso.campo);
        const std::string nome =
            caso.campo + std::string(" ") + caso.valore.toString().toStdString();
        try {
            const qint64 indice =
                NuovoAssegno(db, elenco, [&](Cursore& c) { c.Imposta(campo, caso.valore); });
            EXPECT_TRUE(caso.tenuto) << nome << ": stored";
            ++tenuti;
            const Cursore letto = db.Query(
                QStringLiteral("SELECT * FROM DettaglioElenco WHERE Indice = ?"), {indice});
            // Numbers are compared as numbers. Everything else in the table was given as text,
            // dates included, and must come back letter for letter.
            if (caso.valore.typeId() == QMetaType::LongLong)
                EXPECT_EQ(letto.Valore(campo).toLongLong(), caso.valore.toLongLong()) << nome;
            else
                EXPECT_EQ(letto.Valore(campo).toString(), caso.valore.toString()) << nome;
        } catch (const ErroreArchivio& e) {
            EXPECT_FALSE(caso.tenuto) << nome << ": " << e.Dettaglio().toStdString();
        }
    }
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM DettaglioElenco")), tenuti);

    // A description: one character to a hundred.
    const struct {
        // Lengths 1 and 100 are stored, 0 and 101 are refused. With the list made at the start of
        // the test that makes the 3 rows counted at the end.
        int lunghezza;
        bool tenuto;
    } descrizioni[] = {{0, false}, {1, true}, {100, true}, {101, false}};
    for (const auto& d : descrizioni) {
        const QString testo(d.lunghezza, u'é');
        if (d.tenuto)
            EXPECT_NO_THROW(NuovoElenco(db, testo)) << d.lunghezza;
        else
            EXPECT_THROW(NuovoElenco(db, testo), ErroreArchivio) << d.lunghezza;
    }
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM Elenchi")), 3);
}

TEST_P(Motori, ACursorAddsEditsSeeksAndDeletes) {
    NuovoElenco(db, QStringLiteral("Prima"));
    const qint64 elenco = NuovoElenco(db, QStringLiteral("Seconda"));
    const qint64 primo = NuovoAssegno(db, elenco);
    const qint64 secondo = NuovoAssegno(db, elenco, [](Cursore& c) {
        c.Imposta(QStringLiteral("Intestazione"), QStringLiteral("Verdi"));
    });
    EXPECT_EQ(secondo, primo + 1);
    // The cursor holds the rows that were there when it was opened. Seek moves to the one with the
    // given key and says whether it is there, so it must succeed before Edit or Delete, which act
    // on the current row.
    Cursore c = db.ApriTabella(QStringLiteral("DettaglioElenco"),
                               QStringLiteral("WHERE Elenco = ? "
                                              "ORDER BY Indice"),
                               {elenco});
    ASSERT_EQ(c.RecordCount(), 2);
    ASSERT_TRUE(c.Seek(secondo));
    c.Edit();
    c.Imposta(QStringLiteral("Città"), QStringLiteral("Parma"));
    c.Imposta(QStringLiteral("Importo"), qint64(5));
    // After an Edit, Update returns the key of the row it changed, not a new one. The cursor shows
    // the new city at once, without being opened again.
    EXPECT_EQ(c.Update(), secondo);
    EXPECT_EQ(c.Testo(QStringLiteral("Città")), "Parma");
    ASSERT_TRUE(c.Seek(primo));
    c.Delete();
    EXPECT_FALSE(c.Seek(primo));
    // A new query checks the store itself and not the cursor's own copy of the rows. The name
    // Verdi, never touched by the edit, shows that Update left the other fields alone.
    const Cursore rimasti = db.Query(
        QStringLiteral("SELECT Indice, Città, Importo, Intestazione FROM DettaglioElenco"));
    ASSERT_EQ(rimasti.RecordCount(), 1);
    EXPECT_EQ(rimasti.Valore("Indice").toLongLong(), secondo);
    EXPECT_EQ(rimasti.Testo("Città"), "Parma");
    EXPECT_EQ(rimasti.Valore("Importo").toLongLong(), 5);
    EXPECT_EQ(rimasti.Testo("Intestazione"), "Verdi");

    // Keys written by a copy; the next ones continue after the highest.
    db.Esegui(QStringLiteral("INSERT INTO Elenchi (Indice, Descrizione) VALUES (?, ?)"),
              {50, QStringLiteral("Copiato")});
    // A key written explicitly does not move PostgreSQL's sequence, which would next hand out 3,
    // after the two lists added above. This call moves the counter past 50, so the next list is
    // 51.
    db.ContinuaChiavi(QStringLiteral("Elenchi"));
    EXPECT_EQ(NuovoElenco(db, QStringLiteral("Dopo la copia")), 51);
}

// Enough rows to go through several blocks, with values that vary by row number, so that a row
// lost, repeated or shifted at the edge of a block is caught at its exact place.
TEST_P(Motori, RowsInBlocksComeBackWholeAndARefusalNamesItsRow) {
    const QStringList colonne = {"Elenco", "Ordinale",     "Importo", "Data",
                                 "Città",  "Intestazione", "Firma",   "Causa"};
    {
        Transazione t(db);
        InserimentoRighe righe(db, QStringLiteral("DettaglioElenco"), colonne);
        for (int r = 1; r <= 2100; ++r) {
            // Values are given in the order of colonne, one for each column, and FineRiga closes
            // the row. Indice is not among the columns, so the store numbers the rows.
            righe.Intero(4);
            righe.Intero(r);
            righe.Intero(qint64(r) * 10001);
            righe.TestoUtf8("2026-12-20 00:00:00");
            righe.TestoUtf8(QByteArrayLiteral("Città"));
            // Tab, backslash and newline separate or escape values in PostgreSQL's COPY text
            // format, so they must be escaped on the way in and come back unchanged.
            righe.TestoUtf8(QByteArray("Tab\there\\ a capo\nqui") + QByteArray::number(r));
            // A backslash followed by N is how COPY writes a null. Odd rows hold a real null and
            // even rows that very text, and the reading below must tell the two apart.
            if (r % 2)
                righe.Nullo();
            else
                righe.TestoUtf8("\\N");
            righe.TestoUtf8("");
            // The number passed here is the caller's own label for the row. If the row is refused,
            // ErroreRigaInserita carries it back, so an import can name the line of its own
            // source.
            righe.FineRiga(1000 + r);
        }
        // Rows travel in blocks, so Completa has to come after the last FineRiga and before
        // Conferma. A refusal can surface this late, which is why the later runs keep it inside
        // their try.
        righe.Completa();
        t.Conferma();
    }
    LettoreRighe letti(db, QStringLiteral("SELECT Ordinale, Importo, Intestazione, Firma, Causa "
                                          "FROM DettaglioElenco ORDER BY Ordinale"));
    int r = 0;
    while (letti.Avanza()) {
        ++r;
        ASSERT_EQ(letti.Intero(0), r);
        ASSERT_EQ(letti.Valore(1).toLongLong(), qint64(r) * 10001);
        ASSERT_EQ(letti.Testo(2), QStringLiteral("Tab\there\\ a capo\nqui%1").arg(r));
        ASSERT_EQ(letti.Valore(3), r % 2 ? QVariant() : QVariant(QStringLiteral("\\N")));
        ASSERT_EQ(letti.Valore(4), QVariant(QString("")));
    }
    EXPECT_EQ(r, 2100);

    // Two readers and a statement in between on one connection, inside a reading: each keeps
    // its place, block after block.
    {
        Istantanea lettura(db);
        LettoreRighe su(db, QStringLiteral("SELECT Ordinale FROM DettaglioElenco ORDER BY "
                                           "Ordinale"));
        LettoreRighe giu(db, QStringLiteral("SELECT Ordinale FROM DettaglioElenco ORDER BY "
                                            "Ordinale DESC"));
        for (int i = 1; i <= 2100; ++i) {
            ASSERT_TRUE(su.Avanza());
            ASSERT_TRUE(giu.Avanza());
            ASSERT_EQ(su.Intero(0), i);
            ASSERT_EQ(giu.Intero(0), 2101 - i);
            // At rows 700, 1400 and 2100 another statement runs on the same connection while both
            // readers are halfway or at their end. It must neither close them nor make them skip a
            // row.
            if (i % 700 == 0) {
                ASSERT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM DettaglioElenco")),
                          2100);
            }
        }
        EXPECT_FALSE(su.Avanza());
        EXPECT_FALSE(giu.Avanza());
        lettura.Chiudi();
    }

    // A row too long in a later block: the refusal names it; nothing of the run stays.
    try {
        Transazione t(db);
        InserimentoRighe righe(db, QStringLiteral("Elenchi"), {QStringLiteral("Descrizione")});
        // Row 1234 has 101 characters, one more than a description holds. The labels are three
        // times the row number, so the error must carry 3702: a plain position would not match.
        // The exception leaves the block before Conferma, which undoes the rows already sent.
        for (int i = 1; i <= 1500; ++i) {
            righe.TestoUtf8(i == 1234 ? QByteArray(101, 'x') : "Elenco " + QByteArray::number(i));
            righe.FineRiga(i * 3);
        }
        righe.Completa();
        t.Conferma();
        ADD_FAILURE() << "stored";
    } catch (const ErroreRigaInserita& e) {
        EXPECT_EQ(e.etichetta, 1234 * 3);
        EXPECT_EQ(e.Testo(), Testo(T::ErroreArchivio));
    }
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM Elenchi")), 0);
}

// A refused row past the first blocks, or the very last: it is named, and the rows before it
// stay written in the caller's transaction, those after it do not. So too for a rule of the
// table's own that the server tells without naming a line.
TEST_P(Motori, ARefusedRowLeavesExactlyTheRowsBeforeIt) {
    if (GetParam() == Motore::Server) {
        // A constraint trigger runs after the rows of the statement are in, so its error does not
        // say which line of the copy caused it. The refused row has to be found in some other way,
        // and the test checks that the result is just as exact.
        db.Esegui(QStringLiteral(
            "CREATE FUNCTION rifiuta() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF "
            "NEW.descrizione = 'Rifiutato' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; "
            "END $$"));
        db.Esegui(QStringLiteral("CREATE CONSTRAINT TRIGGER rifiuta AFTER INSERT ON elenchi FOR "
                                 "EACH ROW EXECUTE FUNCTION rifiuta()"));
    } else {
        db.Esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON Elenchi WHEN "
                                 "NEW.Descrizione = 'Rifiutato' BEGIN SELECT RAISE(ABORT, "
                                 "'refused'); END"));
    }
    // The cases cover a row far into the run, the very last, the very first, and one that the
    // trigger refuses. Rifiutato is well within the allowed length, so only the trigger can object
    // to it. When the first row is refused, the expected list is empty.
    const struct {
        int rifiutata;
        int righe;
        QByteArray testo; // of the refused row
    } casi[] = {
        {6789, 8000, QByteArray(101, 'x')},
        {8000, 8000, QByteArray(101, 'x')},
        {1, 6000, QByteArray(101, 'x')},
        {5002, 6000, "Rifiutato"},
    };
    for (const auto& caso : casi) {
        // The transaction is opened outside the try, so it outlives the refusal and is confirmed
        // afterwards. On PostgreSQL an error normally spoils the whole transaction, so the
        // insertion must leave it usable and holding exactly the rows before the refused one.
        Transazione t(db);
        db.Esegui(QStringLiteral("DELETE FROM Elenchi"));
        try {
            InserimentoRighe righe(db, QStringLiteral("Elenchi"), {QStringLiteral("Descrizione")});
            for (int i = 1; i <= caso.righe; ++i) {
                righe.TestoUtf8(i == caso.rifiutata ? caso.testo
                                                    : "Elenco " + QByteArray::number(i));
                righe.FineRiga(i * 3 + 7);
            }
            righe.Completa();
            ADD_FAILURE() << caso.rifiutata << ": stored";
        } catch (const ErroreRigaInserita& e) {
            // For row 6789 the label is 6789 times 3 plus 7, which is 20374.
            EXPECT_EQ(e.etichetta, caso.rifiutata * 3 + 7);
            EXPECT_EQ(e.Testo(), Testo(T::ErroreArchivio));
        }
        t.Conferma();
        QStringList attese;
        for (int i = 1; i < caso.rifiutata; ++i)
            attese << QStringLiteral("Elenco %1").arg(i);
        QStringList scritte;
        // Ordering by key checks the sequence as well as the content: the rows must have been
        // numbered in the order they were given.
        LettoreRighe letti(db, QStringLiteral("SELECT Descrizione FROM Elenchi ORDER BY Indice"));
        while (letti.Avanza())
            scritte << letti.Testo(0);
        EXPECT_EQ(scritte, attese) << caso.rifiutata;
    }
}

TEST_P(Motori, ASnapshotStaysAsItWasWhileAnotherProgramWrites) {
    const qint64 elenco = NuovoElenco(db, QStringLiteral("Fornitori"));
    NuovoAssegno(db, elenco);
    NuovoAssegno(db, elenco, [](Cursore& c) { c.Imposta(QStringLiteral("Ordinale"), 3); });
    const Connessione altro = Connessione::Apri(indirizzo);
    QString copia;
    {
        Istantanea lettura(db);
        // Copia sets the selected rows aside and returns the text of a query that reads them. That
        // is why the result can be handed to LettoreRighe below, after the reading itself has been
        // closed.
        copia = lettura.Copia(QStringLiteral("SELECT Ordinale, Città FROM DettaglioElenco WHERE "
                                             "Elenco = ? ORDER BY Ordinale DESC"),
                              {elenco});
        if (GetParam() == Motore::Server) {
            // On a server nobody waits for a reading: the writer commits, the reading does not
            // see it.
            NuovoAssegno(altro, elenco);
            EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM DettaglioElenco")), 2);
        }
        lettura.Chiudi();
        // This cheque is written after the copy was taken, so its 9 must not turn up in it.
        NuovoAssegno(altro, elenco, [](Cursore& c) { c.Imposta(QStringLiteral("Ordinale"), 9); });
        QStringList ordinali;
        // Two rounds, because a copy can be read more than once. Each gives 7 and then 3, the
        // descending order asked for when it was made.
        for (int giro = 0; giro < 2; ++giro) {
            LettoreRighe r(db, copia);
            EXPECT_EQ(r.Colonne(), QStringList({"Ordinale", "Città"}));
            while (r.Avanza())
                ordinali << r.Testo(0);
        }
        EXPECT_EQ(ordinali, QStringList({"7", "3", "7", "3"}));
    }
    // Two cheques at the start and one after the reading make 3. On the server one more was
    // written during the reading, hence 4.
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM DettaglioElenco")),
              GetParam() == Motore::Server ? 4 : 3);
}

TEST_P(Motori, OneWriterAtATimeTheSecondIsToldTheArchiveIsInUse) {
    const Connessione altro = Connessione::Apri(indirizzo);
    {
        Transazione prima(db);
        NuovoElenco(db, QStringLiteral("Prima"));
        try {
            // The write lock is taken as the transaction opens, so the second writer is refused
            // here, before doing any work, and not at its first statement.
            Transazione seconda(altro);
            ADD_FAILURE() << "two writers at once";
        } catch (const ErroreArchivio& e) {
            EXPECT_EQ(e.Testo(), Testo(T::ArchivioInUso));
        }
        // Readers are never blocked on a server; on a file they read what was committed.
        EXPECT_EQ(Conta(altro, QStringLiteral("SELECT count(*) AS n FROM Elenchi")), 0);
        prima.Conferma();
    }
    // The first transaction has been confirmed but its object is already gone too, so the same
    // connection that was refused can now write. Both lists are then there.
    Transazione seconda(altro);
    NuovoElenco(altro, QStringLiteral("Seconda"));
    seconda.Conferma();
    EXPECT_EQ(Conta(db, QStringLiteral("SELECT count(*) AS n FROM Elenchi")), 2);
}

// A watcher tells of other connections' commits, and of nothing its own connection writes
// or another rolls back; inside a transaction of its own connection it reads nothing, and
// tells what came meanwhile once the transaction has ended.
TEST_P(Motori, AWatcherTellsOtherConnectionsCommitsAndWaitsOutItsOwnTransaction) {
    // This prepares the archive to announce its changes, and it comes before the watcher is built
    // and before the second connection opens.
    CreaAvvisiModifiche(db);
    const Connessione altro = Connessione::Apri(indirizzo);
    int detti = 0;
    OsservatoreArchivio osservatore(db);
    QObject::connect(&osservatore, &OsservatoreArchivio::Cambiato, [&] { ++detti; });
    NuovoElenco(db, QStringLiteral("Proprio"));
    {
        // Never confirmed, so leaving the block undoes the list. The watcher must not speak of it.
        Transazione annullata(altro);
        NuovoElenco(altro, QStringLiteral("Annullato"));
    }
    // Proving silence takes time: qWait keeps the event loop running, so a wrong notice would have
    // had 1.5 seconds to arrive. The waits for a notice that must come end as soon as it does,
    // within 5 seconds.
    QTest::qWait(1500);
    EXPECT_EQ(detti, 0);
    NuovoElenco(altro, QStringLiteral("Altrui"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return detti == 1; }, 5000));
    {
        Istantanea lettura(db);
        NuovoElenco(altro, QStringLiteral("Durante la lettura"));
        // The commit has happened, but the watcher's own connection is inside a reading, so the
        // count must still be 1. It becomes 2 only once Chiudi has ended the reading.
        QTest::qWait(1500);
        EXPECT_EQ(detti, 1);
        lettura.Chiudi();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return detti == 2; }, 5000));
    // A second watcher of the connection shares what the first reads.
    OsservatoreArchivio secondo(db);
    int secondi = 0;
    QObject::connect(&secondo, &OsservatoreArchivio::Cambiato, [&] { ++secondi; });
    NuovoElenco(altro, QStringLiteral("Per entrambi"));
    // The second watcher starts from the moment it was made: it counts 1 for this commit, while
    // the first reaches 3. One notice read on the connection has to reach both.
    EXPECT_TRUE(QTest::qWaitFor([&] { return detti == 3 && secondi == 1; }, 5000));
}

TEST_P(Motori, TheListsOperationsGiveTheSameNumbersAndRefusals) {
    NuovoElenco(db, QStringLiteral("Prima"));
    const qint32 elenco = InserisciElenco(db, QStringLiteral("Fornitori"));
    ASSERT_EQ(elenco, 2);
    QList<qint32> indici;
    for (int i = 1; i <= 3; ++i) {
        Assegno a;
        a.elenco = elenco;
        // The amounts are 10001, 20001 and 30001 and the days 21, 22 and 23 December, so each
        // cheque can be recognised after the others are renumbered. Only the second is given a
        // causa.
        a.importo = 10000 * i + 1;
        a.data = QDate(2026, 12, 20 + i);
        a.citta = QStringLiteral("Città");
        a.intestazione = QStringLiteral("Ditta %1").arg(i);
        a.firma = QStringLiteral("Mario");
        if (i == 2)
            a.causa = QStringLiteral("Fatt. 2");
        // The cheque is passed by reference and comes back with its ordinale and indice filled in.
        // The keys are kept to check the order in which AssegniElenco returns the cheques.
        AggiungiAssegno(db, a);
        EXPECT_EQ(a.ordinale, i);
        indici << a.indice;
    }
    EXPECT_TRUE(DescrizioneUsata(db, QStringLiteral("FORNITORI")));
    // The rename takes the description the caller last saw as well as the new one. The name prima
    // is refused because list 1 is called Prima and case does not count.
    EXPECT_EQ(RinominaElenco(db, elenco, QStringLiteral("Fornitori"), QStringLiteral("prima")),
              EsitoElenco::DescrizioneUsata);
    EXPECT_EQ(RinominaElenco(db, elenco, QStringLiteral("Fornitori"),
                             QStringLiteral("Fornitori dicembre")),
              EsitoElenco::Fatto);
    EXPECT_EQ(AssegniElenco(db, elenco)[0].indice, indici[0]);
    // Deleting the first cheque closes the gap: the second and third become 1 and 2. The duplicate
    // is made after that, so the same checks hold for both lists, starting with amount 20001 on 22
    // December.
    EXPECT_EQ(EliminaAssegno(db, AssegniElenco(db, elenco)[0]), EsitoAssegno::Fatto);
    const Duplicato copia = DuplicaElenco(db, elenco, QStringLiteral("Copia"));
    ASSERT_EQ(copia.esito, EsitoElenco::Fatto);
    for (const qint32 e : {elenco, copia.elenco}) {
        const QList<Assegno> assegni = AssegniElenco(db, e);
        ASSERT_EQ(assegni.size(), 2);
        EXPECT_EQ(assegni[0].ordinale, 1);
        EXPECT_EQ(assegni[0].importo, 20001);
        EXPECT_EQ(assegni[0].data, QDate(2026, 12, 22));
        EXPECT_EQ(assegni[0].causa, std::optional<QString>(QStringLiteral("Fatt. 2")));
        EXPECT_EQ(assegni[1].ordinale, 2);
        EXPECT_EQ(assegni[1].causa, std::nullopt);
        EXPECT_EQ(assegni[1].citta, QStringLiteral("Città"));
    }
    const Assegno letto = AssegniElenco(db, elenco)[1];
    Assegno cambiato = letto;
    cambiato.importo = 5;
    cambiato.causa = QString();
    // ModificaAssegno is given the cheque as it was read and as it should become, so the copy has
    // to be made before any field is changed.
    EXPECT_EQ(ModificaAssegno(db, letto, cambiato), EsitoAssegno::Fatto);
    EXPECT_EQ(AssegniElenco(db, elenco)[1].importo, 5);
    EXPECT_TRUE(EliminaElenco(db, copia.elenco));
    EXPECT_FALSE(EsisteElenco(db, copia.elenco));
    Assegno orfano;
    // The number is that of the list just deleted. AggiungiAssegno checks that the list exists and
    // refuses with its own message, where the bare table would have taken the row.
    orfano.elenco = copia.elenco;
    orfano.data = QDate(2026, 1, 1);
    try {
        AggiungiAssegno(db, orfano);
        ADD_FAILURE() << "a cheque added to no list";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::CodiceInesistente));
    }
}

// A list's number is the next after the highest: one given up leaves no gap, and another
// program's lists are counted.
TEST_P(Motori, ListNumbersFollowTheHighestWithoutGaps) {
    ASSERT_EQ(InserisciElencoNuovo(db, QStringLiteral("Fornitori")), 1);
    {
        Transazione annullata(db);
        // This list gets number 2 and is then undone with its transaction, and the next one must
        // get 2 again. A PostgreSQL sequence does not go back on a rollback and would give 3, so
        // the number has to come from the highest list present.
        ASSERT_EQ(InserisciElenco(db, QStringLiteral("Annullata")), 2);
    }
    EXPECT_EQ(InserisciElencoNuovo(db, QStringLiteral("Affitti")), 2);
    EXPECT_EQ(InserisciElencoNuovo(Connessione::Apri(indirizzo), QStringLiteral("Altrove")), 3);
    EXPECT_EQ(DuplicaElenco(db, 2, QStringLiteral("Copia")).elenco, 4);
    // A row that a store's own counter numbers still comes after them.
    EXPECT_GE(NuovoElenco(db, QStringLiteral("Contatore")), 5);
}

// What only a server has: roles, passwords, TLS, a network between.
class Server : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Avviato()) << server.Errore().toStdString();
        const QString uri = server.NuovoDatabase();
        nome = uri.section(u'?', 0, 0).section(u'/', -1);
        db = Connessione::Crea(uri);
        Transazione t(db);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
        t.Conferma();
    }
    // The password function is a lambda that refers to local variables of the test. It must be
    // removed before another test connects, or it would be called after those variables are gone.
    void TearDown() override { ImpostaRichiestaPassword({}); }
    // A clerk's rights on the archive's rows, without those left out.
    void Diritti(const QString& ruolo, const QString& diritti) {
        QString uscita;
        ASSERT_TRUE(server.Sql(nome,
                               QStringLiteral("GRANT %1 ON ALL TABLES IN SCHEMA public TO %2; "
                                              "GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %2")
                                   .arg(diritti, ruolo),
                               &uscita))
            << uscita.toStdString();
    }
    ServerPostgres& server = ServerPostgres::Condiviso();
    QString nome;
    Connessione db;
};

TEST_F(Server, APasswordIsAskedKeptForTheSessionAndAskedAgainWhenWrong) {
    Diritti(server.RuoloConPassword(), QStringLiteral("SELECT, INSERT, UPDATE, DELETE"));
    const QString uri = server.UriTcp(nome, server.RuoloConPassword(), "connect_timeout=4");
    QStringList risposte = {"sbagliata", server.Password()};
    QStringList domande;
    // Hands out the prepared answers in turn and notes each question. With no answer left it
    // returns an empty optional, which stands for a user who gives no password.
    ImpostaRichiestaPassword([&](const QString& chi) -> std::optional<QString> {
        domande << chi;
        if (risposte.isEmpty())
            return std::nullopt;
        return risposte.takeFirst();
    });
    // One attempt asks once: the wrong answer is refused and not asked again on the spot. It must
    // not be kept either, or the next Apri would not ask. The message must never repeat the
    // password that was typed.
    try {
        Connessione::Apri(uri);
        ADD_FAILURE() << "a wrong password let in";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::AccessoServerRifiutato));
        EXPECT_FALSE(e.Messaggio().contains("sbagliata"));
    }
    const Connessione giusta = Connessione::Apri(uri);
    EXPECT_EQ(giusta.Percorso(), uri);
    EXPECT_EQ(domande.size(), 2);
    EXPECT_TRUE(domande.constLast().contains(server.RuoloConPassword()));
    // Kept for the session: not asked again.
    const Connessione ancora = Connessione::Apri(uri);
    EXPECT_EQ(ancora.Query(QStringLiteral("SELECT current_user AS u")).Testo("u"),
              server.RuoloConPassword());
    EXPECT_EQ(domande.size(), 2);
    // The password changed on the server: the one kept is asked for again.
    QString uscita;
    ASSERT_TRUE(server.Sql(
        nome, QStringLiteral("ALTER ROLE %1 PASSWORD 'Nuova-9c1'").arg(server.RuoloConPassword()),
        &uscita))
        << uscita.toStdString();
    risposte = {"Nuova-9c1"};
    EXPECT_NO_THROW(Connessione::Apri(uri));
    EXPECT_EQ(domande.size(), 3);
    // The role belongs to the whole server and serves other tests too, so its password is put
    // back.
    ASSERT_TRUE(server.Sql(nome,
                           QStringLiteral("ALTER ROLE %1 PASSWORD '%2'")
                               .arg(server.RuoloConPassword(), server.Password()),
                           &uscita));
    // No answer: the program's message, not libpq's.
    const QString altra = server.UriTcp(nome, server.RuoloConPassword(), "connect_timeout=3");
    // The prepared answers are used up by now, so the question gets none. The user must read that
    // the password is missing, not the text of a failed login.
    try {
        Connessione::Apri(altra);
        ADD_FAILURE() << "opened without a password";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::PasswordServerMancante));
    }
}

// A connection made on another thread than the program's (an import's) never asks: a prompt
// there would draw a window off the windows' thread. Without the password it is refused.
TEST_F(Server, APasswordIsNeverAskedOffTheProgramsThread) {
    Diritti(server.RuoloConPassword(), QStringLiteral("SELECT"));
    const QString uri = server.UriTcp(nome, server.RuoloConPassword(), "connect_timeout=4");
    int domande = 0;
    ImpostaRichiestaPassword([&](const QString&) -> std::optional<QString> {
        ++domande;
        return server.Password();
    });
    QString esito;
    // The lambda catches the error itself, because an exception that left the thread would end the
    // program. The variable esito is read only after wait has seen the thread finish, so the two
    // threads never touch it together.
    std::unique_ptr<QThread> filo(QThread::create([&] {
        try {
            Connessione::Apri(uri);
            esito = QStringLiteral("opened");
        } catch (const ErroreArchivio& e) {
            esito = e.Testo();
        }
    }));
    filo->start();
    ASSERT_TRUE(filo->wait(20000));
    EXPECT_EQ(esito, Testo(T::PasswordServerMancante));
    EXPECT_EQ(domande, 0);
    // On the program's own thread it is asked as always.
    EXPECT_NO_THROW(Connessione::Apri(uri));
    EXPECT_EQ(domande, 1);
}

// No server at the address: the program's words, then libpq's lines as they are, without the
// tab that indents libpq's continuation lines.
TEST_F(Server, NoServerAtTheAddressIsSaidInTheProgramsWordsThenLibpqsLines) {
    // The server's own socket folder but with port 1. libpq builds the socket's file name from the
    // port, so it looks for one that is not there and fails at once, with no wait.
    const QString uri =
        QStringLiteral("postgresql:///assente?host=%1&port=1").arg(server.CartellaSocket());
    try {
        Connessione::Apri(uri);
        ADD_FAILURE() << "opened";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ServerNonRisponde));
        EXPECT_TRUE(e.Dettaglio().contains(u'\n')) << e.Dettaglio().toStdString();
        EXPECT_FALSE(e.Dettaglio().contains(u'\t')) << e.Dettaglio().toStdString();
    }
}

TEST_F(Server, TlsWithTheServersCertificateChecked) {
    // The mode verify-full checks both the certificate's chain up to the given root and the host
    // name in it, so the address uses localhost, the name the certificate was made for.
    const QString uri = server.UriTcp(nome, server.Superutente(),
                                      QStringLiteral("sslmode=verify-full&sslrootcert=") +
                                          server.CertificatoRadice(),
                                      QStringLiteral("localhost"));
    const Connessione tls = Connessione::Apri(uri);
    // Asks the server about this very session, so the answer tells whether this connection is
    // encrypted and not merely whether TLS is available. The boolean comes back as the whole
    // number 1.
    EXPECT_EQ(tls.Query(QStringLiteral("SELECT ssl AS n FROM pg_stat_ssl WHERE pid = "
                                       "pg_backend_pid()"))
                  .Valore("n"),
              QVariant(qlonglong(1)));
    EXPECT_TRUE(CosaManca(tls) == std::nullopt);
}

// A server that TLS cannot vouch for is refused as such, never as one that does not answer:
// a retry or a weaker sslmode would not mend it.
TEST_F(Server, AServerWhoseIdentityCannotBeVerifiedIsSaidSoNotAServerThatDoesNotAnswer) {
    const QString ca = QStringLiteral("&sslrootcert=") + server.CertificatoRadice();
    // Each refusal is tried in both languages, since recognising the cause must not depend on the
    // language in use, while libpq's own words stay in the details. The language is state shared
    // by the whole program, so it is set back to Italian at the end.
    const auto rifiutato = [&](const QString& uri, const char* libpq) {
        for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
            Stato().LinguaCorrente = lingua;
            try {
                Connessione::Apri(uri);
                ADD_FAILURE() << "connected";
            } catch (const ErroreArchivio& e) {
                EXPECT_EQ(e.Testo(), Testo(T::IdentitaServerNonVerificata));
                EXPECT_TRUE(e.Dettaglio().contains(libpq)) << e.Dettaglio().toStdString();
            }
        }
        Stato().LinguaCorrente = Lingua::Italiano;
    };
    {
        SCOPED_TRACE("a certificate from an authority not trusted");
        rifiutato(
            server.UriTcp(nome, {},
                          "sslmode=verify-full&sslrootcert=/etc/ssl/certs/ca-certificates.crt",
                          "localhost"),
            "certificate verify failed");
    }
    {
        SCOPED_TRACE("a certificate for another host name");
        // With hostaddr given, libpq connects to that address without looking the name up, and
        // uses host just to check the certificate. The connection therefore reaches the real
        // server, and fails on the name alone.
        rifiutato(server.UriTcp(nome, {},
                                "sslmode=verify-full&host=cassa.invalid&hostaddr=127.0.0.1" + ca),
                  "does not match host name");
    }
    {
        SCOPED_TRACE("no TLS where it is required");
        QString uscita;
        // The setting is applied by reloading the configuration, without a restart. It must be
        // turned on again after the check, because later connections to this shared server need
        // TLS.
        const auto tls = [&](const char* valore) {
            return server.Sql(nome,
                              QStringLiteral("ALTER SYSTEM SET ssl = %1; SELECT pg_reload_conf()")
                                  .arg(QLatin1String(valore)),
                              &uscita);
        };
        ASSERT_TRUE(tls("off")) << uscita.toStdString();
        rifiutato(server.UriTcp(nome, {}, "sslmode=require"), "SSL was required");
        ASSERT_TRUE(tls("on")) << uscita.toStdString();
    }
    // The same address with the server's own authority connects.
    EXPECT_NO_THROW(Connessione::Apri(
        server.UriTcp(nome, {}, "sslmode=verify-full" + ca, QStringLiteral("localhost"))));
}

// A connection the server closed while it sat idle (an administrator's command, a restart) is
// opened again by the next action, which works as if nothing had happened, over the socket as
// over TLS.
TEST_F(Server, AConnectionTheServerClosedWhileIdleIsOpenedAgainByTheNextAction) {
    const QString tls = server.UriTcp(
        nome, {}, "sslmode=verify-full&sslrootcert=" + server.CertificatoRadice(), "localhost");
    const struct {
        const char* caso;
        QString uri;
        bool riavvio; // else the administrator ends the program's connections
    } casi[] = {
        {"socket, ended by the administrator", server.UriSocket(nome), false},
        {"TLS, ended by the administrator", tls, false},
        {"socket, server restarted", server.UriSocket(nome), true},
        {"TLS, server restarted", tls, true},
    };
    // The four cases share one database, so the count carries on from one to the next: each begins
    // with the lists of the cases before it and adds one.
    int elenchi = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const Connessione aperta = Connessione::Apri(c.uri);
        // Besides checking the count, this makes sure the connection has really worked before it
        // is cut, so what follows tests a reopening and not a first opening.
        ASSERT_EQ(aperta.Query(QStringLiteral("SELECT count(*) AS n FROM Elenchi")).Valore("n"),
                  QVariant(qlonglong(elenchi)));
        if (c.riavvio) {
            server.FermaSubito();
            ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
        } else {
            QString uscita;
            // The sessions are picked by the program's application name, so the one running this
            // statement is left out. The second argument makes the server wait up to 10 seconds
            // for each to end, so the next action surely finds a closed connection.
            ASSERT_TRUE(server.Sql(nome,
                                   "SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity "
                                   "WHERE application_name = 'assegni'",
                                   &uscita))
                << uscita.toStdString();
        }
        // A write first, in a transaction of its own; then a read.
        EXPECT_NO_THROW(InserisciElencoNuovo(aperta, QStringLiteral("Dopo %1").arg(++elenchi)));
        EXPECT_EQ(aperta.Query(QStringLiteral("SELECT count(*) AS n FROM Elenchi")).Valore("n"),
                  QVariant(qlonglong(elenchi)));
    }
}

// A commit whose connection is ended while the commit runs: the server is asked on a new
// connection what became of it, the wait said once through the dialogs, and its undoing told;
// nothing is written, and the next action works.
TEST_F(Server, ACommitCutOffWhileItRunsIsAskedAfterAndItsUndoingTold) {
    QString uscita;
    // A deferred constraint trigger runs while COMMIT is being carried out. It ends its own
    // session, and the sleep gives the server a point at which to act on that, so the commit never
    // completes and the row is undone.
    ASSERT_TRUE(server.Sql(
        nome,
        QStringLiteral(
            "CREATE FUNCTION commit_interrotto() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; "
            "END $$; CREATE CONSTRAINT TRIGGER commit_interrotto AFTER INSERT ON Elenchi "
            "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION commit_interrotto()"),
        &uscita))
        << uscita.toStdString();
    // Stands in for the program's windows and records what they would show, so the waiting notice
    // can be checked without a user.
    DialoghiScriptati dialoghi;
    try {
        InserisciElencoNuovo(db, QStringLiteral("Fornitori"));
        ADD_FAILURE() << "written";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ConfermaAnnullata)) << e.Messaggio().toStdString();
    }
    ASSERT_EQ(dialoghi.mostrati.size(), 1);
    EXPECT_EQ(dialoghi.mostrati[0].tipo, DialoghiScriptati::Mostrato::Attesa);
    EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::AttesaEsitoConferma).arg(20));
    // Without the trigger commits work again, which the last insertion needs. The query in between
    // shows that nothing was written and that db has found its way back to the server.
    ASSERT_TRUE(server.Sql(nome, QStringLiteral("DROP TRIGGER commit_interrotto ON Elenchi")));
    EXPECT_EQ(db.Query(QStringLiteral("SELECT count(*) AS n FROM Elenchi")).Valore("n"),
              QVariant(qlonglong(0)));
    EXPECT_TRUE(InserisciElencoNuovo(db, QStringLiteral("Fornitori")));
}

// Rows copied for a reading go with the connection: a reading of them after the server
// restarted is told the server was lost, and the action after it works again.
TEST_F(Server, RowsCopiedOnAConnectionTheServerClosedAreToldLostThenTheNextActionWorks) {
    InserisciElencoNuovo(db, QStringLiteral("Fornitori"));
    // Kept in an optional so that the reading can be ended at a chosen point with reset, after the
    // connection it was made on has been lost and before the next action.
    std::optional<Istantanea> lettura(std::in_place, db);
    const QString copia = lettura->Copia(QStringLiteral("SELECT Descrizione FROM Elenchi"));
    lettura->Chiudi();
    server.FermaSubito();
    ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
    // The copied rows lived in the session that ended with the server. Reopening the connection in
    // silence would lead to a query on something that no longer exists, so the loss must be told
    // as the server's. The error may come as the reader is made or as it advances.
    try {
        LettoreRighe righe(db, copia);
        while (righe.Avanza()) {
        }
        ADD_FAILURE() << "the copy was read";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ServerNonRisponde)) << e.Messaggio().toStdString();
    }
    // Ending the reading after its session is gone must not raise an error of its own or spoil the
    // connection for the query that follows.
    lettura.reset();
    EXPECT_EQ(db.Query(QStringLiteral("SELECT Descrizione FROM Elenchi")).Testo("Descrizione"),
              "Fornitori");
}

TEST_F(Server, ARoleWithoutARightGetsTheProgramsMessageAndTheServersText) {
    QString uscita;
    // Roles belong to the whole server and not to a database, so the database's name is made part
    // of the role's to keep it apart from those of other tests.
    ASSERT_TRUE(
        server.Sql(nome, QStringLiteral("CREATE ROLE revisore_%1 LOGIN").arg(nome), &uscita))
        << uscita.toStdString();
    Diritti(QStringLiteral("revisore_") + nome, QStringLiteral("SELECT, INSERT, UPDATE"));
    Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
    e.AddNew();
    e.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Fornitori"));
    e.Update();
    const Connessione revisore =
        Connessione::Apri(server.UriSocket(nome, QStringLiteral("revisore_") + nome));
    Cursore c = revisore.ApriTabella(QStringLiteral("Elenchi"));
    ASSERT_EQ(c.RecordCount(), 1);
    try {
        // The role was given every right on rows except DELETE, so it can open the table and see
        // the list, and is stopped by the server at this call.
        c.Delete();
        ADD_FAILURE() << "deleted";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ServerRifiutaUtente));
        EXPECT_TRUE(e.Dettaglio().contains("permission denied")) << e.Dettaglio().toStdString();
        EXPECT_EQ(e.Messaggio(), e.Testo() + u'\n' + e.Dettaglio());
    }
}

TEST_F(Server, TwoDescriptionsAlikeAreRefusedWhateverTheirCase) {
    Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
    e.AddNew();
    e.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Città"));
    e.Update();
    // The same cursor is used for a second row, written directly and not through
    // InserisciElencoNuovo. The refusal therefore cannot come from that function's own check.
    e.AddNew();
    e.Imposta(QStringLiteral("Descrizione"), QStringLiteral("CITTÀ"));
    EXPECT_THROW(e.Update(), ErroreArchivio);
}

// A server stopped at once resumes its identity past the numbers it had logged ahead: the
// lists go on from the highest all the same.
TEST_F(Server, ListNumbersGoOnFromTheHighestAfterTheServerCrashes) {
    for (qint32 i = 1; i <= 5; ++i)
        ASSERT_EQ(InserisciElencoNuovo(db, QStringLiteral("Elenco %1").arg(i)), i);
    // Two crashes in a row: the second shows that the numbering holds again after a list was added
    // to a recovered server. Each round opens a new connection, and expects 6 and then 7.
    for (qint32 dopo : {6, 7}) {
        server.FermaSubito();
        ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
        const Connessione riaperta = Connessione::Apri(server.UriSocket(nome));
        EXPECT_EQ(InserisciElencoNuovo(riaperta, QStringLiteral("Dopo %1").arg(dopo)), dopo);
    }
}

// Two archives in two schemas of one database are two archives: a clerk writing in one keeps
// nobody out of the other.
TEST_F(Server, ArchivesInTwoSchemasHaveAWriteLockEach) {
    ASSERT_TRUE(server.Sql(nome, QStringLiteral("CREATE SCHEMA uno; CREATE SCHEMA due")));
    const auto archivio = [&](const char* schema) {
        // The schema is chosen by a start option inside the address: %3D is an equals sign written
        // so that it does not break the URI, and the server receives -csearch_path=uno. The
        // statements themselves never name a schema, so the address alone tells the archives
        // apart.
        const QString uri =
            server.UriSocket(nome) + QStringLiteral("&options=-csearch_path%3D") + schema;
        Connessione c = Connessione::Crea(uri);
        Transazione t(c);
        CreaTipiAssegni(c);
        CreaElenchi(c);
        CreaDettaglioElenco(c);
        t.Conferma();
        return uri;
    };
    const Connessione uno = Connessione::Apri(archivio("uno"));
    const Connessione due = Connessione::Apri(archivio("due"));
    Transazione scrittura(uno);
    ASSERT_EQ(InserisciElenco(uno, QStringLiteral("Uno")), 1);
    EXPECT_EQ(InserisciElencoNuovo(due, QStringLiteral("Due")), 1);
    // The archive of the default schema is still locked by a writer of its own only.
    EXPECT_EQ(InserisciElencoNuovo(db, QStringLiteral("Pubblico")), 1);
    try {
        // Opened from the address of uno, schema option included, so it asks for the same lock
        // that scrittura still holds. The lock must depend on the archive and not on the
        // connection or the database.
        Transazione seconda(Connessione::Apri(uno.Percorso()));
        ADD_FAILURE() << "two writers at once on one archive";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ArchivioInUso));
    }
    scrittura.Conferma();
}

TEST_F(Server, APausedServerIsToldAndTheNextActionConnectsAgain) {
    Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
    e.AddNew();
    e.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Fornitori"));
    e.Update();
    // The server is paused, not stopped: its connections stay open and simply get no answer. Only
    // a time limit on the program's side can end the wait.
    server.Sospendi();
    Stato().LinguaCorrente = Lingua::Italiano;
    try {
        Transazione t(db);
        db.Esegui(QStringLiteral("DELETE FROM Elenchi"));
        t.Conferma();
        ADD_FAILURE() << "a paused server answered";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ServerNonRisponde));
        // The second line is the program's too, in the same language.
        EXPECT_TRUE(e.Dettaglio().endsWith(Testo(T::NessunaRispostaIn).arg(QString()).arg(8)))
            << e.Dettaglio().toStdString();
    }
    // The server has to run again before the next query, and for the tests that share it. The list
    // is still counted, so the deletion attempted during the pause was not carried out.
    server.Riprendi();
    EXPECT_EQ(db.Query(QStringLiteral("SELECT count(*) AS n FROM Elenchi")).Valore("n"),
              QVariant(qlonglong(1)));
}

TEST_F(Server, AServerStoppedMidTaskIsToldAndAfterItsRestartTheNextActionWorks) {
    Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
    e.AddNew();
    e.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Fornitori"));
    e.Update();
    {
        Transazione t(db);
        // This change succeeds before the stop but is never confirmed. The name it sets must be
        // gone after the restart, when the list is called Fornitori again.
        db.Esegui(QStringLiteral("UPDATE Elenchi SET Descrizione = ?"), {QStringLiteral("Nuova")});
        server.FermaSubito();
        try {
            db.Esegui(QStringLiteral("DELETE FROM Elenchi"));
            t.Conferma();
            ADD_FAILURE() << "a stopped server answered";
        } catch (const ErroreArchivio& e) {
            EXPECT_EQ(e.Testo(), Testo(T::ServerNonRisponde));
        }
    }
    // With the server still down, the next action tries to connect and gets the same message. It
    // must not fail in some other way because of the transaction that was broken off.
    try {
        db.Query(QStringLiteral("SELECT count(*) AS n FROM Elenchi"));
        ADD_FAILURE() << "a stopped server answered";
    } catch (const ErroreArchivio& e) {
        EXPECT_EQ(e.Testo(), Testo(T::ServerNonRisponde));
    }
    ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
    // Nothing of the interrupted transaction was written.
    EXPECT_EQ(db.Query(QStringLiteral("SELECT Descrizione FROM Elenchi")).Testo("Descrizione"),
              "Fornitori");
}

} // namespace
