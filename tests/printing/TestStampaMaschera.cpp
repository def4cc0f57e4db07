#include "ArchivioProva.h"
#include "DialoghiScriptati.h"
#include "StampaQString.h"
#include "base/Testi.h"
#include "printing/StampaMaschera.h"
#include "printing/SuperficieRegistrata.h"

#include <gtest/gtest.h>

namespace {

TEST(RigaDiX, LongestRunThatFitsAtTheCurrentSize) {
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
        EXPECT_EQ(s.registro.value(1), QStringLiteral("Millimetri"));
        EXPECT_LE(s.misure, 30);
    }
}

class Maschera : public ::testing::Test {
protected:
    ArchivioProva archivio;
    ModelloProva modello;
    SuperficieRegistrata s;
    DialoghiScriptati script;
};

TEST_F(Maschera, OneSheetOfRunsAtEightPointsWithThePreHeader) {
    modello.campi[CampoAssegno::Anno].larghezza = 2; // narrower than one x
    modello.campi[CampoAssegno::BisCausa] = {0, 0, 50};
    modello.campi[CampoAssegno::Firma] = {0, 0, 50};
    modello.unita = QStringLiteral("0");
    const qint32 m = archivio.AggiungiModello(modello);
    EXPECT_EQ(StampaMaschera({QStringLiteral("Banca d'Italia"), m, archivio.percorso}, s),
              FuocoStampa::Nessuno);

    EXPECT_TRUE(script.mostrati.isEmpty());
    EXPECT_EQ(s.documentiChiusi, 1);
    EXPECT_EQ(s.registro.first(), QStringLiteral("Dialogo annulla=1 ok=1"));
    EXPECT_EQ(s.registro.mid(s.registro.size() - 2), (QStringList{"Fine", "Clessidra 0"}));
    const auto testi = s.TestiDocumento(0, true);
    ASSERT_EQ(testi.size(), 1 + 9); // the blank line, six cheque fields, three counterfoil ones
    int i = 1;
    for (int c = 0; c < CampoAssegno::Numero; ++c) {
        const PosizioneCampo& p = modello.campi[c];
        if (c >= CampoAssegno::PrimoFacoltativo && p.x == 0 && p.y == 0)
            continue;
        const auto& t = testi[i++];
        EXPECT_EQ(t.x, p.x);
        EXPECT_EQ(t.y, p.y + 30) << "field " << c; // pre-header always
        EXPECT_EQ(t.punti, 8);
        EXPECT_EQ(t.testo, QString(int(p.larghezza / 2.5), u'x')) << "field " << c;
    }
}

TEST_F(Maschera, RefusalsAndCancel) {
    const qint32 m = archivio.AggiungiModello(modello);
    EXPECT_EQ(StampaMaschera({QStringLiteral("  "), m, archivio.percorso}, s),
              FuocoStampa::Modello);
    EXPECT_EQ(StampaMaschera({QStringLiteral("x"), m + 5, archivio.percorso}, s),
              FuocoStampa::Nessuno);
    s.rispostaDialogo = false;
    EXPECT_EQ(StampaMaschera({QStringLiteral("x"), m, archivio.percorso}, s), FuocoStampa::Nessuno);
    EXPECT_EQ(script.Testi(), (QStringList{Testo(60), Testo(61) + u' ' + Testo(23) +
                                                          QStringLiteral(" =  %1").arg(m + 5)}));
    EXPECT_EQ(script.mostrati[0].stile, Stile::Avviso);
    EXPECT_EQ(script.mostrati[1].stile, Stile::Errore);
    EXPECT_TRUE(s.testi.isEmpty());
    EXPECT_EQ(s.documentiChiusi, 0);
    EXPECT_FALSE(s.clessidra);
}

} // namespace
