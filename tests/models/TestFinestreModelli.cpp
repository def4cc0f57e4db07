// The model catalogue and the layout editor as real widgets offscreen, on a real archive in a
// temporary folder, driven from the main window with the mouse and the keyboard.
#include "BoxQt.h"
#include "CartellaTemporanea.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FrmImpostazioneModuli.h"
#include "models/FrmModificaModello.h"
#include "models/FrmNuovoModello.h"
#include "models/RegoleModello.h"
#include "printing/SuperficieRegistrata.h"
#include "printing/SuperficieStampa.h"
#include "shell/FrmAssegni.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Geometria.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Finds a box's position in the model's values from the name of its widget, so the tests need not
// know the order of the table. The names are compared as UTF-8 because some are accented.
int Casella(const char* nome) {
    for (int i = 0; i < NumeroCaselle; ++i)
        if (QString::fromUtf8(CaselleModello[i].casella) == QString::fromUtf8(nome))
            return i;
    // An unknown name is reported as a failure, and position 0 is returned so that the caller
    // still has a valid index.
    ADD_FAILURE() << nome;
    return 0;
}

// A model whose every value is distinct, so that a value in the wrong field shows.
Modello ModelloDiProva(const QString& descrizione, Unita unita = Unita::Millimetri,
                       qint32 tipoAnno = 4) {
    // Box i holds 10 + i, so the city's X at position 3 is 13. The count becomes 3, which is below
    // the others and so still distinct. Tests that need just the values call this with an empty
    // description.
    Modello m;
    m.descrizione = descrizione;
    for (int i = 0; i < NumeroCaselle; ++i)
        m.valori[i] = 10 + i;
    m.valori[Casella("txtNumeroAssegni")] = 3;
    m.tipoAnno = tipoAnno;
    m.unita = unita;
    return m;
}

// Reads the list in the order the user sees it, so comparing it checks the sorting and the
// spelling together.
QStringList Voci(QComboBox* cmb) {
    QStringList voci;
    for (int i = 0; i < cmb->count(); ++i)
        voci << cmb->itemText(i);
    return voci;
}

// Uses EXPECT because a function that returns a value cannot use ASSERT. The failure with the name
// is recorded first, since most callers use the pointer without checking it.
template <class T> T* Trova(QWidget* w, const QString& nome) {
    T* c = w->findChild<T*>(nome);
    EXPECT_NE(c, nullptr) << nome.toStdString();
    return c;
}

// Types into a box as a user does: a click into it, everything selected, then the keys.
void Scrivi(QLineEdit* box, const QString& testo) {
    // The click moves the focus, so the box that loses it runs its own check before a key arrives.
    // A test that wants no such check calls setText instead.
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    // Sending no keys would leave the selected text where it is, so an empty text is entered by
    // deleting the selection.
    if (testo.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, testo);
}

// A mouse click and not click() on the button: the press can take the focus from the box being
// edited, so that box's check comes before the button's action.
void Clic(QWidget* w, const char* nome) {
    QTest::mouseClick(Trova<QPushButton>(w, QString::fromUtf8(nome)), Qt::LeftButton);
}

QLineEdit* Box(QWidget* editor, int casella) {
    return Trova<QLineEdit>(editor, QString::fromUtf8(CaselleModello[casella].casella));
}

// Fills the needed boxes of the editor with 20, 21, ...; the optional ones stay as they are.
void RiempiNecessarie(QWidget* editor) {
    // A box is needed when the table gives it a message for being empty. Position 0, the count,
    // gets 2, and position 3 gets 23. These differ from the 10 + i of ModelloDiProva, so the two
    // models can be told apart.
    for (int i = 0; i < NumeroCaselle; ++i)
        if (CaselleModello[i].messaggioVuota != T{})
            Scrivi(Box(editor, i), QString::number(i == 0 ? 2 : 20 + i));
}

// Each test gets a fresh archive, and message boxes that are recorded and answered from a script.
// Some tests open the main window and work through it; the editor tests further down open their
// windows directly.
class Modelli : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved settings and the global state outlive a test, so both are put back to a known
        // start before the window or the editor is built.
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni")).clear();
        ScriviLinguaCorrente(Lingua::Italiano);
        Stato() = StatoProgramma{};
        percorso = cartella.Percorso("archivio.mdb");
        CreaArchivioVuoto(percorso);
        // The main window is built without being given a path; this one-line file in the same
        // folder holds the path of the archive.
        QFile ini(cartella.Percorso("Assegni.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(percorso.toUtf8() + "\n");
    }
    // A test may have set a printing surface that lives in its own body. By now that object is
    // gone, so the global pointer to it is cleared.
    void TearDown() override { ImpostaStampante(nullptr); }

    qint32 Aggiungi(const Modello& m) { return AggiungiModello(Db(), m); }
    // Opens a new connection at each call. The tests thus read what reached the archive file, not
    // what the connection of a window may still hold.
    Connessione Db() const { return Connessione::Apri(percorso); }
    int Righe() const { return Db().Query("SELECT * FROM TipiAssegni").RecordCount(); }

    // The main window on the archive, shown and active.
    void ApriPrincipale() {
        // Tests about focus and keys need the window to be active, so this waits for it. A failed
        // ASSERT leaves just this function, and cmb then stays null. Messages shown while loading
        // are dropped, so that a test counts its own.
        f = std::make_unique<FrmAssegni>();
        f->Carica();
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        cmb = Trova<QComboBox>(f.get(), "cmbModuloAssegno");
        dialoghi.mostrati.clear();
    }
    void Scegli(const QString& modello) {
        // The text is typed, then another box is clicked: leaving the model box is what makes its
        // check run and the model become current. Messages from that check are dropped.
        Scrivi(cmb->lineEdit(), modello);
        QTest::mouseClick(Trova<QLineEdit>(f.get(), "txtPrimoFoglio"), Qt::LeftButton);
        dialoghi.mostrati.clear();
    }
    // A text in the model box that its check has not seen: put there while another box has
    // the focus.
    void TestoNonVisto(const QString& testo) {
        // The box is emptied before it loses the focus, so the check that runs on leaving sees an
        // empty text. The real text comes afterwards, when there is no focus to lose.
        cmb->setEditText(QString());
        Trova<QLineEdit>(f.get(), "txtPrimoFoglio")->setFocus();
        cmb->setEditText(testo);
        dialoghi.mostrati.clear();
    }

    // The main window is declared after the folder and the scripted dialogs, so it is destroyed
    // before them.
    CartellaTemporanea cartella;
    DialoghiScriptati dialoghi;
    QString percorso;
    std::unique_ptr<FrmAssegni> f;
    // Belongs to the main window, and is null until ApriPrincipale has run.
    QComboBox* cmb = nullptr;
};

// ---- the catalogue ----

