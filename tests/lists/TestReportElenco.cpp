// The list report: its files, its selection formula, its pages, and the PDF it gives for a
// real archive, read back with pdftotext.
#include "ArchivioProva.h"
#include "Avanzamento.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/FileReport.h"
#include "lists/FinestraAvanzamento.h"
#include "lists/ReportElenco.h"
#include "printing/ErroreStampa.h"
#include "shell/FrmAssegni.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// ASSEGNI_REPORT must be defined by the build as a string literal: the folder that holds the
// report files ElAsse.rpt and ElAsseEN.rpt.
const QString Sorgenti = QStringLiteral(ASSEGNI_REPORT);

// Gives the whole file decoded as UTF-8. ASSERT cannot be used in a function that returns a value,
// so a file that does not open is noted as a failure and the caller goes on with an empty text.
QString LeggiTesto(const QString& percorso) {
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << percorso.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Replaces the whole content. The file is closed when f goes out of scope, so the text is written
// out before the caller has the program read it. A failed ASSERT leaves this function only, not
// the test that called it.
void Scrivi(const QString& percorso, const QString& testo) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo.toUtf8());
}

// The text of each page of a PDF.
QStringList Pagine(const QString& pdf) {
    // pdftotext must be installed and on the path. The option -layout keeps the columns of a row
    // side by side on one line, and the final "-" sends the text to standard output.
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // A form feed follows each page, the last one too, so the split leaves an empty piece at the
    // end. It is dropped below so that size() is the number of pages.
    QStringList pagine = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

// The formula is taken apart into table, field and value, and the whole text has to fit that one
// shape. Spaces around the parts and a minus sign are allowed, and the value must fit in 32 bits.
TEST(SelezioneReport, OnlyATableFieldAndAWholeNumber) {
    struct Valida {
        QString formula;
        QString tabella, campo;
        qint32 valore;
    } valide[] = {
        {"{DettaglioElenco.Elenco}= 12", "DettaglioElenco", "Elenco", 12},
        {"{DettaglioElenco.Elenco}=12", "DettaglioElenco", "Elenco", 12},
        {"  {DettaglioElenco.Elenco} =  7 ", "DettaglioElenco", "Elenco", 7},
        {"{DettaglioElenco.Elenco}= -3", "DettaglioElenco", "Elenco", -3},
        {"{DettaglioElenco.Elenco}= 2147483647", "DettaglioElenco", "Elenco", 2147483647},
    };
    for (const Valida& v : valide) {
        const SelezioneReport s = LeggiSelezione(v.formula);
        EXPECT_EQ(s.tabella, v.tabella) << v.formula.toStdString();
        EXPECT_EQ(s.campo, v.campo) << v.formula.toStdString();
        EXPECT_EQ(s.valore, v.valore) << v.formula.toStdString();
    }
    // Rows that each leave the accepted shape: text after the number, a quoted or decimal number,
    // one past the 32-bit limit, no number, another operator, no braces, too few or too many
    // names, a space inside a name, and nothing at all.
    const char* rifiutate[] = {
        "{DettaglioElenco.Elenco}= 12 OR 1=1",
        "{DettaglioElenco.Elenco}= 12; DROP TABLE Elenchi",
        "{DettaglioElenco.Elenco}= '12'",
        "{DettaglioElenco.Elenco}= 1.5",
        "{DettaglioElenco.Elenco}= 2147483648",
        "{DettaglioElenco.Elenco}=",
        "{DettaglioElenco.Elenco}<> 12",
        "DettaglioElenco.Elenco = 12",
        "{Elenco}= 12",
        "{DettaglioElenco.Elenco.X}= 12",
        "{Dettaglio Elenco.Elenco}= 12",
        "",
    };
    for (const char* f : rifiutate) {
        // A plain try block, not EXPECT_THROW, because the text carried by the exception is
        // compared too. ADD_FAILURE is reached only when the formula was accepted.
        try {
            LeggiSelezione(f);
            ADD_FAILURE() << f << " was accepted";
        } catch (const ErroreReport& e) {
            EXPECT_EQ(e.Testo(), Testo(T::FormulaNonValida)) << f;
        }
    }
}

// The two files differ in the numbers of their texts: the English ones are the Italian ones plus
// 1000. The first column is captioned by text 71 in one file and by 1071 in the other.
TEST(FileReport, TheShippedFilesReadAndCaptionTheGridsColumns) {
    struct Caso {
        const char* file;
        int base;
    } casi[] = {{"ElAsse.rpt", 0}, {"ElAsseEN.rpt", 1000}};
    for (const Caso& c : casi) {
        const DefinizioneReport d = LeggiFileReport(Sorgenti + "/" + c.file);
        EXPECT_EQ(d.tabella, "DettaglioElenco");
        // The formula stops at the equals sign, a form that LeggiSelezione refuses by itself: the
        // number of the list has to be put after it first.
        EXPECT_EQ(d.selezione, "{DettaglioElenco.Elenco}=");
        EXPECT_EQ(d.ordine, "Ordinale");
        // Asserted, because the loop below indexes seven columns.
        ASSERT_EQ(d.colonne.size(), 7);
        const char* campi[] = {"Ordinale", "Città", "Data", "Intestazione",
                               "Importo",  "Causa", "Firma"};
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(d.colonne[i].campo, QString::fromUtf8(campi[i]));
            EXPECT_EQ(d.colonne[i].testo, 71 + i + c.base);
        }
        EXPECT_EQ(d.intestazione, 960 + c.base);
        EXPECT_EQ(d.pagine, 963 + c.base);
        EXPECT_EQ(d.campoTotale, "Importo");
    }
}

