// The list operations on a real archive, a file and a server database alike: keys given by the
// store, copies that keep Nulls, deletes and copies that change nothing when the list is not
// there, and operations that write all or nothing; two clerks on one archive, where a change made
// on what another has since changed is refused.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "archive/Modelli.h"
#include "archive/Schema.h"
#include "base/Testi.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Every field a cheque carries but its key and its list.
void StessiCampi(const Assegno& x, const Assegno& y) {
    EXPECT_EQ(x.ordinale, y.ordinale);
    EXPECT_EQ(x.importo, y.importo);
    EXPECT_EQ(x.data, y.data);
    EXPECT_EQ(x.citta, y.citta);
    EXPECT_EQ(x.intestazione, y.intestazione);
    EXPECT_EQ(x.firma, y.firma);
    EXPECT_EQ(x.causa, y.causa);
}

class ArchivioElenchi : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        indirizzo = NuovoArchivioProva(GetParam(), cartella);
        ASSERT_FALSE(indirizzo.isEmpty());
        db = Connessione::Apri(indirizzo);
        DistanziaChiavi(db);
    }
    // A list with `n` cheques; the cheque k is paid to "Beneficiario k" with k euro.
    qint32 Elenco(const QString& descrizione, int n) {
        const qint32 e = InserisciElenco(db, descrizione);
        for (int k = 1; k <= n; ++k) {
            Assegno a;
            a.elenco = e;
            a.importo = k * 10000;
            a.data = QDate(2026, 1, k);
            a.citta = "Bologna";
            a.intestazione = QStringLiteral("Beneficiario %1").arg(k);
            a.firma = k % 2 ? std::optional<QString>() : QStringLiteral("Firma");
            AggiungiAssegno(db, a);
            EXPECT_EQ(a.ordinale, k);
        }
        return e;
    }
    // Ordinale and payee of each cheque of a list, as stored.
    QStringList Contenuto(qint32 elenco) {
        QStringList righe;
        for (const Assegno& a : AssegniElenco(db, elenco))
            righe << QStringLiteral("%1 %2").arg(a.ordinale).arg(a.intestazione);
        return righe;
    }
    // Statements in each store's own dialect.
    void Esegui(const QStringList& file, const QStringList& server) {
        for (const QString& sql : GetParam() == MotoreProva::File ? file : server)
            db.Esegui(sql);
    }
    int Righe(const char* tabella) {
        return db.Query(QStringLiteral("SELECT * FROM %1").arg(tabella)).RecordCount();
    }
    CartellaTemporanea cartella;
    QString indirizzo;
    Connessione db;
};
ENTRAMBI_I_MOTORI(ArchivioElenchi);

TEST_P(ArchivioElenchi, ANewListGetsTheKeyTheStoreGaveIt) {
    const qint32 primo = InserisciElenco(db, "Primo");
    const qint32 secondo = InserisciElenco(db, "Secondo");
    const qint32 terzo = InserisciElenco(db, "Terzo");
    EXPECT_EQ(secondo, primo + 1);
    // Higher lists deleted: on a file the next one still gets a number of its own, never an old
    // one, since the file's counter is written with its transaction. A server's identity is
    // not (it runs ahead after a crash): there the next one follows the highest left, as a
    // cheque's number does.
    ASSERT_TRUE(EliminaElenco(db, terzo));
    ASSERT_TRUE(EliminaElenco(db, secondo));
    const qint32 nuovo = InserisciElenco(db, "Nuovo");
    if (GetParam() == MotoreProva::File)
        EXPECT_GT(nuovo, terzo);
    else
        EXPECT_EQ(nuovo, primo + 1);
    EXPECT_EQ(
        db.Query("SELECT Descrizione FROM Elenchi WHERE Indice = ?", {nuovo}).Testo("Descrizione"),
        "Nuovo");
    // Another program adding a list in between does not change what this one gets back.
    Connessione altro = Connessione::Apri(indirizzo);
    const qint32 mio = InserisciElenco(db, "Mio");
    InserisciElenco(altro, "Altrui");
    Assegno a;
    a.elenco = mio;
    a.data = QDate(2026, 1, 1);
    a.intestazione = "X";
    AggiungiAssegno(db, a);
    EXPECT_EQ(db.Query("SELECT Elenco FROM DettaglioElenco WHERE Indice = ?", {a.indice})
                  .Valore("Elenco")
                  .toInt(),
              mio);
}

