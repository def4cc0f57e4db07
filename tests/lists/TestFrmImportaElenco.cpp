// The import window as a real widget offscreen on a real archive, driven with the mouse and
// the keys; message boxes and the file dialog answered through the dialog seam.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/FrmImportaElenco.h"
#include "shell/FrmAssegni.h"
#include "widgets/DialoghiQt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A missing child is reported by name as a non-fatal failure and null is returned, so the name is
// in the log before the caller uses the pointer. The name is read as UTF-8 because some controls,
// such as chkCittà, have an accented letter.
template <class T> T* Trova(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(QString::fromUtf8(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// The click goes through the widget's own mouse handling, so it also moves the focus where the
// control takes it, and with that runs the check of the box being left. If the control opens a
// modal window, the call returns only after that window has closed.
void Clic(QWidget* w, const char* nome) {
    QWidget* c = Trova<QWidget>(w, nome);
    // A check box answers a click on its mark and caption only, at its left.
    if (qobject_cast<QCheckBox*>(c))
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
    else
        QTest::mouseClick(c, Qt::LeftButton);
}

// Replaces the whole text as a user would: click into the box, select all, type over it. A
// disabled box takes none of this, so a position box needs its field ticked first.
void Scrivi(QWidget* w, const char* nome, const QString& testo) {
    QWidget* box = Trova<QWidget>(w, nome);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no key at all and would leave the old text selected but in
    // place, hence Delete.
    if (testo.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, testo);
}

// Gives each test a temporary folder with an empty archive and one empty list in it, whose number
// is `elenco`. Tests write their source with File, drive the window inside Apri, and read the
// result back with Contenuto.
class ImportaFinestra : public ::testing::Test {
protected:
    void SetUp() override {
        // Per-user settings are pointed into the temporary folder for both formats, before any
        // window is built, so that a run does not depend on what an earlier one saved.
        for (QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(formato, QSettings::UserScope, cartella.Percorso("impostazioni"));
        // The program state is shared by the whole process. Starting from a fresh one keeps the
        // language and folders of the previous test from leaking into this one.
        Stato() = StatoProgramma{};
        Stato().LinguaCorrente = Lingua::Italiano;
        Stato().CartellaLavoro = cartella.Percorso();
        percorso = cartella.Percorso("archivio.mdb");
        CreaArchivioVuoto(percorso);
        db = Connessione::Apri(percorso);
        DistanziaChiavi(db);
        elenco = InserisciElenco(db, "Importati");
        file = cartella.Percorso("assegni.txt");
        // Fixes the current day, so that nothing that depends on it changes with the date of the
        // run.
        ImpostaOggi(QDate(2026, 12, 20));
    }
    // The fixed day lives outside the fixture, so it has to be withdrawn here or the next test
    // would inherit it.
    void TearDown() override { ImpostaOggi(QDate()); }
    // Replaces the source file with exactly these bytes. A failed assertion returns from this
    // helper only; it marks the test as failed but the caller goes on.
    void File(const QByteArray& contenuto) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(contenuto), contenuto.size());
    }
    // Opens the window and runs `azione` in it.
    void Apri(std::function<void(QWidget*)> azione) {
        // Shows that the timer's code got as far as the action. Without it a window that failed to
        // open would skip every check inside `azione` and the test would still pass.
        bool vista = false;
        // Avvia blocks while the modal window is open, so the work is queued first and runs inside
        // the window's own event loop. The locals captured by reference stay alive because Avvia
        // returns before they go.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            vista = true;
            azione(w);
            // An action that leaves the window open would keep Avvia from returning, so Annulla
            // closes it. Tests that import or cancel have already closed it by now.
            if (w->isVisible())
                Clic(w, "cmdAnnulla");
        });
        FrmImportaElenco finestra(db);
        finestra.Avvia();
        EXPECT_TRUE(vista);
    }
    // The file, the list, the payee at 1 and the amount at 2.
    void Compila(QWidget* w) {
        // The answer is queued before the click because the dialog is asked for, and answered,
        // within the click itself.
        dialoghi.RispondiFile(file);
        Clic(w, "cmdSfoglia");
        Scrivi(w, "txtelenco", QString::number(elenco));
        // Each field is ticked before its position is typed, since its box is disabled until then.
        // The focus ends in txtImporto, which the Enter test relies on.
        Clic(w, "chkIntestazione");
        Scrivi(w, "txtIntestazione", "1");
        Clic(w, "chkImporto");
        Scrivi(w, "txtImporto", "2");
    }
    // One string per cheque: ordinal, payee, amount. Amounts are stored in ten-thousandths of the
    // unit, so a source line "Rossi,12" in an empty list reads back as "1 Rossi 120000".
    QStringList Contenuto() {
        QStringList righe;
        for (const Assegno& a : AssegniElenco(db, elenco))
            righe << QStringLiteral("%1 %2 %3").arg(a.ordinale).arg(a.intestazione).arg(a.importo);
        return righe;
    }

    CartellaTemporanea cartella;
    DialoghiScriptati dialoghi;
    QString percorso;
    QString file;
    Connessione db;
    qint32 elenco = 0;
};

