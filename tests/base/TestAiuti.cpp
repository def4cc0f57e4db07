#include "StampaQString.h"
#include "base/Impostazioni.h"
#include "base/NomiFile.h"
#include "base/Programma.h"
#include "base/ValoriDigitati.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

constexpr Lingua Italiano = Lingua::Italiano;
constexpr Lingua Inglese = Lingua::Inglese;

// Every test sets the language it needs; the base goes back to Italian afterwards.
Lingua Altra(Lingua lingua) {
    return lingua == Italiano ? Inglese : Italiano;
}

// googletest runs TearDown even after a failed assertion, so a language set by one test does not
// leak into the next.
class Aiuti : public ::testing::Test {
protected:
    void TearDown() override { Stato().LinguaCorrente = Italiano; }
};

TEST_F(Aiuti, SoloCifreAcceptsOnlyAsciiDigits) {
    struct Caso {
        const char* testo;
        bool atteso;
    };
    // The empty text counts as "only digits", so a caller that needs a number must test for
    // emptiness itself. Blanks, signs and separators are refused, and the last two rows would pass
    // under a Unicode digit test such as QChar::isDigit.
    const Caso casi[] = {
        {"", true},
        {"0123456789", true},
        {" 12", false},
        {"12 ", false},
        {"1,5", false},
        {"1.5", false},
        {"-1", false},
        {"12a", false},
        {"\xd9\xa3", false},     // ARABIC-INDIC DIGIT THREE: a digit, but not an ASCII one
        {"\xef\xbc\x91", false}, // FULLWIDTH DIGIT ONE
    };
    for (Lingua lingua : {Italiano, Inglese}) {
        Stato().LinguaCorrente = lingua;
        for (const Caso& c : casi)
            EXPECT_EQ(SoloCifre(QString::fromUtf8(c.testo)), c.atteso)
                << "\"" << c.testo << "\" language " << BaseTesti(lingua);
    }
}

// One row for both amount tests: the language passed to the helper, the typed text and the exact
// text expected back.
struct CasoImporto {
    Lingua lingua;
    const char* testo;
    const char* atteso;
};

TEST_F(Aiuti, TogliSeparatoreMigliaiaRemovesOnlyTheLanguagesSeparator) {
    // Separators go wherever they stand, with no check of the grouping: "..1.." becomes "1" and a
    // lone "," in English becomes empty. The other language's separator stays, so the English
    // "1.234" keeps its decimal point.
    const CasoImporto casi[] = {
        {Italiano, "1.234.567", "1234567"},
        {Italiano, "1.234,50", "1234,50"},
        {Italiano, "..1..", "1"},
        {Italiano, "", ""},
        {Inglese, "1,234,567.5", "1234567.5"},
        {Inglese, "1.234", "1.234"},
        {Inglese, ",", ""},
    };
    for (const CasoImporto& c : casi) {
        Stato().LinguaCorrente = Altra(c.lingua); // the language given rules, not the state
        EXPECT_EQ(TogliSeparatoreMigliaia(QString::fromUtf8(c.testo), c.lingua),
                  QString::fromUtf8(c.atteso))
            << "\"" << c.testo << "\" language " << BaseTesti(c.lingua);
    }
}

TEST_F(Aiuti, FormattaImportoGroupsThousandsAndKeepsTheDecimals) {
    // The result depends on the digits, not on the separators already there: "12.34567" counts as
    // 1234567 and gives "1.234.567", so formatting a formatted amount changes nothing. A minus
    // sign is not counted as a digit; otherwise "-123" would come out as "-.123". Incomplete input
    // such as "-" or ",5" comes back as it is, with no zero added.
    const CasoImporto casi[] = {
        // Italian: "." groups, a decimal comma and what follows are kept.
        {Italiano, "1234567", "1.234.567"},
        {Italiano, "1.234.567", "1.234.567"},
        {Italiano, "12.34567", "1.234.567"}, // misplaced separators are regrouped
        {Italiano, "12", "12"},
        {Italiano, "123", "123"},
        {Italiano, "1234", "1.234"},
        {Italiano, "123456", "123.456"},
        {Italiano, "", ""},
        {Italiano, "1234567,5", "1.234.567,5"},
        {Italiano, "1.234.567,5", "1.234.567,5"},
        {Italiano, "1234,5678", "1.234,5678"}, // digits after the comma are not grouped
        {Italiano, "0,50", "0,50"},
        {Italiano, ",5", ",5"},
        {Italiano, "1234.5", "12.345"}, // a point is a thousands separator in Italian
        {Italiano, "-1234567", "-1.234.567"},
        {Italiano, "-123", "-123"},
        {Italiano, "-1234,5", "-1.234,5"},
        {Italiano, "-", "-"},
        // English: "," groups, a decimal point and what follows are kept.
        {Inglese, "1234567.5", "1,234,567.5"},
        {Inglese, "1234567", "1,234,567"},
        {Inglese, "999", "999"},
        {Inglese, "0.5", "0.5"},
        {Inglese, "1,000.25", "1,000.25"},
        {Inglese, "1000.2.5", "1,000.2.5"}, // only the first point splits
        {Inglese, "", ""},
        {Inglese, "-1234567.25", "-1,234,567.25"},
        {Inglese, "-999", "-999"},
    };
    for (const CasoImporto& c : casi) {
        Stato().LinguaCorrente = Altra(c.lingua); // the language given rules, not the state
        EXPECT_EQ(FormattaImporto(QString::fromUtf8(c.testo), c.lingua),
                  QString::fromUtf8(c.atteso))
            << "\"" << c.testo << "\" language " << BaseTesti(c.lingua);
    }
}

