// What a print run writes in the print register, on both engines from the same bodies: its
// events and their fields, sheet by sheet before each sheet goes out; serial numbers; the list
// already on paper asked about and reprinted; a run stopped by the clerk, and runs cut short
// by a register that cannot be written or a disk that fills up.
#include "ArchivioProva.h"
#include "DialoghiAnnotati.h"
#include "DiscoPiccolo.h"
#include "DomandeFogli.h"
#include "StampaQString.h"
#include "archive/Aggiornamento.h"
#include "archive/LettoreRighe.h"
#include "archive/Registro.h"
#include "archive/Transazione.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieFogli.h"
#include "printing/SuperficieQt.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The recording surface, with a look at the register each time a sheet is handed over.
class SuperficieOsservata : public SuperficieRegistrata {
public:
    void FineDocumento() override {
        SuperficieRegistrata::FineDocumento();
        if (allaFine)
            allaFine(documentiChiusi);
    }
    std::function<void(int)> allaFine; // the number of sheets handed over so far
};

class RegistroStampa : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni"))
            .remove(QStringLiteral("Calibrazione"));
        AggiornaArchivio(archivio.db);
        indiceModello = archivio.AggiungiModello(modello);
        s.nomeStampante = QStringLiteral("Ufficio 2");
    }
    void TearDown() override { Stato().LinguaCorrente = Lingua::Italiano; }

    // A list whose every field differs from cheque to cheque.
    qint32 Elenco(int quanti, const QString& descrizione = {}) {
        QList<AssegnoProva> assegni(quanti);
        for (int i = 0; i < quanti; ++i) {
            assegni[i].importo = 1234500 + i * 10000;
            assegni[i].data = QStringLiteral("2026-03-%1 00:00:00").arg(10 + i % 18);
            assegni[i].citta = i % 2 ? QStringLiteral("Milano") : QStringLiteral("Reggio Emilia");
            assegni[i].intestazione = QStringLiteral("Rossi & Figli %1").arg(i + 1);
            assegni[i].causa = QStringLiteral("Fatt. %1").arg(70 + i);
        }
        return archivio.AggiungiElenco(assegni, descrizione.isEmpty()
                                                    ? QStringLiteral("Fornitori %1").arg(++elenchi)
                                                    : descrizione);
    }
    RichiestaStampa Richiesta(qint32 elenco) const {
        RichiestaStampa r;
        r.elenco = elenco;
        r.indiceModello = indiceModello;
        r.archivio = archivio.db;
        return r;
    }
    QList<VoceRegistro> Registro(const Connessione& db) const {
        QList<VoceRegistro> voci;
        LettoreRighe righe(
            db,
            QStringLiteral("SELECT %1 FROM RegistroStampe ORDER BY Voce").arg(ColonneRegistro()));
        while (righe.Avanza())
            voci << LeggiVoceRegistro(righe);
        return voci;
    }
    QList<VoceRegistro> Registro() const { return Registro(archivio.db); }
    // The rows of one kind, from the entry `da` on.
    static QList<VoceRegistro> DiEvento(const QList<VoceRegistro>& voci, EventoRegistro evento,
                                        qint64 da = 0) {
        QList<VoceRegistro> scelte;
        for (const VoceRegistro& v : voci)
            if (v.evento == evento && v.voce >= da)
                scelte << v;
        return scelte;
    }
    static QList<qint64> Seriali(const QList<VoceRegistro>& voci) {
        QList<qint64> seriali;
        for (const VoceRegistro& v : voci)
            seriali << v.seriale.value_or(-1);
        return seriali;
    }
    bool Server() const { return GetParam() == MotoreProva::Server; }

    ArchivioProva archivio{GetParam()};
    ModelloProva modello;
    qint32 indiceModello = 0;
    int elenchi = 0;
    SuperficieOsservata s;
    DialoghiScriptati script;
    DialoghiAnnotati dialoghi{script, s};
};
ENTRAMBI_I_MOTORI(RegistroStampa);

