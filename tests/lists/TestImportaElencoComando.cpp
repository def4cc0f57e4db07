// "assegni import-list", run as a separate process on a fresh archive, a file and a server
// database alike.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Drives the import-list command from outside: a test writes a text file, starts the program in
// its own process, then checks exit status, output and error text, and reads the list back from
// the archive. SetUp gives each test a new archive with one empty list, for the engine chosen by
// the test parameter. Argomenti builds a command line aimed at that list and file, so File has to
// run before the process that reads them. Within one test the archive persists, so later runs see
// the rows that earlier ones stored. In these tests status 0 means success, 1 a run that failed,
// and 2 arguments that were refused.
class ImportaElencoComando : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        archivio = NuovoArchivioProva(GetParam(), cartella);
        ASSERT_FALSE(archivio.isEmpty());
        // The connection is local to SetUp, so it goes out of scope before a test starts the
        // program on the same archive.
        const Connessione db = Connessione::Apri(archivio);
        DistanziaChiavi(db);
        elenco = InserisciElenco(db, "Importati");
        file = cartella.Percorso("assegni.txt");
    }
    // Truncation lets one test reuse the path for several cases without remains of a longer
    // earlier content. The file closes when the helper returns, so the bytes are written out
    // before the program opens it. A failed ASSERT here leaves only this helper, not the calling
    // test.
    void File(const QByteArray& contenuto) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(contenuto), contenuto.size());
    }
    // The common options come first and the test's own follow, so a test can leave out a required
    // option but cannot drop the list or the file.
    QStringList Argomenti(const QStringList& altri) const {
        return QStringList{"import-list",           "--database", archivio, "--list",
                           QString::number(elenco), "--file",     file} +
               altri;
    }
    // A new connection on each call reads what the other process left in the archive, not rows
    // held from before the run.
    QList<Assegno> Assegni() const { return AssegniElenco(Connessione::Apri(archivio), elenco); }
    CartellaTemporanea cartella;
    QString archivio;
    QString file;
    qint32 elenco = 0;
};
ENTRAMBI_I_MOTORI(ImportaElencoComando);

TEST_P(ImportaElencoComando, ReadsDatesAndAmountsByTheLanguage) {
    const struct {
        const char* lingua;
        const char* riga;
        const char* conto;
    } casi[] = {
        {"it", "Rossi|15/03/2026|1.234,50\n", "1 assegno aggiunto\n"},
        {"en", "Rossi|03/15/2026|1,234.50\n", "1 check added\n"},
    };
    // Both rows land in the same list, hence --append: the second run finds the cheque of the
    // first. The last element is then the row just imported.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lingua);
        File(c.riga);
        const Esito e = Esegui(Argomenti({"--separator", "|", "--payee", "1", "--date", "2",
                                          "--amount", "3", "--language", c.lingua, "--append"}));
        EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
        EXPECT_EQ(e.uscita, c.conto);
        const Assegno a = Assegni().constLast();
        EXPECT_EQ(a.intestazione, "Rossi");
        EXPECT_EQ(a.data, QDate(2026, 3, 15));
        // Amounts are compared as integers in ten-thousandths: 1234.50 times 10000 is 12345000,
        // whichever separators the language uses.
        EXPECT_EQ(a.importo, 12345000);
    }
    EXPECT_EQ(Assegni().size(), 2);
}

TEST_P(ImportaElencoComando, TabSeparatorAndEveryField) {
    // The blank line between the two rows must neither count as a cheque nor use up a number:
    // Milano gets ordinal 2. Its row ends in two tabs, so fields 5 and 6 are present but empty.
    File("Bologna\t15/03/2026\tRossi\t10\tAffitto\tAnna\n\nMilano\t16/03/2026\tBianchi\t20\t"
         "\t\n");
    const Esito e = Esegui(
        Argomenti({"--separator", "tab", "--city", "1", "--date", "2", "--payee", "3", "--amount",
                   "4", "--reason", "5", "--signature", "6", "--language", "it"}));
    ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
    EXPECT_EQ(e.uscita, "2 assegni aggiunti\n");
    const QList<Assegno> a = Assegni();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].causa, QString("Affitto"));
    EXPECT_EQ(a[0].firma, QString("Anna"));
    EXPECT_EQ(a[1].citta, "Milano");
    EXPECT_EQ(a[1].ordinale, 2);
    EXPECT_EQ(a[1].firma, QString(""));
}