TEST_F(Modelli, ANewModelIsStoredByTheEditorAndPrintsAtOnce) {
    Aggiungi(ModelloDiProva("Cassa Rurale"));
    ApriPrincipale();
    Scegli("Cassa Rurale");
    // A model is already current, so that the 2 expected later proves a change and not a first
    // choice.
    ASSERT_EQ(f->IndiceModello, 1);
    const QString nome = QString::fromUtf8("Banca d'Italia \"Nord\"");
    // The checks inside a handler prove nothing if its window never opens. The flag makes that a
    // failure.
    bool editorAperto = false;
    // The handler is set before the click that opens the dialog, and the one for the editor is set
    // inside it before Enter is pressed. When the click on the main window returns, both windows
    // have been opened, used and closed.
    AllaProssimaFinestra([&](QWidget* nuovo) {
        EXPECT_EQ(nuovo->objectName(), "frmNuovoModello");
        EXPECT_EQ(nuovo->windowTitle(), "Nuovo modello");
        EXPECT_EQ(Trova<QLabel>(nuovo, "lblDescrizione")->text(), "Indicare una descrizione:");
        // The spaces around the name must be gone by the time the editor shows it as its title.
        Scrivi(Trova<QLineEdit>(nuovo, "txtDescri"), "  " + nome + "  ");
        AllaProssimaFinestra([&](QWidget* editor) {
            editorAperto = true;
            EXPECT_EQ(editor->objectName(), "frmImpostazioneModuli");
            EXPECT_EQ(Trova<QLabel>(editor, "lblTitolo")->text(), nome);
            EXPECT_EQ(Trova<QLabel>(editor, QString::fromUtf8("lblUnitàMisura"))->text(),
                      QString::fromUtf8("L'unità di misura corrente è il mm"));
            // A new model has a current unit, as the label shows, but no mark on either unit and
            // no year chosen. Saved like this, it gets a year of four digits.
            EXPECT_FALSE(Trova<QAction>(editor, "mnuFileMisuraMM")->isChecked());
            EXPECT_FALSE(Trova<QAction>(editor, "mnuFileMisuraLine")->isChecked());
            EXPECT_FALSE(Trova<QRadioButton>(editor, "optDue")->isChecked());
            EXPECT_FALSE(Trova<QRadioButton>(editor, "optQuattro")->isChecked());
            RiempiNecessarie(editor);
            Clic(editor, "cmdConferma");
            EXPECT_FALSE(editor->isVisible());
        });
        // Enter confirms: the default button.
        QTest::keyClick(Trova<QLineEdit>(nuovo, "txtDescri"), Qt::Key_Return);
        EXPECT_FALSE(nuovo->isVisible()) << "the dialog closes with the editor";
    });
    QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdNuovoModello"), Qt::LeftButton);
    EXPECT_TRUE(editorAperto);
    EXPECT_TRUE(dialoghi.Testi().isEmpty()) << dialoghi.Testi().value(0).toStdString();

    EXPECT_EQ(Voci(cmb), QStringList({"Cassa Rurale", nome}));
    EXPECT_EQ(cmb->currentText(), nome);
    ASSERT_EQ(f->IndiceModello, 2) << "the new model is the current one";
    const std::optional<Modello> m = LeggiModello(Db(), 2);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->descrizione, nome);
    EXPECT_EQ(m->unita, Unita::Millimetri);
    EXPECT_EQ(m->tipoAnno, 4) << "no year option chosen";
    // Needed boxes hold what was typed: 2 for the count, 23 for position 3. The optional ones were
    // left empty and are stored as 0.
    for (int i = 0; i < NumeroCaselle; ++i)
        EXPECT_EQ(m->valori[i], CaselleModello[i].messaggioVuota != T{} ? (i == 0 ? 2 : 20 + i) : 0)
            << CaselleModello[i].casella;

    // Printed at once, without touching the model box.
    SuperficieRegistrata superficie;
    // Takes the place of the printer and records what is drawn, so the position of the city can be
    // looked up in the record.
    ImpostaStampante(&superficie);
    QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdStampaMaschera"), Qt::LeftButton);
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
    EXPECT_EQ(superficie.documentiChiusi, 1);
    // The city of the new model sits at 23 mm, that of the other at 13 mm.
    EXPECT_TRUE(superficie.registro.contains("X 23"));
}

TEST_F(Modelli, NewModelRefusalsKeepTheDialogOpenAndStoreNothing) {
    Aggiungi(ModelloDiProva("Banca d'Italia"));
    ApriPrincipale();
    // The first four cases cover a blank text, a used name in other case or with spaces, and one
    // character too many. The others hold characters that a reader could not see in the list, and
    // all of those give the same message.
    struct Caso {
        QString testo;
        QString messaggio;
    } casi[] = {
        {"   ", Testo(T::InserireDescrizione)},
        {"BANCA D'ITALIA", Testo(T::DescrizioneNuovoModelloUsata)},
        {"  banca d'italia ", Testo(T::DescrizioneNuovoModelloUsata)},
        {QString(101, 'x'), Testo(T::DescrizioneTroppoLunga)},
        // A character that prints as nothing or turns the text around.
        {QString(QChar(0x202E)) + "ailatI'd acnaB", Testo(T::CarattereNascostoNelTesto)},
        {QString("Banca") + QChar::LineSeparator + "Roma", Testo(T::CarattereNascostoNelTesto)},
        {QString("Banca") + QChar::ParagraphSeparator + "Roma",
         Testo(T::CarattereNascostoNelTesto)},
        {QString("Ban") + QChar(0x2060) + "ca", Testo(T::CarattereNascostoNelTesto)},
    };
    for (const Caso& c : casi) {
        dialoghi.mostrati.clear();
        AllaProssimaFinestra([&](QWidget* nuovo) {
            auto* txt = Trova<QLineEdit>(nuovo, "txtDescri");
            // setText does not move the focus as typing would, so the box is given it first. The
            // text goes in as a whole.
            txt->setFocus();
            txt->setText(c.testo); // keyClicks is ASCII only and slow on 101 characters
            Clic(nuovo, "cmdConferma");
            EXPECT_TRUE(nuovo->isVisible());
            EXPECT_TRUE(txt->hasFocus()) << c.testo.toStdString();
            // The refused text stays exactly as entered, spaces included, so that the user can
            // correct it.
            EXPECT_EQ(txt->text(), c.testo);
            // The dialog stays open after a refusal, so it is cancelled here to let the click that
            // opened it return.
            Clic(nuovo, "cmdAnnulla");
            EXPECT_FALSE(nuovo->isVisible());
        });
        QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdNuovoModello"), Qt::LeftButton);
        // One message and no more: neither leaving the box nor cancelling adds another.
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{c.messaggio}) << c.testo.toStdString();
        EXPECT_EQ(dialoghi.mostrati.value(0).stile, 48);
    }
    // 100 characters are a description; leaving the editor stores no model.
    dialoghi.mostrati.clear();
    bool editorAperto = false;
    AllaProssimaFinestra([&](QWidget* nuovo) {
        // Exactly at the limit, so the editor must open. The needed boxes are filled before the
        // cancel, so the missing row is due to the cancel and not to an incomplete model.
        Trova<QLineEdit>(nuovo, "txtDescri")->setText(QString(100, 'y'));
        AllaProssimaFinestra([&](QWidget* editor) {
            editorAperto = true;
            RiempiNecessarie(editor);
            Clic(editor, "cmdAnnulla");
        });
        Clic(nuovo, "cmdConferma");
    });
    QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdNuovoModello"), Qt::LeftButton);
    EXPECT_TRUE(editorAperto);
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
    EXPECT_EQ(Righe(), 1);
    EXPECT_EQ(Voci(cmb), QStringList{"Banca d'Italia"});
}

