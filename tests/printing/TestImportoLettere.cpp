#include "StampaQString.h"
#include "printing/ImportoLettere.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    double importo;
    const char* parole;
};

TEST(LettereItaliano, WorkedExamplesAndEdges) {
    const Caso casi[] = {
        {1, "uno"},
        {5, "cinque"},
        {10, "dieci"},
        {11, "undici"},
        {20, "venti"},
        {21, "ventuno"},
        {28, "ventotto"},
        {30, "trenta"},
        {33, "trentatre"},
        {42, "quarantadue"},
        {88, "ottantotto"},
        {100, "cento"},
        {101, "centouno"},
        {108, "centootto"},
        {110, "centodieci"},
        {180, "centottanta"},
        {188, "centottantotto"},
        {280, "duecentottanta"},
        {1000, "mille"},
        {1001, "milleuno"},
        {1100, "millecento"},
        {2000, "duemila"},
        {5000, "cinquemila"},
        {21000, "ventunomila"},
        {101000, "centounomila"},
        {1000000, "unmilione"},
        {1001000, "unmilionemille"},
        {1000005, "unmilionecinque"},
        {2000000, "duemilioni"},
        {3000000, "tremilioni"},
        {1234567, "unmilioneduecentotrentaquattromilacinquecentosessantasette"},
        {1000000000, "Unmiliardo"},
        {2001000000, "duemiliardiunmilione"},
        {999999999999.0,
         "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanove"
         "milanovecentonovantanove"},
        {0, ""},
        {1000000000000.0, ""},
        {5000000000000.0, ""},
        // Cents: the whole part's words, "/", at least two digits of the fraction.
        {1234.5, "milleduecentotrentaquattro/50"},
        {1234.05, "milleduecentotrentaquattro/05"},
        {1234.0567, "milleduecentotrentaquattro/0567"},
        {1234.0, "milleduecentotrentaquattro"},
        {0.5, "/50"},
        {-5, ""},
        {-1234.5, ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(LettereItaliano(c.importo), QString::fromUtf8(c.parole)) << c.importo;
}

TEST(GruppoItaliano, InnerGroupsKeepTheirZeros) {
    EXPECT_EQ(GruppoItaliano(QStringLiteral("007")), QStringLiteral("sette"));
    EXPECT_EQ(GruppoItaliano(QStringLiteral("018")), QStringLiteral("diciotto"));
    EXPECT_EQ(GruppoItaliano(QStringLiteral("000")), QString());
    EXPECT_EQ(GruppoItaliano(QStringLiteral("81")), QStringLiteral("ottantuno"));
}

TEST(LettereInglese, WorkedExamplesWithTheirBlanks) {
    // "." stands for one blank, as in the examples.
    const Caso casi[] = {
        {0, "..AND.00"},
        {1, "..One.AND.00"},
        {14, "..Forteen.AND.00"},
        {21, "..Twenty.One.AND.00"},
        {100, ".One.Hundred.AND.00"},
        {115, ".One.Hundred.Fifteen.AND.00"},
        {1000, "..One.Thousand..AND.00"},
        {1001, "..One.Thousand..One.AND.00"},
        {1234, "..One.Thousand.Two.Hundred.Thirty.Four.AND.00"},
        {1234.5, "..One.Thousand.Two.Hundred.Thirty.Four.AND.50"},
        {1234.56, "..One.Thousand.Two.Hundred.Thirty.Four.AND.56"},
        {1234.05, "..One.Thousand.Two.Hundred.Thirty.Four.AND.05"},
        {1000000, ".One.million...AND.00"},
        {2000000, "..Two.Millions...AND.00"},
        {2500000, "..Two.Millions.Five.Hundred.Thousand..AND.00"},
        {1000000000, ".One.Billion....AND.00"},
        {0.5, "..AND.50"},
        {12.3456, "..Twelve.AND.3456"},
        {1234.0, "..One.Thousand.Two.Hundred.Thirty.Four.AND.00"},
        // Beyond 32 bits the words go on with billions instead of wrapping round.
        {2147483648.0, "..Two.Billions.One.Hundred.Forty.Seven.Millions.Four.Hundred.Eighty.Three."
                       "Thousand.Six.Hundred.Forty.Eight.AND.00"},
    };
    for (const Caso& c : casi) {
        QString atteso = QString::fromUtf8(c.parole);
        atteso.replace(u'.', u' ');
        EXPECT_EQ(LettereInglese(c.importo), atteso) << c.importo;
    }
    EXPECT_EQ(LettereInglese(1000000000000.0), QString());
    EXPECT_EQ(LettereInglese(-1), QString());
}

} // namespace