TEST_P(ArchivioElenchi, CopyKeepsEveryFieldAndTheNulls) {
    const qint32 origine = Elenco("Origine", 3);
    db.Esegui("UPDATE DettaglioElenco SET Causa = NULL WHERE Ordinale = 1");
    db.Esegui("UPDATE DettaglioElenco SET Causa = '' WHERE Ordinale = 2");
    const Duplicato copia = DuplicaElenco(db, origine, "Copia");
    ASSERT_EQ(copia.esito, EsitoElenco::Fatto);
    const QList<Assegno> prima = AssegniElenco(db, origine);
    const QList<Assegno> dopo = AssegniElenco(db, copia.elenco);
    ASSERT_EQ(dopo.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(dopo[i].elenco, copia.elenco);
        EXPECT_NE(dopo[i].indice, prima[i].indice);
        SCOPED_TRACE(i);
        StessiCampi(dopo[i], prima[i]);
    }
    EXPECT_EQ(dopo[0].causa, std::nullopt);
    EXPECT_EQ(dopo[1].causa, std::optional<QString>(""));
    EXPECT_EQ(dopo[0].firma, std::nullopt);

    // An empty list copies into an empty list.
    const qint32 vuoto = InserisciElenco(db, "Vuoto");
    const Duplicato copiaVuota = DuplicaElenco(db, vuoto, "Copia del vuoto");
    EXPECT_EQ(copiaVuota.esito, EsitoElenco::Fatto);
    EXPECT_TRUE(AssegniElenco(db, copiaVuota.elenco).isEmpty());
}

TEST_P(ArchivioElenchi, CopyAndDeleteOfNoListChangeNothing) {
    const qint32 e = Elenco("Uno", 2);
    const int elenchi = Righe("Elenchi"), assegni = Righe("DettaglioElenco");
    EXPECT_EQ(DuplicaElenco(db, e + 50, "Copia").esito, EsitoElenco::Inesistente);
    EXPECT_FALSE(EliminaElenco(db, e + 50));
    // A taken description, in other letter case, is refused by copy and by rename.
    EXPECT_EQ(DuplicaElenco(db, e, "UNO").esito, EsitoElenco::DescrizioneUsata);
    const qint32 altro = InserisciElenco(db, "Altro");
    EXPECT_EQ(RinominaElenco(db, altro, "Altro", "uno"), EsitoElenco::DescrizioneUsata);
    EXPECT_EQ(RinominaElenco(db, e + 50, "", "Nessuno"), EsitoElenco::Inesistente);
    EXPECT_EQ(Righe("Elenchi"), elenchi + 1);
    EXPECT_EQ(Righe("DettaglioElenco"), assegni);
    // A list keeps its own description, in any case, and may take one with an apostrophe.
    EXPECT_EQ(RinominaElenco(db, e, "Uno", "UNO"), EsitoElenco::Fatto);
    EXPECT_EQ(RinominaElenco(db, e, "UNO", "L'elenco"), EsitoElenco::Fatto);
    EXPECT_TRUE(DescrizioneUsata(db, "l'ELENCO"));
    EXPECT_FALSE(DescrizioneUsata(db, "l'ELENCO", e));
}

