// The command line's tasks on a full disk and on files the user may not write: a task that
// would write (a print run writes its print register) is refused with a message and exit 1
// and leaves nothing behind; one that only reads still works; the archive stays as it was and
// whole.
#include "CartellaTemporanea.h"
#include "DiscoPiccolo.h"
#include "Guasti.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "base/Lingua.h"
#include "base/Testi.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// What a task writes besides its output on standard output.
enum class Scrive { Archivio, Cartella, Niente };

// @ARCHIVIO is the archive under the fault, @GUASTA the folder under it, @USCITA a folder
// without fault; @RIGHE and @MODELLI are the files imported.
const struct Compito {
    const char* nome;
    QStringList argomenti;
    Scrive scrive;
    const char* scritto; // what it makes when it works: a file, or a folder of files
} Compiti[] = {
    {"create-archive",
     {"create-archive", "@GUASTA/nuovo.mdb"},
     Scrive::Cartella,
     "@GUASTA/nuovo.mdb"},
    {"--demo", {"--demo", "@GUASTA/demo"}, Scrive::Cartella, "@GUASTA/demo"},
    {"import-list",
     {"import-list", "--database", "@ARCHIVIO", "--list", "1", "--file", "@RIGHE", "--separator",
      ";", "--payee", "1", "--amount", "2", "--append", "--language", "it"},
     Scrive::Archivio,
     nullptr},
    {"import-models",
     {"import-models", "--database", "@ARCHIVIO", "@MODELLI", "--language", "it"},
     Scrive::Archivio,
     nullptr},
    // A print run records its cheques in the archive's print register before they print: an
    // archive that cannot take them prints nothing.
    {"print-cheques into the folder",
     {"print-cheques", "--database", "@ARCHIVIO", "--list", "1", "--model", "Banca Popolare A4",
      "--pdf", "@GUASTA/assegni.pdf", "--language", "it"},
     Scrive::Archivio,
     "@GUASTA/assegni.pdf"},
    {"export-models into the folder",
     {"export-models", "--database", "@ARCHIVIO", "--out", "@GUASTA/modelli.json"},
     Scrive::Cartella,
     "@GUASTA/modelli.json"},
    {"print-cheques elsewhere",
     {"print-cheques", "--database", "@ARCHIVIO", "--list", "1", "--model", "Banca Popolare A4",
      "--pdf", "@USCITA/assegni.pdf", "--language", "it"},
     Scrive::Archivio,
     "@USCITA/assegni.pdf"},
    {"print-mask elsewhere",
     {"print-mask", "--database", "@ARCHIVIO", "--model", "Banca Popolare A4", "--pdf",
      "@USCITA/maschera.pdf", "--language", "it"},
     Scrive::Niente,
     "@USCITA/maschera.pdf"},
    {"print-report elsewhere",
     {"print-report", "--database", "@ARCHIVIO", "--list", "1", "--pdf", "@USCITA/report.pdf",
      "--language", "it"},
     Scrive::Niente,
     "@USCITA/report.pdf"},
    {"export-models elsewhere",
     {"export-models", "--database", "@ARCHIVIO", "--out", "@USCITA/modelli.json"},
     Scrive::Niente,
     "@USCITA/modelli.json"},
};

// A fault: the folder's and the archive's modes, whether the folder is a disk filled up, what
// is refused, and the program's text that names the archive's fault.
struct Guasto {
    const char* nome;
    bool discoPieno;
    mode_t modoCartella;
    mode_t modoArchivio;
    bool cartellaRifiutata;
    T testoArchivio;
};

