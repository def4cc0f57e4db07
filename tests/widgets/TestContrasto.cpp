// How well a caption reads on its background, and the colour a caption turns to where the
// program's own would not read.
#include "widgets/Contrasto.h"

#include <gtest/gtest.h>

namespace {

const QColor Nero(0, 0, 0);
const QColor Bianco(255, 255, 255);
const QColor Blu(0, 0, 128);
const QColor FondoChiaro(239, 239, 239); // the usual light window
const QColor FondoScuro(53, 53, 53);     // a dark palette's window

} // namespace

TEST(Contrasto, RatioOfTheTwoLuminancesInEitherOrder) {
    const struct {
        QColor a, b;
        double rapporto;
    } casi[] = {
        {Nero, Bianco, 21.0},
        {Bianco, Bianco, 1.0},
        {Blu, Bianco, 16.01},
        {Blu, FondoScuro, 1.305},
        {QColor(0x77, 0x77, 0x77), Bianco, 4.48}, // just below the least ratio
        {QColor(0x76, 0x76, 0x76), Bianco, 4.54}, // just above it
        {QColor(0, 128, 128), FondoScuro, 2.57},
        {QColor(255, 0, 0), Bianco, 4.0},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
        EXPECT_NEAR(RapportoContrasto(c.a, c.b), c.rapporto, 0.01);
        EXPECT_NEAR(RapportoContrasto(c.b, c.a), c.rapporto, 0.01);
    }
}

TEST(Contrasto, AColourThatReadsStaysAndOneThatDoesNotTurnsReadableKeepingItsHue) {
    const struct {
        QColor colore, fondo;
        bool resta;
    } casi[] = {
        {Blu, FondoChiaro, true},
        {QColor(0, 128, 0), Bianco, true},
        {QColor(0, 128, 0), FondoChiaro, false}, // 4.47:1: a shade darker
        {QColor(0x76, 0x76, 0x76), Bianco, true},
        {QColor(0x77, 0x77, 0x77), Bianco, false},
        {Blu, FondoScuro, false},
        {QColor(0, 128, 128), FondoScuro, false},
        {QColor(128, 0, 0), FondoScuro, false},
        {Bianco, QColor(250, 250, 250), false},
        {Nero, Nero, false},
        {QColor(120, 120, 120), QColor(118, 118, 118), false}, // mid grey: black or white
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.colore.name().toStdString() + " on " + c.fondo.name().toStdString());
        const QColor leggibile = ColoreLeggibile(c.colore, c.fondo);
        EXPECT_GE(RapportoContrasto(leggibile, c.fondo), ContrastoMinimo);
        EXPECT_EQ(leggibile == c.colore, c.resta) << leggibile.name().toStdString();
    }
    // Under a dark palette the dark blue turns a light blue, not white.
    const QColor azzurro = ColoreLeggibile(Blu, FondoScuro);
    EXPECT_GT(azzurro.blue(), azzurro.red());
    EXPECT_NE(azzurro, Bianco);
}
