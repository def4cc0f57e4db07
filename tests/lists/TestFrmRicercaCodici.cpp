// The code lookup: its splitting and column widths, the search on a real archive, and the
// window offscreen, driven with keys and clicks.
#include "ArchivioProva.h"
#include "BoxQt.h"
#include "CartellaTemporanea.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Ricerche.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/FrmRicercaCodici.h"
#include "lists/RicercaCodici.h"
#include "shell/FrmAssegni.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Geometria.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The expected lists follow one count: one piece for a separator, plus one more when text remains
// after the last one. So "a,b," gives two pieces, "," gives one empty piece and "" gives none.
// Blanks are kept as they stand.
TEST(SpezzaStringa, SplitsAtEachSeparator) {
    struct Caso {
        QString testo;
        QStringList pezzi;
    } casi[] = {
        {"", {}},
        {"Indice", {"Indice"}},
        {"Indice,Descrizione", {"Indice", "Descrizione"}},
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {",a", {"", "a"}},
        {",", {""}},
        {",,", {"", ""}},
        {" a , b ", {" a ", " b "}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(SpezzaStringa(c.testo, u','), c.pezzi) << c.testo.toStdString();
}

// The first column takes a tenth of the width. A lone title takes the other nine tenths; otherwise
// the first title takes three tenths and the rest share six tenths equally. Halves go to the even
// number: 577.5 becomes 578 and 1732.5 becomes 1732. Since each column is rounded by itself, the
// sum may miss the width: 578 + 5198 is 5776 for 5775.
TEST(ImpostaGriglia, WidthsRoundHalvesToEven) {
    struct Caso {
        int larghezza;
        int titoli;
        // One entry more than titoli, because the grid puts a column of row numbers before the
        // titled ones.
        QList<int> colonne;
    } casi[] = {
        {5775, 2, {578, 1732, 3465}}, // 577.5, 1732.5, 3465
        {5775, 1, {578, 5198}},       // 577.5, 5197.5
        {5775, 3, {578, 1732, 1732, 1732}},
        {1000, 4, {100, 300, 200, 200, 200}},
        {25, 2, {2, 8, 15}},  // 2.5, 7.5
        {35, 2, {4, 10, 21}}, // 3.5, 10.5
        {5550, 2, {555, 1665, 3330}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ImpostaGriglia(c.larghezza, c.titoli), c.colonne)
            << c.larghezza << " / " << c.titoli;
}

// The language is program-wide state, so the test sets it before the texts are built and leaves
// Italian behind for whatever runs next in the process. The two blanks before the number are part
// of the expected text.
TEST(ResocontoRicerca, OneRowOrTheCountBetweenTwoTexts) {
    Stato().LinguaCorrente = Lingua::Italiano;
    EXPECT_EQ(ResocontoRicerca(1), "Selezionata una sola riga");
    EXPECT_EQ(ResocontoRicerca(12), "Selezionate  12 righe");
    Stato().LinguaCorrente = Lingua::Inglese;
    EXPECT_EQ(ResocontoRicerca(1), "One row selected");
    EXPECT_EQ(ResocontoRicerca(40000), "Selected  40000 rows");
    Stato().LinguaCorrente = Lingua::Italiano;
}

// An archive whose lists have the descriptions given, numbered 4, 5, 6... (the fixture drops
// three lists first), so that no list's number is its row in a grid.
class Elenchi : public ::testing::Test {
protected:
    // The default engine serves the window tests, which are plain TEST_F; the parameterised search
    // tests pass their own.
    explicit Elenchi(MotoreProva motore = MotoreProva::File) : archivio(motore) {}
    void SetUp() override {
        // The program state is shared by the whole process, so it is reset before the archive is
        // filled; a language left by an earlier test would change the texts compared.
        Stato() = StatoProgramma{};
        // Insertion order decides the numbers the tests expect: twelve descriptions become 4 to
        // 15. A new text belongs at the end, since one put in the middle would shift the numbers
        // after it.
        for (const char* d : descrizioni)
            archivio.AggiungiElenco(QList<AssegnoProva>{}, QString::fromUtf8(d));
    }
    // The numbers of the lists found.
    QStringList Trovati(const QString& radice, const QString& filtro = {}) {
        QStringList numeri;
        // Both fields are asked for, so the number comes back in column 0 whatever the root
        // matched. The rows keep the order the search returned, and the callers compare that order
        // too.
        const RigheTesto righe = LeggiTesti(
            CercaCodici(archivio.db, "Elenchi", {"Indice", "Descrizione"}, radice, filtro));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(righe.colonne, 2);
        for (int r = 0; r < righe.Righe(); ++r)
            numeri << righe.Cella(r, 0).toString();
        return numeri;
    }
    // Special characters come with a near twin that a wildcard reading would also catch: "a_b"
    // with "axb", "star*x" with "starx", "100%" with "1000". The backslash, the doubled blank and
    // the accented capital have their own texts.
    static constexpr const char* descrizioni[] = {
        "Sconto 100% gennaio",  // 4
        "100 euro",             // 5
        "Sconto 1000 febbraio", // 6
        "a_b",                  // 7
        "axb",                  // 8
        "star*x",               // 9
        "starx",                // 10
        "back\\slash",          // 11
        "backslash",            // 12
        "due  blank",           // 13
        "uno blank",            // 14
        "CITTÀ di mare",        // 15
    };
    ArchivioProva archivio;
};

// The lookup itself, on a file and on a server database alike.
class RicercaCodici : public Elenchi, public ::testing::WithParamInterface<MotoreProva> {
protected:
    // GetParam is a static member in googletest, so it can be called here although the
    // WithParamInterface base is constructed after Elenchi.
    RicercaCodici() : Elenchi(GetParam()) {}
};
ENTRAMBI_I_MOTORI(RicercaCodici);

// The root is looked for as plain text at any place in the description, without regard to case.
// "_" finds 7 alone and not the other lists, "  " finds just the doubled blank of 13, and "città"
// finds "CITTÀ", which a comparison folding ASCII letters alone would miss.
TEST_P(RicercaCodici, TheRootMatchesLiterallyAnywhere) {
    struct Caso {
        QString radice;
        QStringList numeri;
    } casi[] = {
        {"100%", {"4"}},
        {"100", {"4", "5", "6"}},
        {"_", {"7"}},
        {"a_b", {"7"}},
        {"*", {"9"}},
        {"star*", {"9"}},
        {"\\", {"11"}},
        {"%", {"4"}},
        {"  ", {"13"}},
        {" ", {"4", "5", "6", "13", "14", "15"}},
        {"SCONTO", {"4", "6"}},
        {"città", {"15"}},
        {"CITT", {"15"}},
        {"tà DI", {"15"}},
        {"x\\", {}},
        {"gennaio", {"4"}},
        {"'; DROP TABLE Elenchi; --", {}},
        // Indice is a number and is not searched.
        {"7", {}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(Trovati(c.radice), c.numeri) << c.radice.toStdString();
    // A null root sets no condition, so the twelve lists come back.
    EXPECT_EQ(Trovati(QString()).size(), 12);
    // The root holding a quote and a DROP statement was searched for as text: it found nothing and
    // the table is still there.
    EXPECT_TRUE(archivio.db.Tabelle().contains("Elenchi"));
}

// The filter is an SQL condition that must hold together with the root. "Sconto" alone finds 4 and
// 6; "Indice > 5" leaves 6. With an empty root the filter stands by itself.
TEST_P(RicercaCodici, TheFilterIsAddedToEverySearch) {
    EXPECT_EQ(Trovati("", "Indice > 13"), (QStringList{"14", "15"}));
    EXPECT_EQ(Trovati("Sconto", "Indice > 5"), QStringList{"6"});
}

// Names are checked even when the root is empty and nothing would be searched for. A quote inside
// a field name is refused as an unknown field, and a connection that was not opened throws the
// same exception type.
TEST_P(RicercaCodici, UnknownTablesAndFieldsAreRefused) {
    EXPECT_THROW(CercaCodici(archivio.db, "Nessuna", {"Indice"}, ""), ErroreArchivio);
    EXPECT_THROW(CercaCodici(archivio.db, "Elenchi", {"Indice", "Nome\"x"}, "a"), ErroreArchivio);
    EXPECT_THROW(CercaCodici(Connessione(), "Elenchi", {"Indice"}, "a"), ErroreArchivio);
}

// The lookup window as a person uses it.
class FinestraAiuto : public Elenchi {
protected:
    // Controls are found by object name, so renaming one in the window means changing the name
    // here too. A name that is not found is reported with the failure.
    template <class T> static T* Controllo(QWidget* w, const char* nome) {
        T* c = w->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
    // Reads the model and not the painted view, so rows scrolled out of sight are included.
    static QStringList Colonna(QWidget* w, int colonna) {
        auto* g = Controllo<QTableView>(w, "Griglia");
        QStringList celle;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            celle << g->model()->index(r, colonna).data().toString();
        return celle;
    }
    // Searches through real key events. After a successful search the focus is in the grid and the
    // old root is still in the box, so the focus is brought back and the box emptied first. An
    // empty radice types nothing and Return then searches without a root.
    static void Cerca(QWidget* w, const QString& radice) {
        auto* t = Controllo<QLineEdit>(w, "txtRadice");
        t->setFocus();
        t->clear();
        QTest::keyClicks(t, radice);
        QTest::keyClick(t, Qt::Key_Return);
    }
    // Avvia comes back once the window has closed, so the action must be registered before it and
    // runs while Avvia is still waiting. The destination may be any widget the window can write
    // to; the tests use a QLineEdit and a QLabel.
    void Apri(QWidget* o, std::function<void(QWidget*)> azione) {
        Vista vista;
        vista.Lega(archivio.percorso);
        FrmRicercaCodici aiuto;
        AllaProssimaFinestra([azione](QWidget* w) {
            azione(w);
            // An action that forgot to close the window would leave Avvia waiting for good, so
            // this records the failure and closes it.
            if (w->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                static_cast<QDialog*>(w)->reject();
            }
        });
        aiuto.Avvia(vista, "Elenchi", "Indice,Descrizione", Testo(T::ColonneIndiceDescrizione), o);
    }
    // Stands in for message boxes: it gives the answers set with Rispondi and records what was
    // shown, which lets a test also check that nothing was.
    DialoghiScriptati dialoghi;
};

TEST_F(FinestraAiuto, EnterSearchesAndEnterInTheGridChooses) {
    QLineEdit destinazione;
    Apri(&destinazione, [&](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmHelp");
        EXPECT_EQ(w->windowTitle(), "Finestra di Aiuto per ricerca Codici");
        EXPECT_EQ(Controllo<QLabel>(w, "lblRadice")->text(), "Radice:");
        EXPECT_EQ(Controllo<QPushButton>(w, "cmdAvvia")->text(), "Avvia Ricerca");
        EXPECT_EQ(Controllo<QPushButton>(w, "cmdOk")->text(), "O.K.");
        EXPECT_EQ(Controllo<QPushButton>(w, "cmdAnnulla")->text(), "Annulla");
        // Before the first search there is nothing to choose, so O.K. is disabled, while the grid
        // holds one blank row and not zero rows.
        EXPECT_FALSE(Controllo<QPushButton>(w, "cmdOk")->isEnabled());
        EXPECT_EQ(Colonna(w, 0), QStringList{""});
        auto* g = Controllo<QTableView>(w, "Griglia");
        // Section 0 is the row-number column, so the titles start at section 1.
        EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), "Indice");
        EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(), "Descrizione");
        // Widths as set at opening; not computed again on resizing.
        EXPECT_EQ(g->columnWidth(0), DaTwips(578));
        EXPECT_EQ(g->columnWidth(1), DaTwips(1732));
        EXPECT_EQ(g->columnWidth(2), DaTwips(3465));

        Cerca(w, "sconto");
        EXPECT_EQ(Controllo<QLabel>(w, "lblResoconto")->text(), "Selezionate  2 righe");
        EXPECT_TRUE(Controllo<QPushButton>(w, "cmdOk")->isEnabled());
        // Column 0 counts the rows found and is not the code: rows 1 and 2 hold lists 4 and 6.
        EXPECT_EQ(Colonna(w, 0), (QStringList{"1", "2"}));
        EXPECT_EQ(Colonna(w, 1), (QStringList{"4", "6"}));
        EXPECT_EQ(Colonna(w, 2), (QStringList{"Sconto 100% gennaio", "Sconto 1000 febbraio"}));
        // The search moves the focus to the grid, so a second Enter chooses the current row
        // without the mouse.
        EXPECT_EQ(w->focusWidget(), g);
        EXPECT_EQ(g->currentIndex().row(), 1); // the last row

        Cerca(w, "100%");
        EXPECT_EQ(Controllo<QLabel>(w, "lblResoconto")->text(), "Selezionata una sola riga");
        EXPECT_EQ(Colonna(w, 1), QStringList{"4"});
        QTest::keyClick(g, Qt::Key_Return);
    });
    EXPECT_EQ(destinazione.text(), "4");
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
}

TEST_F(FinestraAiuto, NothingFoundKeepsThePreviousRowsAndOkPicksTheLastOne) {
    QLineEdit destinazione("prima");
    // The answer has to be ready before the window opens, because the message appears inside the
    // second search.
    dialoghi.Rispondi(Risposta::OK);
    Apri(&destinazione, [&](QWidget* w) {
        Cerca(w, "");
        EXPECT_EQ(Controllo<QLabel>(w, "lblResoconto")->text(), "Selezionate  12 righe");
        // A search without results shows the message and changes nothing else: the twelve rows,
        // the count and the enabled O.K. stay from the search before. The current row is still the
        // last, so O.K. returns 15.
        Cerca(w, "nessuna lista qui");
        EXPECT_EQ(Colonna(w, 1).size(), 12);
        EXPECT_EQ(Controllo<QLabel>(w, "lblResoconto")->text(), "Selezionate  12 righe");
        EXPECT_TRUE(Controllo<QPushButton>(w, "cmdOk")->isEnabled());
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdOk"), Qt::LeftButton);
    });
    ASSERT_EQ(dialoghi.mostrati.size(), 1);
    EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::NessunDatoSelezionato));
    EXPECT_EQ(dialoghi.mostrati[0].titolo, "");
    EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::OK);
    EXPECT_EQ(destinazione.text(), "15");
}