// Each row spoils the good file in one place and expects the line and the reason in the error. The
// replacements look for exact pieces of ElAsse.rpt, and the fixed numbers 7, 8, 9 and 25 are lines
// of it, so a change to that file has to be followed here.
TEST(FileReport, MalformedFilesAreRefusedNamingTheLineInTheUsersLanguage) {
    const QString buono = LeggiTesto(Sorgenti + "/ElAsse.rpt");
    const int dopo = int(buono.count(u'\n')) + 1; // the line added after the good file
    struct Caso {
        const char* nome;
        QString testo;
        // A fault within one line names that line. What can be judged only at the end names the
        // line after the last: dopo for the missing heading, whose emptied line still counts, and
        // dopo + 1 for the widths, where a line was added.
        int riga;
        T dettaglio; // its text, completed by `valori`
        // They fill the markers of dettaglio in order. For the widths, an A4 page of 210 mm less
        // margins of 10 and 10 leaves 190, and a column of 30 added to 190 makes 220.
        QStringList valori;
    } casi[] = {
        {"empty", "", 1, T::FileVuoto, {}},
        {"no format first", "tabella = DettaglioElenco\n", 1, T::PrimaImpostazioneFormato, {}},
        {"other format",
         "formato = assegni-report 2\n",
         1,
         T::SiAccetta,
         {"formato", "assegni-report 1"}},
        {"unknown key", buono + "colore = rosso\n", dopo, T::ImpostazioneSconosciuta, {"colore"}},
        {"no equals", buono + "colonna\n", dopo, T::AttesaChiaveValore, {}},
        {"column parts", buono + "colonna = Firma | 77 | 10\n", dopo, T::ColonnaCampoTesto, {}},
        {"column without field",
         buono + "colonna = | 77 | 10 | sinistra\n",
         dopo,
         T::ColonnaCampoTesto,
         {}},
        {"unknown text",
         buono + "colonna = Firma | 1999 | 10 | sinistra\n",
         dopo,
         T::TestoNumeroInesistente,
         {"1999"}},
        {"bad alignment",
         buono + "colonna = Firma | 77 | 10 | alto\n",
         dopo,
         T::SiAccetta,
         {"colonna", "sinistra | centro | destra"}},
        {"too wide",
         buono + "colonna = Firma | 77 | 30 | sinistra\n",
         dopo + 1,
         T::ColonneTroppoLarghe,
         {"220", "190"}},
        {"no heading",
         QString(buono).replace("intestazione = 960", ""),
         dopo,
         T::Manca,
         {"intestazione"}},
        {"bad page",
         QString(buono).replace("A4 verticale", "A3"),
         7,
         T::SiAccetta,
         {"pagina", "A4 verticale | A4 orizzontale"}},
        {"margins",
         QString(buono).replace("margini = 10 12 10 12", "margini = 10"),
         8,
         T::MarginiQuattroNumeri,
         {}},
        {"margin not a number",
         QString(buono).replace("margini = 10", "margini = nan"),
         8,
         T::NumeroDaA,
         {"margini", "0", "50"}},
        {"font",
         QString(buono).replace("Liberation Sans 9", "9"),
         9,
         T::CarattereNomeGrandezza,
         {}},
        {"total",
         QString(buono).replace("totale = Importo | 962", "totale = Importo"),
         25,
         T::TotaleCampoTesto,
         {}},
    };
    // The language is part of the program's shared state, so it is set for each round and put back
    // to Italian after the loop.
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        for (const Caso& c : casi) {
            // Each arg() fills the lowest marker still left, so the values must stand in the order
            // of the markers.
            QString atteso = Testo(c.dettaglio);
            for (const QString& v : c.valori)
                atteso = atteso.arg(v);
            try {
                LeggiTestoReport(c.testo, "prova.rpt");
                ADD_FAILURE() << c.nome << " was accepted";
            } catch (const ErroreReport& e) {
                // The main text names the file; the line and the reason are in the detail.
                EXPECT_EQ(e.Testo(), Testo(T::FileReportNonValido) + " prova.rpt") << c.nome;
                EXPECT_EQ(e.Dettaglio(), Testo(T::RigaReport).arg(c.riga).arg(atteso)) << c.nome;
            }
        }
    }
    Stato().LinguaCorrente = Lingua::Italiano;
    // The unspoiled text is accepted, so the refusals above come from what each row changed.
    EXPECT_NO_THROW(LeggiTestoReport(buono, "prova.rpt"));
}

