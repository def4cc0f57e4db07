// The main window, real and offscreen, when its files fail under it: the archive removed,
// cut or replaced by another program while the window has it open, and an "Assegni.ini" that
// cannot be written. Every command gives a message and changes nothing; none crashes.
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "DiscoPiccolo.h"
#include "Guasti.h"
#include "ProcessoAssegni.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "archive/GestioneArchivi.h"
#include "archive/Ricerche.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/RegoleModello.h"
#include "printing/SuperficieRegistrata.h"
#include "shell/FrmAssegni.h"
#include "widgets/CasellaDescrizione.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Copies the entries in their order, so that a list taken before a command can be compared with
// one taken after it; a lost, added or moved entry makes the two differ.
QStringList Voci(const QComboBox* cmb) {
    QStringList voci;
    for (int i = 0; i < cmb->count(); ++i)
        voci << cmb->itemText(i);
    return voci;
}

// Closes any window that opens modally while it lives, and names it: no command here may get
// as far as opening one.
class FinestreAperte {
public:
    // The timer also fires inside the nested event loop of a modal window. Without it, a command
    // that opened one would block the test in click(). One window is closed per tick, the topmost
    // first.
    FinestreAperte() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                // The name is noted before the close, which may destroy the widget. A window
                // without an object name adds an empty string, and that still makes the list
                // differ from an empty one.
                aperte << w->objectName();
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->reject();
                else
                    w->close();
            }
        });
        timer.start(20);
    }
    QStringList aperte;

private:
    // Declared after `aperte`, so it is destroyed first and no tick can reach a list that is gone.
    QTimer timer;
};

// googletest builds a new fixture for each test, so the folder, the scripted dialogs and the
// recording surface start afresh; what lives outside the fixture is reset in SetUp.
class FinestraGuasti : public ::testing::Test {
protected:
    // Settings, language, program state and printer outlive a single test, so values left by an
    // earlier one would otherwise reach this one.
    void SetUp() override {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
        ScriviLinguaCorrente(Lingua::Italiano);
        Stato() = StatoProgramma{};
        ImpostaStampante(&superficie);
    }
    // The surface is a member and dies after TearDown, so the pointer to it is withdrawn while it
    // is still valid.
    void TearDown() override { ImpostaStampante(nullptr); }

    // The main window on the demo archive of `cartella`, shown and active, with list 1 and the
    // demo's model chosen.
    std::unique_ptr<FrmAssegni> Apri(const QString& cartella) {
        // Neither the constructor nor Carica receives a path: the current directory is what ties
        // the window to `cartella`, so it must be set first.
        QDir::setCurrent(cartella);
        auto f = std::make_unique<FrmAssegni>();
        f->Carica();
        f->show();
        QApplication::setActiveWindow(f.get());
        // Focus changes reach the boxes only in an active window, and the steps below depend on
        // them.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        auto* cmb = f->findChild<QComboBox*>("cmbModuloAssegno");
        auto* txt = f->findChild<QLineEdit*>("txtElencoAssegni");
        auto* primo = f->findChild<QLineEdit*>("txtPrimoFoglio");
        // Setting text from code does not count as finishing an edit, so each box is focused,
        // filled and then left by focusing the next one. The focus ends on the first-sheet box,
        // with both choices already left.
        cmb->setFocus();
        cmb->setEditText("Banca Popolare A4");
        txt->setFocus();
        txt->setText("1");
        primo->setFocus();
        // Confirms that the model was accepted; otherwise later commands could be refused for a
        // missing choice instead of the fault under test.
        EXPECT_EQ(f->IndiceModello, 1);
        return f;
    }

    CartellaTemporanea cartella;
    DialoghiScriptati dialoghi;
    SuperficieRegistrata superficie;
};