// Enter in a box imports: Conferma is the window's default button.
TEST_F(ImportaFinestra, EnterInABoxImports) {
    File("Rossi,12\nBianchi,7\n");
    Apri([&](QWidget* w) {
        Compila(w);
        dialoghi.Rispondi(Risposta::OK);
        QTest::keyClick(Trova<QWidget>(w, "txtImporto"), Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
    });
    // Testi holds the message boxes only. The file dialog answered in Compila is recorded in
    // `mostrati` but does not appear here.
    EXPECT_EQ(dialoghi.Testi(), QStringList{Testo(T::ImportazioneCompletata)});
    EXPECT_EQ(Contenuto(), (QStringList{"1 Rossi 120000", "2 Bianchi 70000"}));
}

// The real file dialog: its last filter, all files, shows files without a dot in the name too,
// as a spreadsheet's export may be named.
TEST_F(ImportaFinestra, AllFilesInTheRealFileDialogIncludesNamesWithoutADot) {
    File("Rossi,12\n");
    const QString senzaPunto = cartella.Percorso("esportazione");
    // The same content under a name without a dot, in the same folder, so that only the filter
    // decides whether it is shown.
    ASSERT_TRUE(QFile::copy(file, senzaPunto));
    DialoghiQt qt;
    // Real dialogs take the place of the scripted ones for this test. `qt` is a local, so the
    // scripted ones must be put back before it goes out of scope.
    ImpostaDialoghi(&qt);
    QStringList mostrati;
    Apri([&](QWidget* w) {
        // A second timer, nested in the first: the click on cmdSfoglia below blocks in the file
        // dialog's loop, and this code runs there.
        QTimer::singleShot(0, [&] {
            // The cast succeeds only for Qt's own dialog built of widgets. "listView" below is the
            // name Qt gives the file list inside it.
            auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            dialogo->setDirectory(cartella.Percorso());
            dialogo->selectNameFilter(dialogo->nameFilters().constLast());
            auto* vista = dialogo->findChild<QListView*>(QStringLiteral("listView"));
            ASSERT_NE(vista, nullptr);
            // Reads the rows under the folder being shown, after the filter has been applied, so
            // the result is what a user would see.
            const auto nomi = [&] {
                QStringList n;
                for (int r = 0; r < vista->model()->rowCount(vista->rootIndex()); ++r)
                    n << vista->model()->index(r, 0, vista->rootIndex()).data().toString();
                return n;
            };
            // The dialog's model lists a folder in the background, so the rows come some time
            // after setDirectory. The wait ends as soon as the file that surely passes the filter
            // is there, or after five seconds.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return nomi().contains(QStringLiteral("assegni.txt")); }, 5000));
            mostrati = nomi();
            // Closes the dialog without a choice, which lets the click on cmdSfoglia return. The
            // checks on the names wait until the scripted dialogs are back.
            dialogo->reject();
        });
        Clic(w, "cmdSfoglia");
    });
    ImpostaDialoghi(&dialoghi);
    EXPECT_TRUE(mostrati.contains(QStringLiteral("assegni.txt"))) << mostrati.join(' ');
    EXPECT_TRUE(mostrati.contains(QStringLiteral("esportazione"))) << mostrati.join(' ');
}

TEST_F(ImportaFinestra, ImportsEndToEndWithTheGaugeReachingItsEnd) {
    QByteArray testo;
    for (int k = 1; k <= 200; ++k)
        testo += QStringLiteral("Beneficiario %1,%2\n").arg(k).arg(k).toUtf8();
    File(testo);
    QList<int> passi;
    Apri([&](QWidget* w) {
        auto* gauge = Trova<QProgressBar>(w, "Gauge1");
        EXPECT_FALSE(gauge->isVisible());
        // The signal is delivered in the middle of the run, at each change of the gauge, so the
        // checks on the enabled controls see the window while it is importing.
        QObject::connect(gauge, &QProgressBar::valueChanged, [&, w](int v) {
            passi << v;
            // While the import runs only Annulla answers.
            EXPECT_FALSE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
            EXPECT_FALSE(Trova<QLineEdit>(w, "txtPercorso")->isEnabled());
            EXPECT_FALSE(Trova<QGroupBox>(w, "fraDati")->isEnabled());
            EXPECT_TRUE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        });
        Compila(w);
        EXPECT_EQ(Trova<QLineEdit>(w, "txtPercorso")->text(), file);
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
        // The click returns once the import has ended and the window is hidden. The window object
        // lives until the end of Apri, so the gauge can still be read.
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(gauge->value(), 100);
    });
    // The file dialog comes first and the closing message second; the checks below use these two
    // positions.
    ASSERT_EQ(dialoghi.mostrati.size(), 2);
    EXPECT_EQ(dialoghi.mostrati[0].tipo, DialoghiScriptati::Mostrato::Apri);
    EXPECT_EQ(dialoghi.mostrati[0].titolo, Testo(T::SelezioneFileSorgente));
    // Text and CSV files first, then each alone, then all.
    EXPECT_EQ(dialoghi.mostrati[0].filtro,
              "Files di testo e CSV  *.txt *.csv|*.txt *.csv|Files di testo  *.txt|*.txt|"
              "Files CSV  *.csv|*.csv|Tutti i files  *|*");
    EXPECT_EQ(dialoghi.mostrati[1].testo, Testo(T::ImportazioneCompletata));
    EXPECT_EQ(dialoghi.mostrati[1].stile, Stile::Informazione);
    // The full sequence is compared, so a step that is skipped, repeated out of order or goes
    // backwards fails. The signal comes only when the value changes, so the same value set twice
    // running counts once.
    EXPECT_EQ(passi, (QList<int>{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    const QStringList c = Contenuto();
    ASSERT_EQ(c.size(), 200);
    EXPECT_EQ(c.constLast(), "200 Beneficiario 200 2000000");
    // The import leaves the process in the work folder. The expected path is made canonical
    // because a temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(cartella.Percorso()).canonicalPath());
}

TEST_F(ImportaFinestra, AFaultStoresNothingAndNamesTheLine) {
    // Each case is a faulty source line and the reason expected for it. The argument of the reason
    // is the position of the field at fault: 2 for the amount, 1 for the payee.
    const struct {
        const char* riga;
        QString perche;
    } casi[] = {
        {"Bianchi,uno", Testo(T::ImportoNonValidoNelCampo).arg(2)},
        // A thousand mistyped as an amount of one euro and a fraction of a cent.
        {"Bianchi,\"1,234\"", Testo(T::ImportoOltreCentesimiNelCampo).arg(2)},
        // A payee written backwards behind a direction mark, to print as "Bianchi".
        {"\xE2\x80\xAEihcnaiB,2", Testo(T::CampoConCarattereNascosto).arg(1)},
    };
    for (const auto& c : casi) {
        QByteArray testo;
        for (int k = 1; k < 50; ++k)
            testo += "Rossi,1\n";
        File(testo + c.riga + "\nVerdi,2\n");
        dialoghi.mostrati.clear();
        Apri([&](QWidget* w) {
            Compila(w);
            dialoghi.Rispondi(Risposta::OK);
            Clic(w, "cmdConferma");
            EXPECT_FALSE(w->isVisible());
        });
        ASSERT_EQ(dialoghi.mostrati.size(), 2) << c.riga;
        // The message has two lines: the general failure, then the number of the source line with
        // the reason for it.
        EXPECT_EQ(dialoghi.mostrati[1].testo, Testo(T::ErroreImportazione) + "\n" +
                                                  Testo(T::RigaImportazione).arg(50).arg(c.perche));
        EXPECT_EQ(dialoghi.mostrati[1].stile, Stile::Errore);
        EXPECT_TRUE(Contenuto().isEmpty());
    }
}

TEST_F(ImportaFinestra, AFileCutShortDuringTheImportGivesTheReadErrorAndStoresNothing) {
    // Read in several blocks: the cut comes while most of it is still to read.
    QByteArray testo;
    // These lines come to about 1.4 MB, so at the gauge's 10 a large part of the file has not been
    // read yet.
    for (int k = 1; k <= 30000; ++k)
        testo +=
            QStringLiteral("Beneficiario dal nome lungo numero %1,%2\n").arg(k).arg(k).toUtf8();
    File(testo);
    bool tagliato = false;
    Apri([&](QWidget* w) {
        QObject::connect(Trova<QProgressBar>(w, "Gauge1"), &QProgressBar::valueChanged, [&](int v) {
            // Empties the file while the import has it open. The flag keeps the result of the
            // resize and stops a second attempt once one has succeeded.
            if (v == 10 && !tagliato)
                tagliato = QFile::resize(file, 0);
        });
        Compila(w);
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
        EXPECT_FALSE(w->isVisible());
    });
    // Separates a cut that did not take place, because the gauge skipped 10 or the resize was
    // refused, from a cut the import failed to notice.
    EXPECT_TRUE(tagliato);
    ASSERT_EQ(dialoghi.mostrati.size(), 2);
    EXPECT_EQ(dialoghi.mostrati[1].testo, Testo(T::ErroreImportazione) + "\n" +
                                              Testo(T::FileIlleggibile) + " " + file + ": " +
                                              Testo(T::FileCambiato));
    EXPECT_EQ(dialoghi.mostrati[1].stile, Stile::Errore);
    EXPECT_TRUE(Contenuto().isEmpty());
}

// Every field ticked, each at a position of its own and none in the window's order, one
// column left out: each value lands in its own field.
TEST_F(ImportaFinestra, AllSixFieldsTickedAtTheirOwnPositions) {
    // The separator is the pipe, so the comma in "1.234,50" can stand for the decimals without
    // quotes. The fifth column, "non importata" and "altro", is given to no field.
    File("Anna|15/03/2026|Affitto|Rossi|non importata|1.234,50|Bologna\n"
         "Bruno|16/04/2026|Saldo|Bianchi|altro|7,25|Parma\n");
    Apri([&](QWidget* w) {
        dialoghi.RispondiFile(file);
        Clic(w, "cmdSfoglia");
        Scrivi(w, "txtelenco", QString::number(elenco));
        Clic(w, "optPipe");
        // Check box, its position box and the column to type. Note that chkCausa goes with
        // txtCausale; the two names differ.
        const struct {
            const char* casella;
            const char* posizione;
            const char* valore;
        } campi[] = {
            {"chkCausa", "txtCausale", "3"},
            {"chkImporto", "txtImporto", "6"},
            {"chkFirma", "txtFirma", "1"},
            {"chkData", "txtData", "2"},
            {"chkIntestazione", "txtIntestazione", "4"},
        };
        for (const auto& c : campi) {
            Clic(w, c.casella);
            Scrivi(w, c.posizione, c.valore);
        }
        // The city's box is the last one ticked, at the last column.
        Clic(w, "chkCittà");
        Scrivi(w, "txtCittà", "7");
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dialoghi.Testi().constLast(), Testo(T::ImportazioneCompletata));
    const QList<Assegno> a = AssegniElenco(db, elenco);
    ASSERT_EQ(a.size(), 2);
    // The amounts show the Italian notation: "1.234,50" is 1234.50 and is stored as 12345000,
    // "7,25" as 72500. Dates are read day first, so 15/03/2026 is 15 March.
    const struct {
        qint32 ordinale;
        const char* firma;
        QDate data;
        const char* causa;
        const char* intestazione;
        qint64 importo;
        const char* citta;
    } attesi[] = {
        {1, "Anna", QDate(2026, 3, 15), "Affitto", "Rossi", 12345000, "Bologna"},
        {2, "Bruno", QDate(2026, 4, 16), "Saldo", "Bianchi", 72500, "Parma"},
    };
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a[i].elenco, elenco);
        EXPECT_EQ(a[i].ordinale, attesi[i].ordinale);
        EXPECT_EQ(a[i].firma, QString(attesi[i].firma));
        EXPECT_EQ(a[i].data, attesi[i].data);
        EXPECT_EQ(a[i].causa, QString(attesi[i].causa));
        EXPECT_EQ(a[i].intestazione, attesi[i].intestazione);
        EXPECT_EQ(a[i].importo, attesi[i].importo);
        EXPECT_EQ(a[i].citta, attesi[i].citta);
    }
}

// Without the tick the first line would be taken as a cheque whose amount is the word "Importo".
// Once skipped it takes no ordinal either: Rossi is number 1.
TEST_F(ImportaFinestra, TheFirstLineOfColumnNamesCanBeSkipped) {
    File("Intestazione,Importo\nRossi,10\nBianchi,2\n");
    Apri([&](QWidget* w) {
        // The option starts off, so a file without column names loses no line unless the user asks
        // for it.
        auto* salta = Trova<QCheckBox>(w, "chkSaltaPrimaRiga");
        EXPECT_FALSE(salta->isChecked());
        EXPECT_EQ(salta->text(), Testo(T::SaltaPrimaRiga));
        Compila(w);
        Clic(w, "chkSaltaPrimaRiga");
        EXPECT_TRUE(salta->isChecked());
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
    });
    EXPECT_EQ(dialoghi.Testi().constLast(), Testo(T::ImportazioneCompletata));
    EXPECT_EQ(Contenuto(), (QStringList{"1 Rossi 100000", "2 Bianchi 20000"}));
}

TEST_F(ImportaFinestra, TheControlsOfAFrameStayBelowItsCaption) {
    // Captions differ in length between the languages. The language is set before Apri, because
    // that is where the window is built.
    for (Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = l;
        Apri([&](QWidget* w) {
            for (const char* nome : {"fraSeparatore", "fraDati"}) {
                auto* cornice = Trova<QGroupBox>(w, nome);
                // For a group box this rectangle leaves out the caption and the frame. It is in
                // the box's own coordinates, as is the geometry of its direct children, so the two
                // compare as they are; deeper descendants are measured from another parent and are
                // left out.
                const QRect dentro = cornice->contentsRect();
                for (QWidget* c : cornice->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    EXPECT_TRUE(dentro.contains(c->geometry()))
                        << nome << ": " << c->objectName().toStdString();
            }
            NienteTagliato(w);
        });
    }
}

TEST_F(ImportaFinestra, PositionBoxesOnlyWhileTheirFieldIsChecked) {
    Apri([&](QWidget* w) {
        auto* chk = Trova<QCheckBox>(w, "chkCittà");
        auto* txt = Trova<QLineEdit>(w, "txtCittà");
        EXPECT_FALSE(txt->isEnabled());
        // The box for a separator of one's own follows the same rule as the position boxes, but is
        // tied to the optAltro button. The comma is the initial choice.
        EXPECT_FALSE(Trova<QLineEdit>(w, "txtAltro")->isEnabled());
        EXPECT_TRUE(Trova<QRadioButton>(w, "optVirgola")->isChecked());
        Clic(w, "chkCittà");
        EXPECT_TRUE(txt->isEnabled());
        Scrivi(w, "txtCittà", "3");
        // Clearing the tick must also empty the box, so that a position typed earlier does not
        // come back when the field is ticked again.
        Clic(w, "chkCittà");
        EXPECT_TRUE(!chk->isChecked());
        EXPECT_FALSE(txt->isEnabled());
        EXPECT_EQ(txt->text(), "");
        Clic(w, "optAltro");
        EXPECT_TRUE(Trova<QLineEdit>(w, "txtAltro")->isEnabled());
    });
    // The focus left txtCittà with a valid position, and left the other boxes empty, so no warning
    // was due.
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
}

TEST_F(ImportaFinestra, PositionsAreCheckedOnLeaving) {
    // Valid positions run from 1 to 20: 0 falls below, 21 and 99999 above. "2a" and "-1" are not
    // read as numbers, so -1 gets the number message and not the one for less than one. The style
    // of the message depends on the box as well: the same text is a warning for the amount and an
    // error for the signature.
    const struct {
        const char* scelta;
        const char* casella;
        const char* testo;
        T messaggio;
        int stile;
    } casi[] = {
        {"chkImporto", "txtImporto", "0", T::PosizioneMinoreDiUno, Stile::Avviso},
        {"chkImporto", "txtImporto", "2a", T::InserireNumero, Stile::Avviso},
        {"chkData", "txtData", "21", T::PosizioneMaggioreDiVenti, Stile::Errore},
        {"chkCausa", "txtCausale", "99999", T::PosizioneMaggioreDiVenti, Stile::Errore},
        {"chkFirma", "txtFirma", "-1", T::InserireNumero, Stile::Errore},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.testo);
        dialoghi.mostrati.clear();
        Apri([&](QWidget* w) {
            Clic(w, c.scelta);
            Scrivi(w, c.casella, c.testo);
            dialoghi.Rispondi(Risposta::OK);
            // The click moves the focus and so starts the check of the box being left. The answer
            // was queued just before, since the message is shown during this click.
            Clic(w, "txtPercorso");
            EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, c.casella));
            // 20 is the highest position allowed. Leaving with it succeeds and adds no message,
            // which is why exactly one is expected at the end of the case.
            Scrivi(w, c.casella, "20");
            Clic(w, "txtPercorso");
            EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtPercorso"));
        });
        ASSERT_EQ(dialoghi.mostrati.size(), 1);
        EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(c.messaggio));
        EXPECT_EQ(dialoghi.mostrati[0].stile, c.stile);
    }
}