// The arguments are the row heights, the room on a page and the height of the summary. Eight rows
// of 1 and a summary of 2 fill a page of 10 exactly. With nine rows the summary no longer fits and
// gets a page of its own, hence {9, 0}. Without rows there is still one page, for the summary.
TEST(Impagina, RowsOfAnyHeightAndRoomForTheSummary) {
    auto uguali = [](int n) { return QList<double>(n, 1.0); };
    struct Caso {
        QList<double> altezze;
        // Rows on each page. For {3, 3, 3, 3} a fourth row would reach 12, so it moves on. For {1,
        // 9, 1} the first two fill the page exactly.
        QList<int> pagine;
    } casi[] = {
        {uguali(0), {0}},
        {uguali(1), {1}},
        {uguali(7), {7}},
        {uguali(8), {8}},
        {uguali(9), {9, 0}},
        {uguali(10), {10, 0}},
        {uguali(11), {10, 1}},
        {uguali(25), {10, 10, 5}},
        {uguali(28), {10, 10, 8}},
        {uguali(29), {10, 10, 9, 0}},
        // Rows of wrapped text are taller: a page holds fewer of them.
        {{3, 3, 3, 3}, {3, 1}},
        {{1, 9, 1}, {2, 1}},
        {{2.5, 2.5, 2.5, 2.5}, {4, 0}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Impagina(c.altezze, 10, 2), c.pagine) << c.altezze.size();
    // A row or a summary taller than the page: no page can hold it.
    EXPECT_THROW(Impagina({1, 11}, 10, 2), ErroreStampa);
    // Here the row fits and the summary, 11 on a page of 10, does not.
    EXPECT_THROW(Impagina({1}, 10, 11), ErroreStampa);
}

// A real archive with the report files in the working folder.
class Report : public ::testing::Test {
protected:
    // The state of the program outlives a test, so it starts from its defaults here; a language
    // set by an earlier test would change the texts. The files are copied so that a test can spoil
    // or delete its own.
    void SetUp() override {
        Stato() = StatoProgramma{};
        for (const char* f : {"ElAsse.rpt", "ElAsseEN.rpt"})
            ASSERT_TRUE(QFile::copy(Sorgenti + "/" + f, archivio.cartella.Percorso(f)));
    }
    // 120 cheques: amounts i + 0.0001, so the total must add every ten-thousandth.
    qint32 ElencoGrande() {
        QList<AssegnoProva> assegni;
        for (int i = 1; i <= 120; ++i) {
            AssegnoProva a;
            // In ten-thousandths, i = 120 gives 1200000001, shown as 120.000,0001 in Italian.
            a.importo = qint64(i) * 10000 * 1000 + 1; // i thousand and a ten-thousandth
            a.intestazione = QStringLiteral("Beneficiario %1").arg(i, 3, 10, QChar(u'0'));
            a.citta = "Milano";
            assegni << a;
        }
        return archivio.AggiungiElenco(assegni, "Fornitori di marzo");
    }
    // Prints the list on a printer that writes `pdf`, where a stop message is expected: the
    // only message shown, and no file written.
    QString MessaggioStampando(qint32 elenco, const QString& pdf) {
        // This printer lives only until the function returns, so the report is told to forget it
        // again with nullptr. The answer to the message is given beforehand, since
        // EseguiReportElenco shows it before returning.
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFileName(pdf);
        ImpostaStampanteReport(&stampante);
        dialoghi.Rispondi(Risposta::OK);
        EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                           Testo(T::TitoloElencoAssegni));
        ImpostaStampanteReport(nullptr);
        EXPECT_FALSE(QFile::exists(pdf));
        // Counts the messages since the test began, so the caller must not have had one shown
        // before. With none there, the early return avoids reading a first element that does not
        // exist.
        EXPECT_EQ(dialoghi.mostrati.size(), 1);
        if (dialoghi.mostrati.size() != 1)
            return {};
        EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::Errore);
        return dialoghi.mostrati[0].testo;
    }
    // GoogleTest makes a new fixture object for each test, so the archive and the record of shown
    // dialogs are not carried from one test to the next.
    ArchivioProva archivio;
    DialoghiScriptati dialoghi;
};