class ComandiGuasti : public ::testing::Test {
protected:
    void SetUp() override {
        // The user without rights must reach the files in here.
        ::chmod(QFile::encodeName(cartella.Percorso()).constData(), 0755);
        demo = CreaDimostrazione(cartella.Percorso("demo"));
        ScriviFile(cartella.Percorso("righe.txt"), "Rossi;12,50\nBianchi;3,00\n");
        const QString esportati = cartella.Percorso("demo.json");
        ASSERT_EQ(Esegui({"export-models", "--database", demo, "--out", esportati}).stato, 0);
        QJsonObject modello = QJsonDocument::fromJson(LeggiFile(esportati)).array()[0].toObject();
        modello["Descrizione"] = "Modello nuovo";
        ScriviFile(cartella.Percorso("modelli.json"), QJsonDocument(modello).toJson());
        QDir().mkdir(uscita);
        ::chmod(QFile::encodeName(uscita).constData(), 0777);
        // A copy of the program and its report files where that user can run it: the build
        // folder may lie under a home the user cannot enter.
        const QFileInfo originale(QStringLiteral(ASSEGNI_PROGRAMMA));
        QDir().mkdir(cartella.Percorso("programma"));
        for (const QString& nome :
             {originale.fileName(), QStringLiteral("ElAsse.rpt"), QStringLiteral("ElAsseEN.rpt")})
            ASSERT_TRUE(QFile::copy(originale.dir().filePath(nome),
                                    cartella.Percorso("programma/" + nome)));
        programma = cartella.Percorso("programma/" + originale.fileName());
    }

    // Runs every task against the fault set up in `guasta`, the archive in it.
    void Verifica(const Guasto& g, const QString& guasta) {
        const QString archivio = QDir(guasta).filePath("Dimostrazione.mdb");
        const QByteArray prima = LeggiFile(archivio);
        const QStringList contenuto = Contenuto(guasta);
        const Utente utente = UtenteSenzaDiritti();
        for (const Compito& c : Compiti) {
            SCOPED_TRACE(std::string(g.nome) + ": " + c.nome);
            const auto sostituisci = [&](QString a) {
                return a.replace("@ARCHIVIO", archivio)
                    .replace("@GUASTA", guasta)
                    .replace("@USCITA", uscita)
                    .replace("@RIGHE", cartella.Percorso("righe.txt"))
                    .replace("@MODELLI", cartella.Percorso("modelli.json"));
            };
            QStringList argomenti;
            for (const QString& a : c.argomenti)
                argomenti << sostituisci(a);
            const Esito e =
                Esegui(argomenti, QProcessEnvironment::systemEnvironment(), [&](QProcess& p) {
                    p.setProgram(programma);
                    ComeUtente(p, utente);
                });
            const bool rifiutato = c.scrive == Scrive::Archivio ||
                                   (c.scrive == Scrive::Cartella && g.cartellaRifiutata);
            if (rifiutato) {
                EXPECT_EQ(e.stato, 1);
                EXPECT_FALSE(e.errori.isEmpty());
                EXPECT_EQ(e.uscita, "");
                if (c.scrive == Scrive::Archivio) {
                    EXPECT_TRUE(e.errori.contains(Testo(g.testoArchivio, Lingua::Italiano)))
                        << e.errori.toStdString();
                }
            } else {
                EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
                const QString scritto = sostituisci(QString::fromUtf8(c.scritto));
                EXPECT_GT(QFileInfo(scritto).isDir() ? Contenuto(scritto).size()
                                                     : QFileInfo(scritto).size(),
                          0)
                    << scritto.toStdString();
                QFile::remove(scritto);
                QDir(scritto).removeRecursively();
            }
            EXPECT_EQ(Contenuto(guasta), contenuto);
            EXPECT_EQ(LeggiFile(archivio), prima);
            EXPECT_EQ(Integrita(archivio), "ok");
        }
    }

    CartellaTemporanea cartella;
    QString demo;
    QString uscita = cartella.Percorso("uscita");
    QString programma;
};

