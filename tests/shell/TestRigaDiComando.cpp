// The assegni program's own commands, run as a separate process.
#include "CartellaTemporanea.h"
#include "DiscoPiccolo.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/LettoreRighe.h"
#include "archive/Schema.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QStringList Contenuto(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
}

TEST(RigaDiComando, HelpAndVersionAnswerOnStandardOutput) {
    const Esito aiuto = Esegui({"--help"});
    EXPECT_EQ(aiuto.stato, 0);
    EXPECT_TRUE(aiuto.uscita.contains("create-archive FILE"));
    EXPECT_TRUE(aiuto.uscita.contains("print-cheques"));
    const Esito versione = Esegui({"--version"});
    EXPECT_EQ(versione.stato, 0);
    EXPECT_EQ(versione.uscita, "assegni 1.10\n");
    const Esito ignoto = Esegui({"--nessuno"});
    EXPECT_EQ(ignoto.stato, 1);
    EXPECT_TRUE(ignoto.errori.contains("--nessuno"));
}

// Every task refuses in one form: "assegni: ", the reason, and for wrong arguments the usage
// line of the task's own parser; a missing archive is said alike by every task that reads one.
TEST(RigaDiComando, EveryTaskRefusesInTheSameForm) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const QString manca = cartella.Percorso("manca.mdb");
    const QString pdf = cartella.Percorso("out.pdf");
    const QString json = cartella.Percorso("out.json");
    const QString uso = "\nUsage: assegni %1 [options]%2\n(see assegni %1 --help)\n";
    const struct {
        QStringList argomenti;
        QString errori;
    } casi[] = {
        {{"create-archive", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("create-archive", " FILE|URI")},
        {{"copy-archive", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("copy-archive", "")},
        {{"--demo", "--bogus"}, "assegni: unknown option --bogus" + uso.arg("--demo", " DIR")},
        {{"print-cheques", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("print-cheques", "")},
        {{"print-mask", "--bogus"}, "assegni: unknown option --bogus" + uso.arg("print-mask", "")},
        {{"print-report", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("print-report", "")},
        {{"export-models", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("export-models", "")},
        {{"import-models", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("import-models", " IN")},
        {{"import-list", "--bogus"},
         "assegni: unknown option --bogus" + uso.arg("import-list", "")},
        {{"print-cheques", "--database", manca, "--list", "1", "--model", "x", "--pdf", pdf},
         "assegni: " + manca + ": no such archive\n"},
        {{"print-mask", "--database", manca, "--model", "x", "--pdf", pdf},
         "assegni: " + manca + ": no such archive\n"},
        {{"print-report", "--database", manca, "--list", "1", "--pdf", pdf},
         "assegni: " + manca + ": no such archive\n"},
        {{"export-models", "--database", manca, "--out", json},
         "assegni: " + manca + ": no such archive\n"},
        {{"import-models", "--database", manca, demo}, "assegni: " + manca + ": no such archive\n"},
        {{"import-list", "--database", manca, "--list", "1", "--file", demo, "--separator", ";",
          "--payee", "1"},
         "assegni: " + manca + ": no such archive\n"},
        // The same refusal of the archive's own, whether the task prints or not.
        {{"print-cheques", "--database", demo, "--list", "1", "--model", "Nessuno", "--pdf", pdf,
          "--language", "en"},
         "assegni: " + Testo(T::ModelloInesistente, Lingua::Inglese) + "\n"},
        {{"print-mask", "--database", demo, "--model", "Nessuno", "--pdf", pdf, "--language", "en"},
         "assegni: " + Testo(T::ModelloInesistente, Lingua::Inglese) + "\n"},
        {{"export-models", "--database", demo, "--model", "Nessuno", "--out", json, "--language",
          "en"},
         "assegni: " + Testo(T::ModelloInesistente, Lingua::Inglese) + "\n"},
        {{"nessuno"}, "assegni: unknown command nessuno (see assegni --help)\n"},
    };
    for (const auto& c : casi) {
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.stato, 1) << c.argomenti.join(' ').toStdString();
        EXPECT_EQ(e.errori, c.errori) << c.argomenti.join(' ').toStdString();
        EXPECT_EQ(e.uscita, "") << c.argomenti.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(json));
}

// A server address with a password is refused by every task that takes an archive, before any
// connection is tried (nothing listens on port 1), and the password is never repeated.
TEST(RigaDiComando, AnAddressWithAPasswordIsRefusedByEveryTask) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    const QString pdf = cartella.Percorso("out.pdf");
    const QString json = cartella.Percorso("out.json");
    const QString copia = cartella.Percorso("copia.mdb");
    const QString rifiuto =
        "assegni: " + Testo(T::PasswordSullaRigaDiComando, Lingua::Inglese) + "\n";
    for (const QString uri :
         {"postgresql://clerk:segreto@127.0.0.1:1/archivio",
          "postgres://clerk@127.0.0.1:1/archivio?password=segreto",
          "postgresql:///archivio?host=/tmp&port=1&user=clerk&password=segreto"}) {
        const QStringList casi[] = {
            {"print-cheques", "--database", uri, "--list", "1", "--model", "x", "--pdf", pdf},
            {"print-mask", "--database", uri, "--model", "x", "--pdf", pdf},
            {"print-report", "--database", uri, "--list", "1", "--pdf", pdf},
            {"export-models", "--database", uri, "--out", json},
            {"import-models", "--database", uri, demo},
            {"import-list", "--database", uri, "--list", "1", "--file", demo, "--separator", ";",
             "--payee", "1"},
            {"copy-archive", "--from", uri, "--to", copia},
            {"copy-archive", "--from", demo, "--to", uri},
        };
        for (const QStringList& argomenti : casi) {
            const Esito e = Esegui(argomenti + QStringList{"--language", "en"});
            EXPECT_EQ(e.stato, 1) << argomenti.join(' ').toStdString();
            EXPECT_EQ(e.errori, rifiuto) << argomenti.join(' ').toStdString();
            EXPECT_EQ(e.uscita, "") << argomenti.join(' ').toStdString();
        }
        const Esito crea = Esegui({"create-archive", uri});
        EXPECT_EQ(crea.stato, 1);
        EXPECT_FALSE(crea.errori.contains("segreto")) << crea.errori.toStdString();
        EXPECT_TRUE(crea.errori.contains(Testo(T::PasswordSullaRigaDiComando, Lingua::Italiano)))
            << crea.errori.toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(json));
    EXPECT_FALSE(QFile::exists(copia));
}

TEST(RigaDiComando, CreateArchiveBuildsTheTablesAndRefusesAnExistingFile) {
    CartellaTemporanea cartella;
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    EXPECT_EQ(Esegui({"create-archive", nuovo}).stato, 0);
    EXPECT_TRUE(TabellaMancante(Connessione::Apri(nuovo)).isEmpty());

    const QString esistente = cartella.Percorso("esistente.mdb");
    {
        QFile f(esistente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dati preziosi");
    }
    const Esito rifiuto = Esegui({"create-archive", esistente});
    EXPECT_EQ(rifiuto.stato, 1);
    EXPECT_TRUE(rifiuto.errori.contains("already exists"));
    EXPECT_TRUE(rifiuto.uscita.isEmpty());
    QFile f(esistente);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dati preziosi");
    EXPECT_EQ(Esegui({"create-archive"}).stato, 1);
}

// Every row of the three tables, every field as the store gives it, in key order.
QList<QVariantList> Righe(const Connessione& db, const QString& tabella) {
    QList<QVariantList> righe;
    LettoreRighe l(db, "SELECT * FROM " + tabella + " ORDER BY Indice");
    while (l.Avanza()) {
        QVariantList riga;
        for (int i = 0; i < l.Colonne().size(); ++i)
            riga << l.Valore(i);
        righe << riga;
    }
    return righe;
}

// A copy keeps every key and field: lists with gaps in their numbers, a model added after
// others were removed, cheques with Null and empty texts. New keys then continue after the
// highest. An existing target is refused and left as it was.
TEST(RigaDiComando, CopyArchiveCopiesEveryRowWithItsKeys) {
    CartellaTemporanea cartella;
    const QString demo = CreaDimostrazione(cartella.Percorso("demo"));
    {
        Connessione db = Connessione::Apri(demo);
        QStringList campi = db.Colonne("TipiAssegni").mid(2);
        for (QString& c : campi)
            c = db.Identificatore(c);
        db.Esegui("INSERT INTO TipiAssegni (Indice, Descrizione, " + campi.join(", ") +
                  ") SELECT 25, 'Secondo modello', " + campi.join(", ") +
                  " FROM TipiAssegni WHERE Indice = 1");
        db.Esegui("INSERT INTO Elenchi (Indice, Descrizione) VALUES (17, 'Affitti'), "
                  "(9, 'Città vecchia')");
        db.Esegui("INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, "
                  "\"Città\", Intestazione, Firma, Causa) VALUES "
                  "(90, 17, 1, 123456789, '2026-01-31 10:20:30', 'Àosta', 'Ünico', NULL, ''), "
                  "(77, 9, 2, 1, '1899-12-30 00:00:00', '', '', '', NULL)");
        db.Esegui("DELETE FROM DettaglioElenco WHERE Indice = 2");
    }
    const QString copia = cartella.Percorso("copia.mdb");
    const Esito e = Esegui({"copy-archive", "--from", demo, "--to", copia, "--language", "en"});
    ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
    EXPECT_EQ(e.uscita, Testo(T::ArchivioCopiato, Lingua::Inglese).arg(2).arg(3).arg(6) + "\n");
    {
        const Connessione da = Connessione::Apri(demo);
        const Connessione a = Connessione::Apri(copia);
        for (const char* t : {"TipiAssegni", "Elenchi", "DettaglioElenco"})
            EXPECT_EQ(Righe(a, t), Righe(da, t)) << t;
        EXPECT_EQ(Righe(a, "Elenchi").size(), 3);
    }
    Connessione a = Connessione::Apri(copia);
    Cursore elenco = a.ApriTabella("Elenchi");
    elenco.AddNew();
    elenco.Imposta("Descrizione", QStringLiteral("Nuovo"));
    EXPECT_EQ(elenco.Update(), 18);

    const QByteArray prima = [&] {
        QFile f(copia);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Esito rifiuto = Esegui({"copy-archive", "--from", demo, "--to", copia});
    EXPECT_EQ(rifiuto.stato, 1);
    EXPECT_TRUE(rifiuto.errori.contains("already exists")) << rifiuto.errori.toStdString();
    EXPECT_EQ(rifiuto.uscita, "");
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), prima);
    EXPECT_EQ(Contenuto(cartella.Percorso("")).size(), 2)
        << Contenuto(cartella.Percorso("")).join(' ').toStdString();
}

TEST(RigaDiComando, DemoMakesAReadyFolder) {
    CartellaTemporanea cartella;
    const Esito demo = Esegui({"--demo", cartella.Percorso("demo")});
    ASSERT_EQ(demo.stato, 0) << demo.errori.toStdString();
    const QString archivio = demo.uscita.trimmed();
    QFile ini(cartella.Percorso("demo/Assegni.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(ini.readLine()).trimmed(), archivio);
    Connessione db = Connessione::Apri(archivio);
    EXPECT_EQ(db.Query("SELECT * FROM TipiAssegni WHERE \"UnitàMisura\" = '0'").RecordCount(), 1);
    EXPECT_GE(db.Query("SELECT * FROM DettaglioElenco WHERE Elenco = 1").RecordCount(), 3);
}

// The tasks that do not print run with no platform plugin at all: one that cannot be loaded
// and no display. A task that prints loads one and still works.
TEST(RigaDiComando, TheTasksThatDoNotPrintNeedNoPlatform) {
    CartellaTemporanea cartella;
    QProcessEnvironment senza = QProcessEnvironment::systemEnvironment();
    senza.remove(QStringLiteral("DISPLAY"));
    senza.remove(QStringLiteral("WAYLAND_DISPLAY"));
    senza.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("nonexistent-platform"));
    const QString demo = cartella.Percorso("demo");
    const QString archivio = demo + "/Dimostrazione.mdb";
    const QString modelli = cartella.Percorso("modelli.json");
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    const QString testo = cartella.Percorso("elenco.txt");
    ScriviFile(testo, "Roma|15/03/2026|Rossi Mario|12,50\n");
    const QStringList compiti[] = {
        {"--help"},
        {"--version"},
        {"import-list", "--help"},
        {"create-archive", nuovo},
        {"--demo", demo},
        {"export-models", "--database", archivio, "--out", modelli},
        {"import-models", "--database", nuovo, modelli},
        {"import-list", "--database", archivio, "--list", "1", "--file", testo, "--separator", "|",
         "--city", "1", "--date", "2", "--payee", "3", "--amount", "4", "--append"},
    };
    for (const QStringList& compito : compiti) {
        const Esito e = Esegui(compito, senza);
        EXPECT_EQ(e.stato, 0) << compito.join(' ').toStdString() << ": " << e.errori.toStdString();
        EXPECT_FALSE(e.uscita.isEmpty() && compito.size() <= 2 && compito[0] != "create-archive")
            << compito.join(' ').toStdString();
    }
    EXPECT_EQ(Connessione::Apri(archivio)
                  .Query("SELECT * FROM DettaglioElenco WHERE Elenco = 1")
                  .RecordCount(),
              6);
    EXPECT_EQ(Connessione::Apri(nuovo).Query("SELECT * FROM TipiAssegni").RecordCount(), 1);
    // Printing needs its platform: it fails with that one, and works without a display.
    const QStringList stampa = {"print-cheques",
                                "--database",
                                archivio,
                                "--list",
                                "1",
                                "--model",
                                "Banca Popolare A4",
                                "--pdf",
                                cartella.Percorso("assegni.pdf")};
    EXPECT_NE(Esegui(stampa, senza).stato, 0);
    senza.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const Esito stampato = Esegui(stampa, senza);
    EXPECT_EQ(stampato.stato, 0) << stampato.errori.toStdString();
    EXPECT_TRUE(TestoPdf(cartella.Percorso("assegni.pdf")).contains("Emiliana"));
}

TEST(RigaDiComando, EveryTaskAnswersItsHelpNamingEveryOption) {
    struct Caso {
        QStringList argomenti;
        QStringList nomi;
        QStringList assenti;
    } casi[] = {
        {{"print-cheques", "--help"},
         {"assegni print-cheques", "--database", "--list", "--model", "--pdf", "--first-sheet",
          "--no-header-first-sheet", "--print-date", "--language", "--help"},
         {}},
        // Help comes first, whatever else is given or missing.
        {{"print-cheques", "--list", "1", "-h"}, {"--database", "--print-date"}, {}},
        {{"print-mask", "--help"},
         {"assegni print-mask", "--database", "--model", "--pdf", "--language", "--help"},
         {"--list", "--first-sheet", "--print-date"}},
        {{"create-archive", "--help"}, {"assegni create-archive", "FILE", "--help"}, {}},
        {{"--demo", "--help"}, {"assegni --demo", "DIR", "--help"}, {}},
        {{"--help"},
         {"create-archive FILE", "--demo DIR", "print-cheques", "print-mask", "--version"},
         {}},
    };
    for (const Caso& c : casi) {
        const QString nome = c.argomenti.join(' ');
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.stato, 0) << nome.toStdString();
        EXPECT_EQ(e.errori, "") << nome.toStdString();
        for (const QString& n : c.nomi)
            EXPECT_TRUE(e.uscita.contains(n)) << nome.toStdString() << ": " << n.toStdString();
        for (const QString& n : c.assenti)
            EXPECT_FALSE(e.uscita.contains(n)) << nome.toStdString() << ": " << n.toStdString();
    }
}

TEST(RigaDiComando, CreateArchiveRefusesAnEmptyNameAndLeavesNothingWhenItFails) {
    CartellaTemporanea cartella;
    const struct {
        const char* nome;
        QStringList argomenti;
    } rifiuti[] = {
        {"empty name", {"create-archive", ""}},
        {"two names", {"create-archive", "a.mdb", "b.mdb"}},
        {"under a missing folder", {"create-archive", cartella.Percorso("manca/a.mdb")}},
        {"a folder", {"create-archive", cartella.Percorso()}},
    };
    for (const auto& r : rifiuti) {
        const Esito e = Esegui(r.argomenti);
        EXPECT_EQ(e.stato, 1) << r.nome;
        EXPECT_TRUE(e.errori.startsWith("assegni: ")) << r.nome;
        EXPECT_EQ(Contenuto(cartella.Percorso()), QStringList()) << r.nome;
    }

    DiscoPiccolo disco(cartella.Percorso("disco"), "12k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString pieno = cartella.Percorso("disco/nuovo.mdb");
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        // The second attempt meets the full disk again, not a file left by the first.
        const Esito e = Esegui({"create-archive", pieno});
        EXPECT_EQ(e.stato, 1);
        EXPECT_FALSE(e.errori.contains("already exists")) << e.errori.toStdString();
        EXPECT_EQ(disco.Contenuto(), QStringList());
    }
    const Esito demo = Esegui({"--demo", cartella.Percorso("disco/demo")});
    EXPECT_EQ(demo.stato, 1);
    EXPECT_EQ(demo.uscita, "");
    EXPECT_EQ(disco.Contenuto(), QStringList());
}

TEST(RigaDiComando, DemoRefusesAFolderThatHoldsItsFiles) {
    CartellaTemporanea cartella;
    for (const char* file : {"Dimostrazione.mdb", "Assegni.ini"}) {
        const QString dir = cartella.Percorso(file) + ".dir";
        QDir().mkdir(dir);
        ScriviFile(dir + "/" + file, "dati preziosi");
        const Esito e = Esegui({"--demo", dir});
        EXPECT_EQ(e.stato, 1) << file;
        EXPECT_TRUE(e.errori.contains("already exists")) << file;
        EXPECT_EQ(e.uscita, "") << file;
        EXPECT_EQ(Contenuto(dir), QStringList{file}) << file;
        EXPECT_EQ(LeggiFile(dir + "/" + file), "dati preziosi") << file;
    }
    EXPECT_EQ(Esegui({"--demo"}).stato, 1);
    EXPECT_EQ(Esegui({"--demo", ""}).stato, 1);
}

// A demo archive and the options that print its list or its model's mask.
class Stampa : public ::testing::Test {
protected:
    void SetUp() override { archivio = CreaDimostrazione(cartella.Percorso("demo")); }
    QStringList Argomenti(const QString& compito, const QString& database,
                          const QString& pdf) const {
        QStringList a{compito, "--database", database,     "--model", "Banca Popolare A4",
                      "--pdf", pdf,          "--language", "it"};
        if (compito == "print-cheques")
            a << "--list"
              << "1";
        return a;
    }
    CartellaTemporanea cartella;
    QString archivio;
};

TEST_F(Stampa, PrintingOverTheArchiveIsRefusedWhateverItsSpelling) {
    QFile::link(archivio, cartella.Percorso("collegamento.pdf"));
    const QByteArray prima = LeggiFile(archivio);
    const QString spellings[] = {
        archivio,
        "demo/Dimostrazione.mdb",
        "./demo/../demo//Dimostrazione.mdb",
        cartella.Percorso("collegamento.pdf"),
    };
    for (const char* compito : {"print-cheques", "print-mask"}) {
        for (const QString& pdf : spellings) {
            const Esito e = Esegui(Argomenti(compito, archivio, pdf));
            EXPECT_EQ(e.stato, 1) << compito << " " << pdf.toStdString();
            EXPECT_TRUE(
                e.errori.startsWith("assegni: " + Testo(T::FileStampaEDatabase, Lingua::Italiano)))
                << e.errori.toStdString();
            EXPECT_EQ(LeggiFile(archivio), prima) << compito << " " << pdf.toStdString();
        }
    }
    // Through a link the archive is as much in use as by its own name.
    const Esito e = Esegui(
        Argomenti("print-mask", cartella.Percorso("collegamento.pdf"), "demo/Dimostrazione.mdb"));
    EXPECT_EQ(e.stato, 1);
    EXPECT_EQ(LeggiFile(archivio), prima);
}

TEST_F(Stampa, AnArchiveThatIsIncompleteOrNoRegularFileIsRefused) {
    const QString incompleto = cartella.Percorso("incompleto.mdb");
    CreaArchivioVuoto(incompleto);
    {
        Connessione db = Connessione::Apri(incompleto);
        DefinizioneTabella t = DefinizioneTipiAssegni();
        t.campi.removeIf([](const Campo& c) { return c.nome == "DataX"; });
        db.EliminaTabella(t.nome);
        db.CreaTabella(t);
    }
    const QString fifo = cartella.Percorso("fifo.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString database;
        QString messaggio; // the start of standard error
    } casi[] = {
        {incompleto,
         "assegni: " + Testo(T::CampoMancante, Lingua::Italiano) + " 'TipiAssegni.DataX'.\n" +
             Testo(T::DatabaseNonSelezionabile, Lingua::Italiano) + " (" + incompleto + ")."},
        {fifo, "assegni: "},
        {"/dev/zero", "assegni: "},
        {cartella.Percorso(), "assegni: "},
    };
    const QString pdf = cartella.Percorso("out.pdf");
    for (const auto& c : casi) {
        for (const char* compito : {"print-cheques", "print-mask"}) {
            const Esito e = Esegui(Argomenti(compito, c.database, pdf));
            EXPECT_EQ(e.stato, 1) << compito << " " << c.database.toStdString();
            EXPECT_TRUE(e.errori.startsWith(c.messaggio)) << e.errori.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

// A run of the program with arguments given as bytes, which need not be UTF-8 (QProcess would
// change such a byte): bash makes each one from its \xHH escapes.
Esito EseguiByte(const QList<QByteArray>& argomenti) {
    const QString comando =
        R"sh(p=(); for x in "$@"; do p+=("$(printf '%b' "$x")"); done; exec "${p[@]}")sh";
    QStringList a{"-c", comando, "bash", ASSEGNI_PROGRAMMA};
    for (const QByteArray& argomento : argomenti) {
        QString scritto;
        for (const char c : argomento)
            scritto += static_cast<unsigned char>(c) >= 0x80 || c == '\\'
                           ? QString("\\x%1").arg(static_cast<unsigned char>(c), 2, 16, QChar('0'))
                           : QString(QChar(c));
        a << scritto;
    }
    QProcess p;
    p.start("bash", a);
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray LeggiByte(const QByteArray& nome) {
    const int fd = ::open(nome.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "(missing)";
    QByteArray dati;
    char blocco[4096];
    for (ssize_t n; (n = ::read(fd, blocco, sizeof blocco)) > 0;)
        dati.append(blocco, n);
    ::close(fd);
    return dati;
}

// A name that is not UTF-8 (Latin-1 "é" here) is the file written and the archive opened, byte
// for byte: never the name Qt would make of it, with U+FFFD in the byte's place, which already
// holds a file of its own.
TEST_F(Stampa, FileNamesThatAreNotUtf8AreWrittenAndOpenedByTheirBytes) {
    const QByteArray dir = QFile::encodeName(cartella.Percorso()) + '/';
    const QByteArray demo = QFile::encodeName(archivio);
    const QByteArray e = "\xE9", sostituto = "\xEF\xBF\xBD";
    const struct {
        QList<QByteArray> argomenti;
        QByteArray scritto; // named with "@" where the byte goes
    } casi[] = {
        {{"print-report", "--database", demo, "--list", "1", "--pdf", dir + "rep@.pdf"},
         "rep@.pdf"},
        {{"export-models", "--database", demo, "--out", dir + "mod@.json"}, "mod@.json"},
        {{"create-archive", dir + "arch@.mdb"}, "arch@.mdb"},
        {{"copy-archive", "--from", demo, "--to", dir + "copia@.mdb"}, "copia@.mdb"},
        {{"print-cheques", "--database", dir + "copia@.mdb", "--list", "1", "--model",
          "Banca Popolare A4", "--pdf", dir + "assegni@.pdf"},
         "assegni@.pdf"},
        {{"--demo", dir + "demo@"}, "demo@/Dimostrazione.mdb"},
    };
    for (const auto& c : casi) {
        const QString sostituito =
            cartella.Percorso(QString::fromUtf8(QByteArray(c.scritto).replace("@", sostituto)));
        QDir().mkpath(QFileInfo(sostituito).absolutePath());
        ScriviFile(sostituito, "prima");
    }
    for (const auto& c : casi) {
        QList<QByteArray> argomenti = c.argomenti;
        for (QByteArray& a : argomenti)
            a.replace("@", e);
        const Esito esito = EseguiByte(argomenti);
        EXPECT_EQ(esito.stato, 0) << c.scritto.constData() << ": " << esito.errori.toStdString();
        const QByteArray nome = dir + QByteArray(c.scritto).replace("@", e);
        EXPECT_NE(LeggiByte(nome), "(missing)") << c.scritto.constData();
        EXPECT_EQ(LeggiByte(dir + QByteArray(c.scritto).replace("@", sostituto)), "prima")
            << c.scritto.constData();
    }
    // The demo's settings name its archive by the same bytes, and open it.
    EXPECT_EQ(LeggiByte(dir + "demo" + e + "/Assegni.ini"),
              dir + "demo" + e + "/Dimostrazione.mdb\n");
    // What the new archive and the copy take in from files of such names.
    ScriviFile(cartella.Percorso("righe.txt"), "Rossi,10\nBianchi,20\n");
    ASSERT_EQ(::rename(QFile::encodeName(cartella.Percorso("righe.txt")).constData(),
                       (dir + "righe" + e + ".txt").constData()),
              0);
    const Esito modelli = EseguiByte(
        {"import-models", "--database", dir + "arch" + e + ".mdb", dir + "mod" + e + ".json"});
    EXPECT_EQ(modelli.stato, 0) << modelli.errori.toStdString();
    const Esito righe =
        EseguiByte({"import-list", "--database", dir + "copia" + e + ".mdb", "--list", "1",
                    "--file", dir + "righe" + e + ".txt", "--separator", ",", "--payee", "1",
                    "--amount", "2", "--append", "--language", "en"});
    EXPECT_EQ(righe.stato, 0) << righe.errori.toStdString();
    EXPECT_EQ(righe.uscita, "2 cheques added\n");
    // A refusal names the file by its bytes too.
    const Esito manca =
        EseguiByte({"import-list", "--database", dir + "copia" + e + ".mdb", "--list", "1",
                    "--file", dir + "manca" + e + ".txt", "--separator", ",", "--payee", "1"});
    EXPECT_EQ(manca.stato, 1);
    EXPECT_TRUE(manca.errori.contains(QString::fromUtf8(dir) + "manca\uFFFD.txt: no such file"))
        << manca.errori.toStdString();
}

// The engine sorts a long list's report in its temporary folder: when that folder is full the
// message names it, not the archive's disk, which has room; an archive on a full disk is still
// said to be one.
TEST_F(Stampa, AFullTemporaryFolderIsNamedNotTheArchivesDisk) {
    QByteArray righe;
    for (int i = 0; i < 30000; ++i)
        righe += QStringLiteral("Rossi %1,%2,Bologna,Causale %1\n").arg(i).arg(i + 1).toUtf8();
    ScriviFile(cartella.Percorso("lunga.txt"), righe);
    const QStringList importa{
        "import-list", "--list",     "1",       "--file",    cartella.Percorso("lunga.txt"),
        "--separator", ",",          "--payee", "1",         "--amount",
        "2",           "--city",     "3",       "--reason",  "4",
        "--append",    "--language", "it",      "--database"};
    ASSERT_EQ(Esegui(importa + QStringList{archivio}).stato, 0);
    DiscoPiccolo disco(cartella.Percorso("disco"), "8m");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString sulDisco = cartella.Percorso("disco/Pieno.mdb");
    ASSERT_TRUE(QFile::copy(archivio, sulDisco));
    {
        QFile pieno(cartella.Percorso("disco/pieno"));
        ASSERT_TRUE(pieno.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(4096, 'x');
        while (pieno.write(blocco) == blocco.size()) {
        }
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TMPDIR", cartella.Percorso("disco"));
    const struct {
        const char* nome;
        QStringList argomenti;
        QString messaggio;
    } casi[] = {
        {"the temporary folder full",
         {"print-report", "--database", archivio, "--list", "1", "--pdf",
          cartella.Percorso("r.pdf"), "--language", "it"},
         Testo(T::CartellaProvvisoriaPiena, Lingua::Italiano) + " " + cartella.Percorso("disco") +
             "\n"},
        {"the archive's disk full too", importa + QStringList{sulDisco},
         Testo(T::DiscoArchivioPieno, Lingua::Italiano) + "\n"},
    };
    for (const auto& c : casi) {
        const Esito e = Esegui(c.argomenti, ambiente);
        EXPECT_EQ(e.stato, 1) << c.nome;
        EXPECT_TRUE(e.errori.startsWith("assegni: " + c.messaggio))
            << c.nome << ": " << e.errori.toStdString();
    }
    EXPECT_FALSE(QFile::exists(cartella.Percorso("r.pdf")));
}

// Needs the PDF surface that writes through a temporary file and reports a failed write.
TEST_F(Stampa, AFullDiskOrADeviceFailsAndLeavesTheOutputAsItWas) {
    for (const char* compito : {"print-cheques", "print-mask"}) {
        const Esito e = Esegui(Argomenti(compito, archivio, "/dev/full"));
        EXPECT_EQ(e.stato, 1) << compito;
        EXPECT_FALSE(e.errori.isEmpty()) << compito;
        struct stat s {};
        ASSERT_EQ(::stat("/dev/full", &s), 0);
        EXPECT_TRUE(S_ISCHR(s.st_mode)) << compito;
    }

    DiscoPiccolo disco(cartella.Percorso("disco"), "64k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    // Sheets enough that the first writes fail while the run still draws, not at its end.
    {
        const Connessione db = Connessione::Apri(archivio);
        for (qint32 i = 0; i < 300; ++i) {
            Assegno a;
            a.elenco = 1;
            a.importo = 12345000 + i;
            a.data = QDate(2026, 5, 4);
            a.citta = "Bologna";
            a.intestazione = QString("Rossi %1").arg(i);
            AggiungiAssegno(db, a);
        }
    }
    const QString pdf = cartella.Percorso("disco/out.pdf");
    ScriviFile(pdf, "la stampa di ieri");
    {
        // Fills the disk to its last byte.
        QFile pieno(cartella.Percorso("disco/pieno"));
        ASSERT_TRUE(pieno.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray blocco(1024, 'x');
        while (pieno.write(blocco) == blocco.size()) {
        }
    }
    for (const char* compito : {"print-cheques", "print-mask"}) {
        const Esito e = Esegui(Argomenti(compito, archivio, pdf));
        EXPECT_EQ(e.stato, 1) << compito;
        // The reason, as every task that writes a file gives it.
        EXPECT_EQ(e.errori, "assegni: " + Testo(T::FileNonScritto, Lingua::Italiano) + " \"" + pdf +
                                "\"\n" + Testo(T::DiscoPieno, Lingua::Italiano) + "\n")
            << compito;
        EXPECT_EQ(LeggiFile(pdf), "la stampa di ieri") << compito;
        EXPECT_EQ(disco.Contenuto(), QStringList({"out.pdf", "pieno"})) << compito;
    }
}

} // namespace

namespace {

// What a path is, not following a link: a FIFO stays a FIFO, a link a link to the same place.
QString Genere(const QString& percorso) {
    struct stat s {};
    if (::lstat(QFile::encodeName(percorso).constData(), &s) != 0)
        return "missing";
    if (S_ISLNK(s.st_mode))
        return "link to " + QFile::symLinkTarget(percorso);
    return S_ISFIFO(s.st_mode) ? "fifo" : S_ISDIR(s.st_mode) ? "folder" : "other";
}

TEST_F(Stampa, EveryOutputThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    const QString fifo = cartella.Percorso("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, cartella.Percorso("alla-fifo")));
    // As root a fault would replace the device the link names: then a device of the test's own.
    QString dispositivo = "/dev/null";
    if (::geteuid() == 0) {
        dispositivo = cartella.Percorso("nullo");
        ASSERT_EQ(
            ::mknod(QFile::encodeName(dispositivo).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_TRUE(QFile::link(dispositivo, cartella.Percorso("al-dispositivo")));
    ASSERT_TRUE(QDir(cartella.Percorso()).mkdir("cartella"));
    // A link to nowhere: the new file would take the link's place.
    ASSERT_TRUE(QFile::link(cartella.Percorso("mancante.pdf"), cartella.Percorso("a-nulla")));
    const QStringList uscite{fifo, cartella.Percorso("alla-fifo"),
                             cartella.Percorso("al-dispositivo"), cartella.Percorso("cartella"),
                             cartella.Percorso("a-nulla")};
    const QList<QStringList> compiti{
        {"export-models", "--database", archivio, "--out", "@"},
        {"print-cheques", "--database", archivio, "--list", "1", "--model", "Banca Popolare A4",
         "--pdf", "@"},
        {"print-mask", "--database", archivio, "--model", "Banca Popolare A4", "--pdf", "@"},
        {"print-report", "--database", archivio, "--list", "1", "--pdf", "@"},
    };
    const QByteArray prima = LeggiFile(archivio);
    for (const QStringList& compito : compiti) {
        for (const QString& uscita : uscite) {
            const QString genere = Genere(uscita);
            QStringList argomenti = compito;
            argomenti.replace(argomenti.indexOf("@"), uscita);
            const Esito e = Esegui(argomenti << "--language"
                                             << "en");
            const std::string caso = (compito[0] + " " + uscita).toStdString();
            EXPECT_EQ(e.stato, 1) << caso;
            EXPECT_EQ(e.errori, "assegni: " + Testo(T::ScritturaNonFileNormale, Lingua::Inglese) +
                                    "\n" + uscita + "\n")
                << caso;
            EXPECT_EQ(Genere(uscita), genere) << caso;
        }
    }
    EXPECT_EQ(LeggiFile(archivio), prima);
    QStringList dopo{"a-nulla", "al-dispositivo", "alla-fifo", "cartella", "demo", "fifo"};
    if (::geteuid() == 0)
        dopo << "nullo";
    EXPECT_EQ(Contenuto(cartella.Percorso()), dopo);
    struct stat s {};
    EXPECT_TRUE(::stat(QFile::encodeName(dispositivo).constData(), &s) == 0 && S_ISCHR(s.st_mode));
}

// Settings whose file is a FIFO would block every task on opening it: they are left alone,
// said once, and the task runs on the defaults. A task that still waits fails on the limit.
TEST_F(Stampa, SettingsThatAreNoRegularFileAreIgnoredWithANotice) {
    const QString configurazione = cartella.Percorso("configurazione");
    ASSERT_TRUE(QDir().mkpath(configurazione + "/Assegni"));
    const QString fifo = configurazione + "/Assegni/Assegni.conf";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("XDG_CONFIG_HOME", configurazione);
    const QString pdf = cartella.Percorso("maschera.pdf");
    const QString json = cartella.Percorso("modelli.json");
    const QList<QStringList> compiti{
        {"export-models", "--database", archivio, "--out", json},
        {"print-mask", "--database", archivio, "--model", "Banca Popolare A4", "--pdf", pdf},
        {"print-cheques", "--database", archivio, "--list", "1", "--model", "Banca Popolare A4",
         "--pdf", pdf},
    };
    for (const QStringList& compito : compiti) {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(ASSEGNI_PROGRAMMA, compito);
        const bool finito = p.waitForFinished(15000);
        if (!finito) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(finito) << compito[0].toStdString() << " waits on the settings";
        EXPECT_EQ(p.exitCode(), 0) << compito[0].toStdString();
        // No language stored can be read: Italian, the default.
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()),
                  Testo(T::ImpostazioniNonFileNormale, Lingua::Italiano) + "\n" + fifo + "\n")
            << compito[0].toStdString();
    }
    EXPECT_TRUE(LeggiFile(json).startsWith("["));
    EXPECT_TRUE(LeggiFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(Genere(fifo), "fifo");
}

} // namespace