TEST_F(Modelli, RenameToItsOwnNameInOtherCaseOpensTheEditorAndStoresTheName) {
    Aggiungi(ModelloDiProva("Banca d'Italia"));
    Aggiungi(ModelloDiProva(QString::fromUtf8("Cassa \"Città\"")));
    ApriPrincipale();
    // Not ASCII: put into the box, then left with the mouse as a user would.
    cmb->setFocus();
    cmb->setEditText(QString::fromUtf8("CASSA \"CITTÀ\""));
    QTest::mouseClick(Trova<QLineEdit>(f.get(), "txtPrimoFoglio"), Qt::LeftButton);
    // The lookup must match accented capitals as well, so that CITTÀ finds Città; otherwise no
    // model would be current here.
    ASSERT_EQ(f->IndiceModello, 2);
    bool editorAperto = false;
    AllaProssimaFinestra([&](QWidget* dialogo) {
        EXPECT_EQ(dialogo->windowTitle(), "Modifica modello");
        auto* txt = Trova<QLineEdit>(dialogo, "txtDescri");
        // The dialog starts from the name as stored, not as typed in the model box.
        EXPECT_EQ(txt->text(), QString::fromUtf8("Cassa \"Città\""));
        // The model's own name in other letter case is not a clash with another model. The spaces
        // around it are dropped.
        txt->setText(QString::fromUtf8("  CASSA \"città\" "));
        AllaProssimaFinestra([&](QWidget* editor) {
            editorAperto = true;
            EXPECT_EQ(Trova<QLabel>(editor, "lblTitolo")->text(),
                      QString::fromUtf8("CASSA \"città\""));
            EXPECT_EQ(Box(editor, Casella("txtCittàX"))->text(),
                      QString::number(10 + Casella("txtCittàX")));
            editor->close(); // the close box stores nothing
        });
        Clic(dialogo, "cmdConferma");
    });
    QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdModificaModello"), Qt::LeftButton);
    EXPECT_TRUE(editorAperto);
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
    EXPECT_EQ(Voci(cmb), QStringList({"Banca d'Italia", QString::fromUtf8("CASSA \"città\"")}));
    EXPECT_EQ(cmb->currentText(), QString::fromUtf8("CASSA \"città\""));
    EXPECT_EQ(f->IndiceModello, 2);
    // The new name is stored although the editor was closed without saving: the rename does not
    // depend on the editor. The measures checked next are those the model had.
    EXPECT_EQ(LeggiModello(Db(), 2)->descrizione, QString::fromUtf8("CASSA \"città\""));
    EXPECT_EQ(LeggiModello(Db(), 2)->valori, ModelloDiProva("").valori);
}

TEST_F(Modelli, RenameRefusals) {
    Aggiungi(ModelloDiProva("Banca d'Italia"));
    Aggiungi(ModelloDiProva("Cassa Rurale"));
    ApriPrincipale();

    // No model named: T::IndicareModello and the focus to the model box.
    QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdModificaModello"), Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::IndicareModello)});
    EXPECT_TRUE(cmb->hasFocus());

    // A text the box's check has not seen: the composite message of the lookup.
    TestoNonVisto("Nessuno");
    // click() presses the button without the mouse, so the focus does not move and the model box
    // gets no chance to check its text first.
    Trova<QPushButton>(f.get(), "cmdModificaModello")->click();
    // The message is compared whole, spacing included, so this literal must match the program's
    // text exactly.
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>{"Errore in fase di lettura dalla tabella'TipiAssegni'."});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);

    // Another model's name, in other case; an empty text; both keep the dialog open.
    Scegli("Cassa Rurale");
    dialoghi.mostrati.clear();
    AllaProssimaFinestra([&](QWidget* dialogo) {
        auto* txt = Trova<QLineEdit>(dialogo, "txtDescri");
        // Both refusals happen in one opening of the dialog: the used name, then the blank one.
        // The two messages are checked together afterwards, in that order.
        Scrivi(txt, "BANCA D'ITALIA");
        Clic(dialogo, "cmdConferma");
        EXPECT_TRUE(dialogo->isVisible());
        Scrivi(txt, "   ");
        Clic(dialogo, "cmdConferma");
        EXPECT_TRUE(dialogo->isVisible());
        EXPECT_TRUE(txt->hasFocus());
        Clic(dialogo, "cmdAnnulla");
    });
    QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdModificaModello"), Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::DescrizioneModelloUsata), Testo(T::InserireDescrizione)}));
    // Read through another connection, to show that neither refused name reached the archive.
    EXPECT_EQ(
        Db().Query("SELECT Descrizione FROM TipiAssegni WHERE Indice = 2").Testo("Descrizione"),
        "Cassa Rurale");

    // A model whose row went away after it was chosen.
    Db().Esegui("DELETE FROM TipiAssegni WHERE Indice = 2");
    dialoghi.mostrati.clear();
    Trova<QPushButton>(f.get(), "cmdModificaModello")->click();
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>{"Errore in fase di lettura dalla tabella'TipiAssegni'."});
}

TEST_F(Modelli, DeleteAsksThenDeletesAndReportsTheEmptyCatalogue) {
    Aggiungi(ModelloDiProva("Banca d'Italia"));
    Aggiungi(ModelloDiProva("Cassa Rurale"));
    ApriPrincipale();
    auto* cancella = Trova<QPushButton>(f.get(), "cmdCancellaModello");

    QTest::mouseClick(cancella, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::IndicareModello)});

    // A text that names no model, typed or not seen by the box's check: T::ModelloInesistente, no
    // question, nothing deleted.
    Scrivi(cmb->lineEdit(), "Nessuno");
    dialoghi.mostrati.clear();
    // This one click leaves the model box and also presses the button, yet a single message is
    // expected: the text must not be reported twice.
    QTest::mouseClick(cancella, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ModelloInesistente)});
    TestoNonVisto("Nessuno");
    cancella->click();
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ModelloInesistente)});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 48);
    EXPECT_EQ(Righe(), 2);
    cmb->setEditText(QString());

    // No keeps the model.
    Scegli("cassa rurale");
    // The answer is given before the click, because the question is asked and answered while the
    // click is being handled.
    dialoghi.Rispondi(Risposta::No);
    QTest::mouseClick(cancella, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ConfermaEliminaModulo)});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 4);
    EXPECT_EQ(Righe(), 2);
    EXPECT_EQ(f->IndiceModello, 2);

    // Yes: deleted, the list rebuilt with no selection.
    dialoghi.mostrati.clear();
    dialoghi.Rispondi(Risposta::Si);
    QTest::mouseClick(cancella, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::ConfermaEliminaModulo), Testo(T::CancellazioneEseguita)}));
    EXPECT_EQ(dialoghi.mostrati.value(1).stile, 0);
    EXPECT_EQ(Voci(cmb), QStringList{"Banca d'Italia"});
    EXPECT_EQ(cmb->currentText(), "");
    // Zero stands for no current model. If the old number stayed, a print could still try to use
    // the deleted row.
    EXPECT_EQ(f->IndiceModello, 0) << "no model prints after a deletion";

    // The only model: 14, then the stop-icon message of the empty table.
    Scegli("Banca d'Italia");
    dialoghi.mostrati.clear();
    dialoghi.Rispondi(Risposta::Si);
    QTest::mouseClick(cancella, Qt::LeftButton);
    // The order counts: the question, the notice that it was deleted, then the message about the
    // table that is now empty.
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::ConfermaEliminaModulo), Testo(T::CancellazioneEseguita),
                              "Errore in fase di lettura dalla tabella 'TipiAssegni'"}));
    EXPECT_EQ(dialoghi.mostrati.value(2).stile, 16);
    EXPECT_EQ(cmb->count(), 0);
    EXPECT_EQ(Righe(), 0);
}