TEST_F(ComandiGuasti, AFullDiskRefusesEveryWriteAndReadingStillWorks) {
    const Guasto g{"full disk", true, 01777, 0666, true, T::DiscoArchivioPieno};
    DiscoPiccolo disco(cartella.Percorso("disco"), "256k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString guasta = cartella.Percorso("disco");
    ASSERT_TRUE(QFile::copy(demo, guasta + "/Dimostrazione.mdb"));
    ::chmod(QFile::encodeName(guasta + "/Dimostrazione.mdb").constData(), g.modoArchivio);
    ASSERT_TRUE(RiempiDisco(guasta));
    Verifica(g, guasta);
}

TEST_F(ComandiGuasti, AReadOnlyArchiveOrFolderRefusesEveryWriteAndReadingStillWorks) {
    const Guasto guasti[] = {
        {"read-only archive", false, 0777, 0444, false, T::ArchivioNonModificabile},
        {"read-only folder", false, 0555, 0666, true, T::ArchivioNonModificabile},
    };
    for (const Guasto& g : guasti) {
        const QString guasta = cartella.Percorso(g.nome);
        QDir().mkdir(guasta);
        ASSERT_TRUE(QFile::copy(demo, guasta + "/Dimostrazione.mdb"));
        ::chmod(QFile::encodeName(guasta + "/Dimostrazione.mdb").constData(), g.modoArchivio);
        ::chmod(QFile::encodeName(guasta).constData(), g.modoCartella);
        Verifica(g, guasta);
        ::chmod(QFile::encodeName(guasta).constData(), 0755); // for the clean-up
    }
}

// What the user reads when the disk fills under an export: the
// program's own words in the language chosen, saying what to do.
TEST_F(ComandiGuasti, AFullDiskDuringAnExportIsSaidInTheChosenLanguage) {
    const QString guasta = cartella.Percorso("disco");
    DiscoPiccolo disco(guasta, "256k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString archivio = guasta + "/Dimostrazione.mdb";
    ASSERT_TRUE(QFile::copy(demo, archivio));
    ASSERT_TRUE(RiempiDisco(guasta));
    const QString json = guasta + "/modelli.json";
    for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        const Esito e = Esegui({"export-models", "--database", archivio, "--out", json,
                                "--language", lingua == Lingua::Italiano ? "it" : "en"});
        EXPECT_EQ(e.stato, 1);
        EXPECT_EQ(e.errori, "assegni: " + Testo(T::FileNonScritto, lingua) + " \"" + json + "\"\n" +
                                Testo(T::DiscoPieno, lingua) + "\n");
        EXPECT_FALSE(QFile::exists(json));
    }
}

TEST_F(ComandiGuasti, AnInterruptedWriteOnAReadOnlyDiskSaysToOpenTheArchiveWhereItCanBeWritten) {
    const QString guasta = cartella.Percorso("disco");
    DiscoPiccolo disco(guasta, "4m");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString archivio = guasta + "/Dimostrazione.mdb";
    // A write cut short: its journal synced and the archive half written, as a killed program
    // leaves them. On a disk that is then only read, no program may roll it back.
    {
        const QString copia = cartella.Percorso("scrittura.mdb");
        ASSERT_TRUE(QFile::copy(demo, copia));
        const Connessione db = Connessione::Apri(copia);
        db.Esegui("PRAGMA cache_size = 1");
        db.Esegui("BEGIN IMMEDIATE");
        db.Esegui("UPDATE TipiAssegni SET NumeroAssegni = NumeroAssegni + 1");
        db.Esegui("CREATE TABLE Zavorra (x)");
        db.Esegui("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                  "INSERT INTO Zavorra SELECT randomblob(1000) FROM n");
        ASSERT_NE(LeggiFile(copia + "-journal").left(8), QByteArray(8, '\0')) << "not synced";
        ASSERT_TRUE(QFile::copy(copia, archivio));
        ASSERT_TRUE(QFile::copy(copia + "-journal", archivio + "-journal"));
        db.Esegui("ROLLBACK");
    }
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", guasta}), 0);
    const QString uscitaJson = uscita + "/modelli.json";
    const QStringList lettori[] = {
        {"export-models", "--database", archivio, "--out", uscitaJson},
        {"print-report", "--database", archivio, "--list", "1", "--pdf", uscita + "/report.pdf"},
    };
    for (const QStringList& compito : lettori) {
        for (const Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
            SCOPED_TRACE(compito[0].toStdString());
            const Esito e = Esegui(QStringList(compito)
                                   << "--language" << (lingua == Lingua::Italiano ? "it" : "en"));
            EXPECT_EQ(e.stato, 1);
            EXPECT_TRUE(
                e.errori.startsWith("assegni: " + Testo(T::ScritturaInterrotta, lingua) + "\n"))
                << e.errori.toStdString();
            EXPECT_EQ(Contenuto(uscita), QStringList());
        }
    }
}

} // namespace
