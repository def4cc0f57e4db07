#include "ArchivioProva.h"
#include "DialoghiAnnotati.h"
#include "StampaQString.h"
#include "base/Testi.h"
#include "printing/StampaElenco.h"

#include <gtest/gtest.h>

namespace {

class StampaElenco : public ::testing::Test {
protected:
    void TearDown() override { Stato().LinguaCorrente = Lingua::Italiano; }

    RichiestaStampa Richiesta(qint32 elenco, qint32 modello) {
        RichiestaStampa r;
        r.elenco = QStringLiteral(" %1 ").arg(elenco);
        r.modello = QStringLiteral("Banca d'Italia");
        r.indiceModello = modello;
        r.database = archivio.percorso;
        return r;
    }

    // Cheques drawn on each document, told by their payees.
    QList<QStringList> Fogli() const {
        QList<QStringList> fogli(s.documentiChiusi + 1);
        for (const auto& t : s.testi)
            if (t.testo.startsWith(QLatin1String("Payee")) &&
                t.x == modello.campi[CampoAssegno::Intestazione].x)
                fogli[t.documento] << t.testo;
        if (fogli.last().isEmpty())
            fogli.removeLast();
        return fogli;
    }

    // The text drawn at a field of the cheque in the given place of a sheet.
    QString Campo(int documento, int campo, double v) const {
        for (const auto& t : s.testi)
            if (t.documento == documento && t.x == modello.campi[campo].x &&
                t.y == modello.campi[campo].y + v)
                return t.testo;
        return QStringLiteral("<none>");
    }

    ArchivioProva archivio;
    ModelloProva modello;
    SuperficieRegistrata s;
    DialoghiScriptati script;
    DialoghiAnnotati dialoghi{script, s};
};

QStringList Payees(int da, int a) {
    QStringList r;
    for (int i = da; i <= a; ++i)
        r << QStringLiteral("Payee %1").arg(i);
    return r;
}

TEST_F(StampaElenco, SheetsFillUpAndANewSheetIsAskedBeforeAFurtherCheque) {
    struct Caso {
        int assegni;
        const char* primoFoglio;
        QList<QStringList> fogli; // an empty first sheet is an empty document
        int domande;
    };
    const Caso casi[] = {
        {7, "", {Payees(1, 3), Payees(4, 6), Payees(7, 7)}, 2},
        {5, " 1 ", {Payees(1, 1), Payees(2, 4), Payees(5, 5)}, 2},
        {2, "0", {{}, Payees(1, 2)}, 1},
        {3, "", {Payees(1, 3)}, 0},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (const Caso& c : casi) {
        s = SuperficieRegistrata();
        script.mostrati.clear();
        for (int i = 0; i < c.domande; ++i)
            script.Rispondi(Risposta::OK);
        RichiestaStampa r = Richiesta(archivio.AggiungiElenco(c.assegni), m);
        r.primoFoglio = QString::fromUtf8(c.primoFoglio);
        EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
        EXPECT_EQ(Fogli(), c.fogli)
            << c.assegni << " cheques, first sheet '" << c.primoFoglio << "'";
        EXPECT_EQ(s.documentiChiusi, c.fogli.size());
        EXPECT_EQ(script.Testi(), QStringList(c.domande, Testo(69)));
        for (const auto& m : script.mostrati)
            EXPECT_EQ(m.stile, Stile::OKAnnulla);
        // Each question comes after its sheet ended, before the next cheque is drawn.
        const qsizetype domanda = s.registro.indexOf(QStringLiteral("Messaggio ") + Testo(69));
        if (c.domande > 0) {
            EXPECT_EQ(s.registro[domanda - 2], QStringLiteral("Fine"));
            EXPECT_EQ(s.registro[domanda - 1], QStringLiteral("Clessidra 0"));
            EXPECT_EQ(s.registro[domanda + 1], QStringLiteral("Clessidra 1"));
        }
        EXPECT_FALSE(s.registro.contains(QStringLiteral("Clessidra attiva durante il messaggio")));
        EXPECT_EQ(s.registro.first(), QStringLiteral("Dialogo annulla=1 ok=1"));
        EXPECT_EQ(s.registro.mid(s.registro.size() - 2), (QStringList{"Fine", "Clessidra 0"}));
        EXPECT_EQ(script.RisposteRimaste(), 0);
    }
}

TEST_F(StampaElenco, CancelAtTheQuestionStopsAtOnce) {
    const qint32 m = archivio.AggiungiModello(modello);
    script.Rispondi(Risposta::Annulla);
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco(7), m), s);
    EXPECT_EQ(Fogli(), (QList<QStringList>{Payees(1, 3)}));
    EXPECT_EQ(s.documentiChiusi, 1);
    EXPECT_EQ(s.registro.last(), QStringLiteral("Messaggio ") + Testo(69));
    EXPECT_FALSE(s.clessidra);
}