// Each fault gets its own folder, archive and window, and the archive is damaged only after the
// window has opened. All the commands then run on that same window, so a refusal must also leave
// it able to answer the next command.
TEST_F(FinestraGuasti, AnArchiveRemovedCutOrReplacedUnderTheWindowGivesAMessageAtEveryCommand) {
    enum class Modo { Rimuovi, Tronca, Sostituisci };
    const struct {
        const char* nome;
        Modo modo;
        // Read only for Tronca: 0 empties the file, 4096 keeps its first 4096 bytes.
        qint64 lunghezza;
        const char* contenuto; // of the file put in its place; none: an archive with no list
    } guasti[] = {
        {"removed", Modo::Rimuovi, 0, nullptr},
        {"emptied", Modo::Tronca, 0, nullptr},
        {"cut to its first page", Modo::Tronca, 4096, nullptr},
        {"replaced by a text file", Modo::Sostituisci, 0, "non sono un archivio\n"},
        {"replaced by another archive", Modo::Sostituisci, 0, nullptr},
    };
    // A button clicked, or a box left. The boxes come last: a box that refused is checked
    // again by the next click before anything else.
    const struct {
        const char* controllo;
        // Null for a button to click; otherwise the text to put in the box before leaving it.
        const char* casella;
    } comandi[] = {
        {"cmdStampa", nullptr},
        {"cmdStampaMaschera", nullptr},
        {"cmdModificaModello", nullptr},
        {"cmdCancellaModello", nullptr},
        {"cmdModificaElenco", nullptr},
        {"cmdCopiaElenco", nullptr},
        {"cmdCancellaElenco", nullptr},
        {"txtElencoAssegni", "1"},
        {"cmbModuloAssegno", "Banca Popolare A4"},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.nome);
        const QString dir = cartella.Percorso(g.nome);
        const QString archivio = CreaDimostrazione(dir);
        auto f = Apri(dir);
        // Taken while the archive is still whole, as the list the window must still show at the
        // end of the round.
        const QStringList modelli = Voci(f->findChild<QComboBox*>("cmbModuloAssegno"));

        const QString altro = cartella.Percorso("altro");
        QFile::remove(altro);
        switch (g.modo) {
        case Modo::Rimuovi:
            ASSERT_TRUE(QFile::remove(archivio));
            break;
        case Modo::Tronca:
            // Resizing changes the very file the window has open, whereas removing or renaming
            // over it leaves an open handle on the old file, which can still be read.
            ASSERT_TRUE(QFile::resize(archivio, g.lunghezza));
            break;
        case Modo::Sostituisci:
            if (g.contenuto)
                ScriviFile(altro, g.contenuto);
            else
                CreaArchivioVuoto(altro);
            // The POSIX call replaces an existing destination in one step; QFile::rename refuses
            // when the destination exists.
            ASSERT_EQ(::rename(QFile::encodeName(altro).constData(),
                               QFile::encodeName(archivio).constData()),
                      0);
            break;
        }

        auto* primo = f->findChild<QLineEdit*>("txtPrimoFoglio");
        for (const auto& c : comandi) {
            SCOPED_TRACE(c.controllo);
            // Cleared for each command, so a message from the previous one cannot satisfy the
            // check below.
            dialoghi.mostrati.clear();
            FinestreAperte finestre;
            QWidget* w = f->findChild<QWidget*>(c.controllo);
            ASSERT_NE(w, nullptr);
            if (c.casella) {
                // The text is the same one Apri entered when the archive was whole, so a refusal
                // now comes from the archive and not from the value. Moving the focus to `primo`
                // is what makes the window check the box.
                w->setFocus();
                if (auto* txt = qobject_cast<QLineEdit*>(w))
                    txt->setText(c.casella);
                else
                    qobject_cast<QComboBox*>(w)->setEditText(c.casella);
                primo->setFocus();
            } else {
                qobject_cast<QPushButton*>(w)->click();
            }
            EXPECT_FALSE(dialoghi.mostrati.isEmpty());
            EXPECT_EQ(finestre.aperte, QStringList());
        }
        // Checked after all the commands of a round. The surface is shared by the rounds, so the
        // count must still be zero over all the faults so far.
        EXPECT_EQ(superficie.documentiChiusi, 0);
        EXPECT_EQ(Stato().PercorsoDatabase, archivio);
        EXPECT_EQ(Voci(f->findChild<QComboBox*>("cmbModuloAssegno")), modelli);
        EXPECT_TRUE(f->isVisible());
    }
}