// The path typed names no file, which on a move to another box would bring up a message. Going to
// Annulla must not.
TEST_F(ImportaFinestra, CancelLeavesAtOnceWhateverTheBoxesHold) {
    Apri([&](QWidget* w) {
        Scrivi(w, "txtPercorso", cartella.Percorso("nessuno.txt"));
        Clic(w, "cmdAnnulla");
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

TEST_F(ImportaFinestra, TheListBoxIsCheckedOnLeavingAndChequesFollowTheExistingOnes) {
    // Seven cheques already in the list, so the imported one has to take ordinal 8.
    for (int k = 0; k < 7; ++k) {
        Assegno a;
        a.elenco = elenco;
        a.data = QDate(2026, 1, 1);
        AggiungiAssegno(db, a);
    }
    File("Rossi,1\n");
    Apri([&](QWidget* w) {
        // No list has this number. The focus must come back to the box, so the user cannot go on
        // with a list that does not exist.
        Scrivi(w, "txtelenco", "99");
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "txtPercorso");
        EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtelenco"));
        // The list with cheques: T::ElencoNonVuoto, and the import goes on after them.
        Scrivi(w, "txtelenco", QString::number(elenco));
        // Queued for the notice that appears when Scrivi clicks into txtPercorso and so leaves the
        // list's box. This time the focus moves on.
        dialoghi.Rispondi(Risposta::OK);
        Scrivi(w, "txtPercorso", file);
        Clic(w, "chkIntestazione");
        Scrivi(w, "txtIntestazione", "1");
        Clic(w, "chkImporto");
        Scrivi(w, "txtImporto", "2");
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
    });
    const QStringList testi = dialoghi.Testi();
    ASSERT_EQ(testi.size(), 3);
    EXPECT_EQ(testi[0], Testo(T::CodiceInesistente));
    EXPECT_EQ(testi[1], Testo(T::ElencoNonVuoto));
    EXPECT_EQ(testi[2], Testo(T::ImportazioneCompletata));
    // Ordinal 8 follows the seven present, and the amount 1 is stored as 10000.
    EXPECT_EQ(Contenuto().constLast(), "8 Rossi 10000");
}

TEST_F(ImportaFinestra, CompletenessInItsOrder) {
    File("Rossi,1\n");
    Apri([&](QWidget* w) {
        // Presses Conferma on a form with something missing, then checks the latest message and
        // the box that received the focus. A null `fuoco` means that no box is checked.
        const auto prova = [&](T testo, const char* fuoco) {
            dialoghi.Rispondi(Risposta::OK);
            Clic(w, "cmdConferma");
            EXPECT_EQ(dialoghi.Testi().constLast(), Testo(testo));
            if (fuoco) {
                EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, fuoco)) << fuoco;
            }
        };
        // From here each step mends what the last message asked for and nothing more, so the next
        // message shows which check comes after: source file, list, positions of the ticked
        // fields, separator, and last whether a field is ticked at all.
        prova(T::IndicareFileSorgente, "txtPercorso");
        Scrivi(w, "txtPercorso", file);
        prova(T::IndicareElencoDestinazione, "txtelenco");
        Scrivi(w, "txtelenco", QString::number(elenco));
        Clic(w, "chkImporto");
        prova(T::PosizioneImporto, "txtImporto");
        Scrivi(w, "txtImporto", "2");
        Clic(w, "chkFirma");
        prova(T::PosizioneFirma, "txtFirma");
        // Unticking the signature removes its missing position as a complaint, which lets the
        // check of the separator be reached.
        Clic(w, "chkFirma");
        Clic(w, "optAltro");
        prova(T::IndicareSeparatore, "txtAltro");
        Clic(w, "optVirgola");
        // The amount was the only field left, so no field is ticked now.
        Clic(w, "chkImporto");
        prova(T::IndicareCampi, nullptr);
    });
    EXPECT_TRUE(Contenuto().isEmpty());
}