TEST_P(ArchivioElenchi, DeleteRemovesTheListAndOnlyItsCheques) {
    const qint32 a = Elenco("A", 3);
    const qint32 b = Elenco("B", 2);
    ASSERT_TRUE(EliminaElenco(db, a));
    EXPECT_FALSE(EsisteElenco(db, a));
    EXPECT_TRUE(AssegniElenco(db, a).isEmpty());
    EXPECT_EQ(Contenuto(b), QStringList({"1 Beneficiario 1", "2 Beneficiario 2"}));
}

TEST_P(ArchivioElenchi, DeletingACheckClosesTheGapInItsListOnly) {
    const qint32 a = Elenco("A", 5);
    const qint32 b = Elenco("B", 5);
    const Assegno terzo = AssegniElenco(db, a)[2];
    Assegno altrove = terzo;
    altrove.elenco = b;
    EXPECT_EQ(EliminaAssegno(db, altrove), EsitoAssegno::Cambiato) << "a cheque of another list";
    EXPECT_EQ(EliminaAssegno(db, terzo), EsitoAssegno::Fatto);
    EXPECT_EQ(Contenuto(a), QStringList({"1 Beneficiario 1", "2 Beneficiario 2", "3 Beneficiario 4",
                                         "4 Beneficiario 5"}));
    EXPECT_EQ(Contenuto(b).size(), 5);
    EXPECT_EQ(Contenuto(b).last(), "5 Beneficiario 5");
    EXPECT_EQ(EliminaAssegno(db, terzo), EsitoAssegno::Eliminato) << "already gone";
    // The next cheque comes after the last one.
    Assegno nuovo;
    nuovo.elenco = a;
    nuovo.data = QDate(2026, 2, 1);
    nuovo.intestazione = "Nuovo";
    AggiungiAssegno(db, nuovo);
    EXPECT_EQ(nuovo.ordinale, 5);
}

TEST_P(ArchivioElenchi, AFailurePartWayLeavesTheArchiveAsItWas) {
    const qint32 a = Elenco("A", 4);
    // The store refuses the third row written into DettaglioElenco, and any renumbering; each
    // store by a trigger in its own dialect.
    Esegui({"CREATE TEMP TRIGGER terzo BEFORE INSERT ON DettaglioElenco WHEN (SELECT count(*) "
            "FROM DettaglioElenco) >= 6 BEGIN SELECT RAISE(ABORT, 'full'); END",
            "CREATE TEMP TRIGGER numeri BEFORE UPDATE OF Ordinale ON DettaglioElenco BEGIN "
            "SELECT RAISE(ABORT, 'no'); END"},
           {"CREATE FUNCTION terzo() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN IF (SELECT "
            "count(*) FROM DettaglioElenco) >= 6 THEN RAISE EXCEPTION 'full'; END IF; RETURN "
            "NEW; END$$",
            "CREATE TRIGGER terzo BEFORE INSERT ON DettaglioElenco FOR EACH ROW EXECUTE FUNCTION "
            "terzo()",
            "CREATE FUNCTION no() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION "
            "'no'; END$$",
            "CREATE TRIGGER numeri BEFORE UPDATE OF Ordinale ON DettaglioElenco FOR EACH ROW "
            "EXECUTE FUNCTION no()"});
    const int elenchi = Righe("Elenchi");
    EXPECT_THROW(DuplicaElenco(db, a, "Copia"), ErroreArchivio);
    EXPECT_EQ(Righe("Elenchi"), elenchi) << "no list without its cheques";
    EXPECT_EQ(Righe("DettaglioElenco"), 4);
    EXPECT_THROW(EliminaAssegno(db, AssegniElenco(db, a)[1]), ErroreArchivio);
    EXPECT_EQ(Contenuto(a).size(), 4) << "no cheque deleted without the renumbering";
    Esegui({"CREATE TEMP TRIGGER elenchi BEFORE DELETE ON Elenchi BEGIN SELECT RAISE(ABORT, "
            "'no'); END"},
           {"CREATE TRIGGER elenchi BEFORE DELETE ON Elenchi FOR EACH ROW EXECUTE FUNCTION no()"});
    EXPECT_THROW(EliminaElenco(db, a), ErroreArchivio);
    EXPECT_EQ(Contenuto(a).size(), 4) << "no cheques deleted without their list";
}

