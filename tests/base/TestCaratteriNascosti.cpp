// The characters no stored text may hold, and the same set in the chat-link helper: the two
// programs share nothing at run time, so each has its own function, and they must agree on
// every code point of Unicode.
#include "LinkRequest.h"
#include "StampaQString.h"
#include "base/CaratteriNascosti.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(CaratteriNascosti, TheChequeProgramAndTheChatHelperRefuseTheSameCharacters) {
    int nascosti = 0;
    for (char32_t codice = 0; codice <= 0x10FFFF; ++codice) {
        const bool assegni = CarattereNascosto(codice);
        ASSERT_EQ(assegni, velquor::IsLineOrDirectionMark(codice)) << std::hex << quint32(codice);
        nascosti += assegni;
    }
    // Unicode's format characters and its two separators: well over a hundred, far from all.
    EXPECT_GT(nascosti, 150);
    EXPECT_LT(nascosti, 400);
}

TEST(CaratteriNascosti, DirectionMarksZeroWidthOnesAndSeparatorsButNoLetterOrBlank) {
    const struct {
        char32_t primo, ultimo;
        bool nascosto;
    } casi[] = {
        {0x200B, 0x200F, true},
        {0x202A, 0x202E, true},
        {0x2060, 0x2064, true},
        {0x2066, 0x2069, true},
        {0xFEFF, 0xFEFF, true},
        {0x2028, 0x2029, true},
        {0x00AD, 0x00AD, true},
        {0x061C, 0x061C, true},
        {0xE0001, 0xE0001, true},
        {0xE0020, 0xE007F, true},
        {0x20, 0x7E, false},
        {0x00A0, 0x00A0, false},
        {0x00C0, 0x00FF, false},
        {0x2010, 0x2027, false},
        {0x20AC, 0x20AC, false},
        {0x1F600, 0x1F600, false},
        // Control characters have a rule of their own where a text is read.
        {0x00, 0x1F, false},
        {0x7F, 0x9F, false},
    };
    for (const auto& c : casi)
        for (char32_t codice = c.primo; codice <= c.ultimo; ++codice)
            EXPECT_EQ(CarattereNascosto(codice), c.nascosto) << std::hex << quint32(codice);
}

TEST(CaratteriNascosti, TextsAreReadByCodePointsInUtf16AndUtf8) {
    const struct {
        QString testo;
        bool nascosto;
    } casi[] = {
        {QString(), false},
        {QStringLiteral("Mario Rossi, via dell'Università 3"), false},
        {QString(QChar(0x202E)) + QStringLiteral("ossoR oiraM"), true},
        {QStringLiteral("Mario") + QChar(0x2028) + QStringLiteral("Rossi"), true},
        {QStringLiteral("Ma") + QChar(0x200D) + QStringLiteral("rio"), true},
        {QStringLiteral("Rossi") + QChar(0xFEFF), true},
        {QString::fromUcs4(U"Rossi\U000E0041"), true},    // a tag character, past U+FFFF
        {QString::fromUcs4(U"Rossi \U0001F600"), false},  // a face, past U+FFFF too
        {QStringLiteral("Rossi") + QChar(0xDB40), false}, // half a pair, nothing after it
    };
    for (const auto& c : casi) {
        EXPECT_EQ(TestoConCaratteriNascosti(c.testo), c.nascosto) << c.testo;
        EXPECT_EQ(TestoConCaratteriNascosti(QByteArrayView(c.testo.toUtf8())), c.nascosto)
            << c.testo;
    }
}

// Each end of every range of hidden characters, and the code point just outside it.
TEST(CaratteriNascosti, EachEndOfEveryRangeAndOnePast) {
    const struct {
        char32_t codice;
        bool nascosto;
    } casi[] = {
        {0x200A, false}, // hair space
        {0x200B, true},  {0x200F, true},  {0x2010, false}, {0x2027, false}, {0x2028, true},
        {0x2029, true},  {0x202A, true},  {0x202E, true},  {0x202F, false}, // narrow no-break space
        {0x205F, false}, {0x2060, true},  {0x2064, true},  {0x2065, false}, {0x2066, true},
        {0x2069, true},  {0xFEFE, false}, {0xFEFF, true},  {0xFF00, false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(CarattereNascosto(c.codice), c.nascosto) << std::hex << quint32(c.codice);
        const QString testo =
            QStringLiteral("Mario") + QChar(char16_t(c.codice)) + QStringLiteral("Rossi");
        EXPECT_EQ(TestoConCaratteriNascosti(testo), c.nascosto) << std::hex << quint32(c.codice);
        EXPECT_EQ(TestoConCaratteriNascosti(QByteArrayView(testo.toUtf8())), c.nascosto)
            << std::hex << quint32(c.codice);
    }
}

} // namespace