TEST_F(Modelli, DeleteAnsweredThroughTheRealMessageBoxes) {
    Aggiungi(ModelloDiProva("Banca d'Italia"));
    Aggiungi(ModelloDiProva("Cassa Rurale"));
    ApriPrincipale();
    Scegli("Banca d'Italia");
    // The scripted dialogs never build a window. This test uses the real ones, to check the title,
    // the buttons and the icon that a user gets.
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    {
        // Each block has its own helper, so the list of boxes seen starts empty for the second
        // deletion.
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::No));
        QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdCancellaModello"), Qt::LeftButton);
        ASSERT_EQ(persona.visti.size(), 1);
        EXPECT_EQ(persona.visti[0].testo, Testo(T::ConfermaEliminaModulo));
        EXPECT_EQ(persona.visti[0].titolo, "Stampa assegni");
        EXPECT_EQ(persona.visti[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(Righe(), 2);
    }
    {
        BoxQt persona;
        // Two answers, because Yes is followed by a notice that must be dismissed as well; Enter
        // does that.
        persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
        persona.Rispondi(BoxQt::Tasto(Qt::Key_Return));
        QTest::mouseClick(Trova<QPushButton>(f.get(), "cmdCancellaModello"), Qt::LeftButton);
        ASSERT_EQ(persona.visti.size(), 2);
        EXPECT_EQ(persona.visti[1].testo, Testo(T::CancellazioneEseguita));
        EXPECT_EQ(persona.visti[1].icona, QMessageBox::NoIcon);
        EXPECT_EQ(Voci(cmb), QStringList{"Cassa Rurale"});
    }
    // The real dialogs live in this test's body, so the global pointer goes back to the fixture's
    // scripted ones before they are destroyed.
    ImpostaDialoghi(&dialoghi);
}

// ---- the editor on its own ----

class Editor : public Modelli {
protected:
    // Opens the editor, runs the action on it, and closes it if the action did not; the
    // description it stored, if any.
    std::optional<QString> Apri(qint32 indice, const QString& descrizione,
                                std::function<void(FrmImpostazioneModuli*)> azione) {
        // Avvia returns when the window has closed, so the handler that runs the action is set
        // before it. The result is empty when nothing was stored, which is how the tests tell a
        // save from a cancel.
        FrmImpostazioneModuli editor(Db());
        AllaProssimaFinestra([&](QWidget* w) {
            // Makes sure that the window caught is the editor and not a message box that came up
            // first.
            ASSERT_EQ(w, &editor);
            azione(&editor);
        });
        editor.Avvia(indice, descrizione);
        return editor.Salvato();
    }
};

TEST_F(Editor, AStoredModelOpensExactlyAsStored) {
    // The last case stores a year of 7, which is neither form: the editor then shows four digits.
    struct Caso {
        Unita unita;
        qint32 tipoAnno;
        const char* segnata;
        const char* anno;
        const char* etichetta;
    } casi[] = {
        {Unita::Linee, 2, "mnuFileMisuraLine", "optDue", "L'unità di misura corrente è il line"},
        {Unita::Millimetri, 4, "mnuFileMisuraMM", "optQuattro",
         "L'unità di misura corrente è il mm"},
        {Unita::Millimetri, 7, "mnuFileMisuraMM", "optQuattro",
         "L'unità di misura corrente è il mm"},
    };
    for (const Caso& c : casi) {
        // The year is part of the name, giving M2, M4 and M7, because the models of all three
        // cases stay in the same archive.
        const qint32 indice =
            Aggiungi(ModelloDiProva(QStringLiteral("M%1").arg(c.tipoAnno), c.unita, c.tipoAnno));
        Apri(indice, "M", [&](FrmImpostazioneModuli* e) {
            // The numbers are shown as stored in both units: opening a model converts nothing.
            for (int i = 0; i < NumeroCaselle; ++i)
                EXPECT_EQ(Box(e, i)->text(), QString::number(ModelloDiProva("").valori[i]));
            EXPECT_TRUE(Trova<QAction>(e, c.segnata)->isChecked());
            EXPECT_EQ(Trova<QAction>(e, "mnuFileMisuraMM")->isChecked(),
                      c.unita == Unita::Millimetri);
            EXPECT_TRUE(Trova<QRadioButton>(e, c.anno)->isChecked());
            EXPECT_EQ(Trova<QLabel>(e, QString::fromUtf8("lblUnitàMisura"))->text(),
                      QString::fromUtf8(c.etichetta));
        });
    }
}

TEST_F(Editor, ANewModelFollowsTheLanguageForItsUnitAndAGoneRowIsReported) {
    // The unit of a new model follows the language: millimetres in Italian, lines in English. The
    // titles are checked in the same pass, to show that they follow it too.
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        Apri(0, "Nuovo", [&](FrmImpostazioneModuli* e) {
            const bool it = lingua == Lingua::Italiano;
            EXPECT_EQ(e->UnitaCorrente(), it ? Unita::Millimetri : Unita::Linee);
            EXPECT_EQ(Trova<QLabel>(e, QString::fromUtf8("lblUnitàMisura"))->text(),
                      Testo(T::UnitaCorrente) + (it ? " mm" : " line"));
            EXPECT_FALSE(Trova<QAction>(e, "mnuFileMisuraMM")->isChecked());
            EXPECT_FALSE(Trova<QAction>(e, "mnuFileMisuraLine")->isChecked());
            EXPECT_EQ(e->windowTitle(), it ? "Impostazione moduli assegni" : "Form layout");
            EXPECT_EQ(Trova<QGroupBox>(e, "fraBisIntestazione")->title(),
                      it ? "Intestazione matrice" : "Counterfoil-To the order");
            EXPECT_EQ(Trova<QGroupBox>(e, "fraDatiGenerali")->title(),
                      it ? "Dati generali" : "General information");
        });
    }
    // The rename dialog of a model that has gone: the composite message, no dialog.
    Stato().LinguaCorrente = Lingua::Italiano;
    // No handler is set, because no window should open: Avvia must return at once after its
    // message.
    FrmModificaModello dialogo(Db());
    dialogo.Avvia(99);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>{"Errore in fase di lettura dalla tabella 'TipiAssegni'.Codice = 99"});
    EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);
}