// The same list is drawn in both languages and the text of the PDF is searched for the headings
// and footers of each page, each payee and the total on the last page.
TEST_F(Report, A120ChequeListOnPdf) {
    const qint32 elenco = ElencoGrande();
    archivio.AggiungiElenco(3); // another list, not in the report
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        // The language is an argument here; the one in the program's state is left alone.
        const std::optional<ContenutoReport> c = PreparaReportElenco(archivio.db, elenco, lingua);
        ASSERT_TRUE(c);
        ASSERT_EQ(c->quante, 120);
        const QString pdf = archivio.cartella.Percorso("report.pdf");
        ReportSuPdf(*c, pdf);
        const QStringList pagine = Pagine(pdf);
        // Kept for a person to look at when ASSEGNI_SHOTS names a folder.
        if (const QString foto = qEnvironmentVariable("ASSEGNI_SHOTS"); !foto.isEmpty()) {
            const QString copia =
                foto + (lingua == Lingua::Italiano ? "/report-it.pdf" : "/report-en.pdf");
            // QFile::copy does not overwrite, so the picture of an earlier run has to go first.
            QFile::remove(copia);
            QFile::copy(pdf, copia);
        }
        ASSERT_GE(pagine.size(), 3);
        const bool it = lingua == Lingua::Italiano;
        // The list's number takes the place of %1. Its description follows as it was entered, the
        // same in both languages.
        const QString testa = it ? "Elenco assegni n. %1: Fornitori di marzo"
                                 : "Checks list no. %1: Fornitori di marzo";
        const QStringList titoli =
            it ? QStringList{"N.", "Città", "Data", "A favore di", "Importo", "Causale", "Firma"}
               : QStringList{"N.",     "City",  "Date",     "To the order of",
                             "Amount", "Cause", "Signature"};
        QString tutto;
        for (int n = 0; n < pagine.size(); ++n) {
            const QString& p = pagine[n];
            EXPECT_TRUE(p.contains(testa.arg(elenco))) << n;
            for (const QString& t : titoli)
                EXPECT_TRUE(p.contains(t)) << n << " " << t.toStdString();
            const QString piede =
                QString(it ? "Pagina %1 di %2" : "Page %1 of %2").arg(n + 1).arg(pagine.size());
            EXPECT_TRUE(p.contains(piede)) << piede.toStdString();
            // The pages are joined so that payees can be counted over the whole report.
            tutto += p;
        }
        for (int i = 1; i <= 120; ++i) {
            // Three digits keep one name from being the start of another: "Beneficiario 1" would
            // also be found in "Beneficiario 12". A count of one means that the row was neither
            // lost nor drawn twice where a page ends.
            const QString payee = QStringLiteral("Beneficiario %1").arg(i, 3, 10, QChar(u'0'));
            EXPECT_EQ(tutto.count(payee), 1) << payee.toStdString();
        }
        // In Ordinale order: 001 before 002 ... before 120.
        EXPECT_LT(tutto.indexOf("Beneficiario 001"), tutto.indexOf("Beneficiario 002"));
        // The same check at the other end of the list, where a later page is reached.
        EXPECT_LT(tutto.indexOf("Beneficiario 119"), tutto.indexOf("Beneficiario 120"));
        // The payees of the other list are called "Payee" with a number, so none of its rows got
        // in.
        EXPECT_FALSE(tutto.contains("Payee"));
        // 1000 + 2000 + ... + 120000 and 120 ten-thousandths.
        EXPECT_TRUE(pagine.last().contains(it ? "7.260.000,012" : "7,260,000.012"));
        EXPECT_TRUE(pagine.last().contains(it ? "Numero assegni: 120" : "Number of checks: 120"));
        // The amount of the last cheque keeps its fourth decimal.
        EXPECT_TRUE(tutto.contains(it ? "120.000,0001" : "120,000.0001"));
        EXPECT_TRUE(tutto.contains(it ? "15/03/2024" : "03/15/2024"));
        EXPECT_FALSE(QFile::exists(pdf + ".tmp"));
    }
}

// The report reads its rows again for each drawing: it draws the list as it stood when it was
// prepared, however the archive changes meanwhile, and holds no lock on it in between.
TEST_F(Report, DrawsTheListAsItStoodWhenPrepared) {
    // The PDF is made once before the archive changes and twice after, always from the same c, and
    // the texts are compared page by page.
    const qint32 elenco = ElencoGrande();
    const std::optional<ContenutoReport> c =
        PreparaReportElenco(archivio.db, elenco, Lingua::Italiano);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->quante, 120);
    const QString pdf = archivio.cartella.Percorso("prima.pdf");
    ReportSuPdf(*c, pdf);
    const QStringList prima = Pagine(pdf);
    // Another program writes the list meanwhile: a cheque more, one less, one changed.
    EXPECT_EQ(archivio.db.Esegui(
                  QString::fromUtf8("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, "
                                    "Data, Città, Intestazione, Firma, Causa) VALUES (?, 121, "
                                    "10000, '2024-03-15 00:00:00', 'Pavia', 'Aggiunto dopo', "
                                    "'Rossi', 'Saldo')"),
                  {elenco}),
              1);
    // Esegui returns the number of rows touched. The 1 shows that the write went through while c
    // was still held. This row is Beneficiario 001, looked for again below.
    EXPECT_EQ(archivio.db.Esegui(
                  QStringLiteral("DELETE FROM DettaglioElenco WHERE Elenco = ? AND Ordinale = 1"),
                  {elenco}),
              1);
    EXPECT_EQ(
        archivio.db.Esegui(QStringLiteral("UPDATE DettaglioElenco SET Intestazione = "
                                          "'Cambiato dopo' WHERE Elenco = ? AND Ordinale = 2"),
                           {elenco}),
        1);
    // Drawn twice, because a drawing must not use c up: the second has to give the same pages as
    // the first.
    for (const QString& nome : {QString("dopo.pdf"), QString("ancora.pdf")}) {
        const QString altro = archivio.cartella.Percorso(nome);
        ReportSuPdf(*c, altro);
        const QStringList pagine = Pagine(altro);
        EXPECT_EQ(pagine, prima);
        const QString tutto = pagine.join(u'\f');
        EXPECT_TRUE(tutto.contains("Beneficiario 001"));
        EXPECT_TRUE(tutto.contains("Beneficiario 002"));
        // Both the added payee and the changed one contain "dopo", so one search rules out the two
        // of them.
        EXPECT_FALSE(tutto.contains("dopo"));
        EXPECT_TRUE(pagine.last().contains("Numero assegni: 120"));
        EXPECT_TRUE(pagine.last().contains("7.260.000,012"));
    }
}