// One typed date, the language that sets the order of day and month, the verdict, and the text
// expected in the caller's string afterwards.
struct CasoData {
    Lingua lingua;
    const char* testo;
    bool giusta;
    const char* riscritta; // the text afterwards: rewritten when right, unchanged when wrong
};

TEST_F(Aiuti, ControlloDataChecksAndRewritesTypedDates) {
    // Day and month need two digits each and the year two or four, run together or split by "/",
    // "." or "-". The rewrite always uses "/" and keeps the year's length: "311299" becomes
    // "31/12/99", "31121999" becomes "31/12/1999", and the seven digits of "3112999" are refused.
    // The year is judged as typed: "29/02/00" is year zero and wrong, while "29/02/2000" is right.
    const CasoData casi[] = {
        // Italian: day first.
        {Italiano, "31/12/99", true, "31/12/99"},
        {Italiano, "31.12.99", true, "31/12/99"},
        {Italiano, "31-12-1999", true, "31/12/1999"},
        {Italiano, "311299", true, "31/12/99"},
        {Italiano, "31121999", true, "31/12/1999"},
        {Italiano, "01/01/00", true, "01/01/00"},
        {Italiano, "30/04/99", true, "30/04/99"},
        {Italiano, "31/04/99", false, "31/04/99"},
        {Italiano, "32/01/99", false, "32/01/99"},
        {Italiano, "00/05/99", false, "00/05/99"},
        {Italiano, "05/00/99", false, "05/00/99"},
        {Italiano, "05/13/99", false, "05/13/99"},
        {Italiano, "12/31/99", false, "12/31/99"},
        {Italiano, "1/1/99", false, "1/1/99"},
        {Italiano, "1/1/1999", false, "1/1/1999"},
        {Italiano, " 1/01/99", false, " 1/01/99"},
        {Italiano, "31/12/9 ", false, "31/12/9 "},
        {Italiano, "aa/bb/cc", false, "aa/bb/cc"},
        {Italiano, "3a1299", false, "3a1299"},
        {Italiano, "", false, ""},
        {Italiano, "3112999", false, "3112999"},
        {Italiano, "31/12/19999", false, "31/12/19999"},
        // Leap years: a non-zero year divisible by 4.
        {Italiano, "29/02/96", true, "29/02/96"},
        {Italiano, "29/02/1996", true, "29/02/1996"},
        {Italiano, "290296", true, "29/02/96"},
        {Italiano, "29/02/97", false, "29/02/97"},
        {Italiano, "29/02/00", false, "29/02/00"},
        {Italiano, "29/02/0000", false, "29/02/0000"},
        {Italiano, "28/02/00", true, "28/02/00"},
        {Italiano, "29/02/2000", true, "29/02/2000"},
        {Italiano, "30/02/96", false, "30/02/96"},
        // English: month first.
        {Inglese, "12/31/99", true, "12/31/99"},
        {Inglese, "31/12/99", false, "31/12/99"},
        {Inglese, "123199", true, "12/31/99"},
        {Inglese, "12311999", true, "12/31/1999"},
        {Inglese, "02.29.96", true, "02/29/96"},
        {Inglese, "02/29/97", false, "02/29/97"},
        {Inglese, "04/31/99", false, "04/31/99"},
        {Inglese, "00/10/99", false, "00/10/99"},
    };
    for (const CasoData& c : casi) {
        Stato().LinguaCorrente = Altra(c.lingua); // the language given rules, not the state
        // ControlloData rewrites its argument in place, so each case gets a string of its own.
        QString data = QString::fromUtf8(c.testo);
        EXPECT_EQ(ControlloData(data, c.lingua), c.giusta)
            << "\"" << c.testo << "\" language " << BaseTesti(c.lingua);
        // Must follow the call above, since it looks at what that call left in data. A refused
        // date has to come back untouched, so that the user's typing is not lost.
        EXPECT_EQ(data, QString::fromUtf8(c.riscritta))
            << "\"" << c.testo << "\" language " << BaseTesti(c.lingua);
    }
}