TEST_F(Editor, ControlsSitWhereTheirTwipsSay) {
    Apri(0, "Nuovo", [&](FrmImpostazioneModuli* e) {
        const struct {
            const char* nome;
            int x, y, w, h;
        } casi[] = {
            {"lblTitolo", 600, 0, 8295, 375},
            {"fraDatiGenerali", 6120, 480, 3135, 1335},
            {"fraAnno", 4800, 2160, 3975, 1095},
            {"fraFirma", 7080, 3360, 2175, 1095},
            {"fraCausale", 7080, 4560, 2175, 975},
            {"lblUnitàMisura", 240, 5640, 3615, 255},
            {"cmdConferma", 5040, 5640, 2055, 375},
            {"cmdAnnulla", 7320, 5640, 1815, 375},
            {"txtRigheIniziali", 2160, 960, 855, 285}, // inside its frame
            {"txtCausaleLarghezza", 1080, 600, 735, 285},
            {"optQuattro", 2040, 600, 1815, 285},
        };
        // A control's geometry is relative to its parent, so those inside a frame are listed with
        // positions counted from that frame. The expected rectangle is converted from twips, then
        // moved by the control's margin offset.
        for (const auto& c : casi) {
            auto* controllo = Trova<QWidget>(e, QString::fromUtf8(c.nome));
            EXPECT_EQ(controllo->geometry(),
                      RettangoloTwips(c.x, c.y, c.w, c.h).translated(ScartoMargini(controllo)))
                << c.nome;
        }
        const struct {
            const char* nome;
            QColor colore;
        } colori[] = {
            // The green reads at only 4.47:1 on the light window: a shade darker.
            {"lblTitolo", QColor(0, 0, 128)},       {"fraDatiGenerali", QColor(128, 0, 128)},
            {"fraCittà", QColor(0, 0, 128)},        {"fraBisData", QColor(128, 0, 0)},
            {"lblUnitàMisura", QColor(0, 122, 0)},  {"lblDisegnoCittà", QColor(0, 0, 192)},
            {"lblDisegnoDataM", QColor(128, 0, 0)}, {"lblDisegnoLit", QColor(0, 0, 0)},
        };
        // WindowText is the palette role from which labels and frame titles take their colour; the
        // button checked next takes its background from the Button role.
        for (const auto& c : colori)
            EXPECT_EQ(
                Trova<QWidget>(e, QString::fromUtf8(c.nome))->palette().color(QPalette::WindowText),
                c.colore)
                << c.nome;
        EXPECT_EQ(Trova<QPushButton>(e, "cmdConferma")->palette().color(QPalette::Button),
                  QColor(128, 128, 0));
        EXPECT_TRUE(Trova<QPushButton>(e, "cmdConferma")->isDefault());
        EXPECT_TRUE(Trova<QLabel>(e, "lblDisegnoImporto")->font().italic());
        EXPECT_FALSE(Trova<QLabel>(e, "lblDisegnoLire")->font().italic());
    });
}

TEST_F(Editor, TabGoesThroughTheBoxesInReadingOrder) {
    Apri(0, "Nuovo", [&](FrmImpostazioneModuli* e) {
        // The expected order is built from the table of boxes, so that table also fixes the order
        // of the Tab key. A box moved in the table must move on the screen too.
        QStringList atteso;
        for (const CasellaModello& c : CaselleModello) {
            atteso << QString::fromUtf8(c.casella);
            // The two year options are one stop; the arrow keys move between them.
            if (atteso.last() == "txtAnnoLarghezza")
                atteso << "optDue";
        }
        atteso << "cmdConferma"
               << "cmdAnnulla";
        EXPECT_TRUE(Box(e, 0)->hasFocus()) << "the editor opens on the first box";
        QStringList visti;
        // The name is noted before Tab is pressed, so the first entry is the box on which the
        // editor opened.
        for (int i = 0; i < atteso.size(); ++i) {
            visti << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                  : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // Joined into one text, so that a failure prints both orders in full.
        EXPECT_EQ(visti.join(' ').toStdString(), atteso.join(' ').toStdString());
        // Tab goes through empty boxes, needed ones included, without a message: a missing value
        // is reported at the save and not on leaving.
        EXPECT_TRUE(dialoghi.Testi().isEmpty());
    });
}

TEST_F(Editor, UnitsConvertEveryLengthAndNeverTheCount) {
    Apri(0, "Nuovo", [&](FrmImpostazioneModuli* e) {
        auto* mm = Trova<QAction>(e, "mnuFileMisuraMM");
        auto* linee = Trova<QAction>(e, "mnuFileMisuraLine");
        auto* numero = Box(e, Casella("txtNumeroAssegni"));
        auto* altezza = Box(e, Casella("txtaltezzaAssegno"));
        auto* citta = Box(e, Casella("txtCittàX"));
        auto* firma = Box(e, Casella("txtFirmaX"));
        // A unit item chosen while the box with the focus holds a refused text: the box's
        // message, no conversion, no mark.
        Scrivi(altezza, "1a");
        // Choosing the item leaves the focus in the box, so the conversion itself has to check
        // that box before it changes anything.
        linee->trigger();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
        EXPECT_FALSE(linee->isChecked());
        EXPECT_EQ(e->UnitaCorrente(), Unita::Millimetri);
        EXPECT_EQ(altezza->text(), "1a");
        dialoghi.mostrati.clear();
        Scrivi(numero, "100");
        Scrivi(altezza, "100");
        Scrivi(citta, "10");
        // Already in millimetres: the mark, no change.
        mm->trigger();
        EXPECT_TRUE(mm->isChecked());
        EXPECT_FALSE(linee->isChecked());
        EXPECT_EQ(altezza->text(), "100");
        // The expected numbers fit about 2.12 millimetres to a line, rounded to the nearest whole:
        // 100 / 2.12 = 47.2 gives 47, and 10 / 2.12 = 4.7 gives 5.
        linee->trigger();
        EXPECT_EQ(altezza->text(), "47");
        EXPECT_EQ(citta->text(), "5");
        // The count was set to the same 100 as the height, so a conversion that touched it would
        // show as 47.
        EXPECT_EQ(numero->text(), "100");
        EXPECT_EQ(firma->text(), "") << "an empty box stays empty";
        EXPECT_TRUE(linee->isChecked());
        EXPECT_FALSE(mm->isChecked());
        EXPECT_EQ(Trova<QLabel>(e, QString::fromUtf8("lblUnitàMisura"))->text(),
                  QString::fromUtf8("L'unità di misura corrente è il line"));
        linee->trigger();
        EXPECT_TRUE(linee->isChecked()) << "choosing it again keeps the mark";
        EXPECT_EQ(altezza->text(), "47");
        // Rounding makes the way back inexact: 47 lines are 99.6 and give 100 again, but 5 lines
        // are 10.6, so the original 10 comes back as 11.
        mm->trigger();
        EXPECT_EQ(altezza->text(), "100");
        EXPECT_EQ(citta->text(), "11");

        // A result past 32767 is refused: nothing changes, the unit stays.
        linee->trigger();
        // In millimetres this would be about 42400, past the largest value of a box.
        Scrivi(Box(e, Casella("txtBisImportoY")), "20000");
        dialoghi.mostrati.clear();
        mm->trigger();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ConversioneImpossibile)});
        EXPECT_EQ(Box(e, Casella("txtBisImportoY"))->text(), "20000");
        // The height could have been converted but must still read 47: every result has to be
        // known to fit before the first box is changed.
        EXPECT_EQ(altezza->text(), "47");
        EXPECT_TRUE(linee->isChecked());
        EXPECT_FALSE(mm->isChecked());
        EXPECT_EQ(e->UnitaCorrente(), Unita::Linee);
        EXPECT_TRUE(Box(e, Casella("txtBisImportoY"))->hasFocus());
    });
}

