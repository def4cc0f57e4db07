/*
 * Checks the print run that lays a list of cheques out on sheets, from the reading of the request
 * boxes through refusals, questions, preview and calibration to the texts drawn. A test puts a
 * model and a list into an archive, queues the answers the dialogs will give, runs the print
 * against a recording surface and then compares what was recorded. The surface keeps the drawn
 * texts with their document and position, and a log in which sheet ends, hourglass changes and
 * messages stand in the order they happened. Answers must be queued before the run starts, and
 * surface and shown messages are reset between rounds of the same test. Current language and
 * stored calibrations outlive a test, so the fixture puts them back.
 */
#include "ArchivioProva.h"
#include "DialoghiAnnotati.h"
#include "DomandeFogli.h"
#include "StampaQString.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "base/Impostazioni.h"
#include "base/Testi.h"
#include "printing/ImportoLettere.h"
#include "printing/StampaElenco.h"
#include "printing/StampaFogli.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new instance for every test, so archive, model, surface and script start
// fresh without any cleaning. Tests that loop over cases share one instance and have to reset s
// and script.mostrati themselves.
class StampaElenco : public ::testing::Test {
protected:
    // Calibrations are kept in the persistent settings, where an offset written by one test would
    // still be found by the next. Fogli() and Campo() compare coordinates exactly, so a leftover
    // offset would make them find nothing.
    void SetUp() override {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni"))
            .remove(QStringLiteral("Calibrazione"));
    }
    // The language is global state. A test that switches to English would otherwise leave it on
    // for later ones, which expect Italian texts, decimal commas and day before month.
    void TearDown() override { Stato().LinguaCorrente = Lingua::Italiano; }

    // Sets just the list, the model and the open archive; the other members keep their defaults,
    // and a test changes the ones it is about on the returned copy.
    RichiestaStampa Richiesta(qint32 elenco, qint32 modello) {
        RichiestaStampa r;
        r.elenco = elenco;
        r.indiceModello = modello;
        r.archivio = archivio.db;
        return r;
    }

    // What the main window does: its boxes read, then the print unless one was refused.
    template <typename Stampa>
    FuocoStampa DaCaselle(const CaselleStampa& caselle, RichiestaStampa r, Stampa stampa) {
        // A value here is a refusal and names the box that gets the focus, so the print is never
        // called. Without one, the boxes have been written into r, which is this function's own
        // copy: the caller's request stays as it was.
        if (const std::optional<FuocoStampa> fuoco = LeggiCaselleStampa(caselle, r))
            return *fuoco;
        return stampa(r);
    }

    // Cheques drawn on each document, told by their payees.
    QList<QStringList> Fogli() const {
        // One place more than the closed documents, for texts drawn on a document that was begun
        // and not ended. Payees drawn at another x are passed over, so a cheque counts once, at
        // its main payee field.
        QList<QStringList> fogli(s.documentiChiusi + 1);
        for (const auto& t : s.testi)
            if (t.testo.startsWith(QLatin1String("Payee")) &&
                t.x == modello.campi[CampoAssegno::Intestazione].x)
                fogli[t.documento] << t.testo;
        // Drops the extra place when nothing was drawn there. Just the last entry is looked at: an
        // empty first sheet stays in the result as an empty list, which the cases with a first
        // sheet of 0 cheques rely on.
        if (fogli.last().isEmpty())
            fogli.removeLast();
        return fogli;
    }

    // The text drawn at a field of the cheque in the given place of a sheet.
    QString Campo(int documento, int campo, double v) const {
        // v is how far down the sheet the cheque begins: the pre-header plus the heights of the
        // cheques above it. With a pre-header of 30 and a height of 100 the three places of a
        // sheet are 30, 130 and 230.
        for (const auto& t : s.testi)
            if (t.documento == documento && t.x == modello.campi[campo].x &&
                t.y == modello.campi[campo].y + v)
                return t.testo;
        // Differs from an empty string on purpose of the comparison: an expected QString() is met
        // when an empty text was drawn at the field, while a field that was not drawn at all gives
        // this value and fails.
        return QStringLiteral("<none>");
    }

    ArchivioProva archivio;
    ModelloProva modello;
    SuperficieRegistrata s;
    DialoghiScriptati script;
    // Built from script and s, so it has to be declared after them: members are initialised in the
    // order of their declaration. Tests reset s by assigning to it, which keeps the same object,
    // so a reference to it stays valid.
    DialoghiAnnotati dialoghi{script, s};
};

// Both ends are included: Payees(4, 6) gives Payee 4, Payee 5 and Payee 6, and a start past the
// end gives an empty list. The names match those the archive gives the cheques of a list made by
// count.
QStringList Payees(int da, int a) {
    QStringList r;
    for (int i = da; i <= a; ++i)
        r << QStringLiteral("Payee %1").arg(i);
    return r;
}