TEST_F(FinestraAiuto, ClickedRowDoubleClickBlankRowAndCancel) {
    QLabel etichetta("prima");
    Apri(&etichetta, [&](QWidget* w) {
        auto* g = Controllo<QTableView>(w, "Griglia");
        // Before any search the one blank row gives an empty code.
        const QRect cella = g->visualRect(g->model()->index(0, 1));
        // The double click chooses without O.K., which is still disabled here. The blank row's
        // empty code replaces the text "prima".
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cella.center());
    });
    EXPECT_EQ(etichetta.text(), "");

    QLineEdit box("prima");
    Apri(&box, [&](QWidget* w) {
        Cerca(w, "star");
        auto* g = Controllo<QTableView>(w, "Griglia");
        // "star" finds 9 and 10 with 10 current, so the click on the first row has to change the
        // choice. The click lands on the description, yet the code returned is the one in column
        // 1.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(0, 2)).center());
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdOk"), Qt::LeftButton);
    });
    EXPECT_EQ(box.text(), "9");

    Apri(&box, [&](QWidget* w) {
        // A new start begins afresh.
        EXPECT_EQ(Controllo<QLineEdit>(w, "txtRadice")->text(), "");
        EXPECT_EQ(Controllo<QLabel>(w, "lblResoconto")->text(), "");
        EXPECT_FALSE(Controllo<QPushButton>(w, "cmdOk")->isEnabled());
        // The search makes 14 the current row; Cancel must still leave the 9 of the previous start
        // in the box.
        Cerca(w, "uno");
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdAnnulla"), Qt::LeftButton);
    });
    EXPECT_EQ(box.text(), "9");
}