TEST_P(ArchivioElenchi, AFullListAndAVanishedListRefuseANewCheque) {
    const qint32 a = Elenco("A", 1);
    db.Esegui("UPDATE DettaglioElenco SET Ordinale = 32767");
    Assegno x;
    x.elenco = a;
    x.data = QDate(2026, 1, 1);
    x.intestazione = "X";
    EXPECT_THROW(AggiungiAssegno(db, x), ErroreArchivio);
    x.elenco = a + 7;
    EXPECT_THROW(AggiungiAssegno(db, x), ErroreArchivio);
    EXPECT_EQ(Righe("DettaglioElenco"), 1);
}

// A cheque added after number 32766 is number 32767, the last a list holds; after 32767 none
// is added and the message says the list is full.
TEST_P(ArchivioElenchi, TheLastChequeOfAListIs32767) {
    const struct {
        int ultimo;
        bool aggiunto;
    } casi[] = {{32766, true}, {32767, false}};
    for (const auto& c : casi) {
        const qint32 e = Elenco(QStringLiteral("Fino a %1").arg(c.ultimo), 1);
        db.Esegui("UPDATE DettaglioElenco SET Ordinale = ? WHERE Elenco = ?", {c.ultimo, e});
        Assegno x;
        x.elenco = e;
        x.data = QDate(2026, 1, 1);
        x.importo = 10000;
        x.intestazione = "X";
        try {
            AggiungiAssegno(db, x);
            EXPECT_TRUE(c.aggiunto) << c.ultimo;
            EXPECT_EQ(x.ordinale, 32767);
            EXPECT_EQ(Contenuto(e), (QStringList{QStringLiteral("%1 Beneficiario 1").arg(c.ultimo),
                                                 QStringLiteral("32767 X")}));
        } catch (const ErroreArchivio& errore) {
            EXPECT_FALSE(c.aggiunto) << c.ultimo;
            EXPECT_EQ(errore.Testo(), Testo(T::ElencoPieno));
            EXPECT_EQ(Contenuto(e).size(), 1);
        }
    }
}

// Two clerks on the archive at `indirizzo`, each with its own connection. Written on the
// archive's operations only, so that the same body runs on any engine.

// A cheque with every field filled and no two alike, at the end of list `elenco`.
Assegno Pieno(const Connessione& db, qint32 elenco, int k) {
    Assegno a;
    a.elenco = elenco;
    a.importo = 1230000 + k;
    a.data = QDate(2026, 3, k);
    a.citta = QString::fromUtf8("Città %1").arg(k);
    a.intestazione = QStringLiteral("Ditta %1").arg(k);
    a.firma = QStringLiteral("Firma %1").arg(k);
    a.causa = QStringLiteral("Causa %1").arg(k);
    AggiungiAssegno(db, a);
    return a;
}