TEST_F(Editor, LeavingABoxChecksItAndTheSaveChecksEveryBoxAgain) {
    const qint32 indice = Aggiungi(ModelloDiProva("Banca"));
    Apri(indice, "Banca", [&](FrmImpostazioneModuli* e) {
        auto* citta = Box(e, Casella("txtCittàX"));
        auto* data = Box(e, Casella("txtDataX"));
        // Spaces around a number are accepted, and so is an empty box, even one that the save will
        // ask for.
        for (const char* testo : {"12", "0", " 12 ", ""}) {
            dialoghi.mostrati.clear();
            Scrivi(citta, QString::fromLatin1(testo));
            QTest::mouseClick(data, Qt::LeftButton);
            EXPECT_TRUE(dialoghi.Testi().isEmpty()) << testo;
            EXPECT_TRUE(data->hasFocus()) << testo;
        }
        // A sign, a decimal comma or point, a space between digits and a letter are each refused
        // as a format error.
        for (const char* testo : {"-1", "1,5", "1.5", "1 2", "1a"}) {
            dialoghi.mostrati.clear();
            Scrivi(citta, QString::fromLatin1(testo));
            QTest::mouseClick(data, Qt::LeftButton);
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)}) << testo;
            // The focus comes back to the box and the text stays as typed, so the user sees what
            // was refused.
            EXPECT_TRUE(citta->hasFocus()) << testo;
            EXPECT_EQ(citta->text(), testo);
        }
        // "1a", then a mouse click on the confirm: refused on leaving, nothing stored.
        dialoghi.mostrati.clear();
        // The box still holds the last refused text. The click takes the focus from it, the check
        // refuses, and the single message shows that the save did not add one of its own.
        Clic(e, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
        EXPECT_TRUE(e->isVisible());
        // The save itself, reached with a refused text in a box: T::FormatoErrato at that box.
        Scrivi(citta, "40");
        // setText puts both texts in without leaving a box, so no check has seen them. Two boxes
        // are wrong, and the focus expected below shows that the save stops at the year's.
        Box(e, Casella("txtFirmaY"))->setText("1a");
        Box(e, Casella("txtAnnoY"))->setText("99999");
        dialoghi.mostrati.clear();
        // Called directly, because a mouse click would first run the check of the box that has the
        // focus.
        e->cmdConferma_Click();
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
        EXPECT_TRUE(Box(e, Casella("txtAnnoY"))->hasFocus());
        EXPECT_TRUE(e->isVisible());
    });
    EXPECT_EQ(LeggiModello(Db(), indice)->valori, ModelloDiProva("").valori);
}

// A box of the editor holds 0 to 32767: each end of a measure and of the count is saved, one
// past it refused at the save with the focus in its box; in lines a measure may be at most
// 15456, the 32767 millimetres it stands for, and one more is refused by the change of unit.
TEST_F(Editor, EachEndOfABoxIsSavedAndOnePastIsRefused) {
    // The value past the end comes first and must be refused; then the end itself is put in the
    // same window and must be saved.
    const struct {
        const char* casella;
        const char* oltre;
        const char* fine;
    } casi[] = {
        {"txtAnnoY", "32768", "32767"},
        {"txtCittàX", "-1", "0"},
        {"txtNumeroAssegni", "32768", "32767"},
        {"txtNumeroAssegni", "0", "1"},
    };
    for (const auto& c : casi) {
        // The name joins the box and the refused text, because the count appears in two cases and
        // descriptions must differ within one archive.
        const qint32 indice = Aggiungi(ModelloDiProva(QString::fromUtf8(c.casella) + c.oltre));
        Apri(indice, QString::fromUtf8(c.casella) + c.oltre, [&](FrmImpostazioneModuli* e) {
            auto* box = Box(e, Casella(c.casella));
            // Set without the keyboard, so it is the save and not the check on leaving that
            // refuses it.
            box->setText(QString::fromLatin1(c.oltre));
            dialoghi.mostrati.clear();
            e->cmdConferma_Click();
            // Only the number of messages is compared, since the wording differs: a count of zero
            // is treated as missing, other values as badly written.
            EXPECT_EQ(dialoghi.Testi().size(), 1) << c.casella << " " << c.oltre;
            EXPECT_TRUE(box->hasFocus()) << c.casella << " " << c.oltre;
            EXPECT_TRUE(e->isVisible()) << c.casella << " " << c.oltre;
            box->setText(QString::fromLatin1(c.fine));
            dialoghi.mostrati.clear();
            e->cmdConferma_Click();
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{}) << c.casella << " " << c.fine;
            EXPECT_FALSE(e->isVisible()) << c.casella << " " << c.fine;
        });
        EXPECT_EQ(LeggiModello(Db(), indice)->valori[Casella(c.casella)],
                  QString::fromLatin1(c.fine).toInt())
            << c.casella;
    }

    Apri(0, "In linee", [&](FrmImpostazioneModuli* e) {
        auto* mm = Trova<QAction>(e, "mnuFileMisuraMM");
        auto* linee = Trova<QAction>(e, "mnuFileMisuraLine");
        auto* box = Box(e, Casella("txtBisImportoY"));
        // 15456 lines are 32766.7 millimetres and round to 32767, which fits; 15457 would give
        // 32769. The refused value comes first, so the editor is still in lines when the good one
        // is tried.
        for (const auto& [testo, convertito] :
             {std::pair{"15457", false}, std::pair{"15456", true}}) {
            // Changes the unit in the first pass. In the second the editor is already in lines, so
            // nothing is converted and the refused text is still there to be replaced.
            linee->trigger();
            Scrivi(box, testo);
            dialoghi.mostrati.clear();
            mm->trigger();
            EXPECT_EQ(dialoghi.Testi(), convertito
                                            ? QList<QString>{}
                                            : QList<QString>{Testo(T::ConversioneImpossibile)})
                << testo;
            EXPECT_EQ(box->text(), convertito ? "32767" : testo) << testo;
            EXPECT_EQ(mm->isChecked(), convertito) << testo;
        }
        Clic(e, "cmdAnnulla");
    });
}

TEST_F(Editor, EveryWayOutLeavesAtOnceWhateverTheBoxesHold) {
    const qint32 indice = Aggiungi(ModelloDiProva("Banca"));
    // Each way out is tried with a refused text holding the focus, because the check on leaving
    // could otherwise keep the user in the window.
    const struct {
        const char* via;
        std::function<void(FrmImpostazioneModuli*)> esci;
    } uscite[] = {
        {"cmdAnnulla", [](FrmImpostazioneModuli* e) { Clic(e, "cmdAnnulla"); }},
        {"mnuFileFine",
         [](FrmImpostazioneModuli* e) { e->findChild<QAction*>("mnuFileFine")->trigger(); }},
        {"close box", [](FrmImpostazioneModuli* e) { e->close(); }},
    };
    for (const auto& u : uscite) {
        dialoghi.mostrati.clear();
        Apri(indice, "Banca", [&](FrmImpostazioneModuli* e) {
            auto* citta = Box(e, Casella("txtCittàX"));
            // A refused text, the focus held in its box.
            Scrivi(citta, "1a");
            // Trying to leave the box brings the focus back to it. This shows that the check is
            // active before the way out is tried.
            QTest::mouseClick(Box(e, Casella("txtDataX")), Qt::LeftButton);
            ASSERT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)}) << u.via;
            ASSERT_TRUE(citta->hasFocus()) << u.via;
            dialoghi.mostrati.clear();
            u.esci(e);
            EXPECT_FALSE(e->isVisible()) << u.via;
            // Closes an editor that failed to leave, so that Avvia returns and the next case can
            // run.
            if (e->isVisible())
                e->reject();
        });
        // Leaving did not check the box: no message was added after the list was cleared.
        EXPECT_TRUE(dialoghi.Testi().isEmpty()) << u.via;
    }
    EXPECT_EQ(LeggiModello(Db(), indice)->valori, ModelloDiProva("").valori);
}