TEST_F(ImportaFinestra, CancelInTheFileDialogLeavesThePathEmpty) {
    Apri([&](QWidget* w) {
        Scrivi(w, "txtPercorso", file);
        // Written after its path is typed but before the box is left, so the file exists by the
        // time the focus goes.
        File("x\n");
        dialoghi.RispondiFile(std::nullopt);
        Clic(w, "cmdSfoglia");
        // Cancelling the dialog does not keep the earlier path: the box is emptied.
        EXPECT_EQ(Trova<QLineEdit>(w, "txtPercorso")->text(), "");
        // A name of no file: T::FileInesistente on leaving.
        Scrivi(w, "txtPercorso", cartella.Percorso("manca.txt"));
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "txtelenco");
        EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtPercorso"));
        // The box is emptied because Apri still has to close the window, and the test allows one
        // message in all.
        Scrivi(w, "txtPercorso", "");
    });
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FileInesistente)});
}

namespace {

// What a file manager's drag does on the control: it enters over its middle, then drops there;
// whether the drop was taken.
bool Trascina(QWidget* controllo, const QMimeData& dati) {
    // The enter event takes whole pixels and the drop event fractional ones, hence the conversion
    // below.
    const QPointF punto(controllo->width() / 2.0, controllo->height() / 2.0);
    QDragEnterEvent entra(punto.toPoint(), Qt::CopyAction | Qt::LinkAction, &dati, Qt::LeftButton,
                          Qt::NoModifier);
    // The enter has to come first, as Qt hands a drop to the widget that took the enter. If it is
    // refused, no drop is sent, just as in a real drag.
    QApplication::sendEvent(controllo, &entra);
    if (!entra.isAccepted())
        return false;
    QDropEvent lascia(punto, Qt::CopyAction | Qt::LinkAction, &dati, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(controllo, &lascia);
    return lascia.isAccepted();
}

} // namespace

// A file dropped anywhere on the window, on its boxes too, fills the file's box; any other
// drag is turned down and leaves every box as it was.
TEST_F(ImportaFinestra, AFileDroppedOnTheWindowFillsTheFileBox) {
    File("Rossi,12\nBianchi,7\n");
    const QString altro = cartella.Percorso("altro.csv");
    // Opening for writing creates an empty file, and the temporary object closes it at once. It
    // must exist, so that the drag of two files is refused for their number and not for a missing
    // file.
    ASSERT_TRUE(QFile(altro).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(cartella.Percorso()).mkdir("cartella"));
    // The data is owned by the table of cases, since the drag events only point to it and it is
    // used again for each control.
    const auto uri = [](const QList<QUrl>& indirizzi) {
        auto dati = std::make_unique<QMimeData>();
        dati->setUrls(indirizzi);
        return dati;
    };
    const QUrl locale = QUrl::fromLocalFile(file);
    // The accepted case must stay last: after each round the file's box then holds `file`, which
    // the check on dropped text and the import at the end rely on.
    const struct {
        const char* caso;
        std::unique_ptr<QMimeData> dati;
        bool preso;
    } casi[] = {
        {"two files", uri({locale, QUrl::fromLocalFile(altro)}), false},
        {"a link to elsewhere", uri({QUrl("https://example.org/assegni.txt")}), false},
        {"a folder", uri({QUrl::fromLocalFile(cartella.Percorso("cartella"))}), false},
        {"no file at all", uri({QUrl::fromLocalFile(cartella.Percorso("manca.txt"))}), false},
        {"one local file", uri({locale}), true},
    };
    Apri([&](QWidget* w) {
        // These two locals hide the fixture's members of the same names; the list's number is
        // reached below as this->elenco.
        auto* percorso = Trova<QLineEdit>(w, "txtPercorso");
        auto* elenco = Trova<QLineEdit>(w, "txtelenco");
        for (const char* dove : {"lblPercorso", "txtPercorso", "txtelenco", "fraDati"}) {
            SCOPED_TRACE(dove);
            for (const auto& c : casi) {
                SCOPED_TRACE(c.caso);
                // Set again before each drop, so that a refused drag is told apart from one that
                // filled the box with the expected file.
                percorso->setText(altro);
                // Gives the list's box some digits to hold: "0" when it was empty, "1" after that.
                // A line edit would by default insert what is dropped on it as text, and the
                // comparison below would show it.
                elenco->setText(QString::number(elenco->text().size()));
                const QString numero = elenco->text();
                EXPECT_EQ(Trascina(Trova<QWidget>(w, dove), *c.dati), c.preso);
                EXPECT_EQ(percorso->text(), c.preso ? file : altro);
                EXPECT_EQ(elenco->text(), numero) << "the list's box took the drop";
            }
            // A text is no file: a box takes it as typed, the window leaves it.
            QMimeData testo;
            testo.setText(QStringLiteral("assegni.txt"));
            // Only the label is tried, because a line edit may rightly accept plain text.
            if (QLatin1String(dove) == QLatin1String("lblPercorso")) {
                EXPECT_FALSE(Trascina(Trova<QWidget>(w, dove), testo));
                EXPECT_EQ(percorso->text(), file);
            }
        }
        // The file dropped is the one imported.
        Scrivi(w, "txtelenco", QString::number(this->elenco));
        Clic(w, "chkIntestazione");
        Scrivi(w, "txtIntestazione", "1");
        Clic(w, "chkImporto");
        Scrivi(w, "txtImporto", "2");
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
        EXPECT_FALSE(w->isVisible());
    });
    EXPECT_EQ(dialoghi.Testi(), QStringList{Testo(T::ImportazioneCompletata)});
    EXPECT_EQ(Contenuto(), (QStringList{"1 Rossi 120000", "2 Bianchi 70000"}));
}

TEST_F(ImportaFinestra, NewListWritesItsNumberIntoTheListBox) {
    Apri([&](QWidget* w) {
        // Runs inside the window for the new list, which the click on cmdNuovoElenco opens and
        // waits for.
        QTimer::singleShot(0, [] {
            QWidget* n = QApplication::activeModalWidget();
            ASSERT_NE(n, nullptr);
            QApplication::setActiveWindow(n);
            ASSERT_TRUE(QTest::qWaitForWindowActive(n));
            QTest::keyClicks(n->findChild<QWidget*>("txtDescri"), "Nuovo da file");
            QTest::mouseClick(n->findChild<QWidget*>("cmdConferma"), Qt::LeftButton);
        });
        Clic(w, "cmdNuovoElenco");
        // The fixture's list is the last one created, so the new list gets the number after it.
        EXPECT_EQ(Trova<QLineEdit>(w, "txtelenco")->text(), QString::number(elenco + 1));
        EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtelenco"));
    });
}

TEST_F(ImportaFinestra, InBothLanguagesBeforeDuringAndAfter) {
    // When the variable names a folder the pictures are kept there; otherwise they go into the
    // temporary folder with the rest.
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    const QString foto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(foto));
    QByteArray testo;
    for (int k = 1; k <= 2000; ++k)
        testo += QStringLiteral("Beneficiario %1,%2\n").arg(k).arg(k).toUtf8();
    File(testo);
    for (Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = l;
        const QString s = l == Lingua::Italiano ? "-it" : "-en";
        // Builds the window itself instead of through Apri, but in the same way: the work is
        // queued first and runs in the modal loop. The import closes the window, so no Annulla is
        // needed.
        FrmImportaElenco f(db);
        bool vista = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            vista = true;
            EXPECT_EQ(w->windowTitle(), Testo(T::ImportazioneElencoAssegni));
            NienteTagliato(w);
            EXPECT_TRUE(w->grab().save(foto + "/frmImportaElenco" + s + ".png"));
            Compila(w);
            QObject::connect(
                Trova<QProgressBar>(w, "Gauge1"), &QProgressBar::valueChanged, [&, w](int v) {
                    // Pictures are taken from within the signal, while the window still shows that
                    // value: 50 for the run in progress, 100 just before it closes.
                    if (v == 50) {
                        NienteTagliato(w);
                        EXPECT_TRUE(w->grab().save(foto + "/frmImportaElenco-corso" + s + ".png"));
                    }
                    if (v == 100) {
                        EXPECT_TRUE(w->grab().save(foto + "/frmImportaElenco-fine" + s + ".png"));
                    }
                });
            dialoghi.Rispondi(Risposta::OK);
            Clic(w, "cmdConferma");
        });
        f.Avvia();
        EXPECT_TRUE(vista);
    }
    // Both passes import into the same list, 2000 cheques each; the second adds to the first.
    EXPECT_EQ(Contenuto().size(), 4000);
}