void UnAltroCambiaOEliminaLAssegno(const QString& indirizzo) {
    const struct {
        const char* cosa;
        std::function<void(const Connessione&, const Assegno&)> altro; // B's doing
        EsitoAssegno atteso;
    } casi[] = {
        {"payee in other letter case",
         [](const Connessione& b, const Assegno& x) {
             Assegno n = x;
             n.intestazione = x.intestazione.toUpper();
             EXPECT_EQ(ModificaAssegno(b, x, n), EsitoAssegno::Fatto);
         },
         EsitoAssegno::Cambiato},
        {"city in other letter case",
         [](const Connessione& b, const Assegno& x) {
             Assegno n = x;
             n.citta = x.citta.toUpper();
             ModificaAssegno(b, x, n);
         },
         EsitoAssegno::Cambiato},
        {"amount",
         [](const Connessione& b, const Assegno& x) {
             Assegno n = x;
             n.importo += 1;
             ModificaAssegno(b, x, n);
         },
         EsitoAssegno::Cambiato},
        {"date",
         [](const Connessione& b, const Assegno& x) {
             Assegno n = x;
             n.data = x.data.addDays(1);
             ModificaAssegno(b, x, n);
         },
         EsitoAssegno::Cambiato},
        {"reason emptied, signature absent",
         [](const Connessione& b, const Assegno& x) {
             Assegno n = x;
             n.causa = QString();
             n.firma.reset();
             ModificaAssegno(b, x, n);
         },
         EsitoAssegno::Cambiato},
        {"an earlier cheque deleted: its number moved up",
         [](const Connessione& b, const Assegno& x) {
             EXPECT_EQ(EliminaAssegno(b, AssegniElenco(b, x.elenco)[0]), EsitoAssegno::Fatto);
         },
         EsitoAssegno::Cambiato},
        {"the cheque deleted",
         [](const Connessione& b, const Assegno& x) {
             EXPECT_EQ(EliminaAssegno(b, x), EsitoAssegno::Fatto);
         },
         EsitoAssegno::Eliminato},
    };
    for (bool elimina : {false, true})
        for (const auto& caso : casi) {
            SCOPED_TRACE(std::string(caso.cosa) + (elimina ? ", A deletes" : ", A saves"));
            const Connessione a = Connessione::Apri(indirizzo);
            const Connessione b = Connessione::Apri(indirizzo);
            const qint32 elenco = InserisciElenco(a, QStringLiteral("Condiviso"));
            for (int k = 1; k <= 3; ++k)
                Pieno(a, elenco, k);
            const Assegno letto = AssegniElenco(a, elenco)[1]; // what A's grid holds
            caso.altro(b, AssegniElenco(b, elenco)[1]);
            const QList<Assegno> diB = AssegniElenco(b, elenco);
            Assegno mio = letto;
            mio.intestazione = QStringLiteral("Di A");
            mio.importo = 1;
            EXPECT_EQ(elimina ? EliminaAssegno(a, letto) : ModificaAssegno(a, letto, mio),
                      caso.atteso);
            // Nothing of A's is written: the list is as B left it, field by field.
            const QList<Assegno> ora = AssegniElenco(a, elenco);
            ASSERT_EQ(ora.size(), diB.size());
            for (int i = 0; i < ora.size(); ++i) {
                EXPECT_EQ(ora[i].indice, diB[i].indice);
                StessiCampi(ora[i], diB[i]);
            }
            EliminaElenco(a, elenco);
        }
    // Nobody else wrote: A's save and delete go through.
    const Connessione a = Connessione::Apri(indirizzo);
    const qint32 elenco = InserisciElenco(a, QStringLiteral("Solo"));
    Pieno(a, elenco, 1);
    Pieno(a, elenco, 2);
    const Assegno primo = AssegniElenco(a, elenco)[0];
    Assegno nuovo = primo;
    nuovo.intestazione = QStringLiteral("Cambiato da A");
    nuovo.causa = QString();
    EXPECT_EQ(ModificaAssegno(a, primo, nuovo), EsitoAssegno::Fatto);
    const Assegno scritto = AssegniElenco(a, elenco)[0];
    EXPECT_EQ(scritto.intestazione, "Cambiato da A");
    EXPECT_EQ(scritto.causa, std::optional<QString>(""));
    EXPECT_EQ(EliminaAssegno(a, primo), EsitoAssegno::Cambiato) << "A's own old reading";
    EXPECT_EQ(EliminaAssegno(a, scritto), EsitoAssegno::Fatto);
    EXPECT_EQ(AssegniElenco(a, elenco).value(0).ordinale, 1);
    EXPECT_EQ(AssegniElenco(a, elenco).size(), 1);
}