// Escape is a key pressed by mistake: with a value changed it asks, through the real message
// box, and No keeps every value typed; with nothing changed it leaves at once. It checks no box.
TEST_F(Editor, EscapeAsksBeforeItDropsWhatWasTyped) {
    const qint32 indice = Aggiungi(ModelloDiProva("Banca"));
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    // The cases show what counts as a change: a value, even a refused one, the form of the year,
    // or the unit. The number of answers is also the number of questions expected, so the first
    // case must ask nothing.
    const struct {
        const char* caso;
        std::function<void(FrmImpostazioneModuli*)> cambia; // nothing: no change
        QList<QMessageBox::StandardButton> risposte;
        bool aperto; // after the answers
    } casi[] = {
        {"nothing changed", nullptr, {}, false},
        {"a value typed, No",
         [](FrmImpostazioneModuli* e) { Scrivi(Box(e, 0), "44"); },
         {QMessageBox::No},
         true},
        {"a refused value, Yes",
         [](FrmImpostazioneModuli* e) { Scrivi(Box(e, 0), "1a"); },
         {QMessageBox::Yes},
         false},
        {"the year's form, Yes",
         [](FrmImpostazioneModuli* e) { Trova<QRadioButton>(e, "optDue")->click(); },
         {QMessageBox::Yes},
         false},
        {"the unit, No, then Yes",
         [](FrmImpostazioneModuli* e) { e->findChild<QAction*>("mnuFileMisuraLine")->trigger(); },
         {QMessageBox::No, QMessageBox::Yes},
         false},
    };
    for (const auto& c : casi) {
        // The answers are set before the editor opens, because the question comes up while the
        // Escape key is being handled.
        BoxQt persona;
        for (QMessageBox::StandardButton r : c.risposte)
            persona.Rispondi(BoxQt::Clic(r));
        Apri(indice, "Banca", [&](FrmImpostazioneModuli* e) {
            // A null entry makes an empty function, which must not be called; it stands for the
            // case with no change.
            if (c.cambia)
                c.cambia(e);
            // Taken after the change and before Escape, so it holds what the user would lose. The
            // editor object outlives its window, so the boxes can be compared even after Yes.
            const TestiCaselle prima = [&] {
                TestiCaselle t;
                for (int i = 0; i < NumeroCaselle; ++i)
                    t[i] = Box(e, i)->text();
                return t;
            }();
            // One Escape for each answer and at least one, so that the case with no question is
            // tried as well. The last case presses it twice: No keeps the window, Yes closes it.
            for (qsizetype i = 0; i < std::max<qsizetype>(1, c.risposte.size()); ++i)
                QTest::keyClick(e->focusWidget() ? e->focusWidget() : e, Qt::Key_Escape);
            EXPECT_EQ(e->isVisible(), c.aperto) << c.caso;
            for (int i = 0; i < NumeroCaselle; ++i)
                EXPECT_EQ(Box(e, i)->text(), prima[i]) << c.caso << " " << i;
            if (e->isVisible())
                e->reject();
        });
        EXPECT_EQ(persona.visti.size(), c.risposte.size()) << c.caso;
        for (const BoxQt::Visto& v : persona.visti) {
            EXPECT_EQ(v.testo, Testo(T::ModificheModelloNonSalvate)) << c.caso;
            EXPECT_EQ(v.pulsanti, QMessageBox::Yes | QMessageBox::No) << c.caso;
        }
    }
    // The real dialogs belong to this test, so the fixture's scripted ones are put back before
    // they go.
    ImpostaDialoghi(&dialoghi);
    EXPECT_EQ(LeggiModello(Db(), indice)->valori, ModelloDiProva("").valori);
}

TEST_F(Editor, ASaveOnAModelAnotherUserRenamedIsRefusedAndShowsItAsItNowIs) {
    const qint32 indice = Aggiungi(ModelloDiProva("Banca"));
    // A second connection to the same archive file, used while the editor keeps its own.
    const Connessione altro = Db(); // the other clerk
    const std::optional<QString> salvato = Apri(indice, "Banca", [&](FrmImpostazioneModuli* e) {
        Scrivi(Box(e, Casella("txtCittàX")), "99");
        // Meanwhile the other clerk renames it, in other letter case only, and moves the city.
        ASSERT_EQ(RinominaModelloUnico(altro, indice, "Banca", "BANCA"), EsitoModello::Fatto);
        // Read again after the rename, so that the model passed as the old one already has the new
        // name and matches the row as it stands.
        Modello suo = *LeggiModello(altro, indice);
        Modello cambiato = suo;
        cambiato.valori[Casella("txtCittàY")] = 77;
        ASSERT_EQ(AggiornaModello(altro, indice, suo, cambiato), EsitoModello::Fatto);
        Clic(e, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ModelloCambiatoDaAltri)});
        EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);
        ASSERT_TRUE(e->isVisible());
        // His model as it now is, not what was typed.
        EXPECT_EQ(Trova<QLabel>(e, "lblTitolo")->text(), "BANCA");
        EXPECT_EQ(Box(e, Casella("txtCittàY"))->text(), "77");
        // The 99 typed before the refusal is gone and the stored 13 is back. The user has to enter
        // it again, now with the other clerk's changes in view.
        EXPECT_EQ(Box(e, Casella("txtCittàX"))->text(),
                  QString::number(ModelloDiProva("").valori[Casella("txtCittàX")]));
        // The refused save wrote nothing: the row is still just as the other clerk left it.
        EXPECT_EQ(LeggiModello(Db(), indice)->valori, cambiato.valori);
        // Saved again, on what it now shows.
        Scrivi(Box(e, Casella("txtCittàX")), "99");
        Clic(e, "cmdConferma");
        EXPECT_FALSE(e->isVisible());
    });
    // The editor was opened with the old name, yet it reports and keeps the new one: the second
    // save worked from the reloaded model and not from the name passed in.
    EXPECT_EQ(salvato, std::optional<QString>("BANCA"));
    const Modello ora = *LeggiModello(Db(), indice);
    EXPECT_EQ(ora.valori[Casella("txtCittàX")], 99);
    // Both changes are in the row: the typed X and the other clerk's Y.
    EXPECT_EQ(ora.valori[Casella("txtCittàY")], 77);
    EXPECT_EQ(ora.descrizione, "BANCA");
}