// Each round mounts a small disk on its own folder and creates the archive there, then runs four
// writing commands on one window. The archive is compared byte for byte after each command, not
// just at the end.
TEST_F(FinestraGuasti, AFullOrReadOnlyDiskRefusesTheWindowsWritesAndKeepsTheArchiveWhole) {
    // The disk under the archive in use, and the program's text that names it.
    const struct {
        const char* nome;
        bool solaLettura;
        T testo;
    } guasti[] = {{"full disk", false, T::DiscoArchivioPieno},
                  {"read-only disk", true, T::ArchivioNonModificabile}};
    // The window's writes: two deletes after their question, a list copied, a model saved.
    const struct {
        const char* pulsante;
        bool domanda;
        // Called before the click to prepare what will be done in the window the command opens,
        // because click() does not return while that window is modal. Empty for the deletes.
        std::function<void()> finestra;
    } comandi[] = {
        {"cmdCancellaModello", true, {}},
        {"cmdCancellaElenco", true, {}},
        {"cmdCopiaElenco", false,
         [] {
             AllaProssimaFinestra([](QWidget* copia) {
                 copia->findChild<CasellaDescrizione*>("txtDescri")->ImpostaTesto("Copia");
                 copia->findChild<QPushButton*>("cmdConferma")->click();
             });
         }},
        {"cmdNuovoModello", false,
         [] {
             AllaProssimaFinestra([](QWidget* nuovo) {
                 nuovo->findChild<QLineEdit*>("txtDescri")->setText("Modello nuovo");
                 // The handler for the editor is set before the first window is confirmed, since
                 // that confirmation is what opens the editor.
                 AllaProssimaFinestra([](QWidget* editor) {
                     // Fills only the boxes that have a message for being empty: box 0 gets 2, the
                     // others 20 plus their index, so box 5 would get 25.
                     for (int i = 0; i < NumeroCaselle; ++i)
                         if (CaselleModello[i].messaggioVuota != T{})
                             editor->findChild<QLineEdit*>(CaselleModello[i].casella)
                                 ->setText(QString::number(i == 0 ? 2 : 20 + i));
                     editor->findChild<QPushButton*>("cmdConferma")->click();
                 });
                 nuovo->findChild<QPushButton*>("cmdConferma")->click();
             });
         }},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.nome);
        const QString dir = cartella.Percorso(g.nome);
        DiscoPiccolo disco(dir, "128k");
        // GTEST_SKIP leaves the whole test, not just this round.
        if (!disco.Montato())
            GTEST_SKIP() << "needs root to mount a small disk";
        const QString archivio = CreaDimostrazione(dir);
        // A disk is made read-only while no file on it is open for writing.
        if (g.solaLettura) {
            ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", dir}), 0);
        }
        auto f = Apri(dir);
        // The disk is filled after the window has opened, so only the commands meet the lack of
        // room. The read-only disk is already so by then, and Apri must succeed on it.
        if (!g.solaLettura) {
            ASSERT_TRUE(RiempiDisco(dir));
        }
        // Read after opening, so anything the opening itself wrote belongs to the reference.
        const QByteArray prima = LeggiFile(archivio);
        for (const auto& c : comandi) {
            SCOPED_TRACE(c.pulsante);
            dialoghi.mostrati.clear();
            // The answer is queued first because the question is asked during the click.
            if (c.domanda)
                dialoghi.Rispondi(Risposta::Si);
            if (c.finestra)
                c.finestra();
            f->findChild<QPushButton*>(c.pulsante)->click();
            ASSERT_FALSE(dialoghi.mostrati.isEmpty());
            // Only the last message counts, so a question shown before the error does not disturb
            // the check.
            EXPECT_EQ(dialoghi.mostrati.last().stile, Stile::Errore);
            EXPECT_TRUE(dialoghi.mostrati.last().testo.startsWith(Testo(g.testo) + "\n"))
                << dialoghi.mostrati.last().testo.toStdString();
            EXPECT_EQ(LeggiFile(archivio), prima);
            EXPECT_EQ(Integrita(archivio), "ok");
        }
        // The window and the current directory both leave the disk before `disco` goes out of
        // scope, since a file system still in use cannot be unmounted.
        f.reset();
        QDir::setCurrent(cartella.Percorso());
    }
}

