// The rules of a layout without any window: the check of a box, the conversion between the
// units and the checks of the save.
#include "StampaQString.h"

#include "base/TabellaTesti.h"
#include "models/RegoleModello.h"

#include <gtest/gtest.h>

namespace {

// Finds a box by name, so the tests hold whatever its place in CaselleModello; the index also
// serves TestiCaselle and the valori of a Modello. Both names are decoded from UTF-8 because some
// hold an accented letter.
int Casella(const char* nome) {
    for (int i = 0; i < NumeroCaselle; ++i)
        if (QString::fromUtf8(CaselleModello[i].casella) == QString::fromUtf8(nome))
            return i;
    // A fatal assertion needs a void function, so the failure is only recorded, and index 0 keeps
    // the caller's array access in range.
    ADD_FAILURE() << nome;
    return 0;
}

// Every box filled with a valid value.
TestiCaselle Piene(const QString& valore = QStringLiteral("10")) {
    TestiCaselle t;
    t.fill(valore);
    return t;
}

// The leave check looks at the form alone, blanks or plain digits, while the save also needs a
// number up to 32767. ValoreCasella gives nullopt both for an empty box and for a wrong one, so a
// caller cannot tell the two apart from it alone.
TEST(RegoleModello, WhatABoxMayHold) {
    struct Caso {
        const char* testo;
        bool uscita;                  // accepted on leaving the box
        std::optional<qint32> valore; // accepted by the save
    } casi[] = {
        {"", true, std::nullopt},
        {"   ", true, std::nullopt},
        {"12", true, 12},
        {"0", true, 0},
        {" 12 ", true, 12},
        {"007", true, 7},
        {"32767", true, 32767},
        {"32768", true, std::nullopt}, // passes the leave check, not the save
        {"99999999999999999999", true, std::nullopt},
        {"-1", false, std::nullopt},
        {"1,5", false, std::nullopt},
        {"1.5", false, std::nullopt},
        {"1 2", false, std::nullopt},
        {"1a", false, std::nullopt},
        {"+3", false, std::nullopt},
        {"\xd9\xa3", false, std::nullopt}, // an Arabic-Indic digit
    };
    for (const Caso& c : casi) {
        // Decoding as UTF-8 turns the two bytes of the last row into one digit character outside 0
        // to 9; as Latin-1 they would be two unrelated characters.
        const QString t = QString::fromUtf8(c.testo);
        EXPECT_EQ(CasellaAccettabile(t), c.uscita) << c.testo;
        EXPECT_EQ(ValoreCasella(t), c.valore) << c.testo;
    }
}

// The rows fit 2.12 mm to a line, rounded to the nearest whole number: 100 / 2.12 = 47.17 gives
// 47, and 47 * 2.12 = 99.64 gives 100. 15456 lines is the largest value that still comes back
// within 32767.
TEST(RegoleModello, ConversionRoundsEachWayAndLeavesTheCountAndEmptyBoxes) {
    struct Caso {
        qint64 valore;
        Unita verso;
        qint64 atteso;
    } casi[] = {
        {100, Unita::Linee, 47},      {47, Unita::Millimetri, 100},
        {10, Unita::Linee, 5},        {5, Unita::Millimetri, 11},
        {0, Unita::Linee, 0},         {1, Unita::Linee, 0},
        {2, Unita::Linee, 1},         {1, Unita::Millimetri, 2},
        {32767, Unita::Linee, 15456}, {15456, Unita::Millimetri, 32767},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ConvertiValore(c.valore, c.verso), c.atteso) << c.valore;

    TestiCaselle t = Piene(QStringLiteral("100"));
    t[Casella("txtFirmaX")] = QString();
    t[Casella("txtBisDataY")] = QStringLiteral("  ");
    t[Casella("txtCittàX")] = QStringLiteral(" 10 ");
    ASSERT_FALSE(ConvertiDati(t, Unita::Linee));
    EXPECT_EQ(t[Casella("txtNumeroAssegni")], "100") << "a count is never converted";
    EXPECT_EQ(t[Casella("txtaltezzaAssegno")], "47");
    EXPECT_EQ(t[Casella("txtRigheIniziali")], "47");
    EXPECT_EQ(t[Casella("txtCittàX")], "5");
    EXPECT_EQ(t[Casella("txtCausaleLarghezza")], "47");
    EXPECT_EQ(t[Casella("txtFirmaX")], "");
    EXPECT_EQ(t[Casella("txtBisDataY")], "  ");
    // This starts from the rounded lines, not from the first texts: 47 returns to 100, but the 5
    // made from 10 becomes 11.
    ASSERT_FALSE(ConvertiDati(t, Unita::Millimetri));
    EXPECT_EQ(t[Casella("txtaltezzaAssegno")], "100");
    EXPECT_EQ(t[Casella("txtCittàX")], "11");
    EXPECT_EQ(t[Casella("txtNumeroAssegni")], "100");
}

// Conversion is all or nothing: one refused box leaves every text as it was. 15457 lines would be
// 32768.84 mm, just past 32767. 40000 mm would fit as 18868 lines, yet it is refused as a format
// error because the value in the box is already too large.
TEST(RegoleModello, ARefusedConversionChangesNothing) {
    struct Caso {
        const char* casella;
        const char* testo;
        Unita verso;
        Rifiuto::Motivo motivo;
        T messaggio;
    } casi[] = {
        {"txtBisImportoX", "15457", Unita::Millimetri, Rifiuto::OltreMassimo,
         T::ConversioneImpossibile},
        {"txtRigheIniziali", "32767", Unita::Millimetri, Rifiuto::OltreMassimo,
         T::ConversioneImpossibile},
        {"txtDataY", "40000", Unita::Linee, Rifiuto::Formato, T::FormatoErrato},
        {"txtAnnoX", "1a", Unita::Linee, Rifiuto::Formato, T::FormatoErrato},
    };
    for (const Caso& c : casi) {
        TestiCaselle t = Piene();
        t[Casella(c.casella)] = QString::fromUtf8(c.testo);
        const TestiCaselle prima = t;
        const std::optional<Rifiuto> r = ConvertiDati(t, c.verso);
        ASSERT_TRUE(r) << c.casella;
        EXPECT_EQ(r->casella, Casella(c.casella)) << c.casella;
        EXPECT_EQ(r->motivo, c.motivo) << c.casella;
        EXPECT_EQ(r->messaggio, c.messaggio) << c.casella;
        EXPECT_EQ(t, prima) << c.casella;
    }
    // The count may hold anything: it is not converted.
    TestiCaselle t = Piene();
    t[Casella("txtNumeroAssegni")] = QStringLiteral("99999");
    EXPECT_FALSE(ConvertiDati(t, Unita::Millimetri));
}

TEST(RegoleModello, CompletenessNamesTheFirstEmptyNeededBoxInItsOrder) {
    EXPECT_FALSE(ControlloCompletezza(Piene()));
    // Every box empty: the count first.
    const std::optional<Rifiuto> tutte = ControlloCompletezza(Piene(QString()));
    ASSERT_TRUE(tutte);
    EXPECT_EQ(tutte->casella, Casella("txtNumeroAssegni"));
    EXPECT_EQ(tutte->messaggio, T::InserireNumeroAssegni);

    // Emptying the needed boxes one after the other from the last: each is then the first.
    int numero = 153;
    // A box whose messaggioVuota is T{} is optional. The needed ones must carry consecutive
    // message numbers in table order, so a needed box inserted or moved in CaselleModello without
    // the same change in T fails here.
    for (int i = NumeroCaselle - 1; i >= 0; --i) {
        if (CaselleModello[i].messaggioVuota == T{})
            continue;
        EXPECT_EQ(static_cast<int>(CaselleModello[i].messaggioVuota), numero--) << i;
    }
    // From 153 down to 133 there are 21 needed boxes. The loop alone would not notice if the first
    // of them lost its message; this check does.
    EXPECT_EQ(numero, 132);
    struct Caso {
        const char* vuota;
        T messaggio;
    } casi[] = {
        {"txtaltezzaAssegno", T::InserireAltezzaAssegno},
        {"txtRigheIniziali", T::InserireRigheDaSaltare},
        {"txtCittàX", T::InserireCittaX},
        {"txtDataLarghezza", T::InserireDataLarghezza},
        {"txtImportoLettereX", T::InserireImportoLettereX},
        {"txtIntestazioneLarghezza", T::InserireIntestazioneLarghezza},
    };
    for (const Caso& c : casi) {
        TestiCaselle t = Piene();
        t[Casella(c.vuota)] = QStringLiteral("   ");
        t[Casella("txtFirmaX")] = QString(); // optional: never named
        const std::optional<Rifiuto> r = ControlloCompletezza(t);
        ASSERT_TRUE(r) << c.vuota;
        EXPECT_EQ(r->casella, Casella(c.vuota));
        EXPECT_EQ(r->messaggio, c.messaggio);
    }
    // Optional boxes may all stay empty; a count of 0 is an empty count.
    TestiCaselle t = Piene();
    for (int i = 0; i < NumeroCaselle; ++i)
        if (CaselleModello[i].messaggioVuota == T{})
            t[i].clear();
    EXPECT_FALSE(ControlloCompletezza(t));
    // The count is judged by its number, not its text, so zeros with blanks around them are
    // refused with the same message as an empty count.
    for (const char* zero : {"0", " 000 "}) {
        t[Casella("txtNumeroAssegni")] = QString::fromLatin1(zero);
        const std::optional<Rifiuto> r = ControlloCompletezza(t);
        ASSERT_TRUE(r) << zero;
        EXPECT_EQ(r->messaggio, T::InserireNumeroAssegni);
    }
}

TEST(RegoleModello, TheSaveTakesOnlyWholeNumbersAndStoresEmptyOptionalBoxesAsZero) {
    struct Caso {
        const char* casella;
        const char* testo;
    } casi[] = {
        {"txtCittàY", "1a"},
        {"txtFirmaLarghezza", "-2"},
        {"txtBisDataX", "32768"},
        {"txtNumeroAssegni", "3.0"},
    };
    for (const Caso& c : casi) {
        TestiCaselle t = Piene();
        t[Casella(c.casella)] = QString::fromUtf8(c.testo);
        t[Casella("txtCausaleX")] = QStringLiteral("x"); // later in reading order
        const std::optional<Rifiuto> r = ControlloValori(t);
        ASSERT_TRUE(r) << c.casella;
        EXPECT_EQ(r->casella, Casella(c.casella));
        EXPECT_EQ(r->messaggio, T::FormatoErrato);
    }
    TestiCaselle t = Piene(QStringLiteral(" 7 "));
    t[Casella("txtFirmaX")] = QString();
    t[Casella("txtCausaleLarghezza")] = QStringLiteral("  ");
    ASSERT_FALSE(ControlloValori(t));
    // The flag picks the year type, false giving 4 and true 2. The values are not converted: with
    // Linee the 7 stays 7, and the unit is only recorded beside it.
    const Modello m = ModelloDaCaselle(t, false, Unita::Linee, QStringLiteral("  Banca  "));
    EXPECT_EQ(m.descrizione, "Banca");
    EXPECT_EQ(m.tipoAnno, 4);
    EXPECT_EQ(m.unita, Unita::Linee);
    EXPECT_EQ(m.valori[Casella("txtFirmaX")], 0);
    EXPECT_EQ(m.valori[Casella("txtCausaleLarghezza")], 0);
    EXPECT_EQ(m.valori[Casella("txtCittàX")], 7);
    EXPECT_EQ(ModelloDaCaselle(t, true, Unita::Millimetri, {}).tipoAnno, 2);
    // The way back is not exact: an optional box that was empty at the save now shows 0.
    EXPECT_EQ(CaselleDaModello(m)[Casella("txtFirmaX")], "0");
}

} // namespace