TEST_P(ImportaElencoComando, AFaultStoresNothingAndNamesTheLine) {
    const struct {
        QStringList file, server; // what the store does on its own, in each one's dialect
        const char* righe;
        const char* errore;
    } casi[] = {
        {{}, {}, "Rossi,10\nBianchi,dieci\n", "Line 2: the amount in field 2 is not valid"},
        {{},
         {},
         "Rossi,10\nBianchi,1.234\n",
         "Line 2: the amount in field 2 has more than two decimals"},
        {{},
         {},
         "Rossi,10\n\xE2\x80\xAEossoR oiraM,20\n",
         "Line 2: field 1 holds an invisible character or one that turns the direction of writing"},
        // The count is what the archive holds after the write, not what was sent.
        {{"CREATE TRIGGER Via AFTER INSERT ON DettaglioElenco BEGIN DELETE FROM DettaglioElenco "
          "WHERE Indice = NEW.Indice; END"},
         {"CREATE FUNCTION via() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN DELETE FROM "
          "DettaglioElenco WHERE Indice = NEW.Indice; RETURN NULL; END$$",
          "CREATE TRIGGER Via AFTER INSERT ON DettaglioElenco FOR EACH ROW EXECUTE FUNCTION via()"},
         "Rossi,10\nBianchi,20\n",
         "after the write the list holds 0 new checks instead of 2"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.errore);
        for (const QString& sql : GetParam() == MotoreProva::File ? c.file : c.server)
            Connessione::Apri(archivio).Esegui(sql);
        File(c.righe);
        const Esito e = Esegui(
            Argomenti({"--separator", ",", "--payee", "1", "--amount", "2", "--language", "en"}));
        EXPECT_EQ(e.stato, 1);
        // Standard output stays empty on failure, so a caller never reads a count of cheques that
        // were not stored.
        EXPECT_EQ(e.uscita, "");
        EXPECT_TRUE(e.errori.contains("Error on loading!")) << e.errori.toStdString();
        EXPECT_TRUE(e.errori.contains(c.errore)) << e.errori.toStdString();
        EXPECT_TRUE(Assegni().isEmpty());
    }
}

TEST_P(ImportaElencoComando, SkipsTheFirstLineAndCountsInTheLanguage) {
    File("Intestazione,Importo\nRossi,10\nBianchi,20\n");
    const QStringList base{"--separator", ",", "--payee", "1", "--amount", "2", "--append"};
    const Esito inglese =
        Esegui(Argomenti(base + QStringList{"--skip-first-line", "--language", "en"}));
    EXPECT_EQ(inglese.stato, 0) << inglese.errori.toStdString();
    EXPECT_EQ(inglese.uscita, "2 checks added\n");
    // Without it, the line of names is a cheque whose amount is no number.
    const Esito senza = Esegui(Argomenti(base + QStringList{"--language", "en"}));
    // The failed run must leave the two stored cheques alone; the total of three at the end, two
    // plus one, confirms that it added none.
    EXPECT_EQ(senza.stato, 1);
    EXPECT_TRUE(senza.errori.contains("Line 1: the amount in field 2 is not valid"))
        << senza.errori.toStdString();
    // The three bytes before Rossi are the UTF-8 byte order mark. A file that starts with it must
    // still import, and its single row calls for the singular wording.
    File("\xEF\xBB\xBFRossi,10\n");
    EXPECT_EQ(Esegui(Argomenti(base + QStringList{"--language", "it"})).uscita,
              "1 assegno aggiunto\n");
    const QList<Assegno> a = Assegni();
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].intestazione, "Rossi");
    EXPECT_EQ(a[1].intestazione, "Bianchi");
}