TEST_F(FinestraAiuto, AConnectionWithoutPathAndAClosedOne) {
    QLineEdit box;
    // One window object is started three times with different connections, so this test calls
    // Avvia itself and does not go through Apri.
    FrmRicercaCodici aiuto;
    // A closed connection and no path: T::DatabaseNonAperto, the window stays open.
    dialoghi.Rispondi(Risposta::OK);
    AllaProssimaFinestra([&](QWidget* w) {
        Cerca(w, "");
        EXPECT_TRUE(w->isVisible());
        static_cast<QDialog*>(w)->reject();
    });
    aiuto.Avvia(Connessione(), "Elenchi", "Indice,Descrizione", Testo(T::ColonneIndiceDescrizione),
                &box);
    ASSERT_EQ(dialoghi.mostrati.size(), 1);
    EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::DatabaseNonAperto));
    EXPECT_EQ(dialoghi.mostrati[0].titolo, "");
    EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::Errore);

    // A closed connection with a path: the search opens its own.
    AllaProssimaFinestra([&](QWidget* w) {
        Cerca(w, "euro");
        // Key_Enter is the keypad key; the other tests press Key_Return, and both must choose.
        QTest::keyClick(Controllo<QTableView>(w, "Griglia"), Qt::Key_Enter);
    });
    aiuto.Avvia(Connessione(), "Elenchi", "Indice,Descrizione", Testo(T::ColonneIndiceDescrizione),
                &box, archivio.percorso);
    EXPECT_EQ(box.text(), "5");

    // An open connection, with a filter; one title shows one field.
    AllaProssimaFinestra([&](QWidget* w) {
        Cerca(w, "");
        EXPECT_EQ(Colonna(w, 1), (QStringList{"14", "15"}));
        // The number of titles decides the columns: the row number and "Numero" make two, although
        // two fields were asked for.
        EXPECT_EQ(Controllo<QTableView>(w, "Griglia")->model()->columnCount(), 2);
        QTest::mouseClick(Controllo<QPushButton>(w, "cmdOk"), Qt::LeftButton);
    });
    aiuto.Avvia(archivio.db, "Elenchi", "Indice,Descrizione", "Numero", &box, std::nullopt,
                "Indice > 13");
    EXPECT_EQ(box.text(), "15");
}