// Five cheques, three a sheet, serials from 7001: the start, each sheet's cheques written just
// before the sheet goes out (the end not yet), the end once the last has gone. A preview
// records nothing.
TEST_P(RegistroStampa, EachEventIsRecordedWithWhatWentOnPaperBeforeItsSheetLeaves) {
    const qint32 elenco = Elenco(5, QStringLiteral("Fornitori marzo"));
    RichiestaStampa r = Richiesta(elenco);
    r.primoSeriale = 7001;

    SuperficieFogli anteprima(s);
    EXPECT_EQ(AnteprimaElencoAssegni(r, anteprima), FuocoStampa::Nessuno);
    EXPECT_EQ(anteprima.Fogli().size(), 2);
    EXPECT_TRUE(Registro().isEmpty());

    QList<QList<EventoRegistro>> allaConsegna;
    s.allaFine = [&](int) {
        QList<EventoRegistro> eventi;
        for (const VoceRegistro& v : Registro())
            eventi << v.evento;
        allaConsegna << eventi;
    };
    script.Rispondi(Risposta::OK);
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    EXPECT_EQ(s.documentiChiusi, 2);
    using E = EventoRegistro;
    EXPECT_EQ(allaConsegna, (QList<QList<E>>{{E::Inizio, E::Stampato, E::Stampato, E::Stampato},
                                             {E::Inizio, E::Stampato, E::Stampato, E::Stampato,
                                              E::Stampato, E::Stampato}}));

    const QList<VoceRegistro> voci = Registro();
    ASSERT_EQ(voci.size(), 7);
    const VoceRegistro& inizio = voci[0];
    EXPECT_EQ(inizio.evento, E::Inizio);
    EXPECT_EQ(inizio.esecuzione, inizio.voce);
    EXPECT_EQ(inizio.elenco, elenco);
    EXPECT_EQ(inizio.descrizioneElenco, "Fornitori marzo");
    EXPECT_EQ(inizio.chiaveModello, indiceModello);
    EXPECT_EQ(inizio.modello, "Banca d'Italia");
    EXPECT_EQ(inizio.destinazione, "Ufficio 2");
    EXPECT_FALSE(inizio.utente.isEmpty());
    EXPECT_FALSE(inizio.macchina.isEmpty());
    EXPECT_EQ(inizio.ruolo.isEmpty(), !Server());
    EXPECT_FALSE(inizio.chiaveAssegno || inizio.foglio || inizio.seriale);

    // Each printed row against the cheque as the archive holds it.
    LettoreRighe assegni(archivio.db,
                         QString::fromUtf8("SELECT Indice, Ordinale, Intestazione, Importo, Data, "
                                           "Città, Causa FROM DettaglioElenco WHERE Elenco = ? "
                                           "ORDER BY Ordinale"),
                         {elenco});
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(assegni.Avanza());
        const VoceRegistro& v = voci[1 + i];
        EXPECT_EQ(v.evento, E::Stampato) << i;
        EXPECT_EQ(v.esecuzione, inizio.voce) << i;
        EXPECT_EQ(v.chiaveAssegno, assegni.Valore(0).toLongLong()) << i;
        EXPECT_NE(v.chiaveAssegno, v.assegno) << "the key is no number: " << i;
        EXPECT_EQ(v.assegno, i + 1);
        EXPECT_EQ(v.intestazione, assegni.Testo(2));
        EXPECT_EQ(v.importo, 1234500 + i * 10000);
        EXPECT_EQ(v.data, assegni.Testo(4));
        EXPECT_EQ(v.citta, assegni.Testo(5));
        EXPECT_EQ(v.causa, QStringLiteral("Fatt. %1").arg(70 + i));
        EXPECT_EQ(v.elenco, elenco);
        EXPECT_EQ(v.descrizioneElenco, "Fornitori marzo");
        EXPECT_EQ(v.chiaveModello, indiceModello);
        EXPECT_EQ(v.modello, "Banca d'Italia");
        EXPECT_EQ(v.destinazione, "Ufficio 2");
        EXPECT_EQ(v.foglio, i < 3 ? 1 : 2);
        EXPECT_EQ(v.seriale, 7001 + i);
        EXPECT_FALSE(v.riferimento);
        // A sheet's rows are one writing: one moment.
        EXPECT_EQ(v.momento, voci[i < 3 ? 1 : 4].momento);
    }
    const VoceRegistro& fine = voci[6];
    EXPECT_EQ(fine.evento, E::Fine);
    EXPECT_EQ(fine.esecuzione, inizio.voce);
    EXPECT_EQ(fine.esito, EsitoFinita);
    EXPECT_EQ(fine.foglio, 2);
    EXPECT_EQ(StatoDi(archivio.db, inizio.voce).stato, StatoEsecuzione::Finita);
    EXPECT_TRUE(VerificaCatena(archivio.db).Integro());
}