TEST_F(StampaElenco, SheetsFillUpAndANewSheetIsAskedBeforeAFurtherCheque) {
    struct Caso {
        int assegni;
        std::optional<qint16> primoFoglio;
        QList<QStringList> fogli; // an empty first sheet is an empty document
        int domande;
    };
    // The model holds three cheques a sheet. Seven give 3, 3 and 1, with two questions. With one
    // cheque on the first sheet, five give 1, 3 and 1. With none on it, an empty document comes
    // out first and both cheques go on the second. Three fill a sheet exactly and bring no
    // question, because the question belongs to a further cheque and not to a full sheet.
    const Caso casi[] = {
        {7, {}, {Payees(1, 3), Payees(4, 6), Payees(7, 7)}, 2},
        {5, 1, {Payees(1, 1), Payees(2, 4), Payees(5, 5)}, 2},
        {2, 0, {{}, Payees(1, 2)}, 1},
        {3, {}, {Payees(1, 3)}, 0},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (const Caso& c : casi) {
        // Without this reset the documents and log of the previous case would be counted again in
        // this one.
        s = SuperficieRegistrata();
        script.mostrati.clear();
        for (int i = 0; i < c.domande; ++i)
            script.Rispondi(Risposta::OK);
        RichiestaStampa r = Richiesta(archivio.AggiungiElenco(c.assegni), m);
        r.primoFoglio = c.primoFoglio;
        EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
        EXPECT_EQ(Fogli(), c.fogli)
            << c.assegni << " cheques, first sheet " << c.primoFoglio.value_or(-1);
        EXPECT_EQ(s.documentiChiusi, c.fogli.size());
        // The questions expected are those for sheet 2 up to the last. The cut to c.domande leaves
        // none for a run of a single sheet.
        EXPECT_EQ(script.Testi(), DomandeFogli(2, int(c.fogli.size())).mid(0, c.domande));
        for (const auto& m : script.mostrati)
            EXPECT_EQ(m.stile, Stile::OKAnnulla);
        // Each question comes after its sheet ended, before the next cheque is drawn.
        const qsizetype domanda = s.registro.indexOf(QStringLiteral("Messaggio ") +
                                                     DomandeFogli(2, int(c.fogli.size())).value(0));
        if (c.domande > 0) {
            // The hourglass is put away before the question and comes back after the answer, so
            // the log around the message reads Fine, Clessidra 0, the message, Clessidra 1.
            EXPECT_EQ(s.registro[domanda - 2], QStringLiteral("Fine"));
            EXPECT_EQ(s.registro[domanda - 1], QStringLiteral("Clessidra 0"));
            EXPECT_EQ(s.registro[domanda + 1], QStringLiteral("Clessidra 1"));
        }
        // Every question, not only the first, and each before the next sheet's first cheque.
        int domande = 0;
        // The prefix "Messaggio " is 10 characters long, so mid(10) is the message itself.
        // DomandaFoglio then tells the new-sheet questions from other messages.
        for (qsizetype i = 0; i < s.registro.size(); ++i) {
            if (!s.registro[i].startsWith(QStringLiteral("Messaggio ")) ||
                !DomandaFoglio(s.registro[i].mid(10)))
                continue;
            ++domande;
            // Stops the test before the two entries ahead of the question are taken from a log
            // that does not have them.
            ASSERT_GE(i, 2);
            EXPECT_EQ(s.registro.mid(i - 2, 2), (QStringList{"Fine", "Clessidra 0"})) << i;
            // value() gives an empty string past the end of the log, so a log that stops too early
            // shows up as a failed comparison and not as an access out of range.
            EXPECT_EQ(s.registro.value(i + 1), QStringLiteral("Clessidra 1")) << i;
            EXPECT_EQ(s.registro.value(i + 2), QStringLiteral("Millimetri")) << i;
        }
        EXPECT_EQ(domande, c.domande);
        EXPECT_FALSE(s.registro.contains(QStringLiteral("Clessidra attiva durante il messaggio")));
        // The printer dialog comes before anything else in the log, the hourglass included.
        EXPECT_EQ(s.registro.first(), QStringLiteral("Dialogo annulla=1 ok=1"));
        EXPECT_EQ(s.registro.mid(s.registro.size() - 2), (QStringList{"Fine", "Clessidra 0"}));
        // An answer left over would mean a question that was not asked, and would also be handed
        // to the next case.
        EXPECT_EQ(script.RisposteRimaste(), 0);
    }
}

// While the run waits at the new-sheet question, another clerk on a connection of his own
// adds to the list being printed and changes a cheque of it: the run holds no lock of the
// archive, so neither waits, and it prints the list as it was when it started.
class StampaMentreAltriScrivono : public ::testing::TestWithParam<MotoreProva> {
protected:
    // GetParam() is the engine of this instance, so the same test body runs against the archive of
    // whichever engine the suite is instantiated with.
    ArchivioProva archivio{GetParam()};
    SuperficieRegistrata s;
    DialoghiScriptati script;
};
ENTRAMBI_I_MOTORI(StampaMentreAltriScrivono);

// Seven cheques make three sheets and so two questions, and the other clerk writes during both.
// Had the run kept a read or write transaction open across the question, his writes could have
// been held up; had it read the list sheet by sheet, his new cheques would have been printed.
TEST_P(StampaMentreAltriScrivono, NobodyWaitsForARunAtItsQuestion) {
    const qint32 m = archivio.AggiungiModello(ModelloProva());
    const qint32 e = archivio.AggiungiElenco(7);
    // Opened from the path as a connection of its own. Writing through archivio.db would prove
    // nothing, since a connection is not held up by its own locks.
    const Connessione altro = Connessione::Apri(archivio.percorso);
    int scritti = 0;
    const auto scrive = [&] {
        // The lambda is called from inside the print run. An exception leaving it would unwind
        // through the code under test and could pass for a failure of the run's own archive, so it
        // is turned into a test failure here.
        try {
            Assegno a;
            a.elenco = e;
            a.data = QDate(2026, 3, 2);
            a.citta = QStringLiteral("Lecce");
            a.intestazione = QStringLiteral("Added meanwhile");
            // Amounts are whole ten-thousandths, so 20000 is 2.00.
            a.importo = 20000;
            AggiungiAssegno(altro, a);
            // Read again on both calls, because the change is passed to ModificaAssegno together
            // with the cheque as it was read. On the second call the payee is already "Changed
            // meanwhile 0", and the counter in the new name makes it a different one.
            Assegno b = AssegniElenco(altro, e).constFirst();
            Assegno cambiato = b;
            cambiato.intestazione = QStringLiteral("Changed meanwhile %1").arg(scritti);
            EXPECT_EQ(ModificaAssegno(altro, b, cambiato), EsitoAssegno::Fatto);
            ++scritti;
        } catch (const ErroreArchivio& errore) {
            ADD_FAILURE() << "the other clerk waited and failed: " << errore.Testo().toStdString();
        }
    };
    // The second argument is run while the question is open, before the answer is given back to
    // the run.
    script.Rispondi(Risposta::OK, scrive);
    script.Rispondi(Risposta::OK, scrive);
    RichiestaStampa r;
    r.elenco = e;
    r.indiceModello = m;
    r.archivio = archivio.db;
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    // Both writes have to have gone through; otherwise an unchanged printout would say nothing
    // about the run's independence from them.
    EXPECT_EQ(scritti, 2);
    QStringList pagati;
    // Gathers the other clerk's names along with the original ones, so that a cheque added during
    // the run would appear after Payee 7 and break the comparison, where a filter on "Payee" alone
    // would hide it.
    for (const auto& t : s.testi)
        if (t.testo.startsWith(QLatin1String("Payee")) ||
            t.testo.contains(QLatin1String("meanwhile")))
            if (t.x == ModelloProva().campi[CampoAssegno::Intestazione].x)
                pagati << t.testo;
    EXPECT_EQ(pagati, Payees(1, 7));
    // The seven first cheques and the two added, seen through the run's own connection: once the
    // run is over, it reads the archive as it now stands.
    EXPECT_EQ(AssegniElenco(archivio.db, e).size(), 9);
    EXPECT_EQ(script.RisposteRimaste(), 0);
}

// After a jam: the pages the printer dialog (or the command line) asks for are sheets of the
// run, and only those print, each its own job, with the question between them.
// A printer that takes its sheets from its tray is asked for none: the run is one job, its
// sheets the job's pages, sent once the last has been drawn.
TEST_F(StampaElenco, APrinterFedFromItsTrayTakesTheRunAsOneJobWithoutAQuestion) {
    const qint32 m = archivio.AggiungiModello(modello);
    RichiestaStampa r = Richiesta(archivio.AggiungiElenco(7), m);
    // The third member marks the printer as fed from its tray; the offsets stay at zero, so
    // Fogli() still finds the payees at the model's own coordinates.
    r.calibrazione = Calibrazione{0, 0, true};
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    EXPECT_EQ(Fogli(), (QList<QStringList>{Payees(1, 3), Payees(4, 6), Payees(7, 7)}));
    EXPECT_EQ(script.Testi(), QStringList{});
    // indexOf gives -1 for a missing entry, which would pass the comparison below, so its presence
    // is required first. The single job has to be announced before the first sheet ends, since by
    // then that sheet would have gone out as a job of its own.
    const qsizetype unico = s.registro.indexOf(QStringLiteral("Lavoro unico"));
    ASSERT_GE(unico, 0);
    EXPECT_LT(unico, s.registro.indexOf(QStringLiteral("Fine")));
    EXPECT_EQ(s.registro.count(QStringLiteral("Lavoro inviato")), 1);
    // The job is sent right after the last sheet's end, with no entry between them.
    EXPECT_EQ(s.registro.lastIndexOf(QStringLiteral("Fine")),
              s.registro.indexOf(QStringLiteral("Lavoro inviato")) - 1);
    // Fed by hand, the same printer asks between sheets as ever.
    s = SuperficieRegistrata();
    script.Rispondi(Risposta::OK);
    script.Rispondi(Risposta::OK);
    r.calibrazione = Calibrazione{};
    r.ristampe = Ristampe::Ammesse;
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    EXPECT_EQ(script.Testi().size(), 2);
    EXPECT_FALSE(s.registro.contains(QStringLiteral("Lavoro unico")));
}

TEST_F(StampaElenco, OnlyTheSheetsAskedForPrint) {
    struct Caso {
        IntervalloFogli fogli;
        bool dallaRiga; // given by the command line rather than the printer dialog
        std::optional<qint16> primoFoglio;
        QList<QStringList> stampati;
    };
    // A range can come with the request or be picked in the printer dialog, which the surface
    // plays through fogliScelti, and both ways must give the same sheets. Sheets count from 1 and
    // both ends are included. Seven cheques lie as 1 to 3, 4 to 6 and 7, so 2-3 prints Payees 4 to
    // 7. With one cheque on the first sheet they lie as 1, 2 to 4 and 5 to 7, so sheet 2 starts at
    // Payee 2: the range picks from the finished layout and does not change it.
    const Caso casi[] = {
        {{2, 3}, false, {}, {Payees(4, 6), Payees(7, 7)}},
        {{2, 3}, true, {}, {Payees(4, 6), Payees(7, 7)}},
        {{1, 1}, false, {}, {Payees(1, 3)}},
        {{3, 3}, true, {}, {Payees(7, 7)}},
        {{2, 2}, false, 1, {Payees(2, 4)}},
        {{1, 2}, false, 0, {{}, Payees(1, 3)}}, // the empty first sheet is a sheet
    };
    const qint32 m = archivio.AggiungiModello(modello); // 3 a sheet
    const qint32 e = archivio.AggiungiElenco(7);
    for (const Caso& c : casi) {
        s = SuperficieRegistrata();
        script.mostrati.clear();
        // Questions stand between printed sheets, so there is one fewer than sheets; a range of
        // one sheet needs no answer.
        for (qsizetype i = 1; i < c.stampati.size(); ++i)
            script.Rispondi(Risposta::OK);
        RichiestaStampa r = Richiesta(e, m);
        r.primoFoglio = c.primoFoglio;
        (c.dallaRiga ? r.fogli : s.fogliScelti) = c.fogli;
        EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
        const auto info = ::testing::Message() << c.fogli.primo << "-" << c.fogli.ultimo;
        EXPECT_EQ(Fogli(), c.stampati) << info;
        EXPECT_EQ(s.documentiChiusi, c.stampati.size()) << info;
        // Sheets keep their number in the run: for 2-3 the one question is about sheet 3, although
        // it is the second to be printed. For a single sheet the start lies past the end and no
        // question is expected.
        EXPECT_EQ(script.Testi(), DomandeFogli(c.fogli.primo + 1, c.fogli.ultimo)) << info;
        // The question comes after one sheet's end and before the next one's first drawing.
        for (qsizetype i = 0; i < s.registro.size(); ++i) {
            if (s.registro[i].startsWith(QStringLiteral("Messaggio ")) &&
                DomandaFoglio(s.registro[i].mid(10))) {
                EXPECT_EQ(s.registro.mid(i - 2, 2), (QStringList{"Fine", "Clessidra 0"})) << info;
            }
        }
        EXPECT_EQ(script.RisposteRimaste(), 0);
        EXPECT_FALSE(s.clessidra);
    }
    // A later sheet keeps its pre-header even when the first sheet has none.
    s = SuperficieRegistrata();
    s.fogliScelti = IntervalloFogli{2, 2};
    RichiestaStampa r = Richiesta(e, m);
    r.senzaPretestataPrimoFoglio = true;
    StampaElencoAssegni(r, s);
    // Sheet 2 is the first document to come out, yet its first cheque still stands 30 down.
    // Leaving out the pre-header goes by the sheet's place in the run and not by the order of
    // printing.
    EXPECT_EQ(Campo(0, CampoAssegno::Intestazione, 30), QStringLiteral("Payee 4"));
}

TEST_F(StampaElenco, SheetsPastTheLastAreRefusedBeforeAnythingPrints) {
    const qint32 m = archivio.AggiungiModello(modello);
    const qint32 e = archivio.AggiungiElenco(7); // three sheets
    // One range lies wholly past the end, one starts inside and runs over it, and one starts
    // before sheet 1. A range that is partly good is refused whole and not trimmed to the sheets
    // that exist; the message ends with the number of sheets there are.
    for (const IntervalloFogli& fogli :
         {IntervalloFogli{4, 4}, IntervalloFogli{2, 4}, IntervalloFogli{0, 1}}) {
        s = SuperficieRegistrata();
        script.mostrati.clear();
        s.fogliScelti = fogli;
        EXPECT_EQ(StampaElencoAssegni(Richiesta(e, m), s), FuocoStampa::Nessuno);
        EXPECT_EQ(script.Testi(), QStringList{Testo(T::FogliInesistenti) + QStringLiteral(" 3")});
        EXPECT_EQ(script.mostrati.value(0).stile, Stile::Avviso);
        EXPECT_TRUE(s.testi.isEmpty());
        EXPECT_EQ(s.documentiChiusi, 0);
        EXPECT_FALSE(s.clessidra);
    }
}

// The preview draws the run ahead without a dialog or a question; printing from it gives the
// very pages the print button gives, one job each, with the question between them.
TEST_F(StampaElenco, PreviewPagesAreThePrintedPages) {
    // Offsets are in tenths of a millimetre: 1.2 to the right and 0.4 up. One other than zero is
    // needed here, or the comparison could not tell whether printing from the preview applies the
    // calibration.
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Ufficio"), {12, -4}));
    const qint32 m = archivio.AggiungiModello(modello);
    const qint32 e = archivio.AggiungiElenco(7);
    RichiestaStampa r = Richiesta(e, m);
    r.proteggiImporti = true;
    r.stampaData = true;

    s.nomeStampante = QStringLiteral("Ufficio");
    script.Rispondi(Risposta::OK);
    script.Rispondi(Risposta::OK);
    StampaElencoAssegni(r, s);
    // Kept as the reference for the rounds below, because s is reset in them.
    const SuperficieRegistrata stampati = s;

    // The preview measures on a surface of its own, so that a dialog or an hourglass it caused
    // would be seen there and not be lost among the entries of the real run.
    SuperficieRegistrata misura;
    misura.nomeStampante = QStringLiteral("Ufficio");
    script.mostrati.clear();
    SuperficieFogli anteprima(misura);
    EXPECT_EQ(AnteprimaElencoAssegni(r, anteprima), FuocoStampa::Nessuno);
    EXPECT_TRUE(script.mostrati.isEmpty());
    EXPECT_EQ(misura.dialoghi, 0);
    EXPECT_FALSE(misura.clessidra);
    ASSERT_EQ(anteprima.Fogli().size(), 3);

    // The first round prints the whole preview and the second its sheets 2 and 3. In the second,
    // document d has to equal document d + 1 of the reference run, which is what salto stands for:
    // document 0 is compared with document 1.
    for (const std::optional<IntervalloFogli>& fogli :
         {std::optional<IntervalloFogli>(), std::optional(IntervalloFogli{2, 3})}) {
        // Sent to the printer the sheets were drawn for, they are moved by its calibration.
        s = SuperficieRegistrata();
        s.nomeStampante = QStringLiteral("Ufficio");
        script.mostrati.clear();
        script.Rispondi(Risposta::OK);
        if (!fogli)
            script.Rispondi(Risposta::OK);
        StampaFogli(anteprima.Fogli(), s, fogli);
        const int salto = fogli ? 1 : 0;
        EXPECT_EQ(s.documentiChiusi, stampati.documentiChiusi - salto);
        EXPECT_EQ(script.Testi(), DomandeFogli(fogli ? 3 : 2, 3));
        for (int d = 0; d < s.documentiChiusi; ++d) {
            const auto visti = s.TestiDocumento(d, true);
            const auto attesi = stampati.TestiDocumento(d + salto, true);
            // The sizes must agree before the loop below uses one index for both lists.
            ASSERT_EQ(visti.size(), attesi.size()) << d;
            for (qsizetype i = 0; i < visti.size(); ++i) {
                EXPECT_EQ(visti[i].testo, attesi[i].testo) << d << " " << i;
                // The blank line a sheet begins with stands wherever the pen was.
                if (i == 0)
                    continue;
                EXPECT_EQ(visti[i].x, attesi[i].x) << d << " " << i;
                EXPECT_EQ(visti[i].y, attesi[i].y) << d << " " << i;
                EXPECT_EQ(visti[i].punti, attesi[i].punti) << d << " " << i;
            }
        }
        EXPECT_FALSE(s.clessidra);
    }
    // Sheets the preview does not have are refused; Cancel at the question stops.
    s = SuperficieRegistrata();
    script.mostrati.clear();
    StampaFogli(anteprima.Fogli(), s, IntervalloFogli{3, 4});
    EXPECT_EQ(script.Testi(), QStringList{Testo(T::FogliInesistenti) + QStringLiteral(" 3")});
    EXPECT_TRUE(s.testi.isEmpty());
    // The refused range closed no document, so the same surface still counts from zero. The first
    // sheet is finished before the question is asked, which leaves exactly one document after
    // Cancel.
    script.Rispondi(Risposta::Annulla);
    StampaFogli(anteprima.Fogli(), s, std::nullopt);
    EXPECT_EQ(s.documentiChiusi, 1);
}

// The preview refuses as the print button does, and then has no page.
TEST_F(StampaElenco, PreviewRefusesAsThePrintButton) {
    const qint32 m = archivio.AggiungiModello(modello);
    struct Caso {
        QString elenco;
        QString modello;
        qint32 indice;
        FuocoStampa fuoco;
        T testo;
    };
    // The first two are refused while the boxes are read and name the box at fault. The third
    // passes the boxes and is refused by the run itself, which finds the list empty and has no box
    // to point at. The model box only has to be filled in: the model used comes from the index in
    // the request.
    const Caso casi[] = {
        {QStringLiteral(" "), QStringLiteral("Banca d'Italia"), m, FuocoStampa::Elenco,
         T::IndicareElenco},
        {QString::number(archivio.AggiungiElenco(2)), QStringLiteral(""), m, FuocoStampa::Modello,
         T::IndicareModello},
        {QString::number(archivio.AggiungiElenco(0)), QStringLiteral("Banca d'Italia"), m,
         FuocoStampa::Nessuno, T::NessunAssegnoDaStampare},
    };
    for (const Caso& c : casi) {
        script.mostrati.clear();
        SuperficieFogli anteprima(s);
        // List 1 in the request is just a starting value, as reading the boxes replaces it with
        // the number typed.
        EXPECT_EQ(DaCaselle({c.elenco, c.modello, {}}, Richiesta(1, c.indice),
                            [&](const RichiestaStampa& r) {
                                return AnteprimaElencoAssegni(r, anteprima);
                            }),
                  c.fuoco);
        EXPECT_EQ(script.Testi(), QStringList{Testo(c.testo)});
        EXPECT_TRUE(anteprima.Fogli().isEmpty());
    }
}

TEST_F(StampaElenco, CancelAtTheQuestionStopsAtOnce) {
    const qint32 m = archivio.AggiungiModello(modello);
    script.Rispondi(Risposta::Annulla);
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco(7), m), s);
    // The sheet finished before the question stays printed; Cancel stops what follows and takes
    // nothing back.
    EXPECT_EQ(Fogli(), (QList<QStringList>{Payees(1, 3)}));
    EXPECT_EQ(s.documentiChiusi, 1);
    // The question is the last entry of the log: after Cancel the hourglass does not come back and
    // no further sheet is begun.
    EXPECT_EQ(s.registro.last(), QStringLiteral("Messaggio ") + DomandaNuovoFoglio(2, 3));
    // The question says which sheet comes next, and of how many.
    EXPECT_EQ(DomandaNuovoFoglio(2, 3), QStringLiteral("Inserire il foglio 2 di 3"));
    EXPECT_EQ(Testo(T::InserireFoglioDi, Lingua::Inglese).arg(2).arg(3),
              QStringLiteral("Insert sheet 2 of 3"));
    EXPECT_FALSE(s.clessidra);
}