TEST_F(FinestraAiuto, ResizingMovesTheControls) {
    QLineEdit box;
    Apri(&box, [&](QWidget* w) {
        // Outer size in twips: 8010 x 6000, the frame being 8 and 27 pixels.
        w->resize(DaTwips(8010) - 8, DaTwips(6000) - 27);
        // Lets the pending resize and layout events run before positions are read.
        QApplication::processEvents();
        // Laid out inside the style's margins.
        const QMargins m = MarginiFinestra(w);
        const QRect interno = w->rect().marginsRemoved(m);
        // Turns pixels back into twips at 15 to a pixel. Without style margins the inside is 526 x
        // 373, and (526 + 8) * 15 = 8010, (373 + 27) * 15 = 6000. Margins make W and H smaller,
        // and the expected rectangles follow.
        const int W = (interno.width() + 8) * 15, H = (interno.height() + 27) * 15;
        NienteTagliato(w);
        auto* g = Controllo<QTableView>(w, "Griglia");
        const QPoint scarto = interno.topLeft();
        EXPECT_EQ(g->geometry(), RettangoloTwips(0, 960, W - 240, H - 2136).translated(scarto));
        // With W = 8010 the half width is (8010 - 300) / 2 = 3855: O.K. runs from 100 to 3955, and
        // Annulla starts at 4055, is 3805 wide and ends at 7860.
        EXPECT_EQ(Controllo<QPushButton>(w, "cmdOk")->geometry(),
                  RettangoloTwips(100, H - 1060, (W - 300) / 2, 612).translated(scarto));
        EXPECT_EQ(Controllo<QPushButton>(w, "cmdAnnulla")->geometry(),
                  RettangoloTwips((W - 300) / 2 + 200, H - 1060, (W - 300) / 2 - 50, 612)
                      .translated(scarto));
        EXPECT_EQ(Controllo<QPushButton>(w, "cmdAvvia")->geometry().x(),
                  DaTwips(W - 1572) + scarto.x());
        EXPECT_EQ(Controllo<QLineEdit>(w, "txtRadice")->width(), DaTwips(W - 2640));
        EXPECT_EQ(g->columnWidth(2), DaTwips(3465));
        static_cast<QDialog*>(w)->reject();
    });
}