void UnAltroRinominaOEliminaLElenco(const QString& indirizzo) {
    const Connessione a = Connessione::Apri(indirizzo);
    const Connessione b = Connessione::Apri(indirizzo);
    const qint32 elenco = InserisciElenco(a, QStringLiteral("Fornitori"));
    const qint32 altro = InserisciElenco(a, QStringLiteral("Clienti"));
    // B renames it in other letter case only: still a change.
    ASSERT_EQ(RinominaElenco(b, elenco, "Fornitori", "FORNITORI"), EsitoElenco::Fatto);
    EXPECT_EQ(RinominaElenco(a, elenco, "Fornitori", "Fornitori 2026"), EsitoElenco::Cambiato);
    EXPECT_EQ(EliminaElenco(a, elenco, "Fornitori"), EsitoElenco::Cambiato);
    EXPECT_TRUE(EsisteElenco(a, elenco));
    // Read again, A's rename goes through; a description another list has is refused.
    EXPECT_EQ(RinominaElenco(a, elenco, "FORNITORI", "clienti"), EsitoElenco::DescrizioneUsata);
    EXPECT_EQ(RinominaElenco(a, elenco, "FORNITORI", "Fornitori 2026"), EsitoElenco::Fatto);
    // B deletes it: A's rename and delete find it gone and write nothing.
    ASSERT_EQ(EliminaElenco(b, elenco, "Fornitori 2026"), EsitoElenco::Fatto);
    EXPECT_EQ(RinominaElenco(a, elenco, "Fornitori 2026", "Altro nome"), EsitoElenco::Inesistente);
    EXPECT_EQ(EliminaElenco(a, elenco, "Fornitori 2026"), EsitoElenco::Inesistente);
    EXPECT_FALSE(EsisteElenco(a, elenco));
    // A new list never takes another's description, whichever clerk stored it.
    EXPECT_EQ(InserisciElencoNuovo(a, "CLIENTI"), std::nullopt);
    EXPECT_TRUE(InserisciElencoNuovo(b, "Fornitori"));
    EXPECT_EQ(EliminaElenco(a, altro, "Clienti"), EsitoElenco::Fatto);
}