// Cancel at the k-th new-sheet question: the run ends "stopped" after sheet k, with the rows of
// the k sheets that went out.
TEST_P(RegistroStampa, CancelAtTheQuestionRecordsTheRunStoppedAfterItsLastSheet) {
    for (int k : {1, 2}) {
        s = SuperficieOsservata();
        const qint64 da = Registro().size() + 1;
        for (int i = 1; i < k; ++i)
            script.Rispondi(Risposta::OK);
        script.Rispondi(Risposta::Annulla);
        EXPECT_EQ(StampaElencoAssegni(Richiesta(Elenco(7)), s), FuocoStampa::Nessuno);
        EXPECT_EQ(s.documentiChiusi, k);
        const QList<VoceRegistro> voci = Registro();
        EXPECT_EQ(DiEvento(voci, EventoRegistro::Stampato, da).size(), 3 * k);
        const QList<VoceRegistro> fine = DiEvento(voci, EventoRegistro::Fine, da);
        ASSERT_EQ(fine.size(), 1) << k;
        EXPECT_EQ(fine[0].esito, EsitoFermata);
        EXPECT_EQ(fine[0].foglio, k);
        const EsitoEsecuzione esito = StatoDi(archivio.db, da);
        EXPECT_EQ(esito.stato, StatoEsecuzione::Fermata);
        EXPECT_EQ(esito.ultimoFoglio, k);
    }
    EXPECT_EQ(script.RisposteRimaste(), 0);
}