// A file name's bytes come back from its text exactly, whatever they are; UTF-8 reads as its
// characters and every other byte as a character no text holds.
TEST(NomiFile, EveryByteComesBackAndUtf8ReadsAsText) {
    const struct {
        QByteArray byte;
        QString testo; // empty: not UTF-8, one lone surrogate a byte that is not
    } casi[] = {
        {"rep\xE9.pdf", QString("rep") + QChar(0xDCE9) + ".pdf"},
        {"Citt\xC3\xA0 \xF0\x9F\x98\x80.mdb", QString::fromUtf8("Città 😀.mdb")},
        {"\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF)},                     // overlong "/"
        {"\xED\xA0\x80", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80)}, // a surrogate
        {"\xE2\x82", QString(QChar(0xDCE2)) + QChar(0xDC82)},                     // cut short
        {"\xF4\x90\x80\x80", {}},                                                 // past U+10FFFF
        {"a\xFF\xC3\xA9", QString("a") + QChar(0xDCFF) + QString::fromUtf8("é")},
    };
    for (const auto& c : casi) {
        const QString nome = NomeDaByte(c.byte);
        if (!c.testo.isEmpty()) {
            EXPECT_EQ(nome, c.testo) << c.byte.toHex().constData();
        }
        EXPECT_EQ(ByteNome(nome), c.byte) << c.byte.toHex().constData();
    }
    // A lone surrogate that stands for no byte is no name's: it goes out as U+FFFD does.
    EXPECT_EQ(ByteNome(QString(QChar(0xD800))), QByteArray("\xEF\xBF\xBD"));
}

// A printer's offsets: -30.0 to 30.0 mm in tenths, typed with one decimal at most. Each end and
// one past it, as typed, as stored and as read back from the settings.
TEST(Calibrazioni, EachEndOfTheOffsetsAndOnePast) {
    const struct {
        const char* testo;
        std::optional<int> decimi;
    } casi[] = {
        {"-30.1", std::nullopt},
        {"-30.0", -300},
        {"-30", -300},
        {"-29,9", -299},
        {"29.9", 299},
        {"30,0", 300},
        {"+30", 300},
        {"30.1", std::nullopt},
        {"99.9", std::nullopt},
        {"100", std::nullopt},
        {"0.1", 1},
        {"0.05", std::nullopt},
        {"-0,1", -1},
        {"0", 0},
    };
    for (const auto& c : casi)
        EXPECT_EQ(DecimiDiMillimetro(QString::fromLatin1(c.testo)), c.decimi) << c.testo;

    const QString stampante = QStringLiteral("Ufficio");
    const struct {
        Calibrazione calibrazione;
        bool scritta;
    } scritte[] = {
        {{300, -300}, true}, {{-300, 300}, true}, {{301, 0}, false},
        {{0, -301}, false},  {{-301, 0}, false},  {{0, 301}, false},
    };
    for (const auto& c : scritte) {
        ASSERT_TRUE(ScriviCalibrazione(stampante, {7, -7}));
        EXPECT_EQ(ScriviCalibrazione(stampante, c.calibrazione), c.scritta)
            << c.calibrazione.decimiX << " " << c.calibrazione.decimiY;
        EXPECT_EQ(LeggiCalibrazione(stampante), (c.scritta ? c.calibrazione : Calibrazione{7, -7}))
            << c.calibrazione.decimiX << " " << c.calibrazione.decimiY;
    }
    // A value put in the settings by hand beyond the end counts as no calibration.
    for (const auto& [x, atteso] :
         {std::pair{"-30.0", Calibrazione{.decimiX = -300}}, std::pair{"-30.1", Calibrazione{}}}) {
        QSettings impostazioni(QStringLiteral("Assegni"), QStringLiteral("Assegni"));
        impostazioni.setValue(QStringLiteral("Calibrazione/Ufficio/X"), QString::fromLatin1(x));
        impostazioni.setValue(QStringLiteral("Calibrazione/Ufficio/Y"), QStringLiteral("0"));
        impostazioni.sync();
        EXPECT_EQ(LeggiCalibrazione(stampante), atteso) << x;
    }
}

} // namespace