TEST_P(ImportaElencoComando, AListWithChequesNeedsAppend) {
    File("Rossi,10\n");
    const QStringList base{"--separator", ",", "--payee", "1", "--amount", "2", "--language", "en"};
    // No --append is needed here because the list is still empty; the same command is refused once
    // it holds a cheque.
    ASSERT_EQ(Esegui(Argomenti(base)).stato, 0);
    const Esito rifiuto = Esegui(Argomenti(base));
    EXPECT_EQ(rifiuto.stato, 1);
    EXPECT_TRUE(rifiuto.errori.contains("Selected list is not empty!"))
        << rifiuto.errori.toStdString();
    EXPECT_EQ(Assegni().size(), 1);
    const Esito aggiunta = Esegui(Argomenti(base + QStringList{"--append"}));
    EXPECT_EQ(aggiunta.stato, 0) << aggiunta.errori.toStdString();
    // Appended cheques continue the numbering of the list instead of starting again from 1.
    EXPECT_EQ(Assegni().constLast().ordinale, 2);
}

TEST_P(ImportaElencoComando, WrongArgumentsAreRefused) {
    File("Rossi,10\n");
    // 0 and 21 lie just outside the accepted range of 1 to 20. A lone space is refused although it
    // is one character, with the same message as two commas. The --bogus case is otherwise
    // complete, so only the unknown option can cause its refusal.
    const struct {
        QStringList argomenti;
        const char* errore;
    } casi[] = {
        {{"--separator", ",", "--payee", "0"}, "--payee takes a position from 1 to 20"},
        {{"--separator", ",", "--payee", "21"}, "--payee takes a position from 1 to 20"},
        {{"--separator", ",,", "--payee", "1"}, "--separator takes one character"},
        {{"--separator", " ", "--payee", "1"}, "--separator takes one character"},
        {{"--separator", ","}, "give the position of at least one field"},
        {{"--payee", "1"}, "--separator is required"},
        {{"--separator", ",", "--payee", "1", "--bogus"}, "unknown option --bogus"},
    };
    for (const auto& c : casi) {
        // Arguments the task cannot take.
        const Esito e = Esegui(Argomenti(c.argomenti));
        EXPECT_EQ(e.stato, 2) << c.errore;
        EXPECT_TRUE(e.errori.contains(c.errore)) << e.errori.toStdString();
    }
    // The command line is spelled out because Argomenti always names the existing list. List 99 is
    // well formed as an argument but absent from the archive, so the run fails with status 1
    // rather than 2.
    const Esito nessunElenco =
        Esegui({"import-list", "--database", archivio, "--list", "99", "--file", file,
                "--separator", ",", "--payee", "1", "--language", "en"});
    EXPECT_EQ(nessunElenco.stato, 1);
    EXPECT_TRUE(nessunElenco.errori.contains("Error on code!"))
        << nessunElenco.errori.toStdString();
    const Esito nessunFile = Esegui({"import-list", "--database", archivio, "--list", "1", "--file",
                                     "manca.txt", "--separator", ",", "--payee", "1"});
    EXPECT_EQ(nessunFile.stato, 1);
    EXPECT_TRUE(nessunFile.errori.contains("manca.txt: no such file"));
    EXPECT_TRUE(Assegni().isEmpty());
}

#if defined(__SANITIZE_ADDRESS__)
#define SOTTO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in a nested #if because a preprocessor without __has_feature could not
// parse the call, even behind a defined() check on the same line.
#define SOTTO_ADDRESS_SANITIZER 1
#endif
#endif