// Rows of wrapped payees are taller: the pages hold fewer of them, every row stays whole on
// one page and each footer counts the pages there are.
// The pages' texts as one, once each page says it is page N of all and nothing is cut.
QString PagineNumerateSenzaTagli(const QStringList& pagine) {
    // The footer is looked for in Italian, so the report must have been prepared in that language.
    QString tutto;
    for (int n = 0; n < pagine.size(); ++n) {
        EXPECT_TRUE(pagine[n].contains(QString("Pagina %1 di %2").arg(n + 1).arg(pagine.size())))
            << n;
        tutto += pagine[n];
    }
    // An ellipsis would stand where a text was shortened to fit.
    EXPECT_FALSE(tutto.contains(QString::fromUtf8("…")));
    return tutto;
}

// These payees are too long for one line of their column, so the pages must be filled by the real
// height of the rows and not by a fixed number of them.
TEST_F(Report, WrappedRowsOverSeveralPages) {
    QList<AssegnoProva> assegni;
    for (int i = 1; i <= 90; ++i) {
        AssegnoProva a;
        a.intestazione = QStringLiteral("Cooperativa Agricola Produttori Latte numero %1")
                             .arg(i, 3, 10, QChar(u'0')); // 50 characters
        assegni << a;
    }
    const qint32 elenco = archivio.AggiungiElenco(assegni, "Soci");
    const std::optional<ContenutoReport> c =
        PreparaReportElenco(archivio.db, elenco, Lingua::Italiano);
    ASSERT_TRUE(c);
    const QString pdf = archivio.cartella.Percorso("lunghi.pdf");
    ReportSuPdf(*c, pdf);
    const QStringList pagine = Pagine(pdf);
    // One line a row would fit on two pages.
    ASSERT_GE(pagine.size(), 3);
    const QString tutto = PagineNumerateSenzaTagli(pagine);
    for (int i = 1; i <= 90; ++i) {
        // The end of each payee is counted here and its beginning after the loop, since wrapping
        // puts them on different lines. A row lost or repeated between two pages would change a
        // count.
        const QString numero = QStringLiteral("numero %1").arg(i, 3, 10, QChar(u'0'));
        EXPECT_EQ(tutto.count(numero), 1) << numero.toStdString();
    }
    EXPECT_EQ(tutto.count("Cooperativa Agricola"), 90);
    EXPECT_TRUE(pagine.last().contains("Numero assegni: 90"));
}

// Payees whose width falls on either side of the column's, in small steps, with the marks that
// change where a line may break: each row is whole on its page and the pages are counted right,
// whether a row's height was found by measuring or by laying it out.
TEST_F(Report, PayeesAroundTheColumnsWidthStayWhole) {
    // Apostrophes, a hyphen, full stops, a slash and an ampersand lie along the part that is cut
    // to length below.
    const QString frase = QStringLiteral("D'Angelo-Rossi & C. s.n.c. Via dell'Olmo 12/4 Forlì "
                                         "Cesena (FC) WWWW iiii");
    QList<AssegnoProva> assegni;
    // The payee is n characters long: "Q18 " takes four and frase.left(14) adds "D'Angelo-Rossi",
    // eighteen in all. Each step adds one character, so the payees pass from one line to two by
    // small differences of width.
    for (int n = 18; n <= 50; ++n) {
        AssegnoProva a;
        a.intestazione = QStringLiteral("Q%1 ").arg(n) + frase.left(n - 4);
        assegni << a;
    }
    const qint32 elenco = archivio.AggiungiElenco(assegni, "Bordi");
    const std::optional<ContenutoReport> c =
        PreparaReportElenco(archivio.db, elenco, Lingua::Italiano);
    ASSERT_TRUE(c);
    const QString pdf = archivio.cartella.Percorso("bordi.pdf");
    ReportSuPdf(*c, pdf);
    const QStringList pagine = Pagine(pdf);
    const QString tutto = PagineNumerateSenzaTagli(pagine);
    // The label stands at the start of the payee and differs for each length, so it finds its row
    // however the rest was wrapped.
    for (int n = 18; n <= 50; ++n)
        EXPECT_EQ(tutto.count(QStringLiteral("Q%1 ").arg(n)), 1) << n;
    // From 18 to 50, both included, there are 33 lengths.
    EXPECT_TRUE(pagine.last().contains("Numero assegni: 33"));
}

// A list without cheques and a number that no list has both give no content. Asking to print the
// empty list ends in a warning, not in the error style used when printing fails.
TEST_F(Report, EmptyOrMissingListsGiveNothing) {
    const qint32 vuoto = archivio.AggiungiElenco(0);
    EXPECT_FALSE(PreparaReportElenco(archivio.db, vuoto, Lingua::Italiano));
    EXPECT_FALSE(PreparaReportElenco(archivio.db, 999, Lingua::Italiano));
    dialoghi.Rispondi(Risposta::OK);
    EseguiReportElenco(archivio.db, vuoto, DestinazioneReport::Stampante,
                       Testo(T::TitoloElencoAssegni));
    ASSERT_EQ(dialoghi.mostrati.size(), 1);
    EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::NessunAssegnoDaStampare));
    EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::Avviso);
}