TEST_F(StampaElenco, CancelInThePrinterDialogPrintsNothing) {
    const qint32 m = archivio.AggiungiModello(modello);
    s.rispostaDialogo = false;
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco(4), m), s);
    EXPECT_EQ(s.registro, QStringList{"Dialogo annulla=1 ok=0"});
    EXPECT_TRUE(script.mostrati.isEmpty());
}

TEST_F(StampaElenco, PreHeaderIsLeftOutOnTheFirstSheetOnlyWhenAsked) {
    const qint32 m = archivio.AggiungiModello(modello); // pre-header 30, height 100, city Y 20
    const qint32 e = archivio.AggiungiElenco(4);
    for (bool senza : {true, false}) {
        s = SuperficieRegistrata();
        script.Rispondi(Risposta::OK);
        RichiestaStampa r = Richiesta(e, m);
        r.senzaPretestataPrimoFoglio = senza;
        StampaElencoAssegni(r, s);
        const double h = senza ? 0 : 30;
        EXPECT_EQ(Campo(0, CampoAssegno::Intestazione, h), QStringLiteral("Payee 1"));
        EXPECT_EQ(Campo(0, CampoAssegno::Intestazione, 100 + h), QStringLiteral("Payee 2"));
        EXPECT_EQ(Campo(0, CampoAssegno::Intestazione, 200 + h), QStringLiteral("Payee 3"));
        EXPECT_EQ(Campo(1, CampoAssegno::Intestazione, 30), QStringLiteral("Payee 4"));
    }
}

TEST_F(StampaElenco, DatesFollowTheCheckBoxAndTheYearForm) {
    struct Caso {
        const char* data;
        bool stampaData;
        int tipoAnno;
        int lingua;
        const char* giornoMese;
        const char* anno;
        const char* bisData;
    };
    const Caso casi[] = {
        {"2024-03-15 00:00:00", true, 4, 0, "15/03", " 2024", "15/03/2024"},
        {"2024-03-15 00:00:00", false, 4, 0, "", " 2024", "15/03/2024"},
        {"2024-03-15 00:00:00", true, 2, 0, "15/03", "24", "15/03/2024"},
        {"2024-03-15 00:00:00", true, 3, 1000, "03/15", " 2024", "03/15/2024"},
        // Imported without a date: the store's zero date.
        {"1899-12-30 00:00:00", true, 4, 0, "", "", ""},
        {"1899-12-30 00:00:00", true, 2, 0, "", "", ""},
    };
    modello.campi[CampoAssegno::BisData].larghezza = 20; // exactly 10 characters
    const qint32 m = archivio.AggiungiModello(modello);
    ModelloProva due = modello;
    due.descrizione = QStringLiteral("Due");
    due.tipoAnno = 2;
    const qint32 m2 = archivio.AggiungiModello(due);
    ModelloProva tre = modello;
    tre.descrizione = QStringLiteral("Tre");
    tre.tipoAnno = 3;
    const qint32 m3 = archivio.AggiungiModello(tre);
    for (const Caso& c : casi) {
        s = SuperficieRegistrata();
        Stato().LinguaCorrente = Lingua(c.lingua);
        AssegnoProva a;
        a.data = QString::fromLatin1(c.data);
        RichiestaStampa r = Richiesta(archivio.AggiungiElenco({a}), c.tipoAnno == 2   ? m2
                                                                    : c.tipoAnno == 3 ? m3
                                                                                      : m);
        r.stampaData = c.stampaData;
        StampaElencoAssegni(r, s);
        const auto info = ::testing::Message() << c.data << " print date " << c.stampaData
                                               << " year form " << c.tipoAnno;
        EXPECT_EQ(Campo(0, CampoAssegno::Data, 30), QString::fromLatin1(c.giornoMese)) << info;
        EXPECT_EQ(Campo(0, CampoAssegno::Anno, 30), QString::fromLatin1(c.anno)) << info;
        EXPECT_EQ(Campo(0, CampoAssegno::BisData, 30), QString::fromLatin1(c.bisData)) << info;
    }
}