// Here the archive in use lies outside the small disk, so the fault touches only the ini, and a
// command that fails there must leave both archives and the window as they were.
TEST_F(FinestraGuasti, AnIniThatCannotBeWrittenKeepsTheArchiveInUseAndTheChosenFile) {
    // The archive in use and another one; "Assegni.ini" on a small disk of its own.
    const QString inUso = CreaDimostrazione(cartella.Percorso("inuso"));
    // Exists beforehand, so creating over it brings up the question; `nuovo` must not exist,
    // before or after.
    const QString altro = cartella.Percorso("altro.mdb");
    CreaArchivioVuoto(altro);
    const QByteArray altroPrima = LeggiFile(altro);
    const QString nuovo = cartella.Percorso("nuovo.mdb");

    enum class Modo { Cartella, SolaLettura, Pieno };
    const struct {
        const char* nome;
        Modo modo;
    } guasti[] = {
        {"Assegni.ini is a folder", Modo::Cartella},
        {"a read-only disk", Modo::SolaLettura},
        {"a full disk", Modo::Pieno},
    };
    // The two commands that change the archive in use: a new file, an existing one replaced
    // after the question, an existing one linked.
    const struct {
        const char* voce;
        QString file;
        bool domanda;
    } comandi[] = {
        {"mnuFileCrea", nuovo, false},
        {"mnuFileCrea", altro, true},
        {"mnuFileCollega", CreaDimostrazione(cartella.Percorso("collegato")), false},
    };
    for (const auto& g : guasti) {
        SCOPED_TRACE(g.nome);
        const QString dir = cartella.Percorso(g.nome);
        DiscoPiccolo disco(dir, "64k");
        if (!disco.Montato())
            GTEST_SKIP() << "needs root to mount a small disk";
        // Written before the window opens, so that it starts on `inUso` although its folder is
        // another one.
        ScriviFileIni(dir, inUso);
        auto f = Apri(dir);
        const QStringList modelli = Voci(f->findChild<QComboBox*>("cmbModuloAssegno"));
        // With an empty list the later comparisons would prove nothing.
        ASSERT_FALSE(modelli.isEmpty());
        const QString ini = dir + "/Assegni.ini";
        switch (g.modo) {
        case Modo::Cartella:
            // A folder of the same name makes the ini impossible to open for writing, while the
            // disk still has room and accepts writes.
            ASSERT_TRUE(QFile::remove(ini));
            ASSERT_TRUE(QDir().mkdir(ini));
            break;
        case Modo::SolaLettura:
            ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", dir}), 0);
            break;
        case Modo::Pieno:
            ASSERT_TRUE(RiempiDisco(dir));
            break;
        }
        // Taken after the fault, so the folder or the filling is part of the reference, and a
        // temporary file left by a failed write would show up as a difference.
        const QStringList contenuto = Contenuto(dir);
        const QByteArray iniPrima = LeggiFile(ini);

        for (const auto& c : comandi) {
            SCOPED_TRACE(std::string(c.voce) + " " + c.file.toStdString());
            dialoghi.mostrati.clear();
            // The chosen file and the answer are queued before trigger(), which runs the whole
            // command before it returns.
            dialoghi.RispondiFile(c.file);
            if (c.domanda)
                dialoghi.Rispondi(Risposta::Si);
            f->findChild<QAction*>(c.voce)->trigger();
            ASSERT_FALSE(dialoghi.mostrati.isEmpty());
            EXPECT_EQ(dialoghi.mostrati.last().stile, Stile::Errore);
            EXPECT_TRUE(dialoghi.mostrati.last().testo.startsWith(Testo(T::FileNonScritto)))
                << dialoghi.mostrati.last().testo.toStdString();
            EXPECT_EQ(Stato().PercorsoDatabase, inUso);
            EXPECT_EQ(Voci(f->findChild<QComboBox*>("cmbModuloAssegno")), modelli);
            // Asks the open database itself: the box could still show the old models after the
            // window had moved to another archive.
            EXPECT_EQ(DescrizioniModelli(f->VistaPrincipale().Database()), modelli);
            EXPECT_EQ(LeggiFile(ini), iniPrima);
            EXPECT_EQ(Contenuto(dir), contenuto);
            EXPECT_FALSE(QFile::exists(nuovo));
            // Must hold even after the Yes to replacing it: the file may not be touched when the
            // ini cannot be written.
            EXPECT_EQ(LeggiFile(altro), altroPrima);
        }
        f.reset();
        QDir::setCurrent(cartella.Percorso());
    }
}

} // namespace
