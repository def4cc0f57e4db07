// The import of delimited text on real archives, a file and a server database alike: how a line
// splits, how a file is read whatever its line ends and code page, and an import that stores all
// of the file or none.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "archive/Valori.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/ImportaElenco.h"

#include <QFile>
#include <QMap>
#include <gtest/gtest.h>
#include <string_view>

namespace {

using namespace std::string_view_literals;

struct CasoRiga {
    const char* riga;
    char16_t separatore;
    QStringList campi;
};

// Here, unlike in SpezzaStringa, a separator at the end opens one more field, while a line of
// spaces has no fields at all. Quotes stay on the fields and TogliVirgolette takes them off
// afterwards. In "a;"b";c the quote before b does not close the field, since no separator follows
// it; the one after b does.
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
        // A separator inside quotes belongs to the field; blanks inside them stay.
        {"\"Rossi, Mario\",100", u',', {"\"Rossi, Mario\"", "100"}},
        {"x|\"y\"|z", u'|', {"x", "\"y\"", "z"}},
        {"\"Ditta \"\"Il Gallo\"\" S.n.c.\" , \" 1,5 \"",
         u',',
         {"\"Ditta \"\"Il Gallo\"\" S.n.c.\"", "\" 1,5 \""}},
        {"\"a;\"b\";c", u';', {"\"a;\"b\"", "c"}},
        // A quote that never closes takes the rest of the line.
        {"a,\"b,c", u',', {"a", "\"b,c"}},
        // A field that does not start with a quote is cut as ever.
        {"a\"b,c\",d", u',', {"a\"b", "c\"", "d"}},
        {"a\"b\"c", u'"', {"a", "b", "c"}},
    };
    for (const CasoRiga& c : casi)
        EXPECT_EQ(SeparaCampi(QString::fromUtf8(c.riga), QChar(c.separatore)), c.campi) << c.riga;
}

// No value means unpaired quotes, which is different from an empty field. A field with a quote at
// one end alone is unpaired. In "a"" the last two quotes are one doubled quote, so nothing closes
// the field; in """Il Gallo""" the outer pair comes off and each doubled pair becomes one quote.
TEST(TogliVirgolette, QuotesComeOffBothEndsOnly) {
    const struct {
        const char* campo;
        std::optional<QString> risultato;
    } casi[] = {
        {"", QString()},
        {"abc", QStringLiteral("abc")},
        {"\"abc\"", QStringLiteral("abc")},
        {"\"\"", QString()},
        // A doubled quote inside is one; a lone one stays.
        {"\"a\"\"b\"", QStringLiteral("a\"b")},
        {"\"\"\"Il Gallo\"\"\"", QStringLiteral("\"Il Gallo\"")},
        {"\"a\"b\"", QStringLiteral("a\"b")},
        {"\"a\"\"", std::nullopt},
        {"a\"b", QStringLiteral("a\"b")},
        {"\"Rossi", std::nullopt},
        {"Mario\"", std::nullopt},
        {"\"", std::nullopt},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TogliVirgolette(QString::fromUtf8(c.campo)), c.risultato) << c.campo;
}

// Writes the byte order mark and then code units, not whole characters: an emoji becomes its two
// surrogates, and a lone surrogate goes out as it is, which the tests of invalid text need.
QByteArray Utf16(const QString& testo, bool grande) {
    QByteArray byte = grande ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : testo) {
        const char alto = char(c.unicode() >> 8), basso = char(c.unicode() & 0xFF);
        byte += grande ? alto : basso;
        byte += grande ? basso : alto;
    }
    return byte;
}