void UnAltroCambiaOEliminaIlModello(const QString& indirizzo) {
    const Connessione a = Connessione::Apri(indirizzo);
    const Connessione b = Connessione::Apri(indirizzo);
    RigaModello riga;
    riga.descrizione = QStringLiteral("Banca");
    riga.tipoAnno = 4;
    // Every place filled, no two alike.
    int k = 0;
    for (const Campo& campo : DefinizioneTipiAssegni().campi)
        if ((campo.tipo == TipoCampo::Intero32 || campo.tipo == TipoCampo::Intero16) &&
            !campo.autoIncremento && campo.nome != QLatin1String("TipoAnno"))
            riga.valori.insert(campo.nome, 3 + k++);
    const qint32 m = AggiungiRigaModello(a, riga);
    const qint32 altro = AggiungiRigaModello(a, [&] {
        RigaModello r = riga;
        r.descrizione = QStringLiteral("Posta");
        return r;
    }());
    const RigaModello letta = *LeggiRigaModello(a, m); // what A's editor shows
    RigaModello mia = letta;
    mia.valori[QString::fromUtf8("CittàX")] = 99;
    const struct {
        const char* cosa;
        std::function<void()> altro;
    } cambi[] = {
        {"renamed in other letter case",
         [&] { EXPECT_EQ(RinominaRigaModello(b, m, "Banca", "BANCA"), EsitoModello::Fatto); }},
        {"a place changed",
         [&] {
             RigaModello r = *LeggiRigaModello(b, m);
             r.valori[QString::fromUtf8("CittàX")] = 12;
             EXPECT_EQ(AggiornaRigaModello(b, m, *LeggiRigaModello(b, m), r), EsitoModello::Fatto);
         }},
        {"the unit changed",
         [&] {
             RigaModello r = *LeggiRigaModello(b, m);
             r.inLinee = true;
             AggiornaRigaModello(b, m, *LeggiRigaModello(b, m), r);
         }},
    };
    for (const auto& cambio : cambi) {
        SCOPED_TRACE(cambio.cosa);
        const RigaModello prima = *LeggiRigaModello(a, m);
        AggiornaRigaModello(a, m, prima, letta); // back as A read it
        RinominaRigaModello(a, m, LeggiRigaModello(a, m)->descrizione, "Banca");
        ASSERT_EQ(AggiornaRigaModello(a, m, letta, letta), EsitoModello::Fatto);
        cambio.altro();
        const RigaModello diB = *LeggiRigaModello(a, m);
        EXPECT_EQ(AggiornaRigaModello(a, m, letta, mia), EsitoModello::Cambiato);
        EXPECT_EQ(LeggiRigaModello(a, m)->valori, diB.valori) << "nothing of A's written";
        EXPECT_EQ(LeggiRigaModello(a, m)->descrizione, diB.descrizione);
        EXPECT_EQ(LeggiRigaModello(a, m)->inLinee, diB.inLinee);
    }
    // Renamed meanwhile: A's rename is refused; read again it goes, unless the name is taken.
    RinominaRigaModello(b, m, LeggiRigaModello(b, m)->descrizione, "Banca Nuova");
    EXPECT_EQ(RinominaRigaModello(a, m, "Banca", "Banca di A"), EsitoModello::Cambiato);
    EXPECT_EQ(RinominaRigaModello(a, m, "Banca Nuova", "POSTA"), EsitoModello::Doppione);
    EXPECT_EQ(RinominaRigaModello(a, m, "Banca Nuova", "Banca di A"), EsitoModello::Fatto);
    // A delete asked on the rows read: refused when the description now names others.
    const QList<qint32> letti = {altro};
    RinominaRigaModello(b, altro, "Posta", "Vecchia Posta");
    RinominaRigaModello(b, m, "Banca di A", "Posta");
    EXPECT_EQ(CancellaRigheModello(a, "posta", letti), EsitoModello::Cambiato);
    EXPECT_TRUE(LeggiRigaModello(a, m));
    EXPECT_TRUE(LeggiRigaModello(a, altro));
    EXPECT_EQ(CancellaRigheModello(a, "Nessuno", letti), EsitoModello::Eliminato);
    EXPECT_EQ(CancellaRigheModello(a, "POSTA", {m}), EsitoModello::Fatto);
    // Deleted meanwhile: A's save and rename find it gone.
    EXPECT_EQ(AggiornaRigaModello(a, m, letta, mia), EsitoModello::Eliminato);
    EXPECT_EQ(RinominaRigaModello(a, m, "Posta", "Ancora"), EsitoModello::Eliminato);
    RigaModello doppia = riga;
    doppia.descrizione = QStringLiteral(" vecchia POSTA ");
    EXPECT_EQ(AggiungiRigaModelloNuova(a, doppia), std::nullopt);
    EXPECT_TRUE(AggiungiRigaModelloNuova(a, riga)) << "Banca is free again";
}

class DueImpiegati : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        indirizzo = NuovoArchivioProva(GetParam(), cartella, "condiviso.mdb");
        ASSERT_FALSE(indirizzo.isEmpty());
    }
    CartellaTemporanea cartella;
    QString indirizzo;
};
ENTRAMBI_I_MOTORI(DueImpiegati);

TEST_P(DueImpiegati, ACheckChangedOrDeletedByAnotherIsNeitherSavedNorDeleted) {
    UnAltroCambiaOEliminaLAssegno(indirizzo);
}

TEST_P(DueImpiegati, AListRenamedOrDeletedByAnotherIsNeitherRenamedNorDeleted) {
    UnAltroRinominaOEliminaLElenco(indirizzo);
}

TEST_P(DueImpiegati, AModelChangedRenamedOrDeletedByAnotherIsNotOverwritten) {
    UnAltroCambiaOEliminaIlModello(indirizzo);
}

} // namespace