TEST_F(StampaElenco, CancelInThePrinterDialogPrintsNothing) {
    const qint32 m = archivio.AggiungiModello(modello);
    s.rispostaDialogo = false;
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco(4), m), s);
    // The whole log is compared, so not even an hourglass or an empty document may follow the
    // dialog that was cancelled.
    EXPECT_EQ(s.registro, QStringList{"Dialogo annulla=1 ok=0"});
    EXPECT_TRUE(script.mostrati.isEmpty());
}

TEST_F(StampaElenco, PreHeaderIsLeftOutOnTheFirstSheetOnlyWhenAsked) {
    const qint32 m = archivio.AggiungiModello(modello); // pre-header 30, height 100, city Y 20
    const qint32 e = archivio.AggiungiElenco(4);
    // Four cheques put three on the first sheet and one on the second. Without the pre-header the
    // first sheet's cheques stand at 0, 100 and 200, with it at 30, 130 and 230; the second sheet
    // starts at 30 in both rounds.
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
    // The check box governs the day and month on the cheque alone: with it off, the year and the
    // counterfoil's full date still print. Year form 2 gives "24", while forms 3 and 4 give a
    // blank and four figures. The language decides the order of day and month. A zero date leaves
    // the three fields empty, and no 1899 is ever printed.
    const Caso casi[] = {
        {"2024-03-15 00:00:00", true, 4, 0, "15/03", " 2024", "15/03/2024"},
        {"2024-03-15 00:00:00", false, 4, 0, "", " 2024", "15/03/2024"},
        {"2024-03-15 00:00:00", true, 2, 0, "15/03", "24", "15/03/2024"},
        {"2024-03-15 00:00:00", true, 3, 1000, "03/15", " 2024", "03/15/2024"},
        // Imported without a date: the store's zero date.
        {"1899-12-30 00:00:00", true, 4, 0, "", "", ""},
        {"1899-12-30 00:00:00", true, 2, 0, "", "", ""},
    };
    // A character takes 2 mm, so 20 mm hold "15/03/2024" with nothing to spare; a cut made one
    // character too early would show.
    modello.campi[CampoAssegno::BisData].larghezza = 20; // exactly 10 characters
    const qint32 m = archivio.AggiungiModello(modello);
    // The year form belongs to the model and not to the request, so forms 2 and 3 need models of
    // their own, copied after the field above was widened.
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
        // Set before the run, which takes the order of the date from the current language while it
        // draws.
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
    // At 2 mm a character, 8 mm keep "Fros" of Frosinone and 12 mm keep "Acme S" with its blank.
    // Amounts follow another rule: "1.234.567,50" has 12 characters and needs 24 mm, yet prints
    // whole in 10, since a shortened figure would state another amount.
    modello.campi[CampoAssegno::Citta].larghezza = 8;            // 4 characters
    modello.campi[CampoAssegno::BisIntestazione].larghezza = 12; // 6 characters
    modello.campi[CampoAssegno::BisImporto].larghezza = 10;      // 5 characters: too narrow
    modello.campi[CampoAssegno::Firma].larghezza = 10;
    const qint32 m = archivio.AggiungiModello(modello);
    AssegnoProva a;
    a.citta = QStringLiteral("Frosinone");
    a.intestazione = QStringLiteral("Acme S.p.A.");
    a.importo = 12345675000; // 1234567.5
    // Empty text and Null are separate values in the archive; both have to come out as an empty
    // field.
    a.firma = QString();     // empty text
    a.causa.reset();         // Null
    AssegnoProva b;
    b.firma = QStringLiteral("Giuseppe Verdi");
    b.causa = QString();
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco({a, b}), m), s);
    EXPECT_EQ(Campo(0, CampoAssegno::Citta, 30), QStringLiteral("Fros"));
    EXPECT_EQ(Campo(0, CampoAssegno::Intestazione, 30), QStringLiteral("Acme S.p.A."));
    EXPECT_EQ(Campo(0, CampoAssegno::BisIntestazione, 30), QStringLiteral("Acme S"));
    EXPECT_EQ(Campo(0, CampoAssegno::Importo, 30), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(Campo(0, CampoAssegno::BisImporto, 30), QStringLiteral("1.234.567,50")); // never cut
    // The words are shortened and not cut: "sessantasette" becomes "67", which brings 61
    // characters down to 50 and leaves the amount complete.
    EXPECT_EQ(
        Campo(0, CampoAssegno::ImportoLettere, 30),
        QStringLiteral("unmilioneduecentotrentaquattromilacinquecento67/50")); // 61 characters do
                                                                               // not fit 120 mm
    EXPECT_EQ(Campo(0, CampoAssegno::Firma, 30), QString());
    EXPECT_EQ(Campo(0, CampoAssegno::BisCausa, 30), QString());
    // The second cheque stands at 30 + 100. It shows that the signature field does print when
    // there is one, cut to the 5 characters that 10 mm hold.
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
    // In English the decimals follow AND, without the stroke used in Italian, and the text begins
    // with two blanks.
    EXPECT_EQ(Campo(0, CampoAssegno::ImportoLettere, 30),
              QStringLiteral("  One Thousand Two Hundred Thirty Four AND 56"));
}