TEST_F(StampaElenco, TextsAreCutToTheirFieldsAndEmptyOnesPrintNothing) {
    modello.campi[CampoAssegno::Citta].larghezza = 8;            // 4 characters
    modello.campi[CampoAssegno::BisIntestazione].larghezza = 12; // 6 characters
    modello.campi[CampoAssegno::BisImporto].larghezza = 10;      // 5 characters: too narrow
    modello.campi[CampoAssegno::Firma].larghezza = 10;
    const qint32 m = archivio.AggiungiModello(modello);
    AssegnoProva a;
    a.citta = QStringLiteral("Frosinone");
    a.intestazione = QStringLiteral("Acme S.p.A.");
    a.importo = 12345675000; // 1234567.5
    a.firma = QString();     // empty text
    a.causa.reset();         // Null
    AssegnoProva b;
    b.firma = QStringLiteral("Giuseppe Verdi");
    b.causa = QString();
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco({a, b}), m), s);
    EXPECT_EQ(Campo(0, CampoAssegno::Citta, 30), QStringLiteral("Fros"));
    EXPECT_EQ(Campo(0, CampoAssegno::Intestazione, 30), QStringLiteral("Acme S.p.A."));
    EXPECT_EQ(Campo(0, CampoAssegno::BisIntestazione, 30), QStringLiteral("Acme S"));
    EXPECT_EQ(Campo(0, CampoAssegno::Importo, 30), QStringLiteral("1.234.567,5"));
    EXPECT_EQ(Campo(0, CampoAssegno::BisImporto, 30), QStringLiteral("1.234.567,5")); // never cut
    EXPECT_EQ(
        Campo(0, CampoAssegno::ImportoLettere, 30),
        QStringLiteral("unmilioneduecentotrentaquattromilacinquecento67/50")); // 61 characters do
                                                                               // not fit 120 mm
    EXPECT_EQ(Campo(0, CampoAssegno::Firma, 30), QString());
    EXPECT_EQ(Campo(0, CampoAssegno::BisCausa, 30), QString());
    EXPECT_EQ(Campo(0, CampoAssegno::Firma, 130), QStringLiteral("Giuse"));
    EXPECT_EQ(Campo(0, CampoAssegno::BisCausa, 130), QString());
}

TEST_F(StampaElenco, EnglishAmountsUseCommasAndWords) {
    Stato().LinguaCorrente = Lingua::Inglese;
    const qint32 m = archivio.AggiungiModello(modello);
    AssegnoProva a;
    a.importo = 12345600; // 1234.56
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco({a}), m), s);
    EXPECT_EQ(Campo(0, CampoAssegno::Importo, 30), QStringLiteral("1,234.56"));
    EXPECT_EQ(Campo(0, CampoAssegno::BisImporto, 30), QStringLiteral("1,234.56"));
    EXPECT_EQ(Campo(0, CampoAssegno::ImportoLettere, 30),
              QStringLiteral("  One Thousand Two Hundred Thirty Four AND 56"));
}

TEST_F(StampaElenco, ModelInLinesIsPrintedInMillimetres) {
    modello.unita = QStringLiteral("1");
    modello.campi[CampoAssegno::Citta] = {10, 10, 20}; // 21 mm, 21 mm, 42 mm
    modello.pretestata = 5;                            // 11 mm
    modello.altezzaAssegno = 40;                       // 85 mm
    const qint32 m = archivio.AggiungiModello(modello);
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco(2), m), s);
    QList<QPair<double, double>> citta;
    for (const auto& t : s.testi)
        if (t.testo == QLatin1String("Roma"))
            citta << qMakePair(t.x, t.y);
    EXPECT_EQ(citta, (QList<QPair<double, double>>{{21, 32}, {21, 117}}));
}

