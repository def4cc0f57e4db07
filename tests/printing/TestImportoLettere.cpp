#include "StampaQString.h"
#include "printing/ImportoLettere.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Caso {
    double importo;
    const char* parole;
};

// Every expected text below is written out by hand from the rules and examples of the words;
// none is built by the code under test. WordTablesAreAllCovered checks that together they use
// every word of both tables.
const Caso CasiItaliano[] = {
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
    {999999999999.0, "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanove"
                     "milanovecentonovantanove"},
    {0, ""},
    {1000000000000.0, ""},
    {5000000000000.0, ""},
    // Cents: the whole part's words, "/", at least two digits of the fraction.
    {1234.5, "milleduecentotrentaquattro/50"},
    {1234.05, "milleduecentotrentaquattro/05"},
    {1234.0567, "milleduecentotrentaquattro/0567"},
    {1234.0, "milleduecentotrentaquattro"},
    {0.5, "zero/50"}, // the cents never stand alone
    {-5, ""},
    {-1234.5, ""},
    // Every unit word, every tens stem with and without its ending, every hundreds word.
    {2, "due"},
    {3, "tre"},
    {4, "quattro"},
    {6, "sei"},
    {7, "sette"},
    {8, "otto"},
    {9, "nove"},
    {12, "dodici"},
    {13, "tredici"},
    {14, "quattordici"},
    {15, "quindici"},
    {16, "sedici"},
    {17, "diciassette"},
    {18, "diciotto"},
    {19, "diciannove"},
    {29, "ventinove"},
    {31, "trentuno"},
    {38, "trentotto"},
    {40, "quaranta"},
    {48, "quarantotto"},
    {50, "cinquanta"},
    {51, "cinquantuno"},
    {57, "cinquantasette"},
    {60, "sessanta"},
    {66, "sessantasei"},
    {68, "sessantotto"},
    {70, "settanta"},
    {71, "settantuno"},
    {74, "settantaquattro"},
    {80, "ottanta"},
    {81, "ottantuno"},
    {90, "novanta"},
    {93, "novantatre"},
    {98, "novantotto"},
    {300, "trecento"},
    {385, "trecentottantacinque"},
    {400, "quattrocento"},
    {500, "cinquecento"},
    {600, "seicento"},
    {700, "settecento"},
    {800, "ottocento"},
    {900, "novecento"},
    {12000000000.0, "dodicimiliardi"},
    {0.05, "zero/05"},
    {0.0001, "zero/0001"},
    {10.5, "dieci/50"},
};

const Caso CasiInglese[] = {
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
    // Every unit and tens word.
    {10, "..Ten.AND.00"},
    {11, "..Eleven.AND.00"},
    {13, "..Thirteen.AND.00"},
    {15, "..Fifteen.AND.00"},
    {16, "..Sixteen.AND.00"},
    {17, "..Seventeen.AND.00"},
    {18, "..Eighteen.AND.00"},
    {19, "..Nineteen.AND.00"},
    {30, "..Thirty.AND.00"},
    {43, "..Forty.Three.AND.00"},
    {56, "..Fifty.Six.AND.00"},
    {67, "..Sixty.Seven.AND.00"},
    {78, "..Seventy.Eight.AND.00"},
    {89, "..Eighty.Nine.AND.00"},
    {95, "..Ninety.Five.AND.00"},
    {999, ".Nine.Hundred.Ninety.Nine.AND.00"},
    {3000000, "..Three.Millions...AND.00"},
    {7000000000.0, "..Seven.Billions....AND.00"},
    {0.05, "..AND.05"},
};

// "." stands for one blank, as in the examples.
QString ConSpazi(const char* testo) {
    return QString::fromUtf8(testo).replace(u'.', u' ');
}

TEST(LettereItaliano, WorkedExamplesAndEdges) {
    for (const Caso& c : CasiItaliano)
        EXPECT_EQ(LettereItaliano(c.importo), QString::fromUtf8(c.parole)) << c.importo;
}

// Amounts as the archive keeps them, whole ten-thousandths: exact to the last decimal up to
// the largest amount the words can state, 999 999 999 999.9999.
struct CasoEsatto {
    qint64 decimillesimi;
    const char* italiano;
    const char* inglese; // "." is one blank
};

const CasoEsatto CasiEsatti[] = {
    {9999999999999999LL,
     "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantanovemila"
     "novecentonovantanove/9999",
     ".Nine.Hundred.Ninety.Nine.Billions.Nine.Hundred.Ninety.Nine.Millions.Nine.Hundred.Ninety."
     "Nine.Thousand.Nine.Hundred.Ninety.Nine.AND.9999"},
    // A double holds this amount as 123456789012.34559...: its shortest form states 346.
    {1234567890123456LL,
     "centoventitremiliardiquattrocentocinquantaseimilionisettecentottantanovemiladodici/3456",
     ".One.Hundred.Twenty.Three.Billions.Four.Hundred.Fifty.Six.Millions.Seven.Hundred.Eighty."
     "Nine.Thousand..Twelve.AND.3456"},
    {1000000000000000LL, "centomiliardi", ".One.Hundred.Billions....AND.00"},
    {12345000, "milleduecentotrentaquattro/50", "..One.Thousand.Two.Hundred.Thirty.Four.AND.50"},
    {5000, "zero/50", "..AND.50"},
    {1, "zero/0001", "..AND.0001"},
    {0, "", "..AND.00"},
    {10000000000000000LL, "", ""}, // thirteen digits of whole part
    {-1, "", ""},
};