// The amount in figures, on the cheque and on its counterfoil, has the grid's two decimals in
// either language; an amount stored with finer ones prints them all.
TEST_F(StampaElenco, AmountInFiguresHasTwoDecimalsInBothLanguages) {
    struct Caso {
        qint64 importo;
        const char* italiano;
        const char* inglese;
    };
    // The stored number is divided by 10000, and trailing zeros are dropped down to two decimals
    // but no further: 3855000 is 385.5000 and prints as 385.50. 12345 is 1.2345 and keeps its four
    // decimals, as two would misstate it.
    const Caso casi[] = {
        {3855000, "385,50", "385.50"}, {12500000, "1.250,00", "1,250.00"},
        {10000, "1,00", "1.00"},       {12345670000LL, "1.234.567,00", "1,234,567.00"},
        {12345, "1,2345", "1.2345"},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        for (const Caso& c : casi) {
            s = SuperficieRegistrata();
            AssegnoProva a;
            a.importo = c.importo;
            StampaElencoAssegni(Richiesta(archivio.AggiungiElenco({a}), m), s);
            const QString atteso =
                QString::fromLatin1(lingua == Lingua::Italiano ? c.italiano : c.inglese);
            EXPECT_EQ(Campo(0, CampoAssegno::Importo, 30), atteso) << c.importo;
            EXPECT_EQ(Campo(0, CampoAssegno::BisImporto, 30), atteso) << c.importo;
        }
    }
}