TEST(LeggiRighe, CodePageOfEachLineOrUtf16ByItsMark) {
    const QStringList citta{QString::fromUtf8("Città"), QString::fromUtf8("Città €"),
                            QString::fromUtf8("Città")};
    // The literal is cut after \xBF because the C of "Città" is a hexadecimal digit and would be
    // taken into the escape. The three lines end with CR LF, with CR alone and with the end of the
    // data. The first and third are UTF-8 with a mark, the second is Windows-1252.
    EXPECT_EQ(LeggiRighe("\xEF\xBB\xBF"
                         "Citt\xC3\xA0\r\nCitt\xE0 \x80\r\xEF\xBB\xBF"
                         "Citt\xC3\xA0"),
              citta);
    // The marks among the blanks a line starts with go, the blanks stay.
    EXPECT_EQ(
        LeggiRighe(
            "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF\n \xEF\xBB\xBF \xEF\xBB\xBF\nx\xEF\xBB\xBF\n"
            "\xEF\xBB\xBF\xEF\xBB\xBF"
            "Citt\xC3\xA0"),
        (QStringList{"", "  ", "x\uFEFF", QString::fromUtf8("Città")}));
    const QString testo = QString::fromUtf8("Città\r\nCittà €\rCittà 😀");
    QStringList attese = citta;
    // The last line gains a character outside the 16-bit range, so a surrogate pair has to survive
    // in both byte orders.
    attese[2] += QString::fromUtf8(" 😀");
    EXPECT_EQ(LeggiRighe(Utf16(testo, false)), attese);
    EXPECT_EQ(LeggiRighe(Utf16(testo, true)), attese);
    // The bytes 0x80 to 0x9F as the code page's published table has them; the five it leaves
    // undefined stay C1 controls, which the import then refuses.
    const char16_t alti[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // E0 followed by 80 is not valid UTF-8, so the whole line is read in the code page and the
    // bytes added below are decoded one by one.
    QByteArray byte = "\xE0";
    QString attesa = QString::fromUtf8("à");
    for (int b = 0x80; b < 0xA0; ++b) {
        byte += char(b);
        attesa += QChar(alti[b - 0x80]);
    }
    EXPECT_EQ(LeggiRighe(byte), QStringList{attesa});
    // A surrogate alone, or an odd byte at the end.
    EXPECT_EQ(LeggiRighe(Utf16(QString(QChar(0xD800)), false)), std::nullopt);
    // The mark and two characters make six bytes and the extra one leaves half a code unit.
    // Invalid UTF-16 yields no lines at all; there is no code page to fall back on as there is for
    // bytes without that mark.
    EXPECT_EQ(LeggiRighe(Utf16(QStringLiteral("ab"), true) + "c"), std::nullopt);
}

TEST(PassiIndicatore, FiveThenTensUpToTheEnd) {
    PassiIndicatore passi(100);
    QList<int> visti{passi.Iniziale()};
    // Passo returns a value when a new step is reached and nothing in between, so 1001 calls add
    // just ten values to the initial 5.
    for (int letti = 0; letti <= 1000; ++letti)
        if (const std::optional<int> v = passi.Passo(letti, 1000))
            visti << *v;
    EXPECT_EQ(visti, (QList<int>{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

class Importazione : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        // Messages, and the reading of dates and amounts, depend on the language; the tests that
        // compare "Riga 50: " need Italian.
        Stato().LinguaCorrente = Lingua::Italiano;
        indirizzo = NuovoArchivioProva(GetParam(), cartella);
        // A fatal failure in SetUp keeps googletest from running the test body, so no test works
        // on a missing archive.
        ASSERT_FALSE(indirizzo.isEmpty());
        db = Connessione::Apri(indirizzo);
        DistanziaChiavi(db);
        elenco = InserisciElenco(db, "Importati");
        // The request most tests start from: payee in the first field, amount in the second. A
        // position left at 0 means that the file does not hold that field.
        r.elenco = elenco;
        r.file = cartella.Percorso("ingresso.txt");
        // A fixed day in place of the clock's, so the request is the same on every run.
        r.oggi = QDate(2026, 3, 1);
        r.posizioni.intestazione = 1;
        r.posizioni.importo = 2;
    }
    // Replaces the whole file. It is opened without text mode, so line ends and odd bytes reach
    // the disk unchanged, and the QFile closes it on return, before the import opens it.
    void File(const QByteArray& contenuto) {
        QFile f(r.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(contenuto), contenuto.size());
    }
    // Ordinale, payee and amount of each cheque, as stored.
    QStringList Contenuto() {
        // Amounts are stored as whole ten-thousandths: 10 reads back as 100000. The rows are in
        // the order AssegniElenco gives them.
        QStringList righe;
        for (const Assegno& a : AssegniElenco(db, elenco))
            righe << QStringLiteral("%1 %2 %3").arg(a.ordinale).arg(a.intestazione).arg(a.importo);
        return righe;
    }
    // Statements in each store's own dialect: triggers that stand in for a store refusing rows.
    void Esegui(const QStringList& file, const QStringList& server) {
        // One of the two lists is run, according to the engine under test; an empty list means
        // that this engine needs no statement.
        for (const QString& sql : GetParam() == MotoreProva::File ? file : server)
            db.Esegui(sql);
    }
    // Members are destroyed in reverse order, so the connection closes before the temporary folder
    // is removed.
    CartellaTemporanea cartella;
    QString indirizzo;
    Connessione db;
    qint32 elenco = 0;
    RichiestaImportazione r;
};
ENTRAMBI_I_MOTORI(Importazione);

TEST_P(Importazione, EachLineEndGivesTheSameRowsAndBlankLinesUseNoOrdinale) {
    for (const char* fine : {"\n", "\r\n", "\r"}) {
        // Line ends cannot be seen in a failure message, so the trace shows them in hexadecimal.
        SCOPED_TRACE(QByteArray(fine).toHex().constData());
        // Emptying the list for each pass makes the numbering start from 1 again.
        db.Esegui("DELETE FROM DettaglioElenco");
        const QByteArray f(fine);
        // Between the two cheques lie an empty line and one of three spaces. Neither is stored nor
        // uses up a number, so Bianchi gets 2.
        File("Rossi,10" + f + f + "   " + f + "Bianchi,1.234,5" + f);
        // 1.234,5 splits at the comma: the amount is 1.234.
        EXPECT_EQ(ImportaElenco(db, r), 2);
        // In Italian the point groups thousands, so 1.234 is one thousand two hundred and
        // thirty-four, stored as 12340000. The 5 lands in a third field that no position asks for.
        EXPECT_EQ(Contenuto(), (QStringList{"1 Rossi 100000", "2 Bianchi 12340000"}));
    }
}

TEST_P(Importazione, OnlyTheChosenFieldsAreSet) {
    File("Rossi,10\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    const Assegno a = AssegniElenco(db, elenco).constFirst();
    // Fields without a position get fixed values: an empty city, the zero date, and no value at
    // all for signature and reason.
    EXPECT_EQ(a.citta, QString());
    EXPECT_EQ(a.data, DataArchivio::Zero);
    EXPECT_FALSE(a.firma);
    EXPECT_FALSE(a.causa);
}

TEST_P(Importazione, AllFieldsByTheLanguagesRules) {
    r.separatore = u'\t';
    // The positions go amount, date, city, payee, signature, reason. The leading Tab makes field 1
    // empty, so Bologna is field 2 and the amount field 5.
    r.posizioni = {5, 3, 2, 4, 6, 7};
    File("\tBologna\t15/03/2026\tRossi\t1.234,50\tAnna\tAffitto\t\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    // English puts the month first and swaps the roles of comma and point. 03/15/2026 and 1,234.50
    // must give the same date and 12345000 as the Italian line.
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
    // A quoted empty field is stored as an empty text, not as a missing value: the optional has to
    // be set for this to hold.
    EXPECT_EQ(a[1].firma, QString(""));
    EXPECT_EQ(a[1].causa, QString("Rent"));
}

TEST_P(Importazione, CodePagesAreDecidedPerLine) {
    // Amount in field 2 and city in field 1. The accented city is the text that would show a wrong
    // code page.
    r.posizioni = {2, 0, 1, 0, 0, 0};
    // One Windows-1252 byte on the last line garbles no other line.
    File("Citt\xC3\xA0,1\nCitt\xE0,1\n");
    ASSERT_EQ(ImportaElenco(db, r), 2);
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
    // A7 is the section sign in Windows-1252; in UTF-8, as below, it takes the bytes C2 A7. The
    // line must be decoded before it is split for one separator to fit both. The digit has its own
    // literal, or it would extend the escape.
    File("Citt\xE0\xA7"
         "3\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    File("Citt\xC3\xA0\xC2\xA7"
         "4\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    const QList<Assegno> a = AssegniElenco(db, elenco);
    ASSERT_EQ(a.size(), 7);
    for (const Assegno& assegno : a)
        EXPECT_EQ(assegno.citta, QString::fromUtf8("Città"));
    // The amounts tell the rows apart: the imports stored 2, 1, 2, 1 and 1 rows, so index 4 is the
    // joined file's 6 and index 6 the UTF-8 line's 4.
    EXPECT_EQ(a[4].importo, 60000);
    EXPECT_EQ(a[6].importo, 40000);

    // Empty files joined ahead leave their marks together: a line of marks alone is blank, and
    // a line's first field keeps none of them, in UTF-8 and in UTF-16.
    db.Esegui("DELETE FROM DettaglioElenco");
    r.separatore = u',';
    const QByteArray marca = "\xEF\xBB\xBF";
    // Three lines, of which the first and last hold marks alone and count as blank; one cheque
    // remains.
    File(marca + marca + marca + "\n" + marca + marca + "Citt\xC3\xA0,8\n" + marca + marca + "\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    // Utf16 adds its own mark ahead of the two written here, so the first line again holds nothing
    // else.
    File(Utf16(QString::fromUtf8("\uFEFF\uFEFF\nCittà,9\n\uFEFF\uFEFFCittà,9"), false));
    ASSERT_EQ(ImportaElenco(db, r), 2);
    QStringList soloCitta;
    for (const Assegno& assegno : AssegniElenco(db, elenco))
        soloCitta << assegno.citta;
    EXPECT_EQ(soloCitta, QStringList(3, QString::fromUtf8("Città")));
}

// A file of more than two of the reader's blocks: a Windows-1252 line far into it, one across
// the first block's end and one at the end are read in that code page, and the UTF-8 lines
// around them, one of them cut by the second block's end inside a character, stay UTF-8.
TEST_P(Importazione, ALineFarIntoALargeFileHasItsOwnCodePage) {
    // City in field 1, payee in field 2, amount in field 3; the fourth column makes the lines
    // longer and is not imported.
    r.posizioni = {3, 0, 1, 2, 0, 0};
    // Must agree with the size of the reader's blocks. With another size the test could still
    // pass, but its special lines would no longer lie on the boundaries.
    constexpr qsizetype Blocco = 1 << 20;
    QByteArray file;
    // The keys are the numbers of the lines that hold a cheque, in ascending order; blank lines
    // leave gaps. The final loop walks them beside the stored rows.
    QMap<int, bool> windows; // the lines written in Windows-1252
    int righe = 0;
    // The line number is written into the city, the payee and the amount, so a row that is lost,
    // doubled or out of place shows up in the comparison.
    const auto aggiungi = [&](bool w1252) {
        ++righe;
        const QByteArray n = QByteArray::number(righe).rightJustified(5, '0');
        file += (w1252 ? QByteArray("Citt\xE0 ") : QByteArray("Citt\xC3\xA0 ")) + n +
                ",Pagatore dal nome lungo abbastanza " + n + ',' + QByteArray::number(righe) +
                ",una colonna che non si importa e allunga la riga\n";
        windows[righe] = w1252;
    };
    const auto finoA = [&](qsizetype confine) {
        // Stops with at most 100 bytes to go. A line is longer than that, so the next one added
        // ends past the limit.
        while (file.size() < confine - 100)
            aggiungi(false);
    };
    finoA(Blocco);
    aggiungi(true); // across the first block's end
    aggiungi(false);
    finoA(Blocco + 300 * 1024);
    aggiungi(true); // far into the file, between UTF-8 lines
    aggiungi(false);
    // A UTF-8 line whose "à" is cut by the second block's end; blank lines, which hold no
    // cheque, bring it there.
    finoA(2 * Blocco);
    // "Citt" takes four bytes. A line starting at 2 * Blocco - 5 therefore has the first byte of
    // its "à" at 2 * Blocco - 1, the last of the second block, and the second byte in the next
    // block.
    while (file.size() < 2 * Blocco - 5) {
        file += '\n';
        // Blank lines are counted too, so the number written into the following lines is still
        // their place in the file.
        ++righe;
    }
    aggiungi(false);
    // Checks the construction itself: if the lengths above change and the character no longer
    // straddles the boundary, the test stops here.
    ASSERT_EQ(file.indexOf("\xC3\xA0", 2 * Blocco - 5), 2 * Blocco - 1);
    for (int i = 0; i < 50; ++i)
        aggiungi(false);
    aggiungi(true); // the last line
    File(file);
    const int attesi = int(windows.size());
    // A list numbers its cheques up to 32767, so a larger file would be refused for a reason this
    // test is not about.
    ASSERT_LT(attesi, 32767);
    ASSERT_EQ(ImportaElenco(db, r), attesi);
    const QList<Assegno> a = AssegniElenco(db, elenco);
    ASSERT_EQ(a.size(), attesi);
    int i = 0;
    for (auto riga = windows.cbegin(); riga != windows.cend(); ++riga, ++i) {
        const QString n = QString::number(riga.key()).rightJustified(5, u'0');
        // A wrong code page would change just the "à", so the city is the column that reveals it;
        // the payee and the amount confirm that the row belongs to this line.
        ASSERT_EQ(a[i].citta, QString::fromUtf8("Città ") + n) << "line " << riga.key();
        ASSERT_EQ(a[i].intestazione, "Pagatore dal nome lungo abbastanza " + n)
            << "line " << riga.key();
        ASSERT_EQ(a[i].importo, qint64(riga.key()) * 10000) << "line " << riga.key();
    }
}

TEST_P(Importazione, Utf16ByItsMarkAsASpreadsheetSavesUnicodeText) {
    r.separatore = u'\t';
    // Payee first, city second, amount third.
    r.posizioni = {3, 0, 2, 1, 0, 0};
    for (const bool grande : {false, true}) {
        SCOPED_TRACE(grande);
        db.Esegui("DELETE FROM DettaglioElenco");
        File(Utf16(QString::fromUtf8("Società «Il Gallo» 😀\tCittà\t1.234,50\r\nRossi\tRoma\t2\r\n"),
                   grande));
        ASSERT_EQ(ImportaElenco(db, r), 2);
        const QList<Assegno> a = AssegniElenco(db, elenco);
        ASSERT_EQ(a.size(), 2);
        EXPECT_EQ(a[0].intestazione, QString::fromUtf8("Società «Il Gallo» 😀"));
        EXPECT_EQ(a[0].citta, QString::fromUtf8("Città"));
        EXPECT_EQ(a[0].importo, 12345000);
        EXPECT_EQ(a[1].intestazione, "Rossi");
    }
    // Not valid UTF-16 on its second line: refused, naming it.
    File(Utf16(QStringLiteral("Rossi\t\t1\r\nBianchi") + QChar(0xDC00) + "\t\t2\r\n", false));
    // A try block and not EXPECT_THROW, because the message is checked too. ADD_FAILURE is reached
    // when the import did not throw.
    try {
        ImportaElenco(db, r);
        ADD_FAILURE() << "imported";
    } catch (const ErroreImportazione& e) {
        EXPECT_EQ(e.Dettaglio(), Testo(T::RigaImportazione).arg(2).arg(Testo(T::TestoNonUtf16)));
    }
}

TEST_P(Importazione, QuotedFieldsAsSpreadsheetsWriteThem) {
    r.lingua = Lingua::Inglese;
    // Payee, amount, city and reason are fields 1 to 4. In English the comma groups thousands, so
    // 1,234.56 needs its quotes to stay in one field.
    r.posizioni = {2, 0, 3, 1, 0, 4};
    File("\"Ditta \"\"Il Gallo\"\" S.n.c.\",\"1,234.56\",\"Roma, centro\",\"\"\"Q1\"\"\"\n"
         "Rossi , 7 , Bari , a\"b\n");
    ASSERT_EQ(ImportaElenco(db, r), 2);
    const QList<Assegno> a = AssegniElenco(db, elenco);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].intestazione, "Ditta \"Il Gallo\" S.n.c.");
    EXPECT_EQ(a[0].importo, 12345600);
    EXPECT_EQ(a[0].citta, "Roma, centro");
    // Three quotes at each end are the enclosing one and a doubled one, so one pair stays in the
    // stored text.
    EXPECT_EQ(a[0].causa, QString("\"Q1\""));
    // Blanks around unquoted fields are cut, and the quote in the middle of a"b is an ordinary
    // character.
    EXPECT_EQ(a[1].citta, "Bari");
    EXPECT_EQ(a[1].causa, QString("a\"b"));
}

TEST_P(Importazione, TheFirstLineSkippedStillCountsInMessages) {
    r.saltaPrimaRiga = true;
    File("Intestazione,Importo\nRossi,10\n");
    ASSERT_EQ(ImportaElenco(db, r), 1);
    EXPECT_EQ(Contenuto(), QStringList{"1 Rossi 100000"});
    File("Intestazione,Importo\nBianchi,1\nVerdi,dieci\n");
    try {
        ImportaElenco(db, r);
        ADD_FAILURE() << "imported";
    } catch (const ErroreImportazione& e) {
        EXPECT_EQ(e.Dettaglio(),
                  Testo(T::RigaImportazione).arg(3).arg(Testo(T::ImportoNonValidoNelCampo).arg(2)));
    }
    EXPECT_EQ(Contenuto().size(), 1);
}

TEST_P(Importazione, AFileChangedWhileReadIsRefusedAndStoresNothing) {
    // Large enough to be read in several blocks.
    QByteArray testo;
    // The text comes to about 1.28 million bytes, which leaves part of it unread when the change
    // is made after the first 100000.
    for (int k = 1; k <= 30000; ++k)
        testo += QByteArray("Beneficiario dal nome lungo numero ") + QByteArray::number(k) + ",1\n";
    const struct {
        const char* come;
        std::function<void(QFile&)> cambia;
    } casi[] = {
        {"cut to nothing", [](QFile& f) { ASSERT_TRUE(f.resize(0)); }},
        {"cut by half", [&](QFile& f) { ASSERT_TRUE(f.resize(testo.size() / 2)); }},
        {"grown", [](QFile& f) { ASSERT_TRUE(f.seek(f.size()) && f.write("Rossi,1\n") == 8); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        // Written anew for each case, since the one before altered the file.
        File(testo);
        bool cambiato = false;
        // The import reports the bytes read so far through this callback, and the test uses it to
        // act in the middle of the reading. The flag lets the change happen once.
        const auto avanza = [&](qint64 letti, qint64) {
            if (cambiato || letti < 100000)
                return;
            cambiato = true;
            QFile f(r.file);
            // ReadWrite does not truncate, so the file is altered just by what the case does to
            // it.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            c.cambia(f);
        };
        try {
            ImportaElenco(db, r, avanza);
            ADD_FAILURE() << "imported";
        } catch (const ErroreImportazione& e) {
            EXPECT_EQ(e.Testo(), Testo(T::ErroreImportazione));
            EXPECT_EQ(e.Dettaglio(),
                      Testo(T::FileIlleggibile) + " " + r.file + ": " + Testo(T::FileCambiato));
        }
        // Without this the test could not tell a refusal caused by the change from one in which
        // the callback never got that far.
        EXPECT_TRUE(cambiato);
        EXPECT_TRUE(Contenuto().isEmpty());
    }
}

TEST_P(Importazione, AnotherClerkWritesWhileALongFileIsReadAndTheNumbersFollowHis) {
    // 30,000 lines, read in several blocks; while they are read, another clerk on a connection
    // of his own adds a cheque to the same list and one to another list, and changes one: none
    // of them waits for the import, which takes its numbers after his.
    QByteArray testo;
    for (int k = 1; k <= 30000; ++k)
        testo += QByteArray("Beneficiario dal nome lungo numero ") + QByteArray::number(k) + ",1\n";
    File(testo);
    // A connection of its own, so the two writers meet in the store and share no transaction.
    const Connessione altro = Connessione::Apri(indirizzo);
    const qint32 affitti = InserisciElenco(altro, "Affitti");
    Assegno suo;
    suo.elenco = elenco;
    suo.data = QDate(2026, 2, 27);
    suo.citta = "Lecce";
    suo.intestazione = "Scritto durante l'importazione";
    suo.importo = 990000;
    // 0 before the writes, 1 once they have begun, 2 when they have succeeded. Raising it first
    // keeps later calls from writing again, even after a failure.
    int scritti = 0;
    const auto avanza = [&](qint64 letti, qint64) {
        if (scritti || letti < 100000)
            return;
        ++scritti;
        // The exception is caught here so that a failure of the other clerk is reported as his and
        // does not pass through the import.
        try {
            AggiungiAssegno(altro, suo);
            Assegno affitto = suo;
            affitto.elenco = affitti;
            AggiungiAssegno(altro, affitto);
            Assegno cambiato = affitto;
            cambiato.importo = 5;
            // Takes the cheque as he last knew it and as it should become; Fatto says that the
            // change was made.
            EXPECT_EQ(ModificaAssegno(altro, affitto, cambiato), EsitoAssegno::Fatto);
            ++scritti;
        } catch (const ErroreArchivio& e) {
            ADD_FAILURE() << "the other clerk waited and failed: " << e.Testo().toStdString();
        }
    };
    ASSERT_EQ(ImportaElenco(db, r, avanza), 30000);
    EXPECT_EQ(scritti, 2);
    const QList<Assegno> assegni = AssegniElenco(db, elenco);
    ASSERT_EQ(assegni.size(), 30001);
    // His cheque was committed during the reading and has number 1; the imported ones take 2 to
    // 30001 in file order. The loop below checks that there is no gap or repeat.
    EXPECT_EQ(assegni[0].intestazione, "Scritto durante l'importazione");
    for (int i = 0; i < assegni.size(); ++i)
        ASSERT_EQ(assegni[i].ordinale, i + 1) << i;
    EXPECT_EQ(assegni[1].intestazione, "Beneficiario dal nome lungo numero 1");
    EXPECT_EQ(assegni.constLast().intestazione, "Beneficiario dal nome lungo numero 30000");
    EXPECT_EQ(AssegniElenco(db, affitti).size(), 1);
}

TEST_P(Importazione, TheCountIsWhatTheListHoldsAfterTheWrite) {
    File("Rossi,1\nSparito,2\nBianchi,3\n");
    // The server's trigger needs a function, made once here and used by both cases. The file
    // engine writes the deletion in the trigger itself, so its list is empty.
    Esegui({}, {"CREATE FUNCTION via() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN DELETE FROM "
                "DettaglioElenco WHERE Indice = NEW.Indice; RETURN NULL; END$$"});
    // Without a condition the three rows vanish and 0 are left; with it only Sparito goes and 2
    // are left. Both differ from the 3 written, so both are refused.
    const struct {
        const char* quando; // which rows vanish once written
        int tenuti;
    } casi[] = {{"", 0}, {"NEW.Intestazione = 'Sparito'", 2}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.quando);
        const QString quando = *c.quando ? QStringLiteral("WHEN (%1)").arg(c.quando) : QString();
        Esegui({"CREATE TRIGGER Via AFTER INSERT ON DettaglioElenco " + quando +
                " BEGIN DELETE FROM DettaglioElenco WHERE Indice = NEW.Indice; END"},
               {"CREATE TRIGGER Via AFTER INSERT ON DettaglioElenco FOR EACH ROW " + quando +
                " EXECUTE FUNCTION via()"});
        try {
            ImportaElenco(db, r);
            ADD_FAILURE() << "imported";
        } catch (const ErroreImportazione& e) {
            EXPECT_EQ(e.Dettaglio(), Testo(T::AssegniNuoviDiversi).arg(c.tenuti).arg(3));
        }
        // In the second case two rows had survived the trigger; they must be gone as well, since
        // an import that does not add up keeps nothing.
        EXPECT_TRUE(Contenuto().isEmpty());
        // Frees the trigger's name for the next case and lets the last import store its three
        // rows.
        Esegui({"DROP TRIGGER Via"}, {"DROP TRIGGER Via ON DettaglioElenco"});
    }
    EXPECT_EQ(ImportaElenco(db, r), 3);
}

TEST_P(Importazione, TheNextOrdinaleFollowsTheListsCheques) {
    // These cheques are added without a number and receive 1 to 7, so the imported one must be 8.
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
    // A string_view, because one line holds a zero byte: the sv literal keeps its full length,
    // where a plain C string would end at that byte.
    std::string_view riga;
    PosizioniCampi posizioni;
    T testo;
};

TEST_P(Importazione, AFaultAtLineFiftyStoresNothingAndNamesTheLine) {
    // Each line has one fault, paired with the positions that make it count. The letters a to u
    // are 21 fields, one more than allowed; the long city has 38 characters against 30.
    const CasoErrore casi[] = {
        {"Rossi,abc", {2, 0, 0, 1, 0, 0}, T::ImportoNonValidoNelCampo},
        {"Rossi,-1", {2, 0, 0, 1, 0, 0}, T::ImportoNonValidoNelCampo},
        {"Rossi,0", {2, 0, 0, 1, 0, 0}, T::ImportoZeroNelCampo},
        {"Rossi,0000", {2, 0, 0, 1, 0, 0}, T::ImportoZeroNelCampo},
        // A position past the end of a short line is empty: no amount.
        {"Rossi", {2, 0, 0, 1, 0, 0}, T::ImportoNonValidoNelCampo},
        {"Rossi,1,1/1", {2, 3, 0, 1, 0, 0}, T::DataNonValidaNelCampo},
        {"Rossi,1,31/02/2026", {2, 3, 0, 1, 0, 0}, T::DataNonValidaNelCampo},
        {"\"Rossi, Mario,100", {2, 0, 0, 1, 0, 0}, T::VirgoletteSpaiate},
        {"Rossi,\"1\"\"", {2, 0, 0, 1, 0, 0}, T::VirgoletteSpaiate},
        // A control character other than Tab in a text that is stored.
        {"Ros\0si,1"sv, {2, 0, 0, 1, 0, 0}, T::CampoConCarattereControllo},
        {"Rossi,1,\x1B", {2, 0, 0, 1, 0, 3}, T::CampoConCarattereControllo},
        {"Rossi,1,Roma\x7F", {2, 0, 3, 1, 0, 0}, T::CampoConCarattereControllo},
        {"Rossi,1,\"Anna\xC2\x85\"", {2, 0, 0, 1, 3, 0}, T::CampoConCarattereControllo},
        // The five bytes Windows-1252 leaves undefined.
        {"Rossi,1,Anna\x81", {2, 0, 0, 1, 3, 0}, T::CampoConCarattereControllo},
        {"Ro\x8Dssi,1", {2, 0, 0, 1, 0, 0}, T::CampoConCarattereControllo},
        {"Rossi,1,Roma\x8F", {2, 0, 3, 1, 0, 0}, T::CampoConCarattereControllo},
        {"Rossi,1,\x90", {2, 0, 0, 1, 0, 3}, T::CampoConCarattereControllo},
        {"Rossi,1,\"Anna \x9D\"", {2, 0, 0, 1, 3, 0}, T::CampoConCarattereControllo},
        // No cheque states a fraction of a cent: "1,234" is a thousand mistyped.
        {"Rossi,\"1,234\"", {2, 0, 0, 1, 0, 0}, T::ImportoOltreCentesimiNelCampo},
        {"Rossi,\"0,001\"", {2, 0, 0, 1, 0, 0}, T::ImportoOltreCentesimiNelCampo},
        {"Rossi,\"1.234,5678\"", {2, 0, 0, 1, 0, 0}, T::ImportoOltreCentesimiNelCampo},
        // A character that prints as nothing, or turns the direction of what follows it.
        {"\xE2\x80\xAEossoR oiraM,1", {2, 0, 0, 1, 0, 0}, T::CampoConCarattereNascosto},
        {"Rossi,1,Roma\xE2\x80\xA8", {2, 0, 3, 1, 0, 0}, T::CampoConCarattereNascosto},
        {"Rossi,1,Ann\xE2\x80\x8B"
         "a",
         {2, 0, 0, 1, 3, 0},
         T::CampoConCarattereNascosto},
        {"Rossi,1,\"Af\xEF\xBB\xBF"
         "fitto\"",
         {2, 0, 0, 1, 0, 3},
         T::CampoConCarattereNascosto},
        {"Rossi\xF3\xA0\x81\x81,1", {2, 0, 0, 1, 0, 0}, T::CampoConCarattereNascosto},
        {"Ro\xADssi,1", {2, 0, 0, 1, 0, 0}, T::CampoConCarattereNascosto}, // Windows-1252
        {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u", {0, 0, 0, 1, 0, 0}, T::OltreVentiCampi},
        {"Una citta dal nome molto lungo davvero,1", {2, 0, 1, 0, 0, 0}, T::CampoTroppoLungo},
    };
    for (const CasoErrore& c : casi) {
        SCOPED_TRACE(c.riga);
        QByteArray testo;
        for (int k = 1; k < 50; ++k)
            testo += "Rossi,1,01/01/2026\n";
        // The size is given so that the zero byte does not end the line early. A good line
        // follows, which must not be stored either.
        File(testo + QByteArray(c.riga.data(), qsizetype(c.riga.size())) + "\nBianchi,2\n");
        r.posizioni = c.posizioni;
        try {
            ImportaElenco(db, r);
            ADD_FAILURE() << "imported";
        } catch (const ErroreImportazione& e) {
            EXPECT_EQ(e.Testo(), Testo(T::ErroreImportazione));
            EXPECT_TRUE(e.Dettaglio().startsWith("Riga 50: ")) << e.Dettaglio().toStdString();
            // Compares the message up to its first placeholder, because the arguments differ from
            // case to case.
            EXPECT_TRUE(e.Dettaglio().contains(Testo(c.testo).section(u'%', 0, 0)))
                << e.Dettaglio().toStdString();
        }
        EXPECT_TRUE(Contenuto().isEmpty());
    }
}

TEST_P(Importazione, AStoreRefusalNamesItsLineAndStoresNothing) {
    // Each engine refuses the same payee in its own way, a trigger that aborts or a CHECK
    // constraint. Both put "vietato" into the store's message, which the import must pass on.
    Esegui({"CREATE TRIGGER Rifiuto BEFORE INSERT ON DettaglioElenco WHEN NEW.Intestazione = "
            "'Vietato' BEGIN SELECT RAISE(ABORT, 'vietato'); END"},
           {"ALTER TABLE DettaglioElenco ADD CONSTRAINT vietato CHECK (Intestazione <> "
            "'Vietato')"});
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
    Esegui({"DROP TRIGGER Rifiuto"}, {"ALTER TABLE DettaglioElenco DROP CONSTRAINT vietato"});
    EXPECT_EQ(ImportaElenco(db, r), 250);
    const QStringList c = Contenuto();
    ASSERT_EQ(c.size(), 250);
    // Index 149 is number 150: the row refused before is now stored in its own place.
    EXPECT_EQ(c[149], "150 Vietato 10000");
    EXPECT_EQ(c[249], "250 Rossi 10000");
}

TEST_P(Importazione, TheListMayNotPass32767) {
    db.Esegui("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
              "Intestazione) VALUES (?, 32766, 0, ?, '', '')",
              {elenco, DataArchivio::Testo(DataArchivio::Zero)});
    File("Rossi,1\n\nBianchi,2\n");
    try {
        ImportaElenco(db, r);
        ADD_FAILURE() << "imported";
    } catch (const ErroreImportazione& e) {
        EXPECT_EQ(e.Dettaglio(),
                  Testo(T::RigaImportazione).arg(3).arg(Testo(T::ElencoSupererebbeMassimo)));
    }
    EXPECT_EQ(Contenuto().size(), 1);
}

// Each end of what a line may hold, and one past each: its length in bytes (65536, with a line
// end or as the file's last line), its fields (20), the fields' positions (1 to 20), the
// length of each text the list keeps and the amount. A line within every end is stored; one
// past any end stores nothing and says what is wrong.
TEST_P(Importazione, EachEndOfWhatALineHoldsAndOnePast) {
    r.separatore = u';';
    // "Rossi;10" is eight bytes and spaces fill the rest. They are cut from the last field, so the
    // amount stays 10 and the length is the one thing tested.
    const auto lunga = [](qsizetype byte) { return "Rossi;10" + QByteArray(byte - 8, ' '); };
    // The first two fields are already there, so the loop starts at 3: campi(20) ends with
    // Campo20.
    const auto campi = [](int quanti) {
        QByteArray riga = "Rossi;10";
        for (int i = 3; i <= quanti; ++i)
            riga += ";Campo" + QByteArray::number(i);
        return riga + '\n';
    };
    // The fields are written payee, amount, city, signature, reason, while the parameters begin
    // with the city; tutti holds the matching positions.
    const auto testi = [](int citta, int intestazione, int firma, int causa) {
        return QByteArray(intestazione, 'p') + ";10;" + QByteArray(citta, 'c') + ';' +
               QByteArray(firma, 'f') + ';' + QByteArray(causa, 'r') + '\n';
    };
    const auto campo = [](T nome, int lunghezza) {
        return Testo(T::CampoTroppoLungo).arg(Testo(nome)).arg(lunghezza);
    };
    // The date is not named and so stays 0: these files have none.
    const PosizioniCampi tutti{.importo = 2, .citta = 3, .intestazione = 1, .firma = 4, .causa = 5};
    const struct {
        const char* caso;
        QByteArray file;
        PosizioniCampi posizioni;
        QString errore; // empty: stored
        // False when the positions themselves are refused: the message then names no line, since
        // the fault is not in the file.
        bool conRiga = true;
    } casi[] = {
        {"65536 bytes", lunga(65536) + '\n', r.posizioni, {}},
        {"65537 bytes", lunga(65537) + '\n', r.posizioni, Testo(T::RigaTroppoLunga).arg(65536)},
        {"65536 bytes, last line", lunga(65536), r.posizioni, {}},
        {"65537 bytes, last line", lunga(65537), r.posizioni, Testo(T::RigaTroppoLunga).arg(65536)},
        {"20 fields", campi(20), r.posizioni, {}},
        {"21 fields", campi(21), r.posizioni, Testo(T::OltreVentiCampi)},
        {"position 20", campi(20), {.importo = 2, .citta = 20, .intestazione = 1}, {}},
        {"position 21",
         campi(20),
         {.importo = 2, .citta = 21, .intestazione = 1},
         Testo(T::PosizioneMaggioreDiVenti),
         false},
        {"position -1",
         campi(20),
         {.importo = 2, .citta = -1, .intestazione = 1},
         Testo(T::PosizioneMaggioreDiVenti),
         false},
        {"position 1", campi(20), {.importo = 2, .intestazione = 1}, {}},
        {"every text at its length", testi(30, 50, 30, 20), tutti, {}},
        {"city one past", testi(31, 50, 30, 20), tutti, campo(T::CampoCitta, 30)},
        {"payee one past", testi(30, 51, 30, 20), tutti, campo(T::CampoIntestazione, 50)},
        {"signature one past", testi(30, 50, 31, 20), tutti, campo(T::CampoFirma, 30)},
        {"reason one past", testi(30, 50, 30, 21), tutti, campo(T::CampoCausale, 20)},
        {"largest amount", "Rossi;999.999.999.999,99\n", r.posizioni, {}},
        {"one past the largest amount", "Rossi;1.000.000.000.000\n", r.posizioni,
         Testo(T::ImportoNonValidoNelCampo).arg(2)},
        {"smallest amount", "Rossi;0,01\n", r.posizioni, {}},
        {"one below the smallest", "Rossi;0\n", r.posizioni, Testo(T::ImportoZeroNelCampo).arg(2)},
        {"two decimals", "Rossi;12,50\n", r.posizioni, {}},
        {"first date", "Rossi;1;01/01/0100\n", {.importo = 2, .data = 3, .intestazione = 1}, {}},
        {"a day before the first date",
         "Rossi;1;31/12/0099\n",
         {.importo = 2, .data = 3, .intestazione = 1},
         Testo(T::DataNonValidaNelCampo).arg(3)},
        {"last date", "Rossi;1;31/12/9999\n", {.importo = 2, .data = 3, .intestazione = 1}, {}},
        {"day 32",
         "Rossi;1;32/12/2026\n",
         {.importo = 2, .data = 3, .intestazione = 1},
         Testo(T::DataNonValidaNelCampo).arg(3)},
        {"month 13",
         "Rossi;1;31/13/2026\n",
         {.importo = 2, .data = 3, .intestazione = 1},
         Testo(T::DataNonValidaNelCampo).arg(3)},
        {"three decimals", "Rossi;12,505\n", r.posizioni,
         Testo(T::ImportoOltreCentesimiNelCampo).arg(2)},
    };
    for (const auto& c : casi) {
        File(c.file);
        // The table took its copies of r.posizioni before this loop first changed them, so those
        // entries still mean payee first and amount second.
        r.posizioni = c.posizioni;
        // The cases share one list, which grows with each stored line, so the count is compared
        // with the one just before.
        const qsizetype prima = Contenuto().size();
        try {
            EXPECT_EQ(ImportaElenco(db, r), 1) << c.caso;
            EXPECT_TRUE(c.errore.isEmpty()) << c.caso << ": stored";
            EXPECT_EQ(Contenuto().size(), prima + 1) << c.caso;
        } catch (const ErroreImportazione& e) {
            // A case meant to be stored has an empty errore, so an exception makes this comparison
            // fail as well.
            EXPECT_EQ(e.Dettaglio(),
                      c.conRiga ? Testo(T::RigaImportazione).arg(1).arg(c.errore) : c.errore)
                << c.caso;
            EXPECT_EQ(Contenuto().size(), prima) << c.caso;
        }
    }
}

// A list holds cheques numbered 1 to 32767: the import fills it up to the last and refuses
// one past it.
TEST_P(Importazione, TheListFillsUpToItsLastNumberAndNoFurther) {
    const struct {
        int ultimo; // the highest Ordinale the list holds
        QByteArray file;
        int rigaRifiutata; // 0: stored
    } casi[] = {
        {32766, "Rossi,1\n", 0},
        {32766, "Rossi,1\nBianchi,2\n", 2},
        {32767, "Rossi,1\n", 1},
    };
    for (const auto& c : casi) {
        // Each case needs a list of its own, because the import changes it. The file size keeps
        // the names apart: 8 and 18 bytes for the two that start at 32766.
        r.elenco = InserisciElenco(
            db, QStringLiteral("Quasi pieno %1 %2").arg(c.ultimo).arg(c.file.size()));
        db.Esegui("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
                  "Intestazione) VALUES (?, ?, 10000, ?, '', '')",
                  {r.elenco, c.ultimo, DataArchivio::Testo(DataArchivio::Zero)});
        File(c.file);
        try {
            EXPECT_EQ(ImportaElenco(db, r), 1) << c.ultimo;
            EXPECT_EQ(c.rigaRifiutata, 0) << c.ultimo << ": stored";
            // A successful import must have used the very last number.
            EXPECT_EQ(AssegniElenco(db, r.elenco).constLast().ordinale, 32767);
        } catch (const ErroreImportazione& e) {
            EXPECT_EQ(e.Dettaglio(), Testo(T::RigaImportazione)
                                         .arg(c.rigaRifiutata)
                                         .arg(Testo(T::ElencoSupererebbeMassimo)))
                << c.ultimo;
            EXPECT_EQ(AssegniElenco(db, r.elenco).size(), 1) << c.ultimo;
        }
    }
}

TEST_P(Importazione, AListGoneOrAMissingFileIsRefused) {
    File("Rossi,1\n");
    // The request is put right after each step, so one thing is wrong at a time: a list that does
    // not exist, a missing file, a folder in place of a file and a position past 20.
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

TEST_P(Importazione, AnEmptyFileAddsNothing) {
    File("");
    // No lines is not an error: the import returns 0 and does not throw.
    EXPECT_EQ(ImportaElenco(db, r), 0);
}

TEST_P(Importazione, EsisteChiaveReadsTheOpenArchive) {
    EXPECT_TRUE(EsisteChiave(db, "Elenchi", QString::number(elenco)));
    // The key arrives as typed text, and blanks around it are ignored. "1a" is not cut down to 1,
    // and an empty text is no key.
    EXPECT_TRUE(EsisteChiave(db, "Elenchi", QStringLiteral(" %1 ").arg(elenco)));
    EXPECT_FALSE(EsisteChiave(db, "Elenchi", QString::number(elenco + 1)));
    EXPECT_FALSE(EsisteChiave(db, "Elenchi", "1a"));
    EXPECT_FALSE(EsisteChiave(db, "Elenchi", ""));
    // On a closed connection the answer is false, where CercaCodici throws.
    EXPECT_FALSE(EsisteChiave(Connessione(), "Elenchi", "1"));
}

} // namespace