// The import runs on a thread of its own while the window answers: Annulla, or Escape, clicked
// while the gauge shows 30 stops it there, and the list keeps exactly what it held, on either
// engine; the archive is free for the next import at once.
class ImportaFinestraMotori : public ImportaFinestra,
                              public ::testing::WithParamInterface<MotoreProva> {
protected:
    void SetUp() override {
        // The base fixture prepares the folder, the state and an archive of its own. The archive,
        // the connection and the list are then replaced with ones of the engine under test, and
        // the path in the program state is set to match.
        ImportaFinestra::SetUp();
        percorso = NuovoArchivioProva(GetParam(), cartella, "condiviso.mdb");
        ASSERT_FALSE(percorso.isEmpty());
        Stato().PercorsoDatabase = percorso;
        db = Connessione::Apri(percorso);
        DistanziaChiavi(db);
        elenco = InserisciElenco(db, "Importati");
    }
    // Every field of every cheque, in the order of their keys.
    QString Righe() {
        // Two equal strings mean the same rows with the same values in every column, keys
        // included. The fixed order by key makes a string taken before an import comparable with
        // one taken after.
        QString righe;
        Cursore c = db.Query("SELECT * FROM DettaglioElenco ORDER BY Indice");
        for (; !c.EOF_(); c.MoveNext()) {
            for (const QString& campo : c.Colonne())
                righe += c.Valore(campo).toString() + u'|';
            righe += u'\n';
        }
        return righe;
    }
};
ENTRAMBI_I_MOTORI(ImportaFinestraMotori);