// A file can be well formed and still name what the table does not have. In the formula that gives
// FormulaCampoInesistente, in a column FileReportNonValido. In the first row the list's number
// would follow "= 1 OR", which is no whole number.
TEST_F(Report, ReportFilesAndFormulasThatCannotRun) {
    const qint32 elenco = archivio.AggiungiElenco(2);
    const QString file = archivio.cartella.Percorso("ElAsse.rpt");
    const QString buono = LeggiTesto(file);
    struct Caso {
        const char* nome;
        std::optional<QString> testo; // nothing: no file
        T messaggio;
    } casi[] = {
        {"formula with more", QString(buono).replace("Elenco}=", "Elenco}= 1 OR"),
         T::FormulaNonValida},
        {"unknown field", QString(buono).replace("Elenco}=", "Nessuno}="),
         T::FormulaCampoInesistente},
        {"other table", QString(buono).replace("{DettaglioElenco.Elenco}", "{Elenchi.Indice}"),
         T::FormulaCampoInesistente},
        {"unknown column", QString(buono).replace("colonna = Firma ", "colonna = Firmaa "),
         T::FileReportNonValido},
        {"malformed", QString("formato = altro\n"), T::FileReportNonValido},
    };
    for (const Caso& c : casi) {
        // The file is written anew from the row's own text, so the faults do not add up. Each row
        // must have a text for this to read.
        Scrivi(file, *c.testo);
        try {
            PreparaReportElenco(archivio.db, elenco, Lingua::Italiano);
            ADD_FAILURE() << c.nome << " ran";
        } catch (const ErroreReport& e) {
            // Only the beginning is compared, because the message may go on, for instance with the
            // name of the file.
            EXPECT_TRUE(e.Testo().startsWith(Testo(c.messaggio))) << c.nome;
        }
    }
    // No report file anywhere: the stop message, nothing printed.
    QFile::remove(file);
    EXPECT_EQ(MessaggioStampando(elenco, archivio.cartella.Percorso("stampante.pdf")),
              Testo(T::FileReportNonTrovato) + " ElAsse.rpt");
}

// Three prints on one printer object: into a folder that does not exist, onto the archive itself,
// and over an ordinary file. The first two must end in a message and the last must go through.
TEST_F(Report, APrinterThatFailsGivesTheStopMessage) {
    const qint32 elenco = archivio.AggiungiElenco(2);
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFileName(archivio.cartella.Percorso("manca/stampa.pdf"));
    ImpostaStampanteReport(&stampante);
    dialoghi.Rispondi(Risposta::OK);
    EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                       Testo(T::TitoloElencoAssegni));
    ImpostaStampanteReport(nullptr);
    ASSERT_EQ(dialoghi.mostrati.size(), 1);
    EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::Errore);
    EXPECT_EQ(dialoghi.mostrati[0].titolo, Testo(T::TitoloMessaggi));
    // The missing folder was not created on the way.
    EXPECT_FALSE(QFile::exists(archivio.cartella.Percorso("manca")));

    // Printed to a file that exists: replaced only when whole; never the archive.
    const QString file = archivio.cartella.Percorso("vecchio.pdf");
    Scrivi(file, "vecchio");
    // The printer was forgotten after the first print, so it is set again once its output points
    // at the archive.
    stampante.setOutputFileName(archivio.percorso);
    ImpostaStampanteReport(&stampante);
    // The bytes of the archive before the attempt, to be compared with those after it.
    const QByteArray prima = [&] {
        QFile f(archivio.percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    dialoghi.Rispondi(Risposta::OK);
    EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                       Testo(T::TitoloElencoAssegni));
    // The dialogs are counted from the start of the test: one from the first print and one from
    // this.
    ASSERT_EQ(dialoghi.mostrati.size(), 2);
    EXPECT_TRUE(dialoghi.mostrati[1].testo.startsWith(Testo(T::StampaSullArchivio)));
    QFile f(archivio.percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    // The report still holds a pointer to this same printer, so changing its file name is enough.
    stampante.setOutputFileName(file);
    EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                       Testo(T::TitoloElencoAssegni));
    ImpostaStampanteReport(nullptr);
    // Still two: the print over the old file showed no message.
    EXPECT_EQ(dialoghi.mostrati.size(), 2);
    // value(0) gives an empty text when there is no page, where an index would be out of range.
    EXPECT_TRUE(Pagine(file).value(0).contains("Payee 2"));
}