// Cheques still on paper: the clerk is told which (how many, when, by whom, which forms) and
// No prints nothing; the command line's refusal prints nothing either; Yes reprints them (here
// the second sheet after a jam): reprinted rows that refer to the rows they replace, and those
// forms voided. A cheque reprinted is on paper once, as its reprint.
TEST_P(RegistroStampa, AListOnPaperIsAskedAboutAndItsReprintVoidsTheFormsItReplaces) {
    const qint32 elenco = Elenco(5);
    RichiestaStampa r = Richiesta(elenco);
    r.primoSeriale = 100;
    script.Rispondi(Risposta::OK);
    StampaElencoAssegni(r, s);
    const QList<VoceRegistro> prima = Registro();
    const QList<VoceRegistro> stampati = DiEvento(prima, EventoRegistro::Stampato);
    ASSERT_EQ(stampati.size(), 5);

    r.primoSeriale = 200;
    r.fogli = IntervalloFogli{2, 2}; // cheques 4 and 5
    for (Ristampe modo : {Ristampe::Chiedi, Ristampe::Rifiuta}) {
        s = SuperficieOsservata();
        script.mostrati.clear();
        if (modo == Ristampe::Chiedi)
            script.Rispondi(Risposta::No);
        r.ristampe = modo;
        EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
        EXPECT_EQ(s.documentiChiusi, 0);
        EXPECT_TRUE(s.testi.isEmpty());
        EXPECT_EQ(Registro().size(), prima.size());
        ASSERT_EQ(script.mostrati.size(), 1);
        const QString testo = script.mostrati[0].testo;
        EXPECT_TRUE(testo.startsWith(Testo(T::AssegniGiaStampati).arg(2) + u'\n')) << testo;
        EXPECT_TRUE(testo.contains(Testo(T::NumeriDiSerie).arg(QStringLiteral("103-104"))))
            << testo;
        EXPECT_TRUE(testo.contains(QStringLiteral(" ") + stampati[3].utente)) << testo;
        EXPECT_FALSE(testo.contains(QStringLiteral("100"))) << "sheet 1 does not print";
        if (modo == Ristampe::Chiedi) {
            EXPECT_EQ(script.mostrati[0].stile, Stile::SiNoAvviso);
            EXPECT_TRUE(testo.endsWith(u'\n' + Testo(T::StampareComeRistampe)));
        } else {
            EXPECT_EQ(script.mostrati[0].stile, Stile::Avviso);
            EXPECT_TRUE(testo.endsWith(u'\n' + Testo(T::RistampaConOpzione)));
        }
    }

    s = SuperficieOsservata();
    r.ristampe = Ristampe::Chiedi;
    script.Rispondi(Risposta::Si);
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    EXPECT_EQ(s.documentiChiusi, 1);
    const QList<VoceRegistro> voci = Registro().mid(prima.size());
    using E = EventoRegistro;
    QList<E> eventi;
    for (const VoceRegistro& v : voci)
        eventi << v.evento;
    EXPECT_EQ(eventi, (QList<E>{E::Inizio, E::Ristampato, E::Annullato, E::Ristampato, E::Annullato,
                                E::Fine}));
    ASSERT_EQ(voci.size(), 6);
    for (int i = 0; i < 2; ++i) {
        const VoceRegistro& ristampa = voci[1 + 2 * i];
        const VoceRegistro& annullo = voci[2 + 2 * i];
        const VoceRegistro& sostituita = stampati[3 + i];
        EXPECT_EQ(ristampa.riferimento, sostituita.voce);
        EXPECT_EQ(ristampa.chiaveAssegno, sostituita.chiaveAssegno);
        EXPECT_EQ(ristampa.seriale, 200 + i);
        EXPECT_EQ(ristampa.foglio, 2);
        EXPECT_EQ(ristampa.esecuzione, voci[0].voce);
        EXPECT_EQ(annullo.riferimento, sostituita.voce);
        EXPECT_EQ(annullo.motivo, MotivoRistampa);
        EXPECT_EQ(annullo.seriale, 103 + i);
        EXPECT_EQ(annullo.esecuzione, voci[0].voce);
        EXPECT_EQ(annullo.momento, ristampa.momento) << "one writing for the sheet";
    }
    QList<qint32> chiavi;
    for (const VoceRegistro& v : stampati)
        chiavi << *v.chiaveAssegno;
    QList<qint64> sullaCarta;
    for (const VoceRegistro& v : StampeDegliAssegni(archivio.db, chiavi))
        sullaCarta << *v.seriale;
    EXPECT_EQ(sullaCarta, (QList<qint64>{100, 101, 102, 200, 201}));
    EXPECT_EQ(SerialiOccupati(archivio.db, modello.descrizione, 100, 5),
              (QList<qint64>{100, 101, 102}));
    EXPECT_TRUE(VerificaCatena(archivio.db).Integro());
    EXPECT_EQ(script.RisposteRimaste(), 0);
}

