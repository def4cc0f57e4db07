/*
 * Checks the sample mask print, where each field of a cheque model appears as a run of x, by
 * sending it to a surface that records texts, lines and calls instead of printing. Most tests
 * store a model in a test archive, pass its index in a request to StampaMaschera, then compare the
 * recording with positions worked out from the same model. The run length is first tested on its
 * own through RigaDiX. The rest covers units, printer calibration with rulers, and the ways a
 * print can end with nothing on paper.
 */
#include "ArchivioProva.h"
#include "DialoghiScriptati.h"
#include "StampaQString.h"
#include "archive/RigaModello.h"
#include "base/Impostazioni.h"
#include "base/Testi.h"
#include "printing/StampaMaschera.h"
#include "printing/SuperficieRegistrata.h"

#include <gtest/gtest.h>

namespace {

TEST(RigaDiX, LongestRunThatFitsAtTheCurrentSize) {
    // Widths that are not a whole number of x round down: 39.9 mm at 10 points is 15.96 x, so 15.
    // A width below one x, or a negative one, gives an empty string, and a huge one stops at 4096.
    struct Caso {
        int punti;
        double larghezza;
        int x;
    };
    // 2.5 mm per x at 10 points, 2 mm at 8.
    const Caso casi[] = {{10, 0, 0},  {10, 2.4, 0}, {10, 2.5, 1},    {10, 40, 16},   {10, 39.9, 15},
                         {8, 40, 20}, {10, -3, 0},  {10, 2000, 800}, {10, 1e9, 4096}};
    for (const Caso& c : casi) {
        SuperficieRegistrata s;
        s.DimensioneCarattere(c.punti);
        EXPECT_EQ(RigaDiX(s, c.larghezza), QString(c.x, u'x'))
            << c.larghezza << " mm at " << c.punti;
        // QStringList::value returns an empty string when the log is too short, so a missing entry
        // shows up as a failed comparison and not as an out-of-range access.
        EXPECT_EQ(s.registro.value(1), QStringLiteral("Millimetri"));
        // Caps the measuring work whatever the width: trying one more x at a time would need
        // hundreds of measurements for the 800 x case.
        EXPECT_LE(s.misure, 30);
    }
}

// GoogleTest builds a new fixture for each test, so model edits and recordings do not carry over.
// The scripted dialogs are never passed to StampaMaschera, yet the tests read the messages from
// them, so the member has to be alive during the call.
class Maschera : public ::testing::Test {
protected:
    RichiestaMaschera Richiesta(const QString& descrizione, qint32 indice) const {
        RichiestaMaschera r;
        r.modello = descrizione;
        r.indiceModello = indice;
        r.archivio = archivio.db;
        return r;
    }