// Numbers too wide for the page together: the stop message says so, in the user's
// language, and nothing is printed.
// The report to a printer is drawn beside the window with a gauge of its pages; Cancel throws
// the job away (here the file the printer writes: none is there) and says so.
TEST_F(Report, ThePrintShowsItsPagesAndCancelThrowsTheJobAway) {
    const qint32 elenco = ElencoGrande();
    const QString pdf = archivio.cartella.Percorso("report.pdf");
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFileName(pdf);
    ImpostaStampanteReport(&stampante);
    // With no wait the gauge appears at once, so there is something to cancel however fast the
    // drawing is. The wait is a shared setting and is raised again after the second print.
    ImpostaAttesaAvanzamento(0);
    {
        // Plays the person who presses Cancel. The braces end its life before the second print,
        // which has to run to its end.
        AnnullaAvanzamento persona;
        EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                           Testo(T::TitoloElencoAssegni));
        EXPECT_GE(persona.Valore(), 0);
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::StampaAnnullata)});
    dialoghi.mostrati.clear();
    // The same printer and file name again: a job thrown away must not hinder the next one, which
    // shows no message and writes more than one page.
    EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                       Testo(T::TitoloElencoAssegni));
    ImpostaAttesaAvanzamento(400);
    ImpostaStampanteReport(nullptr);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    EXPECT_GT(Pagine(pdf).size(), 1);
}

TEST_F(Report, NumbersWiderThanThePage) {
    AssegnoProva a;
    a.importo = 9999999999990000;
    a.intestazione = "Rossi";
    const qint32 elenco = archivio.AggiungiElenco({a});
    QString file = LeggiTesto(Sorgenti + "/ElAsse.rpt")
                       .replace("margini = 10 12 10 12", "margini = 50 12 50 12");
    // The file's own columns are taken out so that the four added below are the only ones.
    file.remove(QRegularExpression("colonna = [^\n]*\n"));
    // The widths written here do fit: 3 × 30 + 19 = 109 mm on a page of 210 − 50 − 50 = 110 mm.
    // The file is therefore accepted, and the refusal comes from the width the amounts need when
    // drawn.
    file += "colonna = Importo | 75 | 30 | destra\ncolonna = Importo | 75 | 30 | destra\n"
            "colonna = Importo | 75 | 30 | destra\ncolonna = Data | 73 | 19 | centro\n";
    Scrivi(archivio.cartella.Percorso("ElAsse.rpt"), file);
    const QString messaggio = MessaggioStampando(elenco, archivio.cartella.Percorso("stretto.pdf"));
    // The width needed depends on the font, so only the words before and after that number are
    // compared.
    EXPECT_TRUE(messaggio.startsWith(Testo(T::ReportNonStampabile) + "\nle colonne sono larghe "))
        << messaggio.toStdString();
    EXPECT_TRUE(messaggio.endsWith(" mm, la pagina 110 mm")) << messaggio.toStdString();
}

// The copy in the working folder gets another heading text, 218 instead of 960. Seeing that
// heading shows which file was read.
TEST_F(Report, TheWorkingFoldersFileComesFirst) {
    const qint32 elenco = archivio.AggiungiElenco(2);
    Scrivi(
        archivio.cartella.Percorso("ElAsse.rpt"),
        LeggiTesto(Sorgenti + "/ElAsse.rpt").replace("intestazione = 960", "intestazione = 218"));
    const std::optional<ContenutoReport> c =
        PreparaReportElenco(archivio.db, elenco, Lingua::Italiano);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->intestazione, "Elenco assegni");
}

TEST_F(Report, OnThePrinterAndInThePreview) {
    const qint32 elenco = ElencoGrande();
    // EseguiReportElenco has no language argument, so the report takes the language from the
    // program's state.
    Stato().LinguaCorrente = Lingua::Inglese;
    QPrinter stampante(QPrinter::HighResolution);
    const QString pdf = archivio.cartella.Percorso("stampante.pdf");
    stampante.setOutputFileName(pdf);
    ImpostaStampanteReport(&stampante);
    EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Stampante,
                       Testo(T::TitoloElencoAssegni));
    ImpostaStampanteReport(nullptr);
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
    const QStringList pagine = Pagine(pdf);
    ASSERT_FALSE(pagine.isEmpty());
    // One arg() fills both places, since it replaces each occurrence of the lowest marker: four
    // pages give "Page 4 of 4".
    EXPECT_TRUE(pagine.last().contains(QString("Page %1 of %1").arg(pagine.size())));

    int pagineAnteprima = 0;
    QString titolo;
    // The preview is modal and holds EseguiReportElenco until it is closed. The timer is therefore
    // started first and fires inside the event loop of that window.
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        titolo = w->windowTitle();
        auto* anteprima = w->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(anteprima, nullptr);
        pagineAnteprima = anteprima->pageCount();
        if (const QString foto = qEnvironmentVariable("ASSEGNI_SHOTS"); !foto.isEmpty()) {
            w->resize(900, 700);
            anteprima->setViewMode(QPrintPreviewWidget::FacingPagesView);
            anteprima->fitInView();
            // Lets the new size and the two-page view take effect before the picture is taken.
            QApplication::processEvents();
            w->grab().save(foto + "/anteprima-en.png");
        }
        // Without this the call below would not return.
        w->close();
    });
    EseguiReportElenco(archivio.db, elenco, DestinazioneReport::Anteprima,
                       Testo(T::ElencoAssegniStampa));
    EXPECT_EQ(titolo, "Checks list");
    // The preview must divide the list into as many pages as the printed report.
    EXPECT_EQ(pagineAnteprima, pagine.size());
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
}

} // namespace