// Starts the program within 1 GiB of memory. A cap on the address space stops a program built
// with the address sanitizer before it starts (its shadow memory alone reserves terabytes of
// addresses): there the sanitizer's own caps, on its allocations and on what it keeps in
// memory, stand in for it.
void EntroUnGiB(QProcess& p) {
#ifdef SOTTO_ADDRESS_SANITIZER
    // Only variables already set on the QProcess are returned here, so its environment must be
    // assigned before this function runs; otherwise the child would get ASAN_OPTIONS alone.
    // Options already present are kept, and skipping empty parts avoids a stray colon when there
    // are none.
    QProcessEnvironment ambiente = p.processEnvironment();
    QStringList opzioni = ambiente.value("ASAN_OPTIONS").split(':', Qt::SkipEmptyParts);
    opzioni << "max_allocation_size_mb=1024"
            << "hard_rss_limit_mb=1024";
    ambiente.insert("ASAN_OPTIONS", opzioni.join(':'));
    p.setProcessEnvironment(ambiente);
#else
    // The modifier runs in the child between fork and exec, so the cap binds the program and not
    // the test process. Only async-signal-safe work belongs in it.
    p.setChildProcessModifier([] {
        // The shift gives 1073741824 bytes. Setting the hard limit as well as the soft one keeps
        // an unprivileged child from raising it again.
        const rlimit limite{rlim_t(1) << 30, rlim_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &limite);
    });
#endif
}

// A line is refused once it is longer than twenty fields of the archive can hold, before it is
// read whole: a file of gigabytes without a line end costs what a short file costs. The
// program runs within 1 GiB of memory, so that keeping such a line fails the run.
TEST_P(ImportaElencoComando, ALineLongerThanItsFieldsCanHoldIsRefusedUnread) {
    // Three runs of 21000 spaces plus "Rossi," and "10" make 63008 bytes, under the limit of
    // 65536, so the padding alone must not cause a refusal.
    const QByteArray spazi(21000, ' '); // three of them: a line within the limit
    const struct {
        QByteArray inizio;
        qint64 lunghezza;   // the file made this long with NULs (a sparse file), when above 0
        const char* errore; // nothing: accepted
    } casi[] = {
        {"Rossi,10\n", qint64(8) << 30, "Line 2: line longer than 65536 bytes"},
        {"Rossi,10\n" + QByteArray(70000, ' ') + "Bianchi,20\n", 0,
         "Line 2: line longer than 65536 bytes"},
        {"Rossi,10\n" + QByteArray(70000, 'x'), 0, "Line 2: line longer than 65536 bytes"},
        {spazi + "Rossi," + spazi + "10" + spazi + "\n", 0, nullptr},
    };
    // The accepted case comes last, since the refused ones expect an empty list. Its final count
    // of 1 also shows that none of them stored the valid first line.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.lunghezza ? "sparse" : c.inizio.left(12).constData());
        File(c.inizio);
        // Growing the file has to follow File, which truncates it. The result is 8 GiB, eight
        // times the memory allowed, and its second line never ends.
        if (c.lunghezza) {
            ASSERT_TRUE(QFile::resize(file, c.lunghezza));
        }
        const Esito e = Esegui(Argomenti({"--separator", ",", "--payee", "1", "--amount", "2",
                                          "--language", "en", "--append"}),
                               QProcessEnvironment::systemEnvironment(), EntroUnGiB);
        if (!c.errore) {
            EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
            EXPECT_EQ(Assegni().size(), 1);
            continue;
        }
        EXPECT_EQ(e.stato, 1);
        EXPECT_TRUE(e.errori.contains("Error on loading!")) << e.errori.toStdString();
        EXPECT_TRUE(e.errori.contains(c.errore)) << e.errori.toStdString();
        EXPECT_TRUE(Assegni().isEmpty());
    }
}

// A plain TEST, outside the fixture: help needs no archive, so it does not depend on the engine.
TEST(ImportaElencoComandoAiuto, HelpNamesEveryOption) {
    const Esito e = Esegui({"import-list", "--help"});
    EXPECT_EQ(e.stato, 0);
    for (const char* o :
         {"--database", "--list", "--file", "--separator", "--city", "--date", "--payee",
          "--amount", "--reason", "--signature", "--append", "--skip-first-line", "--language"})
        EXPECT_TRUE(e.uscita.contains(o)) << o;
    EXPECT_TRUE(e.uscita.startsWith("Usage: assegni import-list"));
    // The general help must list the command too, or a user could not discover it.
    EXPECT_TRUE(Esegui({"--help"}).uscita.contains("import-list"));
}

} // namespace