TEST_F(StampaElenco, ModelInLinesIsPrintedInMillimetres) {
    modello.unita = QStringLiteral("1");
    // Lengths are rounded to whole millimetres one by one, before they are added: 10 lines make 21
    // mm and 5 make 11, not half of 21. The first city thus stands at 21 + 11 = 32 and the second
    // 85 lower, at 117.
    modello.campi[CampoAssegno::Citta] = {10, 10, 20}; // 21 mm, 21 mm, 42 mm
    modello.pretestata = 5;                            // 11 mm
    modello.altezzaAssegno = 40;                       // 85 mm
    const qint32 m = archivio.AggiungiModello(modello);
    StampaElencoAssegni(Richiesta(archivio.AggiungiElenco(2), m), s);
    QList<QPair<double, double>> citta;
    // Searched by text, because Campo() compares with the model's own numbers, which are lines
    // here while the drawn positions are millimetres.
    for (const auto& t : s.testi)
        if (t.testo == QLatin1String("Roma"))
            citta << qMakePair(t.x, t.y);
    EXPECT_EQ(citta, (QList<QPair<double, double>>{{21, 32}, {21, 117}}));
}

// What a refusal's message ends with, after its texts.
enum class Coda { Nessuna, Modello, Ordinale };

// One refusal and what must be seen of it. In elenco, "1" stands for the list made for the case
// and is replaced by its real number; other texts are typed as they are. dialogoStampante tells on
// which side of the printer dialog the refusal falls: mistakes in the boxes come before it, the
// others after it.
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
    T testo;     // the message: this text,
    T testoDopo; // then this one (0: none),
    Coda coda;   // then " =  " and the missing model's number, or a blank and the Ordinale
};