namespace {

// "Stampa elenco" of the main window, its report window and its two buttons.
TEST(FinestraReport, TheMainWindowsPrintListButton) {
    // Works on the demonstration archive instead of the fixture's, and goes through the windows as
    // a user would, once in each language.
    CartellaTemporanea cartella;
    CreaDimostrazione(cartella.Percorso());
    for (const char* f : {"ElAsse.rpt", "ElAsseEN.rpt"})
        ASSERT_TRUE(QFile::copy(Sorgenti + "/" + f, cartella.Percorso(f)));
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    // The pictures are always taken; when no folder is named they go into the test's own.
    const QString foto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(foto));
    DialoghiScriptati dialoghi;
    QPrinter stampante(QPrinter::HighResolution);
    ImpostaStampanteReport(&stampante);
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const bool it = lingua == Lingua::Italiano;
        const QString suffisso = it ? "it" : "en";
        const QString pdf = cartella.Percorso("stampa-" + suffisso + ".pdf");
        stampante.setOutputFileName(pdf);
        // The language is set before the window is made and loaded, so that its texts come out in
        // it.
        ScriviLinguaCorrente(lingua);
        FrmAssegni f;
        f.Carica();
        f.show();
        // The widgets are found by object name. Renaming one in the program makes findChild return
        // a null pointer here.
        auto* txt = f.findChild<QLineEdit*>("txtElencoAssegni");
        auto* cmd = f.findChild<QPushButton*>("cmdStampaElenco");

        // No list named, or no number: the message, the focus into the box.
        struct Caso {
            const char* testo;
            // Blank text asks for a list, while text that is no number is answered as a code that
            // does not exist.
            T messaggio;
        } casi[] = {{"  ", T::IndicareElenco}, {"uno", T::CodiceInesistente}};
        for (const Caso& c : casi) {
            txt->setText(c.testo);
            dialoghi.mostrati.clear();
            dialoghi.Rispondi(Risposta::OK);
            QTest::mouseClick(cmd, Qt::LeftButton);
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(c.messaggio)}) << c.testo;
            // Asks the window for its own focus widget, which Qt keeps even when the window is not
            // the active one.
            EXPECT_EQ(f.focusWidget(), txt);
        }
        // The spaces around the number must not keep list 1 from being found.
        txt->setText(" 1 ");
        dialoghi.mostrati.clear();
        QString titoloAnteprima;
        // Has to be set before the click that opens the window, because that click returns only
        // when the window has been closed. What is done in here happens in between.
        AllaProssimaFinestra([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), "StmElencoAssegni");
            EXPECT_EQ(w->windowTitle(), it ? "Stampa elenco assegni" : "Print checks list");
            EXPECT_EQ(w->findChild<QLabel*>("lblTitolo")->text(),
                      it ? "Stampa elenco" : "Print list");
            EXPECT_EQ(w->findChild<QPushButton*>("cmdAnteprima")->text(),
                      it ? "Anteprima" : "Preview");
            // The ampersand that marks the access key is removed, so the key can change without
            // touching this check.
            EXPECT_EQ(w->findChild<QAction*>("mnuFileImposta")->text().remove(u'&'),
                      it ? "Imposta stampante" : "Printer setup");
            NienteTagliato(w);
            EXPECT_TRUE(w->grab().save(foto + "/StmElencoAssegni-" + suffisso + ".png"));
            QTest::mouseClick(w->findChild<QPushButton*>("cmdStampa"), Qt::LeftButton);
            // Preview after print: the same report, on the screen.
            AllaProssimaFinestra([&](QWidget* anteprima) {
                titoloAnteprima = anteprima->windowTitle();
                // Closes the preview so that the click which opened it can return.
                anteprima->close();
            });
            QTest::mouseClick(w->findChild<QPushButton*>("cmdAnteprima"), Qt::LeftButton);
            // Neither printing nor the preview closes the report window; it stays until cmdAnnulla
            // is pressed.
            EXPECT_TRUE(w->isVisible());
            QTest::mouseClick(w->findChild<QPushButton*>("cmdAnnulla"), Qt::LeftButton);
        });
        QTest::mouseClick(cmd, Qt::LeftButton);
        EXPECT_EQ(titoloAnteprima, it ? "Elenco assegni" : "Checks list");
        EXPECT_TRUE(dialoghi.mostrati.isEmpty());
        const QStringList pagine = Pagine(pdf);
        ASSERT_EQ(pagine.size(), 1);
        EXPECT_TRUE(pagine[0].contains("Tipografia Emiliana S.n.c."));
        EXPECT_TRUE(pagine[0].contains("Condominio Via Emilia 12"));
        // Decimals are written without closing zeros: one decimal here, though amounts are held to
        // four.
        EXPECT_TRUE(pagine[0].contains(it ? "14.951,9" : "14,951.9"));
        EXPECT_TRUE(pagine[0].contains(it ? "Pagina 1 di 1" : "Page 1 of 1"));
    }
    // The printer is a local of this test, so the report must let go of it before it is destroyed.
    ImpostaStampanteReport(nullptr);
}

} // namespace