// The window proposes the form after the last printed with the model; serials printed before
// with the model and not voided are refused before anything prints, naming them; a voided one
// may print again; another model's serials are its own.
TEST_P(RegistroStampa, SerialsAreProposedContinuedAndRefusedWhenPrintedBefore) {
    EXPECT_EQ(SerialeProposto(archivio.db, indiceModello), std::nullopt);
    RichiestaStampa r = Richiesta(Elenco(4));
    r.primoSeriale = 50;
    script.Rispondi(Risposta::OK);
    StampaElencoAssegni(r, s);
    EXPECT_EQ(Seriali(DiEvento(Registro(), EventoRegistro::Stampato)),
              (QList<qint64>{50, 51, 52, 53}));
    EXPECT_EQ(SerialeProposto(archivio.db, indiceModello), 54);

    const qint32 altro = Elenco(3, QStringLiteral("Paghe"));
    const auto rifiuta = [&](qint64 primo, const QString& nominati) {
        const qsizetype righe = Registro().size();
        s = SuperficieOsservata();
        script.mostrati.clear();
        RichiestaStampa rr = Richiesta(altro);
        rr.primoSeriale = primo;
        EXPECT_EQ(StampaElencoAssegni(rr, s), FuocoStampa::PrimoSeriale);
        EXPECT_EQ(script.Testi(),
                  QStringList{Testo(T::SerialiGiaStampati).arg(modello.descrizione, nominati)});
        EXPECT_EQ(s.documentiChiusi, 0);
        EXPECT_EQ(Registro().size(), righe);
    };
    rifiuta(52, QStringLiteral("52-53"));
    rifiuta(48, QStringLiteral("50"));
    AnnullaModulo(archivio.db, DiEvento(Registro(), EventoRegistro::Stampato)[2].voce,
                  QStringLiteral("Inceppato"));
    rifiuta(52, QStringLiteral("53"));

    s = SuperficieOsservata();
    r = Richiesta(altro);
    r.primoSeriale = 54;
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    EXPECT_EQ(Seriali(DiEvento(Registro(), EventoRegistro::Stampato)).mid(4),
              (QList<qint64>{54, 55, 56}));
    EXPECT_EQ(SerialeProposto(archivio.db, indiceModello), 57);

    // Another model's forms have serials of their own.
    ModelloProva cassa = modello;
    cassa.descrizione = QStringLiteral("Cassa Rurale");
    const qint32 indiceCassa = archivio.AggiungiModello(cassa);
    EXPECT_EQ(SerialeProposto(archivio.db, indiceCassa), std::nullopt);
    s = SuperficieOsservata();
    r = Richiesta(Elenco(2));
    r.indiceModello = indiceCassa;
    r.primoSeriale = 50;
    EXPECT_EQ(StampaElencoAssegni(r, s), FuocoStampa::Nessuno);
    EXPECT_EQ(SerialeProposto(archivio.db, indiceCassa), 52);
    EXPECT_EQ(script.RisposteRimaste(), 0);

    // The window's box: a whole number from 1, or nothing.
    const struct {
        const char* testo;
        std::optional<qint64> seriale;
        bool rifiutato;
    } caselle[] = {{"", {}, false},  {" 12 ", 12, false}, {"999999999999", 999999999999, false},
                   {"0", {}, true},  {"-3", {}, true},    {"1000000000000", {}, true},
                   {"12a", {}, true}};
    for (const auto& c : caselle) {
        script.mostrati.clear();
        RichiestaStampa letta;
        letta.primoSeriale = 77;
        const std::optional<FuocoStampa> fuoco = LeggiCaselleStampa(
            {QStringLiteral("1"), QStringLiteral("Banca"), {}, QString::fromLatin1(c.testo)},
            letta);
        EXPECT_EQ(fuoco, c.rifiutato ? std::optional(FuocoStampa::PrimoSeriale) : std::nullopt)
            << c.testo;
        EXPECT_EQ(script.Testi(),
                  c.rifiutato ? QStringList{Testo(T::FormatoErrato)} : QStringList{})
            << c.testo;
        if (!c.rifiutato) {
            EXPECT_EQ(letta.primoSeriale, c.seriale) << c.testo;
        }
    }
}