struct Rifiuto {
    const char* nome;
    const char* elenco;
    const char* modello;
    const char* primoFoglio;
    bool modelloEsiste;
    int assegni;
    qint64 importoNegativo; // 0: none
    FuocoStampa fuoco;
    int stile;
    bool dialogoStampante;
};

TEST_F(StampaElenco, RefusalsPrintNothing) {
    const Rifiuto casi[] = {
        {"blank list", "  ", "Banca d'Italia", "", true, 2, 0, FuocoStampa::Elenco, Stile::Avviso,
         false},
        {"blank model", "1", "  ", "", true, 2, 0, FuocoStampa::Modello, Stile::Avviso, false},
        {"bad first sheet", "1", "Banca d'Italia", "2a", true, 2, 0, FuocoStampa::PrimoFoglio,
         Stile::Avviso, false},
        {"missing model", "1", "Banca d'Italia", "", false, 2, 0, FuocoStampa::Nessuno,
         Stile::Errore, true},
        {"empty list", "1", "Banca d'Italia", "", true, 0, 0, FuocoStampa::Nessuno, Stile::Avviso,
         true},
        {"list not a number", "x1", "Banca d'Italia", "", true, 2, 0, FuocoStampa::Nessuno,
         Stile::Avviso, true},
        {"negative amount", "1", "Banca d'Italia", "", true, 2, -10000, FuocoStampa::Nessuno,
         Stile::Avviso, true},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (const Rifiuto& c : casi) {
        s = SuperficieRegistrata();
        script.mostrati.clear();
        QList<AssegnoProva> assegni(c.assegni);
        if (c.importoNegativo)
            assegni.last().importo = c.importoNegativo;
        const qint32 e = archivio.AggiungiElenco(assegni);
        RichiestaStampa r = Richiesta(e, c.modelloEsiste ? m : m + 100);
        if (QByteArray(c.elenco) != "1")
            r.elenco = QString::fromLatin1(c.elenco);
        r.modello = QString::fromUtf8(c.modello);
        r.primoFoglio = QString::fromLatin1(c.primoFoglio);
        EXPECT_EQ(StampaElencoAssegni(r, s), c.fuoco) << c.nome;
        EXPECT_TRUE(s.testi.isEmpty()) << c.nome;
        EXPECT_EQ(s.documentiChiusi, 0) << c.nome;
        EXPECT_FALSE(s.clessidra) << c.nome;
        EXPECT_EQ(s.dialoghi, c.dialogoStampante ? 1 : 0) << c.nome;
        ASSERT_EQ(script.mostrati.size(), 1) << c.nome;
        EXPECT_EQ(script.mostrati[0].stile, c.stile) << c.nome;
        EXPECT_EQ(script.mostrati[0].titolo, Testo(39)) << c.nome;
        EXPECT_FALSE(s.registro.contains(QStringLiteral("Clessidra attiva durante il messaggio")))
            << c.nome;
        if (QByteArray(c.nome) == "missing model") {
            EXPECT_EQ(script.mostrati[0].testo,
                      Testo(61) + Testo(23) + QStringLiteral(" =  %1").arg(m + 100));
        }
        if (QByteArray(c.nome) == "negative amount") {
            EXPECT_TRUE(script.mostrati[0].testo.endsWith(QStringLiteral(" %1").arg(c.assegni)));
        }
    }
    EXPECT_EQ(script.Testi().size(), 1);
}

TEST_F(StampaElenco, AFailingArchiveEndsWithTheStopMessage) {
    RichiestaStampa r = Richiesta(1, 1);
    r.database = archivio.cartella.Percorso(QStringLiteral("missing.mdb"));
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    ASSERT_EQ(script.mostrati.size(), 1);
    EXPECT_EQ(script.mostrati[0].stile, Stile::Errore);
    EXPECT_EQ(script.mostrati[0].titolo, Testo(39));
    EXPECT_FALSE(s.clessidra);
    EXPECT_TRUE(s.testi.isEmpty());
}

} // namespace