    ArchivioProva archivio;
    ModelloProva modello;
    SuperficieRegistrata s;
    DialoghiScriptati script;
};

TEST_F(Maschera, OneSheetOfRunsAtEightPointsWithThePreHeader) {
    modello.campi[CampoAssegno::Anno].larghezza = 2; // narrower than one x
    // Position 0, 0 leaves an optional field out of the print, even though its width of 50 would
    // hold a run.
    modello.campi[CampoAssegno::BisCausa] = {0, 0, 50};
    modello.campi[CampoAssegno::Firma] = {0, 0, 50};
    modello.unita = QStringLiteral("0");
    const qint32 m = archivio.AggiungiModello(modello);
    EXPECT_EQ(StampaMaschera(Richiesta(QStringLiteral("Banca d'Italia"), m), s),
              FuocoStampa::Nessuno);

    EXPECT_TRUE(script.mostrati.isEmpty());
    EXPECT_EQ(s.documentiChiusi, 1);
    EXPECT_EQ(s.registro.first(), QStringLiteral("Dialogo annulla=1 ok=1"));
    // The order matters: the document ends first, then the hourglass goes off as the very last
    // call.
    EXPECT_EQ(s.registro.mid(s.registro.size() - 2), (QStringList{"Fine", "Clessidra 0"}));
    const auto testi = s.TestiDocumento(0, true);
    ASSERT_EQ(testi.size(), 1 + 9); // the blank line, six cheque fields, three counterfoil ones
    // Entry 0 is the blank line, so the fields start at 1. The index moves on only for printed
    // fields, which keeps it in step when the loop skips one.
    int i = 1;
    for (int c = 0; c < CampoAssegno::Numero; ++c) {
        const PosizioneCampo& p = modello.campi[c];
        if (c >= CampoAssegno::PrimoFacoltativo && p.x == 0 && p.y == 0)
            continue;
        const auto& t = testi[i++];
        EXPECT_EQ(t.x, p.x);
        EXPECT_EQ(t.y, p.y + 30) << "field " << c; // pre-header always
        EXPECT_EQ(t.punti, 8);
        // The length comes from the 10 point width of 2.5 mm although the text is printed at 8: a
        // 50 mm field gets 20 x, not the 25 that would fit at 8. The 2 mm year gives 0, an empty
        // text that still takes its place in the list.
        EXPECT_EQ(t.testo, QString(int(p.larghezza / 2.5), u'x')) << "field " << c;
    }
}

// A unit the program never writes (another tool's) reads as lines, in the editor as in print:
// only "0" is millimetres.
TEST_F(Maschera, EveryUnitButZeroPrintsInLinesAsTheEditorShowsIt) {
    const struct {
        const char* unita;
        bool linee;
    } casi[] = {{"0", false}, {"1", true}, {"2", true}, {"x", true}, {" ", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.unita);
        modello.descrizione = QStringLiteral("Unità '%1'").arg(QString::fromLatin1(c.unita));
        modello.unita = QString::fromLatin1(c.unita);
        const qint32 m = archivio.AggiungiModello(modello);
        const std::optional<RigaModello> riga = LeggiRigaModello(archivio.db, m);
        ASSERT_TRUE(riga);
        EXPECT_EQ(riga->inLinee, c.linee);
        // A new surface for each case keeps document 0 the one just printed.
        SuperficieRegistrata foglio;
        ASSERT_EQ(StampaMaschera(Richiesta(modello.descrizione, m), foglio), FuocoStampa::Nessuno);
        const auto testi = foglio.TestiDocumento(0, true);
        ASSERT_GT(testi.size(), 1);
        const PosizioneCampo& citta = modello.campi[CampoAssegno::Citta];
        const double scala = c.linee ? 2.12 : 1.0;
        EXPECT_EQ(testi[1].x, qRound(citta.x * scala));
        // Field and pre-header are scaled and rounded separately, then added. Rounding the sum can
        // differ by one: 5.4 and 5.4 give 5 + 5 = 10, but 10.8 rounds to 11.
        EXPECT_EQ(testi[1].y, qRound(citta.y * scala) + qRound(modello.pretestata * scala));
    }
}

// The calibration print: the mask and its rulers, all moved by the printer's calibration.
TEST_F(Maschera, CalibrationPrintMovesTheMaskAndItsRulersByThePrintersOffset) {
    // Calibration is stored in tenths of a millimetre: -25 and 12 move the print 2.5 mm left and
    // 1.2 mm down.
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Ufficio"), {-25, 12}));
    const qint32 m = archivio.AggiungiModello(modello); // fields reach 200 mm and 92 mm down
    // Returns copies of the texts and lines, so the second run can reset the shared surface
    // without changing the first result. The empty printer name gives the unmoved baseline.
    auto stampa = [&](const QString& stampante) {
        s = SuperficieRegistrata();
        s.nomeStampante = stampante;
        RichiestaMaschera r = Richiesta(QStringLiteral("Banca d'Italia"), m);
        r.righello = true;
        StampaMaschera(r, s);
        EXPECT_EQ(s.documentiChiusi, 1);
        return std::pair{s.TestiDocumento(0), s.linee};
    };
    const auto [testi, linee] = stampa(QString());
    // Two rules to the next whole centimetre past the fields (10 mm more down the sheet), a
    // tick each millimetre, numbers each 10.
    ASSERT_EQ(linee.size(), 2 + 201 + 111);
    EXPECT_EQ(linee[0].x2, 200);
    EXPECT_EQ(linee[1].y2, 110);
    for (int mm : {0, 5, 10, 37}) {
        // Lines are recorded as the two rules, then the 201 ticks across, then those down the
        // side, and the indexes here rely on that order.
        const auto& tacca = linee[2 + mm];
        EXPECT_EQ(tacca.x1, mm);
        EXPECT_EQ(tacca.x2, mm);
        EXPECT_EQ(tacca.y1, 0);
        EXPECT_EQ(tacca.y2, mm % 10 == 0 ? 4 : mm % 5 == 0 ? 2.5 : 1.5) << mm;
        const auto& verticale = linee[2 + 201 + mm];
        EXPECT_EQ(verticale.y1, mm);
        EXPECT_EQ(verticale.x2, tacca.y2);
    }
    QStringList numeri;
    for (const auto& t : testi)
        if (t.punti == 6)
            numeri << t.testo;
    EXPECT_EQ(numeri.size(), 20 + 11);
    EXPECT_EQ(numeri.first(), QStringLiteral("10"));
    EXPECT_EQ(numeri[19], QStringLiteral("200"));
    EXPECT_EQ(numeri.last(), QStringLiteral("110"));

    const auto [spostati, lineeSpostate] = stampa(QStringLiteral("Ufficio"));
    ASSERT_EQ(spostati.size(), testi.size());
    for (qsizetype i = 0; i < testi.size(); ++i) {
        EXPECT_EQ(spostati[i].testo, testi[i].testo);
        // These comparisons are exact on floating-point values, so the offset has to be added to
        // the finished position; another order of sums could differ in the last digit.
        EXPECT_EQ(spostati[i].x, testi[i].x - 2.5) << testi[i].testo.toStdString();
        EXPECT_EQ(spostati[i].y, testi[i].y + 1.2) << testi[i].testo.toStdString();
    }
    ASSERT_EQ(lineeSpostate.size(), linee.size());
    for (qsizetype i = 0; i < linee.size(); ++i) {
        EXPECT_EQ(lineeSpostate[i].x1, linee[i].x1 - 2.5) << i;
        EXPECT_EQ(lineeSpostate[i].x2, linee[i].x2 - 2.5) << i;
        EXPECT_EQ(lineeSpostate[i].y1, linee[i].y1 + 1.2) << i;
        EXPECT_EQ(lineeSpostate[i].y2, linee[i].y2 + 1.2) << i;
    }
    // Without the rulers the mask is as it always was, still moved.
    s = SuperficieRegistrata();
    s.nomeStampante = QStringLiteral("Ufficio");
    StampaMaschera(Richiesta(QStringLiteral("Banca d'Italia"), m), s);
    EXPECT_TRUE(s.linee.isEmpty());
    EXPECT_EQ(s.TestiDocumento(0).size(), 1 + CampoAssegno::Numero - 1); // less the blank line
}

// Nessuno is also the result of a successful print, so the return value alone cannot tell a cancel
// or an unknown model from a printed sheet. The messages and the recording make the difference.
// All three calls share one surface, so the final checks cover them together.
TEST_F(Maschera, RefusalsAndCancel) {
    const qint32 m = archivio.AggiungiModello(modello);
    EXPECT_EQ(StampaMaschera(Richiesta(QStringLiteral("  "), m), s), FuocoStampa::Modello);
    EXPECT_EQ(StampaMaschera(Richiesta(QStringLiteral("x"), m + 5), s), FuocoStampa::Nessuno);
    s.rispostaDialogo = false;
    EXPECT_EQ(StampaMaschera(Richiesta(QStringLiteral("x"), m), s), FuocoStampa::Nessuno);
    // Exactly two messages for three calls: the blank description and the index that does not
    // exist each show one, while cancelling the print dialog shows none.
    EXPECT_EQ(script.Testi(),
              (QStringList{Testo(T::IndicareModello), Testo(T::ErroreParametriStampa) + u' ' +
                                                          Testo(T::Codice) +
                                                          QStringLiteral(" =  %1").arg(m + 5)}));
    EXPECT_EQ(script.mostrati[0].stile, Stile::Avviso);
    EXPECT_EQ(script.mostrati[1].stile, Stile::Errore);
    EXPECT_TRUE(s.testi.isEmpty());
    EXPECT_EQ(s.documentiChiusi, 0);
    EXPECT_FALSE(s.clessidra);
}

} // namespace