TEST_F(Editor, CompletenessAndTheVanishedRow) {
    Apri(0, "Nuovo", [&](FrmImpostazioneModuli* e) {
        // With every box empty, just the first one is reported, and it gets the focus.
        Clic(e, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::InserireNumeroAssegni)});
        EXPECT_TRUE(Box(e, 0)->hasFocus());
        // Zero cheques a sheet is an empty count.
        RiempiNecessarie(e);
        // Two boxes are now at fault, a count of zero and an empty amount, and the count must be
        // the one reported because it comes first. The amount is reported after the count has been
        // corrected.
        Scrivi(Box(e, 0), "0");
        Scrivi(Box(e, Casella("txtImportoY")), "");
        dialoghi.mostrati.clear();
        Clic(e, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::InserireNumeroAssegni)});
        Scrivi(Box(e, 0), "1");
        dialoghi.mostrati.clear();
        Clic(e, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::InserireImportoY)});
        EXPECT_TRUE(Box(e, Casella("txtImportoY"))->hasFocus());
        EXPECT_TRUE(e->isVisible());
    });
    EXPECT_EQ(Righe(), 0);

    const qint32 indice = Aggiungi(ModelloDiProva("Sparito"));
    dialoghi.mostrati.clear();
    Apri(indice, "Sparito", [&](FrmImpostazioneModuli* e) {
        // Another user deletes it while it is open.
        Db().Esegui("DELETE FROM TipiAssegni");
        Scrivi(Box(e, Casella("txtCittàX")), "99");
        Clic(e, "cmdConferma");
        // A row that has gone has its own message, different from the one for a row that was
        // changed.
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ModelloEliminatoDaAltri)});
        EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);
        EXPECT_TRUE(e->isVisible());
        // The only ways out then: they store nothing.
        Trova<QAction>(e, "mnuFileFine")->trigger();
        EXPECT_FALSE(e->isVisible());
    });
    // The refused save did not put the deleted model back as a new row.
    EXPECT_EQ(Righe(), 0);
}

TEST_F(Editor, ASavedStoredModelKeepsItsNameAndTheUnitShown) {
    const qint32 indice = Aggiungi(ModelloDiProva("Banca", Unita::Millimetri));
    const std::optional<QString> salvato = Apri(indice, "Banca", [&](FrmImpostazioneModuli* e) {
        // Choosing lines converts the measures on the screen, so what is saved is the converted
        // numbers together with the new unit.
        Trova<QAction>(e, "mnuFileMisuraLine")->trigger();
        auto* due = Trova<QRadioButton>(e, "optDue");
        // Aimed near the left edge, at the round mark: the widget can be wider than its mark and
        // text, and a click in its middle may miss both.
        QTest::mouseClick(due, Qt::LeftButton, {}, QPoint(8, due->height() / 2));
        // An optional box left empty is stored as 0, not refused.
        Scrivi(Box(e, Casella("txtFirmaX")), "");
        Clic(e, "cmdConferma");
        EXPECT_FALSE(e->isVisible());
    });
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
    const std::optional<Modello> m = LeggiModello(Db(), indice);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->descrizione, "Banca");
    EXPECT_EQ(m->unita, Unita::Linee);
    // Stored as the archive codes it: "1" lines, "0" millimetres.
    EXPECT_EQ(
        Db().Query(QString::fromUtf8("SELECT \"UnitàMisura\" AS u FROM TipiAssegni")).Testo("u"),
        "1");
    EXPECT_EQ(m->tipoAnno, 2);
    EXPECT_EQ(m->valori[Casella("txtFirmaX")], 0);
    // The count keeps its 3 through the change of unit.
    EXPECT_EQ(m->valori[0], 3);
    // The box held 13 millimetres. The expectation uses the same conversion as the program, so
    // this checks that it was applied, while the numbers themselves are checked in the test on
    // units.
    EXPECT_EQ(m->valori[Casella("txtCittàX")],
              ConvertiValore(10 + Casella("txtCittàX"), Unita::Linee));
    EXPECT_EQ(salvato, "Banca");
    // The save changed the existing row and did not add a second one.
    EXPECT_EQ(Db().Query("SELECT Descrizione FROM TipiAssegni").RecordCount(), 1);

    // Cancel and the close box leave the row as it was.
    for (const char* uscita : {"cmdAnnulla", "close"}) {
        // No description comes back when nothing was stored, so the caller can tell a cancel from
        // a save.
        const std::optional<QString> annullato =
            Apri(indice, "Banca", [&](FrmImpostazioneModuli* e) {
                Scrivi(Box(e, Casella("txtCittàX")), "1");
                if (QString::fromLatin1(uscita) == "close")
                    e->close();
                else
                    Clic(e, uscita);
                EXPECT_FALSE(e->isVisible());
            });
        EXPECT_FALSE(annullato) << uscita;
        // Compared with the row after the save above, which is now in lines, not with the model
        // first added.
        EXPECT_EQ(LeggiModello(Db(), indice)->valori, m->valori) << uscita;
    }
}

// ---- how the windows look ----

TEST_F(Editor, TheWindowsInBothLanguages) {
    // If this variable names a folder, the pictures are kept there for a person to look at.
    // Otherwise they go to the temporary folder of the test.
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    const QString foto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(foto));
    const qint32 mm = Aggiungi(ModelloDiProva("Banca Popolare A4", Unita::Millimetri, 4));
    const qint32 linee = Aggiungi(ModelloDiProva("Cassa Rurale (line)", Unita::Linee, 2));
    // The date is fixed so that the pictures come out the same on any day.
    ImpostaOggi(QDate(2031, 5, 4));
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        Stato().LinguaCorrente = lingua;
        const std::string suffisso = lingua == Lingua::Italiano ? "it" : "en";
        const struct {
            qint32 indice;
            const char* nome;
        } casi[] = {{0, "nuovo"}, {mm, "mm"}, {linee, "line"}};
        for (const auto& c : casi) {
            Apri(c.indice, c.indice ? "Banca Popolare A4" : "Nuovo modello di prova",
                 [&](FrmImpostazioneModuli* e) {
                     const std::string nome =
                         "frmImpostazioneModuli-" + std::string(c.nome) + "-" + suffisso;
                     NienteTagliato(e, QString::fromStdString(nome), true);
                     // The label is named after 19 but must read 20, in both languages and for new
                     // and stored models alike.
                     EXPECT_EQ(Trova<QLabel>(e, "lblDisegno19")->text(), "20");
                     const QImage immagine = e->grab().toImage();
                     EXPECT_TRUE(immagine.save(foto + "/" + QString::fromStdString(nome) + ".png"));
                 });
        }
        // This dialog is shown directly with show(), which returns at once, so it can be checked
        // here without a handler.
        FrmNuovoModello nuovo(Db());
        nuovo.show();
        NienteTagliato(&nuovo, QString::fromStdString("frmNuovoModello-" + suffisso), true);
        EXPECT_TRUE(nuovo.grab().toImage().save(foto + "/frmNuovoModello-" +
                                                QString::fromStdString(suffisso) + ".png"));
        nuovo.hide();
        FrmModificaModello modifica(Db());
        // The rename dialog needs a model and opens through Avvia, which returns after it has
        // closed, so its checks run in a handler.
        AllaProssimaFinestra([&](QWidget* w) {
            NienteTagliato(w, QString::fromStdString("frmModificaModello-" + suffisso), true);
            EXPECT_TRUE(w->grab().toImage().save(foto + "/frmModificaModello-" +
                                                 QString::fromStdString(suffisso) + ".png"));
        });
        modifica.Avvia(mm);
    }
    // The fixed date is global, so it is cleared with a null date before other tests run.
    ImpostaOggi(QDate());
}

} // namespace
