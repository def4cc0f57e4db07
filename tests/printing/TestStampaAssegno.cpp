/*
 * Checks how one cheque is drawn, using a surface that records the texts and settings it receives
 * and measures by a fixed character width, so expected widths follow from character counts. The
 * tests go from the parts to the whole: lines turned into millimetres, a text cut to its width, an
 * amount shortened by swapping words for figures. The last ones place all the fields of a cheque
 * on the sheet.
 */
#include "StampaQString.h"
#include "base/Programma.h"
#include "printing/StampaAssegno.h"
#include "printing/SuperficieRegistrata.h"

#include <gtest/gtest.h>

namespace {

// At 8 points the recording surface makes every character 2 mm wide.
constexpr double MmPerCarattere = 2.0;

class Rendering : public ::testing::Test {
protected:
    // LinguaCorrente is shared by the whole program and outlives the fixture, so it is put back to
    // Italian before another test runs.
    void TearDown() override { Stato().LinguaCorrente = Lingua::Italiano; }
    SuperficieRegistrata s;
};

// Unit 0 leaves the value alone; units 1 and 2 multiply by 2.12 and round to the nearest: 7 gives
// 14.84, so 15, and -3 gives -6.36, so -6. 3000000000 lines would overflow qint32, so the result
// stops at 2147483647.
TEST_F(Rendering, InMillimetriRoundsLinesOf212) {
    struct Caso {
        qint64 valore;
        int unita;
        qint32 atteso;
    };
    const Caso casi[] = {{10, 0, 10}, {10, 1, 21}, {7, 1, 15},    {30, 1, 64},
                         {0, 1, 0},   {-3, 1, -6}, {123, 2, 261}, {3000000000LL, 1, 2147483647}};
    for (const Caso& c : casi)
        EXPECT_EQ(InMillimetri(c.valore, c.unita), c.atteso) << c.valore << " unit " << c.unita;
}

// The cut that removing one character at a time reaches.
QString TaglioUnoAllaVolta(SuperficieStampa& s, QString testo, double larghezza) {
    s.DimensioneCarattere(8);
    // The emptiness test ends the loop for a width below 0, which no text can meet.
    while (!testo.isEmpty() && s.LarghezzaTesto(testo) > larghezza)
        testo.chop(1);
    return testo;
}

// At 2 mm a character, 27.9 mm holds 13.95 characters, so 13 remain, while exactly 28 keeps all
// 14. Zero and negative widths leave an empty text.
TEST_F(Rendering, AdattaTestoCutsAtTheEndAndKeepsATextThatFitsExactly) {
    const QString testo = QStringLiteral("Banca Popolare"); // 14 characters, 28 mm
    EXPECT_EQ(AdattaTesto(s, testo, 28), testo);
    EXPECT_EQ(AdattaTesto(s, testo, 27.9), QStringLiteral("Banca Popolar"));
    EXPECT_EQ(AdattaTesto(s, testo, 0), QString());
    EXPECT_EQ(AdattaTesto(s, testo, -5), QString());
    EXPECT_EQ(AdattaTesto(s, QString(), 0), QString());
    for (int decimi = 0; decimi <= 300; decimi += 7)
        EXPECT_EQ(AdattaTesto(s, testo, decimi / 10.0), TaglioUnoAllaVolta(s, testo, decimi / 10.0))
            << decimi / 10.0;
    // The log begins with the first call, so this shows that AdattaTesto sets the unit and then
    // the size itself and leaves neither to its caller.
    EXPECT_EQ(s.registro.mid(0, 2), (QStringList{"Millimetri", "Carattere 8"}));
}

TEST_F(Rendering, AdattaTestoMeasuresALongTextAFewTimesOnly) {
    const QString lungo(1000, u'a');
    s.misure = 0;
    // 50 mm holds 25 characters. Cutting one at a time would take 976 measurements, while halving
    // the range needs about ten, which fits the limit of 12 below.
    EXPECT_EQ(AdattaTesto(s, lungo, 50).size(), 25);
    EXPECT_LE(s.misure, 12);
}

struct Gradino {
    int lingua;
    double importo;
    double larghezza;   // mm; 0 stands for "exactly as wide as the expected text"
    const char* atteso; // "." is one blank in English texts
};

// The amount is tried fully in words, then with its last two, three and four digits as figures,
// and the first form that fits wins. If none fits, the last form is returned although it is too
// wide. Digits that are all zero change nothing: 1205000 reads the same in the first three forms
// and only the fourth ends in 5000.
TEST_F(Rendering, ImportoInLettereWalksTheLadder) {
    const Gradino casi[] = {
        {0, 1234567, 0, "unmilioneduecentotrentaquattromilacinquecentosessantasette"},
        {0, 1234567, 0, "unmilioneduecentotrentaquattromilacinquecento67"},
        {0, 1234567, 0, "unmilioneduecentotrentaquattromila567"},
        {0, 1234567, 0, "unmilioneduecentotrentamila4567"},
        {0, 1234567, 1, "unmilioneduecentotrentamila4567"}, // no fourth step
        {0, 1205000, 0, "unmilioneduecentocinquemila"},
        {0, 1205000, 53, "unmilioneduecentomila5000"},
        {0, 1000, 9, "1000"}, // the step-10000 form is all figures
        // Italian cents follow every form.
        {0, 1234.5, 0, "milleduecentotrentaquattro/50"},
        {0, 1234.5, 0, "milleduecento34/50"},
        {0, 1234.5, 0, "mille234/50"},
        {0, 1234.5, 1, "1234/50"},
        {0, 1234.99, 1, "1234/99"}, // never rounded up to 1235
        // A whole part of no words is "zero" in every form, never "/50" alone.
        {0, 0.5, 0, "zero/50"},
        {0, 0.5, 1, "zero/50"},
        {0, 0.05, 1, "zero/05"},
        {0, 12.5, 1, "12/50"},
        // English: figures apart from the words, then AND and the cents.
        {1000, 1234.56, 0, "..One.Thousand.Two.Hundred.Thirty.Four.AND.56"},
        {1000, 1234.56, 0, "..One.Thousand.Two.Hundred.34.AND.56"},
        {1000, 1234.56, 0, "..One.Thousand.234.AND.56"},
        {1000, 1234.56, 1, ".1234.AND.56"},
        {1000, 1234567, 0, ".One.million.Two.Hundred.Thirty.Four.Thousand.Five.Hundred.67.AND.00"},
        {1000, 1234567, 1, ".One.million.Two.Hundred.Thirty.Thousand.4567.AND.00"},
        {1000, 2500000, 1, "..Two.Millions.Five.Hundred.Thousand..AND.00"},
        {1000, 0.5, 1, "..AND.50"},
    };
    for (const Gradino& c : casi) {
        QString atteso = QString::fromUtf8(c.atteso);
        if (c.lingua == 1000)
            atteso.replace(u'.', u' ');
        // A width of exactly the expected text rules out the longer forms before it, so such a row
        // pins one step of the ladder.
        const double larghezza = c.larghezza > 0 ? c.larghezza : atteso.size() * MmPerCarattere;
        EXPECT_EQ(ImportoInLettere(s, c.importo, larghezza, Lingua(c.lingua)), atteso)
            << c.importo << " in " << larghezza << " mm, language " << c.lingua;
    }
}

TEST_F(Rendering, ImportoInLettereIsExactToTheLastDecimal) {
    // 123 456 789 012.3456: a double would hold it as ...012.34559 and state 346.
    const Decimillesimi importo{1234567890123456LL};
    struct Caso {
        Lingua lingua;
        double larghezza;
        const char* atteso; // "." is one blank in English texts
    };
    // 1000 mm takes the full words, and 1 mm forces the last step. There the figures replace the
    // last four digits, 9012, so the nine of 789 thousand moves from the words into them.
    const Caso casi[] = {
        {Lingua::Italiano, 1000,
         "centoventitremiliardiquattrocentocinquantaseimilionisettecentottantanovemiladodici/3456"},
        {Lingua::Italiano, 1,
         "centoventitremiliardiquattrocentocinquantaseimilionisettecentottantamila9012/3456"},
        {Lingua::Inglese, 1000,
         ".One.Hundred.Twenty.Three.Billions.Four.Hundred.Fifty.Six.Millions.Seven.Hundred.Eighty."
         "Nine.Thousand..Twelve.AND.3456"},
        {Lingua::Inglese, 1,
         ".One.Hundred.Twenty.Three.Billions.Four.Hundred.Fifty.Six.Millions.Seven.Hundred.Eighty."
         "Thousand.9012.AND.3456"},
    };
    for (const Caso& c : casi) {
        QString atteso = QString::fromUtf8(c.atteso);
        if (c.lingua == Lingua::Inglese)
            atteso.replace(u'.', u' ');
        EXPECT_EQ(ImportoInLettere(s, importo, c.larghezza, c.lingua), atteso) << c.larghezza;
    }
    // Beyond the largest amount the words can state there are no words to shorten.
    EXPECT_EQ(ImportoInLettere(s, Decimillesimi{MassimoInLettere + 1}, 1, Lingua::Italiano),
              QString());
}

// The texts of one cheque: "C", "D", "A", ... so a test can tell them apart.
TestiAssegno Lettere() {
    TestiAssegno t;
    for (int i = 0; i < CampoAssegno::Numero; ++i)
        t[i] = QString(QChar(u'a' + i));
    return t;
}

LayoutAssegno Layout() {
    LayoutAssegno l;
    for (int i = 0; i < CampoAssegno::Numero; ++i)
        l.campi[i] = {10 + i, 20 + i, 30};
    l.altezzaAssegno = 100;
    l.pretestata = 30;
    return l;
}

// Y is the field's own Y, plus 100 for every place before this one, plus 30 when the pre-header is
// on: the city at place 3 with it lands at 20 + 200 + 30 = 250.
TEST_F(Rendering, StampaAssegnoPlacesEachFieldBelowThePreHeaderAndItsPlace) {
    struct Caso {
        int posizione;
        bool pretestata;
        double yCitta;
    };
    const Caso casi[] = {
        {1, true, 50}, {1, false, 20}, {3, false, 220}, {3, true, 250}, {2, true, 150}};
    for (const Caso& c : casi) {
        SuperficieRegistrata r;
        LayoutAssegno l = Layout();
        l.posizione = c.posizione;
        l.pretestataAttiva = c.pretestata;
        StampaAssegno(r, l, Lettere());
        // Eleven fields and one leading text of eight blanks make twelve. The assertion is fatal
        // because the loop below indexes up to testi[11].
        ASSERT_EQ(r.testi.size(), 12);
        EXPECT_EQ(r.testi[0].testo, QStringLiteral("        "));
        for (int i = 0; i < CampoAssegno::Numero; ++i) {
            const auto& t = r.testi[i + 1];
            EXPECT_EQ(t.testo, QString(QChar(u'a' + i)));
            EXPECT_EQ(t.x, 10 + i);
            EXPECT_EQ(t.y, c.yCitta + i) << "place " << c.posizione;
            EXPECT_EQ(t.punti, 8);
        }
        // Only the first place of a sheet sets the unit.
        EXPECT_EQ(r.registro.first() == QLatin1String("Millimetri"), c.posizione == 1);
    }
}

// An optional field with X and Y both 0 counts as not placed. Firma (g) and BisCausa (k) vanish
// that way, while the city still prints at the corner.
TEST_F(Rendering, OptionalFieldsAtTheCornerAreLeftOutButTheCityIsNot) {
    LayoutAssegno l = Layout();
    l.campi[CampoAssegno::Citta] = {0, 0, 30};
    l.campi[CampoAssegno::Firma] = {0, 0, 30};
    l.campi[CampoAssegno::BisCausa] = {0, 0, 30};
    l.campi[CampoAssegno::BisData] = {0, 5, 30}; // placed: only one of X and Y is 0
    l.pretestataAttiva = false;
    StampaAssegno(s, l, Lettere());
    QStringList stampati;
    for (const auto& t : s.TestiDocumento(0))
        stampati << t.testo;
    EXPECT_EQ(stampati, (QStringList{"a", "b", "c", "d", "e", "f", "h", "i", "j"}));
    EXPECT_EQ(s.Trova(0, QStringLiteral("a"))->y, 0);
    EXPECT_EQ(s.Trova(0, QStringLiteral("h"))->y, 5);
}

} // namespace