// The register cannot take the second sheet's rows (on a file another program holds its write
// lock; the server stops): that sheet never goes out, the clerk gets the stop message, and the
// run is left without an end, unfinished, with the first sheet's rows alone.
TEST_P(RegistroStampa, ASheetWhoseRowsCannotBeWrittenIsNotHandedOver) {
    Connessione altra = Connessione::Apri(archivio.percorso);
    std::optional<Transazione> blocco;
    ServerPostgres& server = ServerPostgres::Condiviso();
    s.allaFine = [&](int consegnati) {
        if (consegnati != 1)
            return;
        if (Server())
            server.FermaSubito();
        else
            blocco.emplace(altra);
    };
    script.Rispondi(Risposta::OK);
    EXPECT_EQ(StampaElencoAssegni(Richiesta(Elenco(7)), s), FuocoStampa::Nessuno);
    EXPECT_EQ(s.documentiChiusi, 1);
    EXPECT_TRUE(s.registro.contains(QStringLiteral("Annulla")));
    ASSERT_EQ(script.mostrati.size(), 2);
    EXPECT_EQ(script.mostrati[1].stile, Stile::Errore);
    blocco.reset();
    if (Server()) {
        ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
    }

    const Connessione db = Connessione::Apri(archivio.percorso);
    const QList<VoceRegistro> voci = Registro(db);
    ASSERT_FALSE(voci.isEmpty());
    const QList<VoceRegistro> stampati = DiEvento(voci, EventoRegistro::Stampato);
    ASSERT_EQ(stampati.size(), 3);
    for (const VoceRegistro& v : stampati)
        EXPECT_EQ(v.foglio, 1);
    EXPECT_TRUE(DiEvento(voci, EventoRegistro::Fine).isEmpty());
    EXPECT_EQ(StatoDi(db, voci[0].voce).stato, StatoEsecuzione::Incompiuta);
    EXPECT_TRUE(VerificaCatena(db).Integro());
}

// On the one-file PDF the end waits for the file to be whole and in place, and names the file
// by its full path.
TEST_P(RegistroStampa, OnTheOneFilePdfTheEndWaitsForTheFileInPlace) {
    const QString pdf = archivio.cartella.Percorso(QStringLiteral("assegni.pdf"));
    SuperficieQt superficie(pdf);
    script.Rispondi(Risposta::OK);
    StampaElencoAssegni(Richiesta(Elenco(5)), superficie);
    EXPECT_EQ(script.Testi(), DomandeFogli(2, 2));
    EXPECT_EQ(DiEvento(Registro(), EventoRegistro::Stampato).size(), 5);
    EXPECT_TRUE(DiEvento(Registro(), EventoRegistro::Fine).isEmpty());
    superficie.Chiudi();
    ASSERT_TRUE(QFile::exists(pdf));
    const QList<VoceRegistro> fine = DiEvento(Registro(), EventoRegistro::Fine);
    ASSERT_EQ(fine.size(), 1);
    EXPECT_EQ(fine[0].esito, EsitoFinita);
    EXPECT_EQ(fine[0].destinazione, QFileInfo(pdf).absoluteFilePath());
    EXPECT_TRUE(fine[0].destinazione.startsWith(u'/'));
}

// A disk that fills up while the PDF is written: no file, and the run unfinished with whole
// sheets recorded.
TEST_P(RegistroStampa, AFullDiskForThePdfLeavesTheRunUnfinished) {
    const QString cartella = archivio.cartella.Percorso(QStringLiteral("piccolo"));
    DiscoPiccolo disco(cartella, QStringLiteral("8k"));
    if (!disco.Montato())
        GTEST_SKIP() << "a small disk needs root to mount";
    const QString pdf = cartella + QStringLiteral("/assegni.pdf");
    bool fallito = false;
    {
        SuperficieQt superficie(pdf);
        for (int i = 1; i < 30; ++i)
            script.Rispondi(Risposta::OK);
        StampaElencoAssegni(Richiesta(Elenco(90)), superficie);
        fallito = script.mostrati.last().stile == Stile::Errore;
        if (!fallito) {
            try {
                superficie.Chiudi();
            } catch (const ErroreStampa&) {
                fallito = true;
            }
        }
    }
    EXPECT_TRUE(fallito);
    EXPECT_FALSE(QFile::exists(pdf));
    const QList<VoceRegistro> voci = Registro();
    ASSERT_FALSE(voci.isEmpty());
    EXPECT_TRUE(DiEvento(voci, EventoRegistro::Fine).isEmpty());
    EXPECT_EQ(StatoDi(archivio.db, voci[0].voce).stato, StatoEsecuzione::Incompiuta);
    EXPECT_EQ(DiEvento(voci, EventoRegistro::Stampato).size() % 3, 0);
}

} // namespace
