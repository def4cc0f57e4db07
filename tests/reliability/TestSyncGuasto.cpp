// Every writer of files on a disk whose sync fails (the SyncGuasto library, loaded into this
// program and the ones it starts, makes fsync fail in one folder): the write is refused with a
// message, the old file stays as it was and no temporary is left beside it.
#include "BoxQt.h"
#include "CartellaTemporanea.h"
#include "Guasti.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "archive/GestioneArchivi.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "shell/FrmCalibrazione.h"
#include "widgets/DialoghiQt.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The tests here share a fixture with a demo archive in a sound folder and an empty folder,
// `guasta`. One test starts the real program for each task, with the variable only in the child's
// environment; the others set it in this process through a scoped SyncGuasto. Each records the
// folder's listing and the old bytes, attempts the write while syncs fail, then compares both.
const char* const Variabile = "ASSEGNI_SYNC_GUASTO";

// While it lives, syncs of files in the folder fail in this program.
class SyncGuasto {
public:
    // The folder must exist already: canonicalFilePath gives an empty string for a missing one,
    // and the variable would then name no folder.
    explicit SyncGuasto(const QString& cartella) {
        qputenv(Variabile, QFile::encodeName(QFileInfo(cartella).canonicalFilePath()));
    }
    // The variable is removed, not put back to an earlier value, so guards must not be nested: the
    // end of the inner one would end the outer one too.
    ~SyncGuasto() { qunsetenv(Variabile); }
};

class SyncGuasti : public ::testing::Test {
protected:
    void SetUp() override {
        demo = CreaDimostrazione(cartella.Percorso("demo"));
        // Made before any test body runs, because its canonical path is needed both by the guard
        // and for the children's environment.
        QDir().mkdir(guasta);
        ScriviFile(cartella.Percorso("modelli.json"), "[]");
    }

    // Declared before `guasta`, whose initializer calls it: members are built in order of
    // declaration.
    CartellaTemporanea cartella;
    QString demo;
    QString guasta = cartella.Percorso("guasta");
};

// @GUASTA is the folder whose syncs fail, @ARCHIVIO the archive in it.
TEST_F(SyncGuasti, EveryTaskThatWritesAFileLeavesTheOldOneAndNoTemporary) {
    // Tasks with a null `file` either make something new, so the listing must not grow, or, like
    // import-list, write in the archive itself, whose bytes are compared.
    const struct Caso {
        const char* nome;
        QStringList argomenti;
        const char* file; // the file written, there before with other bytes; null for none
    } casi[] = {
        {"print-cheques",
         {"print-cheques", "--database", "@ARCHIVIO", "--list", "1", "--model", "Banca Popolare A4",
          "--pdf", "@GUASTA/assegni.pdf", "--language", "it"},
         "assegni.pdf"},
        {"print-mask",
         {"print-mask", "--database", "@ARCHIVIO", "--model", "Banca Popolare A4", "--pdf",
          "@GUASTA/maschera.pdf", "--language", "it"},
         "maschera.pdf"},
        {"print-report",
         {"print-report", "--database", "@ARCHIVIO", "--list", "1", "--pdf", "@GUASTA/report.pdf",
          "--language", "it"},
         "report.pdf"},
        {"export-models",
         {"export-models", "--database", "@ARCHIVIO", "--out", "@GUASTA/modelli.json"},
         "modelli.json"},
        {"create-archive", {"create-archive", "@GUASTA/nuovo.mdb"}, nullptr},
        {"--demo", {"--demo", "@GUASTA/demo"}, nullptr},
        {"import-list",
         {"import-list", "--database", "@ARCHIVIO", "--list", "1", "--file", "@RIGHE",
          "--separator", ";", "--payee", "1", "--amount", "2", "--append", "--language", "it"},
         nullptr},
    };
    // The archive stands inside the failing folder, so import-list meets the failed sync while it
    // writes there.
    const QString archivio = guasta + "/Dimostrazione.mdb";
    ASSERT_TRUE(QFile::copy(demo, archivio));
    ScriviFile(cartella.Percorso("righe.txt"), "Rossi;12,50\nBianchi;3,00\n");
    // Only a copy of the environment gets the variable. This process keeps working normally in the
    // folder, and the later run without `ambiente` has sound syncs.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(Variabile, QFileInfo(guasta).canonicalFilePath());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The old bytes differ from task to task, for example "vecchio print-mask", so a match
        // proves that this very file was left alone.
        const QByteArray vecchio = QByteArray("vecchio ") + c.nome;
        if (c.file)
            ScriviFile(guasta + '/' + c.file, vecchio);
        // Listed after the old file is written, and anew for each task, since the PDFs of earlier
        // sound runs stay in the folder.
        const QStringList contenuto = Contenuto(guasta);
        const QByteArray primaArchivio = LeggiFile(archivio);
        QStringList argomenti;
        // Taken by value because replace changes the string in place; the table of cases stays as
        // it was.
        for (QString a : c.argomenti)
            argomenti << a.replace("@ARCHIVIO", archivio)
                             .replace("@GUASTA", guasta)
                             .replace("@RIGHE", cartella.Percorso("righe.txt"));
        const Esito e = Esegui(argomenti, ambiente);
        EXPECT_EQ(e.stato, 1) << e.errori;
        EXPECT_FALSE(e.errori.isEmpty());
        EXPECT_EQ(Contenuto(guasta), contenuto);
        if (c.file) {
            EXPECT_EQ(LeggiFile(guasta + '/' + c.file), vecchio);
        }
        EXPECT_EQ(LeggiFile(archivio), primaArchivio);
        // The same task on a sound disk works: the failure above was the sync's.
        const Esito sano = Esegui(argomenti);
        EXPECT_EQ(sano.stato, 0) << sano.errori;
        // Undoes the sound run, so that the next task finds neither a new archive nor a demo
        // folder, and starts from the unchanged demo archive.
        QDir(guasta + "/demo").removeRecursively();
        QFile::remove(guasta + "/nuovo.mdb");
        QFile::copy(demo, archivio + ".copia");
        // QFile::copy and QFile::rename both refuse an existing target, so the used archive has to
        // go before the copy can take its name.
        QFile::remove(archivio);
        QFile::rename(archivio + ".copia", archivio);
    }
}