TEST_P(ImportaFinestraMotori, AnnullaMidRunLeavesTheListAsItWas) {
    // Every field gets a value of its own for each cheque. The amounts, 10001 for the first, are
    // not whole cents, so even a rounding of a stored cheque would show.
    for (int k = 1; k <= 7; ++k) {
        Assegno a;
        a.elenco = elenco;
        a.importo = 10000 * k + 1;
        a.data = QDate(2026, 11, k);
        a.citta = QStringLiteral("Città %1").arg(k);
        a.intestazione = QStringLiteral("Già presente %1").arg(k);
        a.firma = QStringLiteral("Firma %1").arg(k);
        a.causa = QStringLiteral("Causa %1").arg(k);
        AggiungiAssegno(db, a);
    }
    // Taken once, before both ways of cancelling, so the second round also proves that the first
    // left nothing behind.
    const QString prima = Righe();
    QByteArray testo;
    for (int k = 1; k <= 20000; ++k)
        testo +=
            QStringLiteral("Beneficiario dal nome lungo numero %1,%2\n").arg(k).arg(k).toUtf8();
    File(testo);
    const struct {
        const char* come;
        std::function<void(QWidget*)> ferma;
    } casi[] = {
        {"Annulla", [](QWidget* w) { Clic(w, "cmdAnnulla"); }},
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.come);
        dialoghi.mostrati.clear();
        QList<int> passi;
        Apri([&](QWidget* w) {
            auto* annulla = Trova<QPushButton>(w, "cmdAnnulla");
            QObject::connect(Trova<QProgressBar>(w, "Gauge1"), &QProgressBar::valueChanged,
                             [&, w, annulla](int v) {
                                 passi << v;
                                 // The request is made from within the signal, on the window's
                                 // thread, while the click on cmdConferma is still waiting for the
                                 // import to end.
                                 if (v == 30) {
                                     c.ferma(w);
                                     // Once asked, it is asked: the window closes on its own.
                                     EXPECT_FALSE(annulla->isEnabled());
                                 }
                             });
            Compila(w);
            dialoghi.Rispondi(Risposta::OK);
            Clic(w, "cmdConferma");
            EXPECT_FALSE(w->isVisible());
        });
        // The sequence must stop at 30: a later value would mean that the import went on after the
        // request.
        EXPECT_EQ(passi, (QList<int>{5, 10, 20, 30}));
        // The list's cheques are told on leaving its box, then the end of the import.
        EXPECT_EQ(dialoghi.Testi(),
                  (QStringList{Testo(T::ElencoNonVuoto), Testo(T::ImportazioneAnnullata)}));
        EXPECT_EQ(dialoghi.mostrati.constLast().stile, Stile::Informazione);
        EXPECT_EQ(Righe(), prima);
        EXPECT_EQ(QDir::currentPath(), QDir(cartella.Percorso()).canonicalPath());
    }
    // Nothing of the cancelled imports is left holding the archive.
    File("Rossi,12\nBianchi,7\n");
    dialoghi.mostrati.clear();
    Apri([&](QWidget* w) {
        Compila(w);
        dialoghi.Rispondi(Risposta::OK);
        Clic(w, "cmdConferma");
    });
    EXPECT_EQ(dialoghi.Testi(),
              (QStringList{Testo(T::ElencoNonVuoto), Testo(T::ImportazioneCompletata)}));
    const QStringList c = Contenuto();
    // Seven earlier cheques and two new ones. The new ordinals are 8 and 9, so the cancelled
    // imports used up no numbers.
    ASSERT_EQ(c.size(), 9);
    EXPECT_EQ(c.mid(7), (QStringList{"8 Rossi 120000", "9 Bianchi 70000"}));
}

TEST_F(ImportaFinestra, TheMainWindowsImportButtonOpensIt) {
    ScriviLinguaCorrente(Lingua::Italiano);
    // The main window finds its archive through this file in the work folder, whose line is the
    // archive's path. It is closed before Carica so that the line is on disk when it is read.
    QFile ini(cartella.Percorso("Assegni.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(percorso.toUtf8() + "\n");
    ini.close();
    FrmAssegni f;
    f.Carica();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QString aperta;
    QTimer::singleShot(0, [&] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        // The name is copied while the window is open and compared after it has closed, when the
        // pointer may no longer be valid.
        aperta = w->objectName();
        Clic(w, "cmdAnnulla");
    });
    Clic(&f, "cmdImportaElenco");
    EXPECT_EQ(aperta, "frmImportaElenco");
}

} // namespace
