// "assegni print-report", run as a separate process on a demo archive.
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class StampaReport : public ::testing::Test {
protected:
    void SetUp() override {
        CreaDimostrazione(cartella.Percorso());
        archivio = cartella.Percorso("Dimostrazione.mdb");
    }
    QStringList Argomenti(const QString& elenco, const QString& pdf) const {
        return {"print-report", "--database", archivio, "--list", elenco, "--pdf", pdf};
    }
    CartellaTemporanea cartella;
    QString archivio;
};

TEST_F(StampaReport, WritesTheReportInEitherLanguage) {
    struct Caso {
        const char* lingua;
        const char* testa;
        const char* totale;
        const char* piede;
    } casi[] = {
        {"it", "Elenco assegni n. 1: Fornitori dicembre 2026", "14.951,9", "Pagina 1 di 1"},
        {"en", "Checks list no. 1: Fornitori dicembre 2026", "14,951.9", "Page 1 of 1"},
    };
    for (const Caso& c : casi) {
        const QString pdf = cartella.Percorso(QString("elenco-%1.pdf").arg(c.lingua));
        const Esito e = Esegui(Argomenti("1", pdf) + QStringList{"--language", c.lingua});
        EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
        EXPECT_TRUE(e.uscita.isEmpty());
        const QString testo = TestoPdf(pdf);
        for (const char* atteso :
             {c.testa, c.totale, c.piede, "Tipografia Emiliana S.n.c.", "Condominio Via Emilia 12"})
            EXPECT_TRUE(testo.contains(atteso)) << atteso;
    }
    // Nothing is left beside the files written.
    EXPECT_EQ(QDir(cartella.Percorso()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Assegni.ini", "Dimostrazione.mdb", "elenco-en.pdf", "elenco-it.pdf"}));
    const Esito aiuto = Esegui({"print-report", "--help"});
    EXPECT_EQ(aiuto.stato, 0);
    EXPECT_TRUE(aiuto.uscita.contains("Usage: assegni print-report"));
    EXPECT_TRUE(Esegui({"--help"}).uscita.contains("print-report --database FILE --list N"));
}

TEST_F(StampaReport, RefusalsLeaveTheOutputAsItWas) {
    {
        Connessione db = Connessione::Apri(archivio);
        db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES ('Vuoto')");
    }
    const QString pdf = cartella.Percorso("vecchio.pdf");
    Stato().LinguaCorrente = Lingua::Italiano;
    struct Caso {
        const char* nome;
        QStringList argomenti;
        QString errore;
    } casi[] = {
        {"no such list", Argomenti("7", pdf) + QStringList{"--language", "it"}, ::Testo(62)},
        {"empty list", Argomenti("2", pdf) + QStringList{"--language", "it"}, ::Testo(62)},
        {"not a number", Argomenti("uno", pdf), "--list takes a list number"},
        {"no pdf", {"print-report", "--database", archivio, "--list", "1"}, "--pdf is required"},
        {"language", Argomenti("1", pdf) + QStringList{"--language", "fr"}, "--language takes"},
        {"the archive", Argomenti("1", archivio) + QStringList{"--language", "it"}, ::Testo(911)},
        {"no archive",
         {"print-report", "--database", "nessuno.mdb", "--list", "1", "--pdf", pdf},
         "no such archive"},
    };
    for (const Caso& c : casi) {
        ScriviFile(pdf, "vecchio");
        const QByteArray prima = LeggiFile(archivio);
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.stato, 1) << c.nome;
        EXPECT_TRUE(e.errori.contains(c.errore)) << c.nome << ": " << e.errori.toStdString();
        EXPECT_EQ(LeggiFile(pdf), "vecchio") << c.nome;
        EXPECT_EQ(LeggiFile(archivio), prima) << c.nome;
    }
    // A folder that is not there: nothing is made.
    const Esito cartellaAssente = Esegui(Argomenti("1", cartella.Percorso("manca/out.pdf")));
    EXPECT_EQ(cartellaAssente.stato, 1);
    EXPECT_FALSE(QFile::exists(cartella.Percorso("manca")));

    // The working folder's report file comes first, and a malformed one is refused.
    ScriviFile(cartella.Percorso("ElAsse.rpt"), "formato = assegni-report 1\ncolore = rosso\n");
    const Esito malformato = Esegui(Argomenti("1", pdf) + QStringList{"--language", "it"});
    EXPECT_EQ(malformato.stato, 1);
    EXPECT_TRUE(malformato.errori.contains(::Testo(965))) << malformato.errori.toStdString();
    EXPECT_TRUE(malformato.errori.contains("line 2: unknown setting colore"));
    EXPECT_EQ(LeggiFile(pdf), "vecchio");
}

} // namespace