TEST_F(StampaElenco, RefusalsPrintNothing) {
    // Refusals with a focus come from the boxes, the others from the run. A list box that is
    // filled in but holds no number, "x1", is not refused as a box: it goes through to the run and
    // ends as a list without cheques.
    const Rifiuto casi[] = {
        {"blank list", "  ", "Banca d'Italia", "", true, 2, 0, FuocoStampa::Elenco, Stile::Avviso,
         false, T::IndicareElenco, T{}, Coda::Nessuna},
        {"blank model", "1", "  ", "", true, 2, 0, FuocoStampa::Modello, Stile::Avviso, false,
         T::IndicareModello, T{}, Coda::Nessuna},
        {"bad first sheet", "1", "Banca d'Italia", "2a", true, 2, 0, FuocoStampa::PrimoFoglio,
         Stile::Avviso, false, T::FormatoErrato, T{}, Coda::Nessuna},
        {"missing model", "1", "Banca d'Italia", "", false, 2, 0, FuocoStampa::Nessuno,
         Stile::Errore, true, T::ErroreParametriStampa, T::Codice, Coda::Modello},
        {"empty list", "1", "Banca d'Italia", "", true, 0, 0, FuocoStampa::Nessuno, Stile::Avviso,
         true, T::NessunAssegnoDaStampare, T{}, Coda::Nessuna},
        {"list not a number", "x1", "Banca d'Italia", "", true, 2, 0, FuocoStampa::Nessuno,
         Stile::Avviso, true, T::NessunAssegnoDaStampare, T{}, Coda::Nessuna},
        {"negative amount", "1", "Banca d'Italia", "", true, 2, -10000, FuocoStampa::Nessuno,
         Stile::Avviso, true, T::ImportoNegativoNonStampato, T{}, Coda::Ordinale},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (const Rifiuto& c : casi) {
        s = SuperficieRegistrata();
        script.mostrati.clear();
        QList<AssegnoProva> assegni(c.assegni);
        // The negative amount goes into the last cheque, so its ordinal equals the number of
        // cheques, 2, and the good cheque ahead of it must not be printed either.
        if (c.importoNegativo)
            assegni.last().importo = c.importoNegativo;
        const qint32 e = archivio.AggiungiElenco(assegni);
        // The blanks around the number check that the list box accepts them.
        const CaselleStampa caselle{QByteArray(c.elenco) == "1" ? QStringLiteral(" %1 ").arg(e)
                                                                : QString::fromLatin1(c.elenco),
                                    QString::fromUtf8(c.modello),
                                    QString::fromLatin1(c.primoFoglio)};
        // The archive holds one model, numbered m, so m + 100 is sure to be missing.
        EXPECT_EQ(DaCaselle(caselle, Richiesta(e, c.modelloEsiste ? m : m + 100),
                            [&](const RichiestaStampa& r) { return StampaElencoAssegni(r, s); }),
                  c.fuoco)
            << c.nome;
        EXPECT_TRUE(s.testi.isEmpty()) << c.nome;
        EXPECT_EQ(s.documentiChiusi, 0) << c.nome;
        EXPECT_FALSE(s.clessidra) << c.nome;
        EXPECT_EQ(s.dialoghi, c.dialogoStampante ? 1 : 0) << c.nome;
        // One message and no more; the assertion also guards the accesses to the first element
        // below.
        ASSERT_EQ(script.mostrati.size(), 1) << c.nome;
        EXPECT_EQ(script.mostrati[0].stile, c.stile) << c.nome;
        EXPECT_EQ(script.mostrati[0].titolo, Testo(T::TitoloMessaggi)) << c.nome;
        EXPECT_FALSE(s.registro.contains(QStringLiteral("Clessidra attiva durante il messaggio")))
            << c.nome;
        QString atteso = Testo(c.testo) + (c.testoDopo != T{} ? Testo(c.testoDopo) : QString());
        if (c.coda == Coda::Modello)
            atteso += QStringLiteral(" =  %1").arg(m + 100);
        if (c.coda == Coda::Ordinale)
            atteso += QStringLiteral(" %1").arg(c.assegni);
        EXPECT_EQ(script.mostrati[0].testo, atteso) << c.nome;
        if (c.coda == Coda::Ordinale) {
            EXPECT_TRUE(script.mostrati[0].testo.endsWith(QStringLiteral(" %1").arg(c.assegni)));
        }
    }
    EXPECT_EQ(script.Testi().size(), 1);
}

// The first sheet's count as typed in its box: 0 to 32767 cheques, blanks around it allowed;
// -1 and 32768 are refused with the focus in the box.
TEST_F(StampaElenco, TheFirstSheetBoxTakesEachEndAndRefusesOnePast) {
    const struct {
        const char* testo;
        std::optional<qint16> letto; // nothing: refused
    } casi[] = {
        {"-1", std::nullopt}, {"0", 0}, {" 1 ", 1}, {"32767", 32767}, {"32768", std::nullopt},
    };
    // Reads the boxes without archive or print run. 32767 is the largest value of qint16, the type
    // that holds the count, so 32768 has to be refused and not wrapped round to a negative one.
    for (const auto& c : casi) {
        script.mostrati.clear();
        RichiestaStampa r;
        const std::optional<FuocoStampa> fuoco = LeggiCaselleStampa(
            {QStringLiteral("1"), QStringLiteral("Banca"), QString::fromLatin1(c.testo)}, r);
        if (c.letto) {
            EXPECT_EQ(fuoco, std::nullopt) << c.testo;
            EXPECT_EQ(r.primoFoglio, c.letto) << c.testo;
            EXPECT_TRUE(script.mostrati.isEmpty()) << c.testo;
        } else {
            EXPECT_EQ(fuoco, FuocoStampa::PrimoFoglio) << c.testo;
            EXPECT_EQ(script.Testi(), QStringList{Testo(T::FormatoErrato)}) << c.testo;
        }
    }
}

// Values the schema forbids, written past its rules into the second of three cheques: the list
// is refused before anything is printed, naming the field and the cheque.
TEST_F(StampaElenco, ForbiddenValuesAreRefusedBeforeAnythingPrints) {
    struct Piantato {
        const char* nome;
        const char* colonna;
        QVariant valore;
        const char* tipo; // SQLite's storage class once written
        T testo;
    };
    // SQLite keeps a value it cannot turn into a whole number in the class it was given, so
    // "12,50" stays text and 12.5 stays a real. Dates have to match the stored form in full,
    // two-figure month and time included, and also exist in the calendar: 30 February is refused.
    // The literal with the foreign figure is closed before 024 because a hex escape takes in all
    // the hex digits that follow it.
    const Piantato casi[] = {
        {"amount as text", "Importo", QStringLiteral("12,50"), "text", T::ImportoIlleggibile},
        {"amount as empty text", "Importo", QStringLiteral(""), "text", T::ImportoIlleggibile},
        {"amount as a blob", "Importo", QByteArray("\x01\x02", 2), "blob", T::ImportoIlleggibile},
        {"amount as a real", "Importo", 12.5, "real", T::ImportoIlleggibile},
        {"amount beyond the words", "Importo", QVariant(qlonglong(MassimoInLettere + 1)), "integer",
         T::ImportoTroppoGrande},
        {"largest 64-bit amount", "Importo", QVariant(qlonglong(9223372036854775807LL)), "integer",
         T::ImportoTroppoGrande},
        {"negative amount", "Importo", QVariant(qlonglong(-1)), "integer",
         T::ImportoNegativoNonStampato},
        {"zero amount", "Importo", QVariant(qlonglong(0)), "integer", T::ImportoZeroNonStampato},
        {"date as words", "Data", QStringLiteral("quindici marzo 2024"), "text",
         T::DataIlleggibile},
        {"date that does not exist", "Data", QStringLiteral("2024-02-30 00:00:00"), "text",
         T::DataIlleggibile},
        {"date without time", "Data", QStringLiteral("2024-03-15"), "text", T::DataIlleggibile},
        {"date in another order", "Data", QStringLiteral("15/03/2024 00:00:00"), "text",
         T::DataIlleggibile},
        {"hour that does not exist", "Data", QStringLiteral("2024-03-15 25:00:00"), "text",
         T::DataIlleggibile},
        {"month of one figure", "Data", QStringLiteral("2024-3-15 00:00:00"), "text",
         T::DataIlleggibile},
        {"text after the time", "Data", QStringLiteral("2024-03-15 00:00:00Z"), "text",
         T::DataIlleggibile},
        {"figures that are not ASCII", "Data",
         QString::fromUtf8("\xef\xbc\x92"
                           "024-03-15 00:00:00"),
         "text", T::DataIlleggibile},
        {"blank for a dash", "Data", QStringLiteral("2024 03-15 00:00:00"), "text",
         T::DataIlleggibile},
        {"date as a number", "Data", QVariant(qlonglong(45366)), "integer", T::DataIlleggibile},
        {"date as a blob", "Data", QByteArray("2024-03-15 00:00:00"), "blob", T::DataIlleggibile},
        // Null last: planting it rebuilds the table without its NOT NULL rules.
        {"amount Null", "Importo", QVariant(), "null", T::ImportoIlleggibile},
        {"date Null", "Data", QVariant(), "null", T::DataIlleggibile},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (const Piantato& c : casi) {
        s = SuperficieRegistrata();
        script.mostrati.clear();
        const qint32 e = archivio.AggiungiElenco(3);
        const QString colonna = QString::fromLatin1(c.colonna);
        // The first cheque of the list is good. That nothing is drawn shows that the whole list is
        // examined before the first sheet is begun.
        archivio.Pianta(e, 2, colonna, c.valore);
        // Makes sure the value is stored in the class the case is about; had SQLite converted it,
        // the case would be testing something else.
        ASSERT_EQ(archivio.Tipo(e, 2, colonna), QString::fromLatin1(c.tipo)) << c.nome;
        EXPECT_EQ(StampaElencoAssegni(Richiesta(e, m), s), FuocoStampa::Nessuno) << c.nome;
        EXPECT_TRUE(s.testi.isEmpty()) << c.nome;
        EXPECT_EQ(s.documentiChiusi, 0) << c.nome;
        EXPECT_FALSE(s.clessidra) << c.nome;
        ASSERT_EQ(script.mostrati.size(), 1) << c.nome;
        EXPECT_EQ(script.mostrati[0].testo, Testo(c.testo) + QStringLiteral(" 2")) << c.nome;
        EXPECT_EQ(script.mostrati[0].stile, Stile::Avviso) << c.nome;
        EXPECT_EQ(script.mostrati[0].titolo, Testo(T::TitoloMessaggi)) << c.nome;
    }
    // The messages name the field in both languages.
    for (T testo : {T::ImportoIlleggibile, T::ImportoTroppoGrande}) {
        EXPECT_TRUE(Testo(testo).contains(QLatin1String("Importo"))) << testo;
        EXPECT_TRUE(Testo(testo, Lingua::Inglese).contains(QLatin1String("Importo"))) << testo;
    }
    EXPECT_TRUE(Testo(T::DataIlleggibile).contains(QLatin1String("Data")));
    EXPECT_TRUE(Testo(T::DataIlleggibile, Lingua::Inglese).contains(QLatin1String("Data")));
}

// Values the schema allows print, with figures and words that agree to the last decimal up to
// the largest amount the words can state.
TEST_F(StampaElenco, AmountsPrintExactlyUpToTheLargestTheWordsCanState) {
    struct Caso {
        qint64 importo;
        const char* figure;
        const char* parole; // the field holds 60 characters: the shortest form of the ladder
    };
    // When even the shortest form is longer than the field it prints whole, as a figure would. In
    // the first amount 789012 is written as "settecentottantamila", 780 thousand, followed by 9012
    // in figures, and the decimals follow the stroke. Two decimals are enough for 5000, "zero/50",
    // while 1 needs all four, "zero/0001".
    const Caso casi[] = {
        {1234567890123456LL, "123.456.789.012,3456",
         "centoventitremiliardiquattrocentocinquantaseimilionisettecentottantamila9012/3456"},
        {MassimoInLettere, "999.999.999.999,9999",
         "novecentonovantanovemiliardinovecentonovantanovemilioninovecentonovantamila9999/9999"},
        {5000, "0,50", "zero/50"},
        {1, "0,0001", "zero/0001"},
    };
    const qint32 m = archivio.AggiungiModello(modello);
    for (const Caso& c : casi) {
        s = SuperficieRegistrata();
        AssegnoProva a;
        a.importo = c.importo;
        StampaElencoAssegni(Richiesta(archivio.AggiungiElenco({a}), m), s);
        EXPECT_TRUE(script.mostrati.isEmpty()) << c.importo;
        EXPECT_EQ(Campo(0, CampoAssegno::Importo, 30), QString::fromLatin1(c.figure));
        EXPECT_EQ(Campo(0, CampoAssegno::BisImporto, 30), QString::fromLatin1(c.figure));
        EXPECT_EQ(Campo(0, CampoAssegno::ImportoLettere, 30), QString::fromLatin1(c.parole));
    }
    // Values that SQLite turns into whole numbers as it writes them are whole numbers.
    struct Convertito {
        QVariant valore;
        const char* parole;
    };
    // The text "1250000" becomes the integer 1250000, which is 125 with no decimals, so the words
    // have no stroke. The real 125.0 becomes the integer 125, counted in ten-thousandths like any
    // other: 0.0125 and not 125.
    const Convertito convertiti[] = {{QStringLiteral("1250000"), "centoventicinque"},
                                     {125.0, "zero/0125"}};
    for (const Convertito& c : convertiti) {
        s = SuperficieRegistrata();
        const qint32 e = archivio.AggiungiElenco(1);
        archivio.Pianta(e, 1, QStringLiteral("Importo"), c.valore);
        ASSERT_EQ(archivio.Tipo(e, 1, QStringLiteral("Importo")), QStringLiteral("integer"));
        StampaElencoAssegni(Richiesta(e, m), s);
        EXPECT_TRUE(script.mostrati.isEmpty());
        EXPECT_EQ(Campo(0, CampoAssegno::ImportoLettere, 30), QString::fromLatin1(c.parole));
    }
}

// Each printer keeps its own calibration; the print run moves every text it draws by the one of
// the printer chosen, or by the one it is given, and by nothing on a file.
TEST_F(StampaElenco, CalibrationMovesEveryFieldByThePrintersOffset) {
    // A printer's name may hold characters that mean something in a settings key: QSettings takes
    // a slash as a separator of groups. The name must come back unchanged in the list of
    // calibrated printers.
    const QString ufficio = QStringLiteral("Ufficio/2° piano %20");
    ASSERT_TRUE(ScriviCalibrazione(ufficio, {15, -7}));
    // 300 tenths, 30 mm, is accepted either way and 301 is refused. The refused write must leave
    // the earlier offsets in place, as the Magazzino case below shows with -30 and 30.
    ASSERT_TRUE(ScriviCalibrazione(QStringLiteral("Magazzino"), {-300, 300}));
    EXPECT_FALSE(ScriviCalibrazione(QStringLiteral("Magazzino"), {301, 0}));
    EXPECT_FALSE(ScriviCalibrazione(QString(), {1, 1}));
    EXPECT_EQ(StampantiCalibrate(), (QStringList{QStringLiteral("Magazzino"), ufficio}));
    EXPECT_EQ(LeggiCalibrazione(ufficio), (Calibrazione{15, -7}));

    const qint32 m = archivio.AggiungiModello(modello);
    const qint32 e = archivio.AggiungiElenco(4);
    // Four cheques take two sheets, so a run asks one question and needs one answer.
    auto stampa = [&](const QString& stampante, std::optional<Calibrazione> data) {
        s = SuperficieRegistrata();
        s.nomeStampante = stampante;
        script.Rispondi(Risposta::OK);
        RichiestaStampa r = Richiesta(e, m);
        r.calibrazione = data;
        StampaElencoAssegni(r, s);
        return s.testi;
    };
    const QList<SuperficieRegistrata::TestoStampato> diritto = stampa(QString(), std::nullopt);
    // A cheque draws one blank line and then each of its fields, empty ones included. The loop
    // below relies on this: the texts at multiples of 1 + Numero are the blank lines.
    ASSERT_EQ(diritto.size(), 4 * (1 + CampoAssegno::Numero));
    struct Caso {
        QString stampante;
        std::optional<Calibrazione> data;
        double dx, dy;
    };
    // Tenths become millimetres: 15 and -7 move the texts by 1.5 and -0.7. A printer without a
    // stored calibration moves nothing. An offset given in the request replaces the printer's and
    // is not added to it, so the last case moves by 0.3 and not by 1.8.
    const Caso casi[] = {
        {ufficio, std::nullopt, 1.5, -0.7},
        {QStringLiteral("Magazzino"), std::nullopt, -30, 30},
        {QStringLiteral("Nuova"), std::nullopt, 0, 0},
        {ufficio, Calibrazione{3, 0}, 0.3, 0}, // the command line's own
    };
    for (const Caso& c : casi) {
        const auto spostato = stampa(c.stampante, c.data);
        ASSERT_EQ(spostato.size(), diritto.size()) << c.stampante.toStdString();
        for (qsizetype i = 1; i < diritto.size(); ++i) {
            // The blank line before each cheque stands wherever the pen was.
            if (diritto[i].testo.trimmed().isEmpty() && i % (1 + CampoAssegno::Numero) == 0)
                continue;
            EXPECT_EQ(spostato[i].testo, diritto[i].testo) << i;
            EXPECT_EQ(spostato[i].documento, diritto[i].documento) << i;
            EXPECT_EQ(spostato[i].x, diritto[i].x + c.dx) << c.stampante.toStdString() << " " << i;
            EXPECT_EQ(spostato[i].y, diritto[i].y + c.dy) << c.stampante.toStdString() << " " << i;
        }
    }
}

// Asterisks fill each amount's field after the amount, which keeps its text, place and cut.
TEST_F(StampaElenco, ProtectedAmountsAreFollowedByAsterisksToTheEndOfTheirFields) {
    // The first cheque's "1.234.567,50" has 12 characters and runs past these 7, so no room is
    // left there for asterisks; the second cheque's amount does fit.
    modello.campi[CampoAssegno::BisImporto].larghezza = 14; // 7 characters, fewer than its amount
    const qint32 m = archivio.AggiungiModello(modello);
    AssegnoProva a;
    a.importo = 12345675000; // 1234567.5: the words need the ladder
    const qint32 e = archivio.AggiungiElenco({a, AssegnoProva{}});
    auto stampa = [&](bool proteggi) {
        s = SuperficieRegistrata();
        RichiestaStampa r = Richiesta(e, m);
        r.proteggiImporti = proteggi;
        StampaElencoAssegni(r, s);
        return s.testi;
    };
    const auto senza = stampa(false);
    const auto con = stampa(true);
    QList<SuperficieRegistrata::TestoStampato> resto;
    int riempiti = 0;
    for (qsizetype i = 0; i < con.size(); ++i) {
        // The asterisks are drawn as a text of their own and not joined to the amount. Setting
        // them apart leaves in resto what must equal the unprotected run.
        if (!con[i].testo.startsWith(u'*')) {
            resto << con[i];
            continue;
        }
        // Right after its amount, on its line, filling the rest of its field.
        ASSERT_GT(i, 0);
        const auto& importo = con[i - 1];
        int campo = -1;
        // The field is recognised by its x, which the amount shares with the model as no
        // calibration is set.
        for (int c :
             {CampoAssegno::Importo, CampoAssegno::ImportoLettere, CampoAssegno::BisImporto})
            if (modello.campi[c].x == importo.x)
                campo = c;
        ASSERT_NE(campo, -1) << importo.testo.toStdString();
        const double larghezza = modello.campi[campo].larghezza;
        // The width of one character, by which the end of the amount and of the asterisks is
        // worked out.
        const double mm = SuperficieRegistrata::MillimetriPerPunto * 8;
        EXPECT_EQ(con[i].testo, QString(con[i].testo.size(), u'*'));
        EXPECT_EQ(con[i].y, importo.y);
        EXPECT_EQ(con[i].x, importo.x + importo.testo.size() * mm);
        // The asterisks may reach the right edge but not pass it, and one more must not fit. The
        // first cheque's words take 50 characters, 100 of the field's 120 mm, so 10 asterisks end
        // exactly at the edge.
        const double fine = con[i].x + con[i].testo.size() * mm;
        EXPECT_LE(fine, importo.x + larghezza) << importo.testo.toStdString();
        EXPECT_GT(fine + mm, importo.x + larghezza) << importo.testo.toStdString();
        ++riempiti;
    }
    // Two cheques: amount and words each, and the second one's counterfoil amount, which fits.
    EXPECT_EQ(riempiti, 5);
    ASSERT_EQ(resto.size(), senza.size());
    for (qsizetype i = 0; i < senza.size(); ++i) {
        EXPECT_EQ(resto[i].testo, senza[i].testo) << i;
        EXPECT_EQ(resto[i].x, senza[i].x) << i;
        EXPECT_EQ(resto[i].y, senza[i].y) << i;
    }
}

TEST_F(StampaElenco, AFailingArchiveEndsWithTheStopMessage) {
    RichiestaStampa r = Richiesta(1, 1);
    // The archive's file is taken away under the open archive.
    ASSERT_TRUE(QFile::remove(archivio.percorso));
    // The archive's failure does not leave the run as an exception: it ends as one error message,
    // an ordinary return with no box to focus, and the hourglass put away.
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    ASSERT_EQ(script.mostrati.size(), 1);
    EXPECT_EQ(script.mostrati[0].stile, Stile::Errore);
    EXPECT_EQ(script.mostrati[0].titolo, Testo(T::TitoloMessaggi));
    EXPECT_FALSE(s.clessidra);
    EXPECT_TRUE(s.testi.isEmpty());
    // Whatever the failed command had begun is thrown away.
    EXPECT_TRUE(s.registro.contains(QStringLiteral("Annulla")));
}

} // namespace
