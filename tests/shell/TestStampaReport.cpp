// "assegni print-report", run as a separate process on a demo archive, a file and a server
// database alike.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Checks the print-report command from outside: by its exit code, its output and error texts, the
// words of the PDF and the files left in the folder. The fixture first puts the demo archive in a
// temporary folder, or copies it into a server database. Argomenti then builds the command line
// around that address, to which most calls add the language. Two tests insert rows of their own
// through Connessione before starting the process, which must find them in the archive.
class StampaReport : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        // The empty third argument puts the demo straight into the folder, not into "demo" below
        // it, so the tests find Dimostrazione.mdb there on both engines. An empty address means
        // the server did not start, and the fatal assertion then keeps the test body from running.
        archivio = DimostrazioneProva(GetParam(), cartella, {});
        ASSERT_FALSE(archivio.isEmpty());
    }
    QStringList Argomenti(const QString& elenco, const QString& pdf) const {
        return {"print-report", "--database", archivio, "--list", elenco, "--pdf", pdf};
    }
    CartellaTemporanea cartella;
    // A file path or a server URI; --database and Connessione::Apri take either, so the test
    // bodies need not tell them apart.
    QString archivio;
};
ENTRAMBI_I_MOTORI(StampaReport);

// The words of a PDF's text, as pdftotext lays them out.
QStringList Parole(const QString& testo) {
    return testo.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

TEST_P(StampaReport, WritesTheReportInEitherLanguage) {
    struct Caso {
        const char* lingua;
        const char* testa;
        const char* piede;
        QStringList importi; // as the compilation grid writes them, the total last
    } casi[] = {
        {"it",
         "Elenco assegni n. 1: Fornitori dicembre 2026",
         "Pagina 1 di 1",
         {"1.250,00", "385,50", "96,40", "12.480,00", "740,00", "14.951,90"}},
        {"en",
         "Checks list no. 1: Fornitori dicembre 2026",
         "Page 1 of 1",
         {"1,250.00", "385.50", "96.40", "12,480.00", "740.00", "14,951.90"}},
    };
    for (const Caso& c : casi) {
        const QString pdf = cartella.Percorso(QString("elenco-%1.pdf").arg(c.lingua));
        // The language is passed outright, so the expected texts do not hang on a default.
        const Esito e = Esegui(Argomenti("1", pdf) + QStringList{"--language", c.lingua});
        EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
        EXPECT_TRUE(e.uscita.isEmpty());
        const QString testo = TestoPdf(pdf);
        for (const char* atteso :
             {c.testa, c.piede, "Tipografia Emiliana S.n.c.", "Condominio Via Emilia 12"})
            EXPECT_TRUE(testo.contains(atteso)) << atteso;
        const QStringList parole = Parole(testo);
        // Exactly one hit for each: 0 would mean an amount is missing, 2 that it was printed
        // twice. The last is the sum of the others: 1250.00 + 385.50 + 96.40 + 12480.00 + 740.00 =
        // 14951.90.
        for (const QString& importo : c.importi)
            EXPECT_EQ(parole.count(importo), 1) << importo.toStdString() << "\n"
                                                << testo.toStdString();
    }
    // Nothing is left beside the files written.
    EXPECT_EQ(QDir(cartella.Percorso()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Assegni.ini", "Dimostrazione.mdb", "elenco-en.pdf", "elenco-it.pdf"}));
    const Esito aiuto = Esegui({"print-report", "--help"});
    EXPECT_EQ(aiuto.stato, 0);
    EXPECT_TRUE(aiuto.uscita.contains("Usage: assegni print-report"));
    EXPECT_TRUE(
        Esegui({"--help"}).uscita.contains("print-report --database FILE|URI --list N --pdf OUT"));
}

// Numbers wider than the report file's columns, a payee longer than its column, a list
// description holding "%1" and a cheque imported without a date.
TEST_P(StampaReport, NothingIsCutNorReplaced) {
    const QString lunga = "Cooperativa Agricola Produttori Latte Emilia Nord"; // 50 characters
    const QString senzaSpazi(50, u'W');
    qint32 elenco = 0;
    {
        // The block closes this connection before the print process opens the archive.
        Connessione db = Connessione::Apri(archivio);
        db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES ('Quote 50%1 trimestre')");
        // The list just inserted has the highest Indice, so the maximum is its number.
        elenco = db.Query("SELECT max(Indice) AS n FROM Elenchi").Valore("n").toInt();
        const struct {
            int ordinale;
            // In ten-thousandths: 12345000 is 1234.50 and 5000 is 0.50, while 10000000012345 keeps
            // all four decimals as 1000000001.2345.
            qint64 importo;
            const char* data;
            QString intestazione;
        } righe[] = {
            {999, 9999999999990000, "2026-03-31 00:00:00", lunga},
            {1000, 12345000, "1899-12-30 00:00:00", "Rossi Mario"},
            {1001, 10000000012345, "2026-04-01 00:00:00", senzaSpazi},
            {32767, 5000, "2026-04-02 00:00:00", "Bianchi Anna"},
        };
        for (const auto& r : righe)
            db.Esegui("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, Città, "
                      "Intestazione, Causa, Firma) VALUES (?, ?, ?, ?, 'Reggio Emilia', ?, "
                      "'Quota', 'Verdi')",
                      {elenco, r.ordinale, r.importo, r.data, r.intestazione});
    }
    struct Caso {
        const char* lingua;
        const char* testa;
        const char* piede;
        // Row numbers, amounts, their total, then two of the dates. The total is 999999999999.00 +
        // 1234.50 + 1000000001.2345 + 0.50 = 1001000001235.2345.
        QStringList numeri;
    } casi[] = {
        {"it",
         "Elenco assegni n. %1: Quote 50%1 trimestre",
         "Pagina 1 di 1",
         {"999", "1000", "1001", "32767", "999.999.999.999,00", "1.234,50", "1.000.000.001,2345",
          "0,50", "1.001.000.001.235,2345", "31/03/2026", "02/04/2026"}},
        {"en",
         "Checks list no. %1: Quote 50%1 trimestre",
         "Page 1 of 1",
         {"999", "1000", "1001", "32767", "999,999,999,999.00", "1,234.50", "1,000,000,001.2345",
          "0.50", "1,001,000,001,235.2345", "03/31/2026", "04/02/2026"}},
    };
    for (const Caso& c : casi) {
        const QString pdf = cartella.Percorso(QString("lunghi-%1.pdf").arg(c.lingua));
        const Esito e =
            Esegui(Argomenti(QString::number(elenco), pdf) + QStringList{"--language", c.lingua});
        // Fatal, unlike the checks below, because without a finished PDF there is no text to look
        // at.
        ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
        const QString testo = TestoPdf(pdf);
        const QStringList parole = Parole(testo);
        // Only the marker after "n. " or "no. " gives way to the list number. QString::arg would
        // also fill the "%1" of "50%1", which must come out as it was typed.
        EXPECT_TRUE(testo.contains(QString(c.testa)
                                       .replace("n. %1", "n. " + QString::number(elenco))
                                       .replace("no. %1", "no. " + QString::number(elenco))))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(c.piede));
        EXPECT_FALSE(testo.contains(QString::fromUtf8("…")));
        // The row dated 1899-12-30 stands for a cheque without a date, so that year must not reach
        // the page.
        EXPECT_FALSE(testo.contains("1899"));
        for (const QString& n : c.numeri)
            EXPECT_EQ(parole.count(n), 1) << n.toStdString() << "\n" << testo.toStdString();
        // The long payees go on in their rows' next lines, every letter kept, in order.
        for (const QString& parola : lunga.split(u' '))
            EXPECT_TRUE(parole.contains(parola)) << parola.toStdString();
        EXPECT_LT(testo.indexOf("Cooperativa"), testo.indexOf("Nord"));
        // The unbroken name may be split over lines at any letter, so its letters are counted
        // instead of looking for it as one word. Nothing else expected on the page has a capital
        // W.
        EXPECT_EQ(testo.count(u'W'), 50);
    }
}

TEST_P(StampaReport, RefusalsLeaveTheOutputAsItWas) {
    {
        Connessione db = Connessione::Apri(archivio);
        db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES ('Vuoto')");
    }
    const QString pdf = cartella.Percorso("vecchio.pdf");
    // Set before the table below is built, because its Testo calls run in this process and must
    // give the Italian wording that the child prints with --language it.
    Stato().LinguaCorrente = Lingua::Italiano;
    struct Caso {
        const char* nome;
        QStringList argomenti;
        QString errore;
        bool soloFile = false; // a server's address names no file to print over
        // Rows are filled by position, so one that expects 2 has to spell out soloFile first.
        int stato = 1;         // 2: arguments the task cannot take
    } casi[] = {
        {"no such list", Argomenti("7", pdf) + QStringList{"--language", "it"},
         ::Testo(T::NessunAssegnoDaStampare)},
        {"empty list", Argomenti("2", pdf) + QStringList{"--language", "it"},
         ::Testo(T::NessunAssegnoDaStampare)},
        {"not a number", Argomenti("uno", pdf), "--list takes a list number", false, 2},
        {"no pdf",
         {"print-report", "--database", archivio, "--list", "1"},
         "--pdf is required",
         false,
         2},
        {"language", Argomenti("1", pdf) + QStringList{"--language", "fr"}, "--language takes",
         false, 2},
        {"the archive", Argomenti("1", archivio) + QStringList{"--language", "it"},
         ::Testo(T::FileStampaEDatabase), true},
        {"no archive",
         {"print-report", "--database", "nessuno.mdb", "--list", "1", "--pdf", pdf},
         "no such archive"},
    };
    for (const Caso& c : casi) {
        if (c.soloFile && GetParam() == MotoreProva::Server)
            continue;
        // Written afresh for each case, so a PDF overwritten in one cannot make the next fail.
        ScriviFile(pdf, "vecchio");
        // On the server run this is the demo file the database was copied from.
        const QByteArray prima = LeggiFile(cartella.Percorso("Dimostrazione.mdb"));
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.stato, c.stato) << c.nome;
        // Only part of the message is compared, as the program may put more around it.
        EXPECT_TRUE(e.errori.contains(c.errore)) << c.nome << ": " << e.errori.toStdString();
        EXPECT_EQ(LeggiFile(pdf), "vecchio") << c.nome;
        EXPECT_EQ(LeggiFile(cartella.Percorso("Dimostrazione.mdb")), prima) << c.nome;
    }
    // A folder that is not there: nothing is made.
    const Esito cartellaAssente = Esegui(Argomenti("1", cartella.Percorso("manca/out.pdf")));
    EXPECT_EQ(cartellaAssente.stato, 1);
    // The folder itself is looked for, so creating it and then failing to write would be caught
    // too.
    EXPECT_FALSE(QFile::exists(cartella.Percorso("manca")));

    // The working folder's report file comes first, and a malformed one is refused.
    ScriviFile(cartella.Percorso("ElAsse.rpt"), "formato = assegni-report 1\ncolore = rosso\n");
    // Its details in the language of the run, as the rest of the message.
    const Esito malformato = Esegui(Argomenti("1", pdf) + QStringList{"--language", "it"});
    EXPECT_EQ(malformato.stato, 1);
    EXPECT_TRUE(malformato.errori.contains(::Testo(T::FileReportNonValido)))
        << malformato.errori.toStdString();
    // The first line of the file is accepted, so the error must point at the second and name the
    // unknown key.
    EXPECT_TRUE(malformato.errori.contains("riga 2: impostazione sconosciuta: colore"))
        << malformato.errori.toStdString();
    // Still the text written by the last pass of the loop above; these runs do not renew it.
    EXPECT_EQ(LeggiFile(pdf), "vecchio");
    ScriviFile(cartella.Percorso("ElAsseEN.rpt"), "formato = assegni-report 1\ncolore = rosso\n");
    const Esito inglese = Esegui(Argomenti("1", pdf) + QStringList{"--language", "en"});
    EXPECT_EQ(inglese.stato, 1);
    // Spelled out in English, since Testo in this process still answers in Italian.
    EXPECT_TRUE(inglese.errori.contains("Invalid report file:")) << inglese.errori.toStdString();
    EXPECT_TRUE(inglese.errori.contains("line 2: unknown setting: colore"))
        << inglese.errori.toStdString();
    EXPECT_EQ(LeggiFile(pdf), "vecchio");
}

} // namespace