TEST(LettereItaliano, ExactTenThousandthsUpToTheLargestAmount) {
    EXPECT_EQ(MassimoInLettere, 9999999999999999LL);
    for (const CasoEsatto& c : CasiEsatti) {
        EXPECT_EQ(LettereItaliano(Decimillesimi{c.decimillesimi}), QString::fromUtf8(c.italiano))
            << c.decimillesimi;
        EXPECT_EQ(LettereInglese(Decimillesimi{c.decimillesimi}), ConSpazi(c.inglese))
            << c.decimillesimi;
    }
}

TEST(GruppoItaliano, InnerGroupsKeepTheirZeros) {
    EXPECT_EQ(GruppoItaliano(QStringLiteral("007")), QStringLiteral("sette"));
    EXPECT_EQ(GruppoItaliano(QStringLiteral("018")), QStringLiteral("diciotto"));
    EXPECT_EQ(GruppoItaliano(QStringLiteral("000")), QString());
    EXPECT_EQ(GruppoItaliano(QStringLiteral("81")), QStringLiteral("ottantuno"));
}

TEST(LettereInglese, WorkedExamplesWithTheirBlanks) {
    for (const Caso& c : CasiInglese)
        EXPECT_EQ(LettereInglese(c.importo), ConSpazi(c.parole)) << c.importo;
    EXPECT_EQ(LettereInglese(1000000000000.0), QString());
    EXPECT_EQ(LettereInglese(-1), QString());
}

// Each word of the tables, written here by hand, is used by some expected text above, so that
// a wrong word in a table cannot go unseen.
TEST(ParoleImporto, WordTablesAreAllCovered) {
    QStringList italiano;
    for (const Caso& c : CasiItaliano)
        italiano << QString::fromUtf8(c.parole);
    for (const CasoEsatto& c : CasiEsatti)
        italiano << QString::fromUtf8(c.italiano);
    // Words that some case must state alone, so that a word inside a longer one ("sette" in
    // "diciassette") does not count.
    const char* const soli[] = {
        "uno",         "due",         "tre",        "quattro",   "cinque",      "sei",
        "sette",       "otto",        "nove",       "dieci",     "undici",      "dodici",
        "tredici",     "quattordici", "quindici",   "sedici",    "diciassette", "diciotto",
        "diciannove",  "venti",       "trenta",     "quaranta",  "cinquanta",   "sessanta",
        "settanta",    "ottanta",     "novanta",    "cento",     "trecento",    "quattrocento",
        "cinquecento", "seicento",    "settecento", "ottocento", "novecento",   "mille",
        "unmilione",   "Unmiliardo"};
    for (const char* parola : soli)
        EXPECT_TRUE(italiano.contains(QString::fromUtf8(parola))) << parola;
    // Stems left bare before "uno" and "otto", the short hundreds, the group words, "zero".
    const char* const parti[] = {
        "ventuno",     "ventotto",   "trentuno",  "trentotto",  "quarantotto", "cinquantuno",
        "sessantotto", "settantuno", "ottantuno", "ottantotto", "novantotto",  "centottanta",
        "duecento",    "miliardi",   "milioni",   "mila",       "zero/"};
    for (const char* parte : parti) {
        bool trovata = false;
        for (const QString& t : italiano)
            trovata |= t.contains(QString::fromUtf8(parte));
        EXPECT_TRUE(trovata) << parte;
    }

    QStringList inglese;
    QStringList frasi;
    for (const Caso& c : CasiInglese) {
        frasi << ConSpazi(c.parole);
        inglese << ConSpazi(c.parole).split(u' ', Qt::SkipEmptyParts);
    }
    for (const CasoEsatto& c : CasiEsatti) {
        frasi << ConSpazi(c.inglese);
        inglese << ConSpazi(c.inglese).split(u' ', Qt::SkipEmptyParts);
    }
    const char* const parole[] = {
        "One",      "Two",      "Three",     "Four",     "Five",     "Six",      "Seven",
        "Eight",    "Nine",     "Ten",       "Eleven",   "Twelve",   "Thirteen", "Forteen",
        "Fifteen",  "Sixteen",  "Seventeen", "Eighteen", "Nineteen", "Twenty",   "Thirty",
        "Forty",    "Fifty",    "Sixty",     "Seventy",  "Eighty",   "Ninety",   "Hundred",
        "Thousand", "Millions", "Billions",  "AND",      "00"};
    for (const char* parola : parole)
        EXPECT_TRUE(inglese.contains(QString::fromUtf8(parola))) << parola;
    for (const char* frase : {"One million", "One Billion"}) {
        bool trovata = false;
        for (const QString& t : frasi)
            trovata |= t.contains(QString::fromUtf8(frase));
        EXPECT_TRUE(trovata) << frase;
    }
}

} // namespace