// A real message box, answered with the mouse.
TEST_F(FinestraAiuto, NothingFoundInARealMessageBox) {
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt box;
    // The click is prepared beforehand, because the box is modal and holds up the search until it
    // is answered.
    box.Rispondi(BoxQt::Clic(QMessageBox::Ok));
    QLineEdit destinazione;
    Apri(&destinazione, [&](QWidget* w) {
        Cerca(w, "zzz");
        // Once the box is gone the lookup window must again be the active modal one.
        EXPECT_EQ(QApplication::activeModalWidget(), w);
        static_cast<QDialog*>(w)->reject();
    });
    // The scripted dialogs go back in place before the local qt is destroyed, and before the
    // ASSERT below, which could leave the test early.
    ImpostaDialoghi(&dialoghi);
    ASSERT_EQ(box.visti.size(), 1);
    EXPECT_EQ(box.visti[0].testo, Testo(T::NessunDatoSelezionato));
    EXPECT_EQ(box.visti[0].icona, QMessageBox::NoIcon);
    EXPECT_EQ(box.Rimasti(), 0);
}

} // namespace

namespace {

// "?" beside the main window's list box, and the window's picture in both languages.
TEST(AiutoElenchi, TheMainWindowsQuestionMarkFillsTheListBox) {
    CartellaTemporanea cartella;
    CreaDimostrazione(cartella.Percorso());
    {
        // The inner block closes this connection before the main window is opened.
        Connessione db = Connessione::Apri(cartella.Percorso("Dimostrazione.mdb"));
        // Adds a further list that matches "fornitori". O.K. without a click takes the last row,
        // so the expected 1 depends on the click on the first.
        db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES ('Fornitori gennaio 2027')");
    }
    // ASSEGNI_SHOTS names a folder in which the pictures are kept; when it is unset or empty they
    // go into the temporary folder.
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    const QString foto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(foto));
    DialoghiScriptati dialoghi;
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        // The language is set before the main window is built and loaded, so that its texts and
        // those of the lookup it opens are in that language.
        ScriviLinguaCorrente(lingua);
        FrmAssegni f;
        f.Carica();
        f.show();
        auto* txt = f.findChild<QLineEdit*>("txtElencoAssegni");
        const QString suffisso = lingua == Lingua::Italiano ? "it" : "en";
        AllaProssimaFinestra([&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(),
                      lingua == Lingua::Italiano ? "Finestra di Aiuto per ricerca Codici" : "Help");
            auto* t = w->findChild<QLineEdit*>("txtRadice");
            t->setFocus();
            QTest::keyClicks(t, "fornitori");
            QTest::mouseClick(w->findChild<QPushButton*>("cmdAvvia"), Qt::LeftButton);
            auto* g = w->findChild<QTableView*>("Griglia");
            EXPECT_EQ(g->model()->headerData(2, Qt::Horizontal).toString(),
                      lingua == Lingua::Italiano ? "Descrizione" : "Description");
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                              g->visualRect(g->model()->index(0, 2)).center());
            NienteTagliato(w);
            // The picture is taken before O.K. closes the window. The language suffix keeps the
            // second pass from overwriting the first one's file.
            EXPECT_TRUE(w->grab().save(foto + "/frmHelp-" + suffisso + ".png"));
            QTest::mouseClick(w->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        });
        // The click returns after the lookup has closed, so the code and the focus can be checked
        // straight away.
        QTest::mouseClick(f.findChild<QPushButton*>("cmdHelp"), Qt::LeftButton);
        EXPECT_EQ(txt->text(), "1");
        EXPECT_EQ(f.focusWidget(), txt);
    }
    EXPECT_TRUE(dialoghi.mostrati.isEmpty());
}

} // namespace
