// Amounts and dates as typed and shown, read strictly in both languages.
#include "StampaQString.h"
#include "base/ValoriDigitati.h"

#include <gtest/gtest.h>

namespace {

// Each call below is handed its language as an argument, so no test here has to set or restore the
// program's current language.
constexpr Lingua IT = Lingua::Italiano;
constexpr Lingua EN = Lingua::Inglese;

// Amounts are whole numbers of ten-thousandths: "385,50" is 385.50 times 10000, or 3855000, so no
// rounding enters the comparison. Blanks around the number are accepted, inside it they are
// refused, and separators must stand exactly three digits apart or be absent.
TEST(Importi, StrictReadingInBothLanguages) {
    struct Caso {
        const char* testo;
        Lingua lingua;
        // An empty optional means refused, which keeps "0", a valid amount of zero, apart from ""
        // and "   ", which are no amount.
        std::optional<qint64> atteso;
    } casi[] = {
        {"385,50", IT, 3855000},
        {"385,5", IT, 3855000},
        {" 1.234.567,8912 ", IT, 12345678912},
        {"1234567", IT, 12345670000},
        {"0,0001", IT, 1},
        {"0", IT, 0},
        {"999.999.999.999,9999", IT, ImportoMassimo},
        {"000000000000012", IT, 120000},
        {"12.50", IT, std::nullopt}, // a group of two is no Italian thousands group
        {"1.2345", IT, std::nullopt},
        {"1234.567", IT, std::nullopt},
        {".123", IT, std::nullopt},
        {"1..000", IT, std::nullopt},
        {"1.000.", IT, std::nullopt},
        {"385.50", IT, std::nullopt},
        {"12,", IT, std::nullopt},
        {",5", IT, std::nullopt},
        {"1,23456", IT, std::nullopt}, // finer than a ten-thousandth
        {"-5", IT, std::nullopt},
        {"+5", IT, std::nullopt},
        {"5 000", IT, std::nullopt},
        {"1e3", IT, std::nullopt},
        {"", IT, std::nullopt},
        {"   ", IT, std::nullopt},
        {"1.000.000.000.000", IT, std::nullopt}, // beyond what a cheque can state
        {"١٢", IT, std::nullopt},                // digits of another script
        {"385.50", EN, 3855000},
        {"1,234,567.5", EN, 12345675000},
        {"12,50", EN, std::nullopt},
        {"385,50", EN, std::nullopt},
        {"1,000.25", EN, 10002500},
        {"999,999,999,999.9999", EN, ImportoMassimo},
    };
    // The language goes into the failure message because the same text can stand in the table
    // twice with opposite results: "385.50" is refused in Italian and gives 3855000 in English.
    for (const Caso& c : casi)
        EXPECT_EQ(LeggiImporto(QString::fromUtf8(c.testo), c.lingua), c.atteso)
            << c.testo << (c.lingua == EN ? " en" : " it");
}

// The shown form has at least two decimals and goes on to four when the amount needs them: 3855000
// gives "385,50", while 12345 gives "1,2345". Cutting it to cents would lose the last two digits
// on the way back.
TEST(Importi, ShownFormReadsBackToTheSameAmount) {
    struct Caso {
        qint64 valore;
        const char* italiano;
        const char* inglese;
    } casi[] = {
        {3855000, "385,50", "385.50"},
        {10000000, "1.000,00", "1,000.00"},
        {12345678912, "1.234.567,8912", "1,234,567.8912"},
        {1, "0,0001", "0.0001"},
        {0, "0,00", "0.00"},
        {12345, "1,2345", "1.2345"},
        {ImportoMassimo, "999.999.999.999,9999", "999,999,999,999.9999"},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(MostraImporto(c.valore, IT), QString::fromUtf8(c.italiano));
        EXPECT_EQ(MostraImporto(c.valore, EN), QString::fromUtf8(c.inglese));
        // The reader refuses misplaced separators, so this also proves the grouping: 10000000 must
        // be shown as "1.000,00" to come back as 10000000.
        EXPECT_EQ(LeggiImporto(MostraImporto(c.valore, IT), IT), c.valore);
        EXPECT_EQ(LeggiImporto(MostraImporto(c.valore, EN), EN), c.valore);
    }
}

// A two-digit year takes the century that puts the whole date nearest to the given today, counted
// in days and not in years: one day's difference moves "20/12/76" and "19/12/76" a hundred years
// apart.
TEST(Date, CalendarDatesAndTheNearestCentury) {
    // A fixed today keeps the expected centuries true whatever day the tests run.
    const QDate oggi(2026, 12, 20);
    struct Caso {
        const char* testo;
        Lingua lingua;
        QDate atteso; // invalid: refused
    } casi[] = {
        {"31/12/2026", IT, {2026, 12, 31}},
        {"31121999", IT, {1999, 12, 31}},
        {"311299", IT, {1999, 12, 31}},
        {"01.02.26", IT, {2026, 2, 1}},
        {"12/31/99", EN, {1999, 12, 31}},
        {"29/02/2000", IT, {2000, 2, 29}},
        {"29/02/96", IT, {1996, 2, 29}},
        {"20/12/76", IT, {1976, 12, 20}}, // 18262 days back, 18263 ahead
        {"19/12/76", IT, {2076, 12, 19}}, // 18263 days back, 18262 ahead
        {"01/01/50", IT, {2050, 1, 1}},
        {"29/02/1900", IT, {}}, // passes the day count, not the calendar
        {"29/02/2100", IT, {}},
        {"31/04/2026", IT, {}},
        {"29/02/00", IT, {}},
        {"01/01/0099", IT, {}},
        {"31/12/99", EN, {}},
        {"1/1/99", IT, {}},
        {"", IT, {}},
    };
    for (const Caso& c : casi) {
        const std::optional<QDate> letta = LeggiData(QString::fromUtf8(c.testo), c.lingua, oggi);
        EXPECT_EQ(letta.value_or(QDate()), c.atteso) << c.testo;
        // The line above turns a refusal into an invalid date, so alone it would also accept an
        // optional that holds an invalid date. This one requires a refused text to give an empty
        // optional.
        EXPECT_EQ(letta.has_value(), c.atteso.isValid()) << c.testo;
    }
    // The century follows today.
    EXPECT_EQ(LeggiData("01/01/50", IT, QDate(1960, 6, 1)), QDate(1950, 1, 1));
    // The nearest century may be the past one: 1999 is a day back from this today, 2099 almost a
    // hundred years ahead.
    EXPECT_EQ(LeggiData("31/12/99", IT, QDate(2001, 1, 1)), QDate(1999, 12, 31));
    // It may also be the next one: 2105 is seven years ahead, 2005 ninety-three back.
    EXPECT_EQ(LeggiData("01/01/05", IT, QDate(2098, 1, 1)), QDate(2105, 1, 1));
}

TEST(Date, ShownFormPassesTheCheckAndReadsBack) {
    for (Lingua l : {IT, EN}) {
        // The year 100 needs its leading zero: "04/03/100" would have nine characters, a length
        // the check refuses. 1900 shows why the century must be written out, since a year of "00"
        // would be read near 2026 as 2000.
        for (const QDate& d : {QDate(2026, 1, 2), QDate(1900, 12, 31), QDate(100, 3, 4)}) {
            // Not const, because the check takes the text by reference and may rewrite it.
            QString testo = MostraData(d, l);
            EXPECT_EQ(testo.size(), 10);
            EXPECT_TRUE(ControlloData(testo, l)) << testo.toStdString();
            EXPECT_EQ(LeggiData(testo, l, QDate(2026, 1, 1)), d);
        }
    }
    // Day and month are both below 13 here, so a swap made alike in showing and reading would pass
    // the round trip above. The literal texts pin the order for each language.
    EXPECT_EQ(MostraData(QDate(2026, 1, 2), IT), "02/01/2026");
    EXPECT_EQ(MostraData(QDate(2026, 1, 2), EN), "01/02/2026");
}

// Each end of what a typed amount may be, and one past it.
TEST(Importi, EachEndOfTheAmountAndOfItsDecimalsAndOnePast) {
    struct Caso {
        const char* testo;
        Lingua lingua;
        std::optional<qint64> letto;
        // Counts the decimals typed, whether or not the amount is accepted: "0,00001" is refused
        // as an amount and still goes beyond cents.
        bool oltreCentesimi;
    } casi[] = {
        {"999.999.999.999,9999", IT, ImportoMassimo, true},
        {"999999999999,9999", IT, ImportoMassimo, true},
        {"1.000.000.000.000", IT, std::nullopt, false},
        {"1000000000000", IT, std::nullopt, false},
        {"999.999.999.999,99", IT, ImportoMassimo - 99, false},
        {"999,999,999,999.9999", EN, ImportoMassimo, true},
        {"1,000,000,000,000", EN, std::nullopt, false},
        {"0,0001", IT, 1, true},
        {"0,00001", IT, std::nullopt, true},
        {"0.0001", EN, 1, true},
        {"0.00001", EN, std::nullopt, true},
        // Decimals: none, one and two are cents; three is one past them.
        {"12", IT, 120000, false},
        {"12,5", IT, 125000, false},
        {"12,50", IT, 125000, false},
        {"12,505", IT, 125050, true},
        {" 12,50 ", IT, 125000, false},
        {"12.50", EN, 125000, false},
        {"12.505", EN, 125050, true},
        // The other language's decimal mark is a thousands mark, never decimals.
        {"1.234", IT, 12340000, false},
        {"1,234", EN, 12340000, false},
    };
    for (const Caso& c : casi) {
        const QString testo = QString::fromUtf8(c.testo);
        EXPECT_EQ(LeggiImporto(testo, c.lingua), c.letto) << c.testo;
        // Asked on the text and not on the value read, so it has an answer for refused amounts
        // too.
        EXPECT_EQ(OltreCentesimi(testo, c.lingua), c.oltreCentesimi) << c.testo;
    }
}

// Each end of the day, the month, the year and the length of a typed date, and one past it.
TEST(Date, EachEndOfDayMonthYearAndLengthAndOnePast) {
    // Only the rows with a two-digit year depend on this date: "010126" becomes 2026, less than a
    // year back.
    const QDate oggi(2026, 12, 20);
    struct Caso {
        const char* testo;
        Lingua lingua;
        // Kept apart from the date read because the two can differ: "31/12/0099" passes the check
        // unchanged, yet is not read as a date.
        const char* riscritta; // nullptr: refused by the check
        QDate letta;           // invalid: not read as a date
    } casi[] = {
        {"00/01/2026", IT, nullptr, {}},
        {"01/01/2026", IT, "01/01/2026", {2026, 1, 1}},
        {"31/01/2026", IT, "31/01/2026", {2026, 1, 31}},
        {"32/01/2026", IT, nullptr, {}},
        {"30/04/2026", IT, "30/04/2026", {2026, 4, 30}},
        {"31/04/2026", IT, nullptr, {}},
        {"28/02/2026", IT, "28/02/2026", {2026, 2, 28}},
        {"29/02/2026", IT, nullptr, {}},
        {"29/02/2028", IT, "29/02/2028", {2028, 2, 29}},
        {"30/02/2028", IT, nullptr, {}},
        {"15/00/2026", IT, nullptr, {}},
        {"15/01/2026", IT, "15/01/2026", {2026, 1, 15}},
        {"15/12/2026", IT, "15/12/2026", {2026, 12, 15}},
        {"15/13/2026", IT, nullptr, {}},
        {"12/15/2026", EN, "12/15/2026", {2026, 12, 15}},
        {"13/15/2026", EN, nullptr, {}},
        {"00/15/2026", EN, nullptr, {}},
        // Years: the first and last the archive keeps, and one before the first.
        {"01/01/0100", IT, "01/01/0100", {100, 1, 1}},
        {"31/12/0099", IT, "31/12/0099", {}},
        {"31/12/9999", IT, "31/12/9999", {9999, 12, 31}},
        // Lengths 6, 8 and 10; one short of and one past each.
        {"01012", IT, nullptr, {}},
        {"010126", IT, "01/01/26", {2026, 1, 1}},
        {"0101261", IT, nullptr, {}},
        {"01/01/26", IT, "01/01/26", {2026, 1, 1}},
        {"01012026", IT, "01/01/2026", {2026, 1, 1}},
        {"01/01/202", IT, nullptr, {}},
        {"01/01/2026", IT, "01/01/2026", {2026, 1, 1}},
        {"01/01/20261", IT, nullptr, {}},
    };
    for (const Caso& c : casi) {
        QString testo = QString::fromUtf8(c.testo);
        EXPECT_EQ(ControlloData(testo, c.lingua), c.riscritta != nullptr) << c.testo;
        // A refused text must be left as typed: "0101261" stays as it is, while "010126" gains its
        // slashes.
        EXPECT_EQ(testo, QString::fromUtf8(c.riscritta ? c.riscritta : c.testo)) << c.testo;
        // Starts again from the typed text, not from the rewritten one, so the reader itself must
        // cope with dates that have no slashes.
        EXPECT_EQ(LeggiData(QString::fromUtf8(c.testo), c.lingua, oggi).value_or(QDate()), c.letta)
            << c.testo;
    }
}

} // namespace