TEST_F(SyncGuasti, TheArchivesFileLeavesTheOldOneAndNoTemporary) {
    ScriviFile(guasta + "/Assegni.ini", "/vecchio/Archivio.mdb\n");
    const QStringList contenuto = Contenuto(guasta);
    {
        SyncGuasto guasto(guasta);
        EXPECT_THROW(ScriviFileIni(guasta, demo), ErroreArchivio);
    }
    EXPECT_EQ(Contenuto(guasta), contenuto);
    EXPECT_EQ(LeggiFile(guasta + "/Assegni.ini"), QByteArray("/vecchio/Archivio.mdb\n"));
    // The guard's block has ended, so the same call now succeeds and must replace the old path
    // with the demo's.
    ScriviFileIni(guasta, demo);
    EXPECT_EQ(LeggiFileIni(guasta), demo);
}

TEST_F(SyncGuasti, TheSettingsLeaveTheOldFileAndNoTemporary) {
    // These two writes make the settings file exist with known values before its bytes are taken
    // for comparison.
    ASSERT_TRUE(ScriviLinguaCorrente(Lingua::Italiano));
    ASSERT_TRUE(ScriviCalibrazione("Ufficio", {12, -7}));
    // This QSettings only tells where the file is; the folder made to fail is the one that holds
    // it, not `guasta`.
    const QString file = QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).fileName();
    const QString impostazioni = QFileInfo(file).absolutePath();
    const QByteArray prima = LeggiFile(file);
    const QStringList contenuto = Contenuto(impostazioni);
    {
        SyncGuasto guasto(impostazioni);
        EXPECT_FALSE(ScriviLinguaCorrente(Lingua::Inglese));
        EXPECT_FALSE(ScriviCalibrazione("Ufficio", {3, 4}));
        EXPECT_FALSE(ScriviProteggiImporti(true));
    }
    EXPECT_EQ(Contenuto(impostazioni), contenuto);
    EXPECT_EQ(LeggiFile(file), prima);
}

// The calibration window says, in a real message box, that the offsets could not be kept, and
// stays open on them; the settings stay as they were.
TEST_F(SyncGuasti, TheCalibrationWindowSaysItCouldNotKeepTheOffsets) {
    Stato().LinguaCorrente = Lingua::Italiano;
    ASSERT_TRUE(ScriviCalibrazione("Ufficio", {12, -7}));
    const QString file = QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).fileName();
    const QString impostazioni = QFileInfo(file).absolutePath();
    const QByteArray prima = LeggiFile(file);
    const QStringList contenuto = Contenuto(impostazioni);
    DialoghiQt qt;
    // The window's messages now open real boxes. The pointer is to a local object, so it is reset
    // after the window is gone, before `qt` is destroyed.
    ImpostaDialoghi(&qt);
    BoxQt persona;
    // The answer is prepared in advance because the box is modal: the click on cmdOK does not
    // return until someone closes it.
    persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
    bool aperta = false;
    {
        SyncGuasto guasto(impostazioni);
        FrmCalibrazione finestra("Ufficio", {"Magazzino", "Ufficio"});
        // Queued before Avvia, which blocks in the window's own event loop; the steps run once
        // that loop is turning.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_EQ(w, &finestra);
            auto* x = w->findChild<QLineEdit*>("txtScostamentoX");
            ASSERT_NE(x, nullptr);
            QTest::mouseClick(x, Qt::LeftButton);
            x->selectAll();
            QTest::keyClicks(x, "2,5");
            QTest::mouseClick(w->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
            // Read after the click has returned, thus after the box was answered. If an ASSERT
            // above leaves the lambda early, `aperta` stays false and the test fails below.
            aperta = w->isVisible();
            EXPECT_EQ(x->text(), "2,5");
            // Ends the modal loop, so that Avvia returns.
            w->close();
        });
        finestra.Avvia();
    }
    ImpostaDialoghi(nullptr);
    EXPECT_TRUE(aperta);
    ASSERT_EQ(persona.visti.size(), 1);
    EXPECT_EQ(persona.visti[0].testo, Testo(T::ImpostazioniNonSalvate));
    EXPECT_EQ(persona.visti[0].icona, QMessageBox::Critical);
    EXPECT_EQ(Contenuto(impostazioni), contenuto);
    EXPECT_EQ(LeggiFile(file), prima);
    // Read back through the program's own reader too: the offsets are still 12 and -7, with
    // nothing of the 2,5 typed.
    EXPECT_EQ(LeggiCalibrazione("Ufficio"), (Calibrazione{12, -7}));
}

} // namespace
