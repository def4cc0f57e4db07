// The list catalogue and the compilation window as real widgets offscreen on a real archive,
// driven with the mouse and the keys; message boxes answered through the dialog seam, and
// once through a real QMessageBox.
#include "ArchivioDiProva.h"
#include "Avanzamento.h"
#include "BoxQt.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "ProcessoAssegni.h"
#include "ProssimaFinestra.h"
#include "StampaQString.h"
#include "archive/AvvisiModifiche.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Elenchi.h"
#include "archive/Modelli.h"
#include "archive/Registro.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "lists/AvvisoStampati.h"
#include "lists/ComandiElenco.h"
#include "lists/FinestraAvanzamento.h"
#include "lists/FrmCompilaElenco.h"
#include "lists/FrmCopiaElenco.h"
#include "lists/FrmModificaElencoAssegni.h"
#include "lists/FrmNuovoElencoAssegni.h"
#include "lists/ImportaElenco.h"
#include "lists/ReportElenco.h"
#include "printing/StampaElenco.h"
#include "printing/SuperficieRegistrata.h"
#include "shell/FrmAssegni.h"
#include "widgets/CasellaDescrizione.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Geometria.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Looks through all descendants of the window by object name. A name that is not there is recorded
// as a failure with the name in the message, but the helper still returns null and cannot stop its
// caller, so each name used in a test must be one the window has. The name goes through fromUtf8
// because some, such as "txtCittà", hold accented letters.
template <class T> T* Trova(QWidget* w, const char* nome) {
    T* c = w->findChild<T*>(QString::fromUtf8(nome));
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

// The control is looked up as a plain QWidget, so the same helper serves buttons and text boxes. A
// click on another box is also how the tests leave the one they are in: the focus moves, and the
// window's check on leaving runs as it does for a user.
void Clic(QWidget* w, const char* nome) {
    QTest::mouseClick(Trova<QWidget>(w, nome), Qt::LeftButton);
}

// Types into a box as a user does: a click into it, everything selected, then the keys.
void Scrivi(QWidget* w, const char* nome, const QString& testo) {
    // Found as a QWidget, so line edits and the multi-line description boxes can both be typed
    // into.
    QWidget* box = Trova<QWidget>(w, nome);
    // The click comes first because entering a box can change it: an empty date box offers today's
    // date. Ctrl+A then selects whatever the box holds by that time, and the keys replace it.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // Sending no keys would leave the selected text where it is, so an empty text is written by
    // pressing Delete on the selection.
    if (testo.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, testo);
}

// Reads line edits. The description dialogs use a QPlainTextEdit, which the tests read with
// toPlainText instead.
QString Casella(QWidget* w, const char* nome) {
    return Trova<QLineEdit>(w, nome)->text();
}

// What the grid shows in a cell.
QString Cella(QTableView* griglia, int riga, int colonna) {
    // The text comes from the model's display data, not from the screen, so a row scrolled out of
    // sight and the hidden column 7, which holds the cheque's key, can be read as well.
    return griglia->model()->index(riga, colonna).data().toString();
}

// Counts the model's rows, which is not quite the number of cheques: an empty list still shows one
// blank row and gives 1 here.
int Righe(QTableView* griglia) {
    return griglia->model()->rowCount();
}

// A click on the cell of a grid row, as the mouse does it.
void ClicRiga(QTableView* griglia, int riga, int colonna = 3) {
    // Scrolling must come before the rectangle is asked for. visualRect is relative to the
    // viewport, so for a row out of sight it would lie outside it and the click would miss. Column
    // 3, the payee, is the default target.
    griglia->scrollTo(griglia->model()->index(riga, colonna));
    const QRect cella = griglia->visualRect(griglia->model()->index(riga, colonna));
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, cella.center());
}

// One column from top to bottom, so that a test can compare order, numbering and row count in a
// single expectation.
QStringList Colonna(QTableView* griglia, int colonna) {
    QStringList celle;
    for (int r = 0; r < Righe(griglia); ++r)
        celle << Cella(griglia, r, colonna);
    return celle;
}

// The base of the tests on the list windows. Each test starts with an archive, settings, a fixed
// date, scripted message boxes and a recording printer surface of its own. The windows work on the
// archive, and the helpers read it back through `db`, so an expectation on Contenuto or
// AssegniElenco speaks of what was stored and not of what a window still shows.
class Elenchi : public ::testing::Test {
protected:
    // The order matters: the settings path is redirected before Lingua() writes the language, and
    // `motore` must already hold its value when the archive is made. A derived fixture that wants
    // the server therefore sets `motore` first and calls this afterwards.
    void SetUp() override {
        // Settings of this test's own: other test programs run at the same time on the shared
        // test location and read the language from it.
        for (QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(formato, QSettings::UserScope, cartella.Percorso("impostazioni"));
        // The program's state is shared by the whole process, so whatever an earlier test left in
        // it is replaced by a default one.
        Stato() = StatoProgramma{};
        Lingua(Lingua::Italiano);
        percorso = NuovoArchivioProva(motore, cartella);
        ASSERT_FALSE(percorso.isEmpty());
        db = Connessione::Apri(percorso);
        DistanziaChiavi(db);
        // The date is pinned because the date box offers "today" when it is entered empty. The
        // tests then expect 20/12/2026 whatever day they run on, and TearDown gives back a null
        // date.
        ImpostaOggi(QDate(2026, 12, 20));
        ImpostaStampante(&superficie);
    }
    void TearDown() override {
        // The program holds a pointer to `superficie`, a member of this fixture. It has to be
        // taken away here, before the member is destroyed, or the next printing would go through a
        // dead object.
        ImpostaStampante(nullptr);
        ImpostaOggi(QDate());
    }
    // Changes both the running state and the value written by ScriviLinguaCorrente, so that a
    // window reading either one sees the same language. The method has the name of the enumeration
    // and hides it inside the fixture, which is why the type is spelled ::Lingua here.
    // Lingua::Italiano still works, since a name before :: is looked up as a type or namespace.
    void Lingua(::Lingua l) {
        Stato().LinguaCorrente = l;
        ScriviLinguaCorrente(l);
    }
    // A list of `n` cheques: cheque k to "Beneficiario k", k × 100.50 euro, reason and
    // signature on even ones only (Null on the others).
    qint32 Elenco(const QString& descrizione, int n) {
        // The list row is stored first because each cheque carries its key. The cheques get their
        // number from AggiungiAssegno in the order of the loop, so cheque k ends up as row k - 1
        // of the grid.
        const qint32 e = InserisciElenco(db, descrizione);
        for (int k = 1; k <= n; ++k) {
            Assegno a;
            a.elenco = e;
            // Amounts are whole ten-thousandths of a euro: 1005000 is 100.50, and k = 3 gives
            // 3015000, shown as 301,50.
            a.importo = k * 1005000;
            // The day of March is k, so `n` must stay within 31 for each date to exist.
            a.data = QDate(2026, 3, k);
            a.citta = "Bologna";
            a.intestazione = QStringLiteral("Beneficiario %1").arg(k);
            if (k % 2 == 0) {
                a.causa = "Affitto";
                a.firma = "Il tesoriere";
            }
            AggiungiAssegno(db, a);
        }
        return e;
    }
    // A list of `n` cheques written in one statement, numbered from the last row to the first
    // and keyed from 3n + 1 on, so that no key is or follows its number: cheque k to "Beneficiario
    // k", k × 1.25 euro.
    qint32 ElencoLungo(int n) {
        // With n = 1500 the first row inserted has k = 1, key 4501 and number 1500, and the last
        // has key 6000 and number 1. Keys and numbers run in opposite directions and share no
        // value, so a grid that took one for the other, or showed rows in key order, would be
        // caught. The keys are given outright, so the range from 3n + 1 to 4n must be free.
        const qint32 e = InserisciElenco(db, QStringLiteral("Lungo"));
        // One statement instead of n calls keeps lists of thousands of rows quick to build. The
        // values are bound in the order of the question marks: the count, the offset of the keys,
        // the list, then n three times for number, amount and payee. 12500 ten-thousandths make
        // 1.25 euro a step.
        db.Esegui(
            QString::fromUtf8(
                "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < "
                "?) INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, Città, "
                "Intestazione, Causa, Firma) SELECT ? + k, ?, ? + 1 - k, (? + 1 - k) * 12500, "
                "'2026-05-04 00:00:00', 'Parma', 'Beneficiario ' || (? + 1 - k), "
                "'Fattura', 'Il tesoriere' FROM n ORDER BY k"),
            {n, 3 * n, e, n, n, n});
        return e;
    }
    // The grid's rows as the archive has the list: number, payee and key of each.
    void ComeLArchivio(QTableView* g, qint32 elenco) {
        // The archive is read afresh here, so the comparison is with what is stored now, including
        // what another connection has written. An ASSERT in this helper ends the helper alone: the
        // calling test goes on with its next line.
        const QList<Assegno> assegni = AssegniElenco(db, elenco);
        // The sizes must agree before the loop starts, since it indexes the stored list with the
        // grid's row numbers. An empty list would not pass, because the grid then shows one blank
        // row.
        ASSERT_EQ(Righe(g), assegni.size());
        for (int r = 0; r < Righe(g); ++r) {
            ASSERT_EQ(Cella(g, r, 0), QString::number(assegni[r].ordinale)) << r;
            ASSERT_EQ(Cella(g, r, 3), assegni[r].intestazione) << r;
            ASSERT_EQ(Cella(g, r, 7), QString::number(assegni[r].indice)) << r;
            // This guards the test data, not the grid. If a cheque's key happened to equal its
            // number, the check on column 7 could pass with the wrong column in it.
            ASSERT_NE(assegni[r].indice, assegni[r].ordinale) << r;
        }
    }
    // Number and payee of each cheque in stored order, as "1 Beneficiario 1". One comparison of
    // such lists covers which cheques are left, their order and their renumbering.
    QStringList Contenuto(qint32 elenco) {
        QStringList righe;
        for (const Assegno& a : AssegniElenco(db, elenco))
            righe << QStringLiteral("%1 %2").arg(a.ordinale).arg(a.intestazione);
        return righe;
    }
    // Opens the compilation window on a list, on `archivio` (the fixture's own connection when
    // none is given), and runs `azione` in it; the action closes it.
    void Compila(qint32 elenco, std::function<void(QWidget*, QTableView*)> azione,
                 const Connessione& archivio = {}) {
        // The action runs while Avvia is still busy with the window, so it has to be handed over
        // before Avvia is called. `vista` then proves that a window did open. Without it a test
        // whose action was not run would pass with no expectation checked.
        bool vista = false;
        AllaProssimaFinestra([&](QWidget* w) {
            vista = true;
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            azione(w, Trova<QTableView>(w, "Grid1"));
            // An ASSERT that fails in the action leaves the action only, and control comes back
            // here. The window is then still closed with Esci, so Avvia can return and the test
            // ends instead of hanging. Actions that close the window themselves skip this step.
            if (w->isVisible())
                Clic(w, "cmdEsci");
        });
        // A default Connessione is not open, so leaving the argument out selects `db`. Callers
        // pass a connection to play a second clerk or a user with fewer rights.
        FrmCompilaElenco f(archivio.Aperta() ? archivio : db);
        EXPECT_TRUE(f.Avvia(elenco));
        EXPECT_TRUE(vista);
    }

    // Read in SetUp when the archive is made. Changing it afterwards has no effect on the archive
    // already open.
    MotoreProva motore = MotoreProva::File;
    CartellaTemporanea cartella;
    // Answers message boxes from a queue and records each one shown. A test that wants real boxes
    // installs a local DialoghiQt and must put this one back with ImpostaDialoghi before the local
    // object goes out of scope.
    DialoghiScriptati dialoghi;
    SuperficieRegistrata superficie;
    QString percorso;
    // Declared after `cartella` and `superficie`, so it is destroyed before them. It also serves
    // as the windows' connection unless Compila is given another.
    Connessione db;
};

// The same windows on an archive on the tests' own server.
class ElenchiSuServer : public Elenchi {
protected:
    // The engine is chosen before the base SetUp runs, because that is where the archive is
    // created.
    void SetUp() override {
        motore = MotoreProva::Server;
        Elenchi::SetUp();
    }
    // The server is shared by all tests of the program. A test that failed while the server was
    // paused would leave it so for the next ones, and the base TearDown comes after it is running
    // again.
    void TearDown() override {
        server.Riprendi();
        Elenchi::TearDown();
    }
    ServerPostgres& server = ServerPostgres::Condiviso();
};

// ---- compilation window ----

TEST_F(Elenchi, TheGridShowsTheListAndIsNeverEdited) {
    // Checks the window as a user first meets it: captions, widths, positions, cell formats, and
    // which controls are off. The expected sizes are written in twips and converted by the same
    // DaTwips and RettangoloTwips, and ScartoMargini allows for the margins of each kind of
    // control.
    const qint32 e = Elenco("Stipendi di marzo", 3);
    Compila(e, [&](QWidget* w, QTableView* g) {
        EXPECT_EQ(w->windowTitle(), "Compilazione elenco assegni");
        EXPECT_EQ(Trova<QLabel>(w, "lblSottotitolo")->text(), "Stipendi di marzo");
        EXPECT_EQ(g->model()->columnCount(), 8);
        EXPECT_TRUE(g->isColumnHidden(7));
        QStringList intestazioni;
        for (int c = 0; c < 7; ++c)
            intestazioni << g->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(intestazioni, QStringList({"N.", "Città", "Data", "A favore di", "Importo",
                                             "Causale", "Firma"}));
        const int larghezze[] = {400, 800, 1000, 2800, 1300, 1300, 1300};
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(g->columnWidth(c), DaTwips(larghezze[c])) << c;
        EXPECT_EQ(g->geometry(),
                  RettangoloTwips(120, 960, 9060, 2415).translated(ScartoMargini(g)));
        EXPECT_EQ(Colonna(g, 0), QStringList({"1", "2", "3"}));
        EXPECT_EQ(Colonna(g, 2), QStringList({"01/03/2026", "02/03/2026", "03/03/2026"}));
        EXPECT_EQ(Colonna(g, 4), QStringList({"100,50", "201,00", "301,50"}));
        // Cheques 1 and 3 were stored with no reason at all. A Null shows as an empty cell, just
        // as an empty text would.
        EXPECT_EQ(Colonna(g, 5), QStringList({"", "Affitto", ""}));
        EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        struct Posto {
            const char* nome;
            int x, y, w, h, massimo;
        } posti[] = {
            {"txtCittà", 1680, 3480, 1695, 285, 30},
            {"txtData", 1680, 3840, 1335, 285, 10},
            {"txtIntestazione", 1680, 4200, 3495, 285, 50},
            {"txtImporto", 1680, 4560, 2055, 285, 24},
            {"txtCausale", 1680, 4920, 2775, 285, 20},
            {"txtFirma", 1680, 5280, 2775, 285, 30},
            {"cmdAggiungi", 5760, 3720, 1215, 375, 0},
            {"cmdElimina", 7200, 4200, 1215, 375, 0},
            {"cmdEsci", 7080, 5160, 1935, 495, 0},
        };
        for (const Posto& p : posti) {
            auto* controllo = Trova<QWidget>(w, p.nome);
            EXPECT_EQ(controllo->geometry(),
                      RettangoloTwips(p.x, p.y, p.w, p.h).translated(ScartoMargini(controllo)))
                << p.nome;
            // The buttons have 0 here. They have no length to check, and looking one up as a
            // QLineEdit would itself be recorded as a failure.
            if (p.massimo) {
                EXPECT_EQ(Trova<QLineEdit>(w, p.nome)->maxLength(), p.massimo) << p.nome;
            }
        }
        EXPECT_TRUE(g->isEnabled());
        // Browsing: the boxes and the confirmation are off.
        EXPECT_FALSE(Trova<QLineEdit>(w, "txtCittà")->isEnabled());
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        // A double click edits nothing.
        const QRect cella = g->visualRect(g->model()->index(0, 3));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        EXPECT_EQ(Cella(g, 0, 3), "Beneficiario 1");
        // No close box; neither Escape nor a close request closes it.
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
        // Both attempts must leave the window open. It is closed afterwards by Compila through
        // cmdEsci, which is the way out meant for it.
        QTest::keyClick(w, Qt::Key_Escape);
        w->close();
        EXPECT_TRUE(w->isVisible());
    });
}

// A row goes from the grid into the boxes and back into the archive with nothing typed. The danger
// is in the text between: "385,50" has to be read with the comma as its decimal sign, or the
// cheque would come back with another amount although the clerk changed nothing.
TEST_F(Elenchi, AnItalianAmountSurvivesClickModifyConfirm) {
    const qint32 e = Elenco("A", 4);
    // 3855000 ten-thousandths are 385.50 euro. The statement names no list, which is enough here
    // because the archive holds one.
    db.Esegui("UPDATE DettaglioElenco SET Importo = 3855000 WHERE Ordinale = 3");
    Compila(e, [&](QWidget* w, QTableView* g) {
        ClicRiga(g, 2);
        EXPECT_EQ(Casella(w, "txtImporto"), "385,50");
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 3");
        EXPECT_EQ(Casella(w, "txtData"), "03/03/2026");
        Clic(w, "cmdModifica");
        EXPECT_TRUE(Trova<QLineEdit>(w, "txtImporto")->isEnabled());
        EXPECT_FALSE(g->isEnabled());
        Clic(w, "cmdConferma");
        EXPECT_EQ(Cella(g, 2, 4), "385,50");
        // After a save the window is back to browsing: the focus is on Aggiungi, ready for the
        // next cheque, and the boxes are emptied, so no row counts as chosen any more.
        EXPECT_TRUE(Trova<QWidget>(w, "cmdAggiungi")->hasFocus());
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        EXPECT_EQ(Casella(w, "txtIntestazione"), "");
    });
    const QList<Assegno> assegni = AssegniElenco(db, e);
    EXPECT_EQ(assegni[2].importo, 3855000);
    EXPECT_EQ(assegni[2].data, QDate(2026, 3, 3));
    // Modifying stores an empty reason as empty text.
    EXPECT_EQ(assegni[2].causa, std::optional<QString>(""));
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// Keeps apart two notions the grid has: the current cell, moved by the arrows, and the chosen row,
// whose cheque is in the boxes. Modify and delete act on the chosen one. Here the current row goes
// from 2 to 4 while the boxes stay on "Beneficiario 3", and that is the cheque deleted.
TEST_F(Elenchi, ArrowKeysDoNotChangeTheRowDeleteActsOn) {
    const qint32 e = Elenco("A", 5);
    const qint32 altro = Elenco("B", 5);
    dialoghi.Rispondi(Risposta::Si);
    Compila(e, [&](QWidget*, QTableView* g) {
        ClicRiga(g, 2);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        EXPECT_EQ(g->currentIndex().row(), 4);
        QWidget* w = g->window();
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 3");
        Clic(w, "cmdElimina");
        // Four rows are left, numbered without a gap: old cheques 4 and 5 have become 3 and 4 but
        // keep their payees.
        EXPECT_EQ(Colonna(g, 0), QStringList({"1", "2", "3", "4"}));
        EXPECT_EQ(Colonna(g, 3), QStringList({"Beneficiario 1", "Beneficiario 2", "Beneficiario 4",
                                              "Beneficiario 5"}));
        EXPECT_FALSE(Trova<QLineEdit>(w, "txtCittà")->isEnabled());
        EXPECT_EQ(Casella(w, "txtIntestazione"), "");
        // From the keyboard a row is chosen with Space or Enter on it.
        g->setFocus();
        // The keyboard goes on from the last of the four rows. One Up and Space choose row 2, now
        // "Beneficiario 4"; another Up and Return choose row 1. Return on the grid must choose the
        // row and not press a button of the window, which the last check confirms.
        QTest::keyClick(g, Qt::Key_Up);
        QTest::keyClick(g, Qt::Key_Space);
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 4");
        QTest::keyClick(g, Qt::Key_Up);
        QTest::keyClick(g, Qt::Key_Return);
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 2");
        EXPECT_TRUE(w->isVisible());
    });
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::ConfermaEliminaRecord), Testo(T::CancellazioneEseguita)}));
    EXPECT_EQ(dialoghi.mostrati[0].stile, 4);
    EXPECT_EQ(dialoghi.mostrati[1].stile, 0);
    EXPECT_EQ(Contenuto(e), QStringList({"1 Beneficiario 1", "2 Beneficiario 2", "3 Beneficiario 4",
                                         "4 Beneficiario 5"}));
    // The second list has cheques with the same numbers. It must come through whole, since both
    // the deletion and the renumbering belong to one list.
    EXPECT_EQ(Contenuto(altro).size(), 5);
}

// Each row must keep the key of its own cheque when rows before it disappear. Deleting at the top
// shifts all the rows below, deleting at the bottom shifts none, and a sort must shift nothing.
// After each step the whole grid is compared with the archive.
TEST_F(Elenchi, ALongListKeepsEachRowsKeyThroughDeletesAtTopAndBottomAndSorting) {
    const qint32 e = ElencoLungo(1500);
    dialoghi.Rispondi(Risposta::Si);
    dialoghi.Rispondi(Risposta::Si);
    Compila(e, [&](QWidget* w, QTableView* g) {
        ComeLArchivio(g, e);
        ClicRiga(g, 0);
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 1");
        Clic(w, "cmdElimina");
        ComeLArchivio(g, e);
        EXPECT_EQ(Cella(g, 0, 3), "Beneficiario 2");
        // After the first deletion 1499 rows are left, so index 1498 is the last one and still
        // holds payee 1500, now numbered 1499.
        ClicRiga(g, 1498);
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 1500");
        Clic(w, "cmdElimina");
        ComeLArchivio(g, e);
        EXPECT_EQ(Righe(g), 1498);
        EXPECT_EQ(Cella(g, 1497, 0), "1498");
        // Asking the grid to sort, by code or by a click on a caption, moves no row: it keeps
        // the list's order, and each row its own cheque.
        g->sortByColumn(3, Qt::DescendingOrder);
        const QHeaderView* testata = g->horizontalHeader();
        QTest::mouseClick(testata->viewport(), Qt::LeftButton, {},
                          QPoint(testata->sectionViewportPosition(4) + 5, 5));
        ComeLArchivio(g, e);
        // A change in the middle writes the cheque of that row.
        ClicRiga(g, 700);
        // Row 700 shows cheque number 701. Its payee is "Beneficiario 702", since the first cheque
        // of the list is gone and each later one moved up by one.
        Clic(w, "cmdModifica");
        Scrivi(w, "txtImporto", "77");
        Clic(w, "cmdConferma");
        EXPECT_EQ(Cella(g, 700, 4), "77,00");
        ComeLArchivio(g, e);
    });
    const QList<Assegno> assegni = AssegniElenco(db, e);
    EXPECT_EQ(assegni[700].intestazione, "Beneficiario 702");
    EXPECT_EQ(assegni[700].importo, 770000);
    // The neighbour keeps its amount: index 699 is payee 701, and 701 × 12500 is what ElencoLungo
    // gave it. A save that hit the wrong row would show here or in the row just above this check.
    EXPECT_EQ(assegni[699].importo, 701 * 12500);
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::ConfermaEliminaRecord), Testo(T::CancellazioneEseguita),
                              Testo(T::ConfermaEliminaRecord), Testo(T::CancellazioneEseguita)}));
}

// The columns for the number and the amount must be wide enough for their longest text in both
// languages, which differ in separators. The test measures the text in the grid's own font and
// compares it with the cell, so it does not depend on the fonts of the machine.
TEST_F(Elenchi, NoNumberInTheGridIsCut) {
    const qint32 e = ElencoLungo(1200);
    // 9999999999991234 ten-thousandths are 999,999,999,999.1234, an amount with four decimals that
    // a clerk cannot type but an archive may hold. It is the widest text the column has to show.
    db.Esegui("UPDATE DettaglioElenco SET Importo = 9999999999991234 WHERE Ordinale = 3");
    const int larghezze[] = {400, 800, 1000, 2800, 1300, 1300, 1300};
    for (::Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        Lingua(l);
        Compila(e, [&](QWidget* w, QTableView* g) {
            EXPECT_EQ(Cella(g, 2, 4),
                      l == Lingua::Italiano ? "999.999.999.999,1234" : "999,999,999,999.1234");
            // The text as the view lays it out: within the cell less its margins.
            const int margine =
                g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
            // Rows 998 and 999 carry the numbers 999 and 1000, where the text gains a digit. The
            // others are the first row, the one with the wide amount and the last.
            for (int r : {0, 2, 998, 999, 1199})
                for (int c : {0, 4}) {
                    const QString testo = Cella(g, r, c);
                    EXPECT_LE(g->fontMetrics().horizontalAdvance(testo),
                              g->visualRect(g->model()->index(r, c)).width() - 2 * margine)
                        << testo.toStdString();
                }
            // The widths asked for stay the least; the row keeps the grid's width.
            int somma = 0;
            // Number, date and amount may grow but not shrink below the width asked for. The
            // remaining columns are not checked one by one, since they are the ones that can give
            // up room.
            for (int c = 0; c < 7; ++c) {
                if (c == 0 || c == 4 || c == 2) {
                    EXPECT_GE(g->columnWidth(c), DaTwips(larghezze[c])) << c;
                }
                somma += g->columnWidth(c);
            }
            // The sum of the widths must not pass that of the widths asked for, so a column that
            // grew took its room from others and the row still fits the grid. One pixel is allowed
            // for rounding.
            int attese = 0;
            for (int c = 0; c < 7; ++c)
                attese += DaTwips(larghezze[c]);
            EXPECT_LE(somma, attese + 1);
            // Typing a wider amount widens its column again.
            ClicRiga(g, 1199);
            Clic(w, "cmdModifica");
            // Typed with the decimal sign of the language in use and with two decimals, the most
            // the box accepts.
            Scrivi(w, "txtImporto", l == Lingua::Italiano ? "999999999999,99" : "999999999999.99");
            Clic(w, "cmdConferma");
            EXPECT_LE(g->fontMetrics().horizontalAdvance(Cella(g, 1199, 4)),
                      g->visualRect(g->model()->index(1199, 4)).width() - 2 * margine);
        });
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// Modify and delete need a chosen row and say so when there is none, which is also the state after
// an add is cancelled. One answer is queued, for the single question asked here: the delete on row
// 0.
TEST_F(Elenchi, NoRowChosenAsksForOneAndNoKeepsTheCheck) {
    const qint32 e = Elenco("A", 2);
    dialoghi.Rispondi(Risposta::No);
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdModifica");
        Clic(w, "cmdElimina");
        // After cancelling an add the boxes are empty again: no row is chosen.
        ClicRiga(g, 1);
        // Starting an add empties the boxes and drops the choice of row 1. Cancelling does not
        // bring it back, so the Modify that follows must ask for a row.
        Clic(w, "cmdAggiungi");
        Clic(w, "cmdAnnulla");
        Clic(w, "cmdModifica");
        ClicRiga(g, 0);
        Clic(w, "cmdElimina"); // answered No
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Beneficiario 1");
    });
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::SelezionareRiga), Testo(T::SelezionareRiga),
                              Testo(T::SelezionareRiga), Testo(T::ConfermaEliminaRecord)}));
    EXPECT_EQ(Contenuto(e).size(), 2);
}

// Follows one cheque from Aggiungi to the archive through each refusal on the way. A refused value
// must leave the focus in its box and store nothing. The list of messages is cleared before each
// attempt, so exactly one message is expected for each.
TEST_F(Elenchi, AddingThroughTheKeysChecksAmountAndDate) {
    const qint32 e = Elenco("A", 5);
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdAggiungi");
        EXPECT_TRUE(Trova<QWidget>(w, "txtCittà")->hasFocus());
        QTest::keyClicks(Trova<QWidget>(w, "txtCittà"), "Modena");
        QTest::keyClick(Trova<QWidget>(w, "txtCittà"), Qt::Key_Tab);
        // Today's date when entering the empty date box.
        EXPECT_EQ(Casella(w, "txtData"), "20/12/2026");
        // A date the calendar does not have, and one too short, are refused on leaving.
        for (const char* data : {"29/02/1900", "31/04/2026", "1/1/99"}) {
            // 29/02/1900 looks like a leap day, but 1900 is divisible by 100 and not by 400, so it
            // had none. April has 30 days. "1/1/99" names a real day but is shorter than the forms
            // the box takes.
            dialoghi.mostrati.clear();
            Scrivi(w, "txtData", data);
            Clic(w, "txtIntestazione");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)}) << data;
            EXPECT_TRUE(Trova<QWidget>(w, "txtData")->hasFocus()) << data;
        }
        // Six digits come back with slashes.
        Scrivi(w, "txtData", "311299");
        Clic(w, "txtIntestazione");
        EXPECT_EQ(Casella(w, "txtData"), "31/12/99");
        // Entering again keeps a date that is there.
        Clic(w, "txtData");
        EXPECT_EQ(Casella(w, "txtData"), "31/12/99");
        Scrivi(w, "txtIntestazione", "Ditta Rossi");
        dialoghi.mostrati.clear();
        // In Italian the point separates thousands, so "12.50" is a group of two digits and no
        // amount. Taking it as 12,50 or as 1250 would both be guesses, and the box refuses it.
        Scrivi(w, "txtImporto", "12.50");
        Clic(w, "cmdConferma");
        // One message, not two: the click on Conferma both leaves the amount box and asks for the
        // save, and the clerk must not be told the same thing twice.
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
        EXPECT_TRUE(Trova<QWidget>(w, "txtImporto")->hasFocus());
        EXPECT_EQ(Contenuto(e).size(), 5) << "nothing stored";
        // No cheque is of nothing: refused as a negative one is, with its own message, on
        // leaving the box and on confirming.
        for (const char* zero : {"0", "0,00", "000"}) {
            for (const char* dove : {"txtFirma", "cmdConferma"}) {
                dialoghi.mostrati.clear();
                Scrivi(w, "txtImporto", zero);
                Clic(w, dove);
                EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ImportoZero)})
                    << zero << " " << dove;
                EXPECT_TRUE(Trova<QWidget>(w, "txtImporto")->hasFocus()) << zero;
                EXPECT_EQ(Contenuto(e).size(), 5) << "nothing stored";
            }
        }
        // 1.234,5 is a thousand two hundred and thirty-four and a half. It is stored as 12345000
        // ten-thousandths and shown with its second decimal, 1.234,50.
        Scrivi(w, "txtImporto", "1.234,5");
        Scrivi(w, "txtFirma", "Il tesoriere");
        Clic(w, "cmdConferma");
        ASSERT_EQ(Righe(g), 6);
        EXPECT_EQ(Cella(g, 5, 0), "6");
        // The two-digit year 99 was read as 1999, and the grid writes it out in full.
        EXPECT_EQ(Cella(g, 5, 2), "31/12/1999");
        EXPECT_EQ(Cella(g, 5, 4), "1.234,50");
        // The new row must already carry the key the store gave its cheque, because a later Modify
        // or Delete on the row finds the cheque by it.
        EXPECT_EQ(Cella(g, 5, 7).toInt(), AssegniElenco(db, e).last().indice);
    });
    const Assegno nuovo = AssegniElenco(db, e).last();
    EXPECT_EQ(nuovo.ordinale, 6);
    EXPECT_EQ(nuovo.citta, "Modena");
    EXPECT_EQ(nuovo.data, QDate(1999, 12, 31));
    EXPECT_EQ(nuovo.importo, 12345000);
    EXPECT_EQ(nuovo.causa, std::nullopt) << "an empty reason is absent when adding";
    // A filled box is stored as it was typed; the reason above was left empty, and here that gives
    // a Null. Modifying a cheque is different and stores empty text.
    EXPECT_EQ(nuovo.firma, std::optional<QString>("Il tesoriere"));
}

// Each box of the compilation window takes the length of its field and no character more,
// whether typed or pasted; the largest amount a cheque states is stored, one past it refused.
TEST_F(Elenchi, EachBoxTakesItsFieldsLengthAndTheAmountItsLargest) {
    const qint32 e = Elenco("Ai bordi", 1);
    // Each box gets a letter of its own, so that a value stored in the wrong field would be
    // noticed as well as one of the wrong length.
    const struct {
        const char* casella;
        int lunghezza;
        char lettera;
    } caselle[] = {
        {"txtCittà", 30, 'c'},
        {"txtIntestazione", 50, 'i'},
        {"txtCausale", 20, 'r'},
        {"txtFirma", 30, 'f'},
    };
    Compila(e, [&](QWidget* w, QTableView*) {
        Clic(w, "cmdAggiungi");
        for (const auto& c : caselle) {
            auto* casella = Trova<QLineEdit>(w, c.casella);
            casella->clear();
            // One character more than the box may hold is typed; the last key must have no effect.
            // The same length is then inserted over the selection, since a paste reaches the box
            // by another path than the keys do.
            QTest::keyClicks(casella, QString(c.lunghezza + 1, QLatin1Char(c.lettera)));
            EXPECT_EQ(casella->text().size(), c.lunghezza) << c.casella << " typed";
            casella->selectAll();
            casella->insert(QString(c.lunghezza + 1, QLatin1Char(c.lettera)));
            EXPECT_EQ(casella->text().size(), c.lunghezza) << c.casella << " pasted";
        }
        Clic(w, "txtData"); // today's date, offered
        dialoghi.mostrati.clear();
        // One million millions has one digit more than the largest amount. It fits the box, so it
        // is the value that is refused and not its length.
        Scrivi(w, "txtImporto", "1.000.000.000.000");
        Clic(w, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
        EXPECT_EQ(Contenuto(e).size(), 1) << "nothing stored";
        dialoghi.mostrati.clear();
        Scrivi(w, "txtImporto", "999.999.999.999,99");
        Clic(w, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    });
    ASSERT_EQ(AssegniElenco(db, e).size(), 2);
    const Assegno a = AssegniElenco(db, e).last();
    EXPECT_EQ(a.citta, QString(30, u'c'));
    EXPECT_EQ(a.intestazione, QString(50, u'i'));
    EXPECT_EQ(a.causa, std::optional<QString>(QString(20, u'r')));
    EXPECT_EQ(a.firma, std::optional<QString>(QString(30, u'f')));
    // The largest amount that can be stored ends in four nines, ,9999. With two decimals the
    // nearest one below is ,9900, which is 99 ten-thousandths less.
    EXPECT_EQ(a.importo, ImportoMassimo - 99);
}

// "1,234" is no cheque's amount but a thousand mistyped: more than two decimals are refused with
// their own message, on leaving the box and on confirming, in either language. An amount stored
// so earlier still shows as it is.
TEST_F(Elenchi, AnAmountFinerThanACentIsRefusedOnLeavingTheBoxAndOnConfirming) {
    // Each case pairs an amount with too many decimals with the one probably meant. "1,234" in
    // Italian is 1 and 234 thousandths and is refused; "1.234" is 1234 euro, stored as 12340000.
    // The English cases have the signs the other way round, so the same characters change from
    // refused to accepted with the language.
    struct Caso {
        ::Lingua lingua;
        const char* fine;     // refused
        const char* giusto;   // then confirmed
        qint64 valore;        // what is stored of it
        const char* mostrato; // a stored amount of 1.2345, as the grid shows it
    } casi[] = {
        {Lingua::Italiano, "1,234", "1.234", 12340000, "1,2345"},
        {Lingua::Italiano, "1.234,5678", "1.234,56", 12345600, "1,2345"},
        {Lingua::Italiano, "0,001", "0,01", 100, "1,2345"},
        {Lingua::Inglese, "1.234", "1,234", 12340000, "1.2345"},
        {Lingua::Inglese, "12.3456", "12.30", 123000, "1.2345"},
    };
    for (const Caso& c : casi) {
        Lingua(c.lingua);
        // The refused text doubles as the list's description. The five texts differ, so no two
        // lists made in this loop have the same description.
        const qint32 e = Elenco(QString::fromLatin1(c.fine), 2);
        // 12345 ten-thousandths are 1.2345. The value is written straight into the archive because
        // the window would refuse it. The statement names the list, since those of the earlier
        // cases are still there.
        db.Esegui(QStringLiteral("UPDATE DettaglioElenco SET Importo = 12345 WHERE Elenco = %1 "
                                 "AND Ordinale = 2")
                      .arg(e));
        Compila(e, [&](QWidget* w, QTableView* g) {
            EXPECT_EQ(Cella(g, 1, 4), c.mostrato);
            Clic(w, "cmdAggiungi");
            Scrivi(w, "txtCittà", "Modena");
            Clic(w, "txtData"); // today's date, offered
            Scrivi(w, "txtIntestazione", "Ditta Rossi");
            // The box is checked in two places: when the focus moves to another box and when
            // Conferma is clicked. Both must give the same message, return the focus and store
            // nothing.
            for (const char* dove : {"txtFirma", "cmdConferma"}) {
                dialoghi.mostrati.clear();
                Scrivi(w, "txtImporto", c.fine);
                Clic(w, dove);
                EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ImportoOltreCentesimi)})
                    << c.fine << " " << dove;
                EXPECT_TRUE(Trova<QWidget>(w, "txtImporto")->hasFocus()) << c.fine;
                EXPECT_EQ(Contenuto(e).size(), 2) << "nothing stored";
            }
            dialoghi.mostrati.clear();
            Scrivi(w, "txtImporto", c.giusto);
            Clic(w, "cmdConferma");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{}) << c.giusto;
        });
        ASSERT_EQ(AssegniElenco(db, e).size(), 3) << c.giusto;
        // The amount stored earlier with four decimals has neither been rounded nor changed by
        // work on the same list.
        EXPECT_EQ(AssegniElenco(db, e)[1].importo, 12345);
        EXPECT_EQ(AssegniElenco(db, e)[2].importo, c.valore) << c.giusto;
    }
}

// A payee pasted as U+202E and "ossoR oiraM" would print as "Mario Rosso" and hide from a
// search: every stored box refuses a character that prints as nothing or turns the text.
TEST_F(Elenchi, AHiddenCharacterInAStoredBoxIsRefusedWithTheFocusInItsBox) {
    // The cases put such characters at the start, in the middle and at the end of a text, and use
    // each of the four boxes. U+E0041 lies outside the 16-bit range and is held as two surrogates,
    // so a check that looked at single QChars would miss it.
    const struct {
        const char* casella;
        QString testo;
    } casi[] = {
        {"txtIntestazione", QString(QChar(0x202E)) + "ossoR oiraM"},
        {"txtCittà", QString("Bo") + QChar::LineSeparator + "logna"},
        {"txtCausale", QString("Af") + QChar(0x200B) + "fitto"},
        {"txtFirma", QString(QChar(0xFEFF)) + "Anna"},
        {"txtIntestazione", QString::fromUcs4(U"Rossi\U000E0041")},
        {"txtCittà", QString("Bologna") + QChar(0x2066)},
    };
    const qint32 e = Elenco("A", 2);
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Modena");
        Clic(w, "txtData"); // today's date, offered
        Scrivi(w, "txtIntestazione", "Ditta Rossi");
        Scrivi(w, "txtImporto", "10");
        Scrivi(w, "txtCausale", "Affitto");
        Scrivi(w, "txtFirma", "Anna");
        for (const auto& c : casi) {
            auto* box = Trova<QLineEdit>(w, c.casella);
            // The good value is kept aside and put back at the end of the turn, so that in each
            // case just one box is at fault and the focus expected is certain.
            const QString prima = box->text();
            box->selectAll();
            box->insert(c.testo); // a paste
            // Makes sure that the box took the character as it was. Had the line edit dropped it,
            // the text checked on confirming would be another one.
            ASSERT_EQ(box->text(), c.testo);
            dialoghi.mostrati.clear();
            Clic(w, "cmdConferma");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::CarattereNascostoNelTesto)})
                << c.testo;
            EXPECT_TRUE(box->hasFocus()) << c.casella;
            EXPECT_EQ(Righe(g), 2) << "nothing stored";
            box->setText(prima);
        }
        dialoghi.mostrati.clear();
        // With all the good values back in place the same cheque is stored, which shows that the
        // refusals above came from the characters and left nothing behind.
        Clic(w, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    });
    ASSERT_EQ(Contenuto(e), QStringList({"1 Beneficiario 1", "2 Beneficiario 2", "3 Ditta Rossi"}));
}

// The ends of every run of hidden characters are refused in a payee; the characters just
// outside them are no hidden ones, and a payee holding them all is stored as pasted.
TEST_F(Elenchi, EachEndOfTheHiddenCharactersIsRefusedAndTheOnesBesideThemStored) {
    // The runs are 200B to 200F, 2028 to 202E, 2060 to 2064 and 2066 to 2069, with FEFF on its
    // own. Testing their ends catches a range written one too short.
    const char16_t ends[] = {0x200B, 0x200F, 0x2028, 0x2029, 0x202A, 0x202E,
                             0x2060, 0x2064, 0x2066, 0x2069, 0xFEFF};
    // The neighbours on each side, such as 200A and 2010 for the first run; 2065 stands between
    // two runs. They catch a range written one too long. Some of them are blanks, so they are
    // placed inside the text, where trimming the ends would not remove them.
    const char16_t beside[] = {0x200A, 0x2010, 0x2027, 0x202F, 0x205F, 0x2065, 0xFEFE, 0xFF00};
    // Five letters and eight characters make 13, well within the 50 the payee box holds, so
    // nothing is lost to its length.
    QString visibili = QStringLiteral("Ditta");
    for (const char16_t c : beside)
        visibili += QChar(c);
    const qint32 e = Elenco("A", 1);
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Modena");
        Clic(w, "txtData"); // today's date, offered
        Scrivi(w, "txtImporto", "10");
        auto* box = Trova<QLineEdit>(w, "txtIntestazione");
        for (const char16_t c : ends) {
            box->selectAll();
            box->insert(QStringLiteral("Ditta") + QChar(c) + QStringLiteral("Rossi"));
            dialoghi.mostrati.clear();
            Clic(w, "cmdConferma");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::CarattereNascostoNelTesto)})
                << std::hex << int(c);
            EXPECT_EQ(Righe(g), 1) << "nothing stored";
        }
        box->selectAll();
        box->insert(visibili);
        dialoghi.mostrati.clear();
        Clic(w, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{});
    });
    ASSERT_EQ(AssegniElenco(db, e).size(), 2);
    // Compared character by character with what was pasted: an accepted character must not be
    // replaced or dropped on its way to the archive.
    EXPECT_EQ(AssegniElenco(db, e).last().intestazione, visibili);
}

// When several fields are missing the window names one, in a fixed order: payee, amount, city,
// date. Each step fills the field the step before complained about and expects the next message,
// with the focus in the box that needs filling. The first step fills the reason, which is not
// required, and so starts with the payee.
TEST_F(Elenchi, ConfirmationReportsTheFirstMissingFieldFirst) {
    const qint32 e = Elenco("A", 1);
    Compila(e, [&](QWidget* w, QTableView*) {
        Clic(w, "cmdAggiungi");
        struct Caso {
            const char* casella;
            const char* testo;
            T messaggio;
            const char* fuoco;
        } passi[] = {
            {"txtCausale", "x", T::IntestazioneObbligatoria, "txtIntestazione"},
            {"txtIntestazione", "Rossi", T::ImportoObbligatorio, "txtImporto"},
            {"txtImporto", "10", T::CittaObbligatoria, "txtCittà"},
            {"txtCittà", "Bo", T::DataObbligatoria, "txtData"},
        };
        for (const Caso& p : passi) {
            Scrivi(w, p.casella, p.testo);
            // Compared as std::string, because comparing two const char pointers would compare
            // addresses and not the names.
            if (std::string(p.casella) == "txtCittà")
                Scrivi(w, "txtData", ""); // entering offered today's date: take it away
            dialoghi.mostrati.clear();
            Clic(w, "cmdConferma");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(p.messaggio)}) << p.messaggio;
            EXPECT_TRUE(Trova<QWidget>(w, p.fuoco)->hasFocus()) << p.fuoco;
        }
    });
    EXPECT_EQ(Contenuto(e).size(), 1);
}

TEST_F(Elenchi, EnterConfirmsAndEscapeAsksBeforeItDropsWhatWasTyped) {
    const qint32 e = Elenco("A", 1);
    // Real message boxes are used in this test, because the buttons offered and the way the focus
    // returns after a box closes are part of what is checked. `persona` plays the user and presses
    // their buttons.
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Bo");
        Scrivi(w, "txtData", "01/12/2026");
        Scrivi(w, "txtIntestazione", "Con Invio");
        Scrivi(w, "txtImporto", "7");
        // Return in a text box confirms the cheque, as a click on Conferma would.
        QTest::keyClick(Trova<QWidget>(w, "txtImporto"), Qt::Key_Return);
        EXPECT_EQ(Righe(g), 2);

        // Adding, then modifying: Escape asks, No keeps the edit as it was, Yes drops it.
        for (const char* pulsante : {"cmdAggiungi", "cmdModifica"}) {
            if (QString(pulsante) == "cmdModifica") {
                ClicRiga(g, 0);
                Clic(w, "cmdModifica");
            } else {
                Clic(w, "cmdAggiungi");
            }
            Scrivi(w, "txtIntestazione", "Mezzo assegno");
            // The answer has to be queued before the key is sent. The box opens inside the
            // handling of Escape, and keyClick does not return until it has been closed.
            persona.Rispondi(BoxQt::Clic(QMessageBox::No));
            QTest::keyClick(Trova<QWidget>(w, "txtIntestazione"), Qt::Key_Escape);
            EXPECT_TRUE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled()) << pulsante;
            EXPECT_EQ(Casella(w, "txtIntestazione"), "Mezzo assegno") << pulsante;
            // After No the focus must be back in the box the clerk was typing in, so that the next
            // key continues the text.
            EXPECT_EQ(w->focusWidget(), Trova<QWidget>(w, "txtIntestazione")) << pulsante;
            persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
            QTest::keyClick(Trova<QWidget>(w, "txtIntestazione"), Qt::Key_Escape);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled()) << pulsante;
            EXPECT_EQ(Casella(w, "txtIntestazione"), "") << pulsante;
        }
        // Two ways of editing with two answers each make four questions. The count is checked
        // again at the end to show that the Escapes below asked nothing.
        ASSERT_EQ(persona.visti.size(), 4);
        for (const BoxQt::Visto& v : persona.visti) {
            EXPECT_EQ(v.testo, Testo(T::AssegnoNonConfermato));
            EXPECT_EQ(v.pulsanti, QMessageBox::Yes | QMessageBox::No);
        }

        // Nothing typed, or the row unchanged: nothing to lose, Escape cancels at once.
        Clic(w, "cmdAggiungi");
        // The offered date fills a box but was not typed by the clerk, so it does not count as
        // something to lose.
        QTest::keyClick(Trova<QWidget>(w, "txtCittà"), Qt::Key_Tab); // today's date offered
        QTest::keyClick(Trova<QWidget>(w, "txtData"), Qt::Key_Escape);
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        ClicRiga(g, 1);
        Clic(w, "cmdModifica");
        QTest::keyClick(Trova<QWidget>(w, "txtCittà"), Qt::Key_Escape);
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        EXPECT_EQ(persona.visti.size(), 4);
    });
    // `qt` is a local object. The scripted dialogs must be back in place before it goes away.
    ImpostaDialoghi(&dialoghi);
    EXPECT_EQ(Contenuto(e), QStringList({"1 Beneficiario 1", "2 Con Invio"}));
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// Return must act on the button that has the focus. Cancelling an add leaves the focus on
// Aggiungi, so Return there starts a new one, and at the end of the boxes Tab and Enter save
// without the mouse.
TEST_F(Elenchi, EnterOnAFocusedButtonPressesIt) {
    const qint32 e = Elenco("A", 1);
    Compila(e, [&](QWidget* w, QTableView*) {
        Clic(w, "cmdAggiungi");
        Clic(w, "cmdAnnulla");
        ASSERT_EQ(QApplication::focusWidget(), Trova<QWidget>(w, "cmdAggiungi"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), Trova<QWidget>(w, "txtCittà"));
        // Tab from the last box reaches Conferma: Tab and Enter store what was typed.
        Scrivi(w, "txtCittà", "Bo");
        Scrivi(w, "txtData", "01/12/2026");
        Scrivi(w, "txtIntestazione", "Con Tab");
        Scrivi(w, "txtImporto", "7");
        Scrivi(w, "txtFirma", "Il tesoriere");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Trova<QWidget>(w, "cmdConferma"));
        // Key_Enter with the keypad modifier is the Enter of the number pad, a different key code
        // from Key_Return. A clerk typing amounts uses it, so it has to work in the same way.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled());
        EXPECT_EQ(Casella(w, "txtFirma"), "");
    });
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
    EXPECT_EQ(Contenuto(e), QStringList({"1 Beneficiario 1", "2 Con Tab"}));
}

// Alt+F opens the File menu with the focus in a box that holds a refused value: the box is
// not checked on the way to the menu; a command of the menu checks it, Fine leaves at once.
TEST_F(Elenchi, TheFileMenuFromTheKeyboardChecksTheBoxOnlyForACommand) {
    const qint32 e = Elenco("A", 1);
    Compila(e, [&](QWidget* w, QTableView*) {
        auto* menu = Trova<QMenu>(w, "mnuFile");
        // The key goes to whichever widget has the focus, as it would from a keyboard. The menu
        // may take a moment to show, so its visibility is awaited for up to a second.
        const auto apri = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
            return QTest::qWaitFor([&] { return menu->isVisible(); }, 1000);
        };
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtData", "99/99/99");
        ASSERT_TRUE(apri());
        EXPECT_TRUE(dialoghi.Testi().isEmpty());
        EXPECT_EQ(menu->activeAction(), Trova<QAction>(w, "mnuFileImposta"));
        // Return runs the first item, the printer setup. The refused date stops it: the message
        // appears, the surface counts no dialog and the focus goes back to the date.
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::FormatoErrato)});
        EXPECT_EQ(superficie.dialoghi, 0);
        EXPECT_EQ(QApplication::focusWidget(), Trova<QWidget>(w, "txtData"));

        dialoghi.mostrati.clear();
        ASSERT_TRUE(apri());
        // Up from the first item wraps round to the last. Fine drops the edit, so the same refused
        // date gives no message this time.
        QTest::keyClick(menu, Qt::Key_Up); // round to the last item, Fine
        ASSERT_EQ(menu->activeAction(), Trova<QAction>(w, "mnuFilefine"));
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(dialoghi.Testi().isEmpty());
    });
    EXPECT_EQ(Contenuto(e).size(), 1);
}

// A value that is about to be thrown away must not be checked on the way out, or the clerk could
// not leave without first correcting it. The text "99/99/99" is no date and no amount, so any
// check of either box would show a message.
TEST_F(Elenchi, CancelAndExitDoNotCheckTheBoxesTheyDrop) {
    const qint32 e = Elenco("A", 1);
    Compila(e, [&](QWidget* w, QTableView*) {
        for (const char* casella : {"txtData", "txtImporto"}) {
            Clic(w, "cmdAggiungi");
            Scrivi(w, casella, "99/99/99");
            Clic(w, "cmdAnnulla");
            EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled()) << casella;
            // Escape asks only whether to drop the typing, and checks nothing.
            Clic(w, "cmdAggiungi");
            Scrivi(w, casella, "99/99/99");
            // One answer for one question. Cancelling by button asks nothing, Escape asks once,
            // and so two questions are expected for the two boxes.
            dialoghi.Rispondi(Risposta::Si);
            QTest::keyClick(Trova<QWidget>(w, casella), Qt::Key_Escape);
            EXPECT_FALSE(Trova<QPushButton>(w, "cmdAnnulla")->isEnabled()) << casella;
        }
    });
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::AssegnoNonConfermato), Testo(T::AssegnoNonConfermato)}));
    // Both ways out leave at once, with the focus still in a refused box.
    for (const char* uscita : {"cmdEsci", "mnuFilefine"})
        for (const char* casella : {"txtData", "txtImporto"}) {
            Compila(e, [&](QWidget* w, QTableView*) {
                Clic(w, "cmdAggiungi");
                Scrivi(w, casella, "99/99/99");
                if (QString(uscita) == "cmdEsci")
                    Clic(w, uscita);
                else
                    Trova<QAction>(w, uscita)->trigger();
                EXPECT_FALSE(w->isVisible()) << uscita << " " << casella;
            });
        }
    // Still the two questions of the first part: four more windows were closed without adding any
    // message.
    EXPECT_EQ(dialoghi.Testi().size(), 2);
    EXPECT_EQ(Contenuto(e).size(), 1);
}

TEST_F(Elenchi, ASaveOnACheckAnotherUserChangedIsRefusedAndTheGridShowsHisValues) {
    const qint32 e = Elenco("Condiviso", 4);
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    // A second connection to the same file stands for another program. Changes made through it are
    // unknown to the window, whose own connection is `db`.
    const Connessione altro = Connessione::Apri(percorso); // the other clerk
    Compila(e, [&](QWidget* w, QTableView* g) {
        // The other clerk changes only the letter case of cheque 3's payee.
        ClicRiga(g, 2);
        Clic(w, "cmdModifica");
        Scrivi(w, "txtIntestazione", "Mio nome");
        // The other clerk reads the cheque as it is and passes that reading along with the new
        // values. Index 2 is cheque 3, the same one that is being edited in the window.
        const Assegno suo = AssegniElenco(altro, e)[2];
        Assegno cambiato = suo;
        cambiato.intestazione = "BENEFICIARIO 3";
        ASSERT_EQ(ModificaAssegno(altro, suo, cambiato), EsitoAssegno::Fatto);
        persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
        Clic(w, "cmdConferma");
        ASSERT_EQ(persona.visti.size(), 1);
        EXPECT_EQ(persona.visti[0].testo, Testo(T::AssegnoCambiatoDaAltri));
        EXPECT_EQ(persona.visti[0].icona, QMessageBox::Critical);
        // His values, the same cheque still chosen; browsing again.
        ComeLArchivio(g, e);
        EXPECT_EQ(Cella(g, 2, 3), "BENEFICIARIO 3");
        EXPECT_EQ(Casella(w, "txtIntestazione"), "BENEFICIARIO 3");
        EXPECT_FALSE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
        // selectedRows(1) gives one index for each selected row, taken in column 1. value(0)
        // yields an invalid index with row -1 when nothing is selected, so a lost choice fails the
        // check instead of reading past the end.
        EXPECT_EQ(g->selectionModel()->selectedRows(1).value(0).row(), 2);

        // Now he deletes cheque 1: cheque 3 becomes 2, and a delete of it as shown is refused.
        ASSERT_EQ(EliminaAssegno(altro, AssegniElenco(altro, e)[0]), EsitoAssegno::Fatto);
        // Two answers for two boxes: Yes to the question, then OK to the message that the cheque
        // has changed. With the first box of this test they make the three that are counted below.
        persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
        persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
        Clic(w, "cmdElimina");
        ASSERT_EQ(persona.visti.size(), 3);
        EXPECT_EQ(persona.visti[2].testo, Testo(T::AssegnoCambiatoDaAltri));
        ComeLArchivio(g, e);
        EXPECT_EQ(Righe(g), 3);
        EXPECT_EQ(Cella(g, 1, 3), "BENEFICIARIO 3");
        // The choice follows the cheque and not the position: it was in row 2 and is now in row 1.
        EXPECT_EQ(g->selectionModel()->selectedRows(1).value(0).row(), 1);

        // He deletes it: the save of a change to it is refused, nothing chosen afterwards.
        Clic(w, "cmdModifica");
        Scrivi(w, "txtImporto", "1");
        // Index 1 is the chosen cheque after the renumbering. It is removed while the window is in
        // the middle of an edit of it.
        ASSERT_EQ(EliminaAssegno(altro, AssegniElenco(altro, e)[1]), EsitoAssegno::Fatto);
        persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
        Clic(w, "cmdConferma");
        ASSERT_EQ(persona.visti.size(), 4);
        EXPECT_EQ(persona.visti[3].testo, Testo(T::AssegnoEliminatoDaAltri));
        ComeLArchivio(g, e);
        EXPECT_EQ(Casella(w, "txtIntestazione"), "");
        // There is no cheque left to stay chosen. Moving the choice to a neighbour would let the
        // next delete hit a cheque the clerk did not pick.
        EXPECT_TRUE(g->selectionModel()->selectedRows().isEmpty());

        // Untouched by him, cheque 2 (his number 1 now) is saved.
        ClicRiga(g, 0);
        Clic(w, "cmdModifica");
        Scrivi(w, "txtIntestazione", "Salvato");
        Clic(w, "cmdConferma");
        EXPECT_EQ(persona.visti.size(), 4);
        EXPECT_EQ(Cella(g, 0, 3), "Salvato");
    });
    ImpostaDialoghi(&dialoghi);
    // Of the four cheques the other clerk removed the first and the third. What is left is the old
    // second, saved here under a new payee, and the old fourth, numbered 1 and 2.
    EXPECT_EQ(Contenuto(e), QStringList({"1 Salvato", "2 Beneficiario 4"}));
}

// A server that stalls under a save: the clerk reads why, keeps what was typed, and once the
// server answers again the same save goes through.
TEST_F(ElenchiSuServer, ASaveOnAPausedServerGivesTheMessageAndWorksAtTheNextTry) {
    const qint32 e = Elenco("Condiviso", 3);
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    Compila(e, [&](QWidget* w, QTableView* g) {
        ClicRiga(g, 1);
        Clic(w, "cmdModifica");
        Scrivi(w, "txtIntestazione", "Salvato dopo");
        // The server is paused after the row has been opened for editing, so the save is the first
        // thing to meet the stop.
        server.Sospendi();
        persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
        Clic(w, "cmdConferma");
        // The server is let go before any check is made. A failed ASSERT would end the action at
        // once, and the steps after it, such as closing the window and reading the list, need an
        // answering server.
        server.Riprendi();
        ASSERT_EQ(persona.visti.size(), 1);
        // Compared by its beginning, so more text may follow the fixed sentence.
        EXPECT_TRUE(persona.visti[0].testo.startsWith(Testo(T::ServerNonRisponde)))
            << persona.visti[0].testo.toStdString();
        EXPECT_EQ(persona.visti[0].icona, QMessageBox::Critical);
        EXPECT_TRUE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Salvato dopo");
        // The second attempt needs no typing: the boxes kept the text and the window stayed in its
        // editing state. The count of boxes staying at one shows that it went through in silence.
        Clic(w, "cmdConferma");
        EXPECT_EQ(persona.visti.size(), 1);
        EXPECT_EQ(Cella(g, 1, 3), "Salvato dopo");
    });
    ImpostaDialoghi(&dialoghi);
    EXPECT_EQ(Contenuto(e),
              QStringList({"1 Beneficiario 1", "2 Salvato dopo", "3 Beneficiario 3"}));
}

// Faults the clerk need not know of: the server restarted while the window stood open (the
// save opens the connection again), or a commit the server confirms only after 9 s (the window
// shows that it waits while it asks the server what became of it). The save goes through
// without a message.
TEST_F(ElenchiSuServer, ASaveGoesThroughAServerRestartOrALateCommitWithoutAMessage) {
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    // `attesa` is empty for the restart, where no waiting window may appear, and holds label and
    // title for the slow commit. The slow case comes last because its trigger stays in the archive
    // and would delay later changes too.
    const struct {
        const char* elenco;
        bool riavvio;       // else the commit takes 9 s
        QStringList attesa; // what the wait's window said, and its title
    } casi[] = {
        {"Riavvio", true, {}},
        {"Commit lento", false, {Testo(T::AttesaEsitoConferma).arg(20), Testo(T::TitoloMessaggi)}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.elenco);
        const qint32 e = Elenco(c.elenco, 3);
        if (!c.riavvio) {
            QString uscita;
            // A constraint trigger that is initially deferred runs at the commit and not at the
            // UPDATE. The nine seconds therefore fall in the commit itself, the one moment when
            // the program cannot tell whether its change was stored. The list is built before the
            // trigger exists.
            ASSERT_TRUE(server.Sql(
                server.UltimoDatabase(),
                "CREATE FUNCTION commit_lento() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "PERFORM pg_sleep(9); RETURN NULL; END $$; CREATE CONSTRAINT TRIGGER commit_lento "
                "AFTER UPDATE ON DettaglioElenco DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
                "EXECUTE FUNCTION commit_lento()",
                &uscita))
                << uscita.toStdString();
        }
        BoxQt persona;
        QStringList attesa;
        QTimer guarda;
        // The timer looks for the waiting window every 50 ms while the save is under way, which
        // works because the event loop keeps running during the wait. The test on attesa.isEmpty()
        // keeps the first sighting, so the list ends up with exactly two texts.
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "frmAttesa" && w->isVisible() && attesa.isEmpty())
                    attesa << Trova<QLabel>(w, "lblAttesa")->text() << w->windowTitle();
        });
        guarda.start(50);
        Compila(e, [&](QWidget* w, QTableView* g) {
            ClicRiga(g, 1);
            Clic(w, "cmdModifica");
            Scrivi(w, "txtIntestazione", "Salvato");
            if (c.riavvio) {
                // The server goes down and comes back while the window is open, so the connection
                // the window holds is dead by the time Conferma is clicked.
                server.FermaSubito();
                ASSERT_TRUE(server.Riavvia()) << server.Errore().toStdString();
            }
            Clic(w, "cmdConferma");
            // value(0) gives a default entry when no box was shown, so the text for the failure
            // message can be formed in either case.
            EXPECT_TRUE(persona.visti.isEmpty()) << persona.visti.value(0).testo.toStdString();
            EXPECT_EQ(Cella(g, 1, 3), "Salvato");
            EXPECT_FALSE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
        });
        EXPECT_EQ(attesa, c.attesa);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->objectName() == "frmAttesa" && w->isVisible());
        EXPECT_EQ(Contenuto(e), QStringList({"1 Beneficiario 1", "2 Salvato", "3 Beneficiario 3"}));
    }
    ImpostaDialoghi(&dialoghi);
}

// A clerk whose role may not delete: the window says so, the server's words on the next line,
// and the list stays whole.
TEST_F(ElenchiSuServer, ADeleteTheRoleMayNotDoGivesTheMessageWithTheServersText) {
    const qint32 e = Elenco("Condiviso", 3);
    const QString database = server.UltimoDatabase();
    // Roles belong to the whole PostgreSQL server and not to one database. The database's name
    // makes this one different from the role another archive would have created.
    const QString ruolo = "senza_delete_" + database;
    QString uscita;
    // The role may read, add and change but has no DELETE right. The sequences are granted too, so
    // that what it lacks is the right to delete and nothing else it may need for its work.
    ASSERT_TRUE(server.Sql(database,
                           "CREATE ROLE " + ruolo +
                               " LOGIN; GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA "
                               "public TO " +
                               ruolo + "; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO " +
                               ruolo,
                           &uscita))
        << uscita.toStdString();
    // The window works through this connection while `db` keeps its own rights. The list is read
    // back at the end through `db`, independently of what the role may do.
    const Connessione comeRuolo = Connessione::Apri(server.UriSocket(database, ruolo));
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    BoxQt persona;
    Compila(
        e,
        [&](QWidget* w, QTableView* g) {
            ClicRiga(g, 1);
            persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
            persona.Rispondi(BoxQt::Clic(QMessageBox::Ok));
            Clic(w, "cmdElimina");
            ASSERT_EQ(persona.visti.size(), 2);
            // The message must have two lines: the program's own sentence in its language, then
            // the server's text. The second is looked up in English, the language the tests'
            // server is expected to use.
            const QStringList righe = persona.visti[1].testo.split(u'\n');
            ASSERT_EQ(righe.size(), 2) << persona.visti[1].testo.toStdString();
            EXPECT_EQ(righe[0], Testo(T::ServerRifiutaUtente));
            EXPECT_TRUE(righe[1].contains("permission denied")) << righe[1].toStdString();
            EXPECT_EQ(Righe(g), 3);
        },
        comeRuolo);
    ImpostaDialoghi(&dialoghi);
    EXPECT_EQ(Contenuto(e),
              QStringList({"1 Beneficiario 1", "2 Beneficiario 2", "3 Beneficiario 3"}));
}

// When the store refuses the new cheque, the clerk's work must not be lost. The boxes keep their
// text, Conferma stays available and the grid keeps its rows.
TEST_F(Elenchi, AFailedWriteKeepsTheEditAndTheArchiveAsTheyWere) {
    const qint32 e = Elenco("A", 2);
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Bo");
        Scrivi(w, "txtData", "01/12/2026");
        Scrivi(w, "txtIntestazione", "Nuovo");
        Scrivi(w, "txtImporto", "7");
        // Another user deletes the list meanwhile.
        EliminaElenco(db, e);
        Clic(w, "cmdConferma");
        ASSERT_EQ(dialoghi.mostrati.size(), 1);
        EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::CodiceInesistente));
        EXPECT_EQ(dialoghi.mostrati[0].stile, 16);
        EXPECT_TRUE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
        EXPECT_EQ(Casella(w, "txtIntestazione"), "Nuovo");
        // The grid still shows the two cheques it had read, although they are gone from the
        // archive. A refused add does not fill it again.
        EXPECT_EQ(Righe(g), 2);
        Clic(w, "cmdAnnulla");
    });
    // The cheques went with their list, and the one being added was not stored under a list that
    // no longer exists.
    EXPECT_EQ(db.Query("SELECT * FROM DettaglioElenco").RecordCount(), 0);
}

// Follows the grid from empty to one cheque and back. With no cheque there is one blank row in a
// disabled grid, so nothing can be chosen, and printing stops before the printer's dialog. The
// first cheque enables the grid and gets number 1, and deleting it restores the empty state.
TEST_F(Elenchi, AnEmptyListShowsOneBlankRowAndPrintsNothing) {
    const qint32 e = InserisciElenco(db, "Vuoto");
    Compila(e, [&](QWidget* w, QTableView* g) {
        EXPECT_EQ(Righe(g), 1);
        EXPECT_FALSE(g->isEnabled());
        EXPECT_EQ(Colonna(g, 0), QStringList{""});
        Clic(w, "cmdStampa");
        EXPECT_EQ(superficie.dialoghi, 0);
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Bo");
        Scrivi(w, "txtData", "01/12/2026");
        Scrivi(w, "txtIntestazione", "Primo");
        Scrivi(w, "txtImporto", "5");
        Clic(w, "cmdConferma");
        EXPECT_TRUE(g->isEnabled());
        EXPECT_EQ(Colonna(g, 0), QStringList{"1"});
        // Deleting the only cheque blanks the row and disables the grid again.
        dialoghi.Rispondi(Risposta::Si);
        ClicRiga(g, 0);
        Clic(w, "cmdElimina");
        EXPECT_EQ(Righe(g), 1);
        EXPECT_EQ(Colonna(g, 3), QStringList{""});
        EXPECT_FALSE(g->isEnabled());
    });
    EXPECT_TRUE(AssegniElenco(db, e).isEmpty());
}

// The printer dialog must not disturb the choice of row. It is answered once with cancel and once
// with OK, then Elimina is clicked with no new click on the grid, and it has to remove cheque 3,
// chosen at the start.
TEST_F(Elenchi, PrintingAsksThePrinterAndKeepsTheChosenRow) {
    const qint32 e = Elenco("A", 3);
    dialoghi.Rispondi(Risposta::Si);
    Compila(e, [&](QWidget* w, QTableView* g) {
        ClicRiga(g, 2);
        // The surface answers the dialog as a user who cancels. Its log shows that this dialog was
        // asked to report a cancel and did, whereas the setup opened from the menu below is asked
        // for no such report.
        superficie.rispostaDialogo = false;
        Clic(w, "cmdStampa");
        EXPECT_EQ(superficie.dialoghi, 1);
        EXPECT_TRUE(superficie.registro.contains("Dialogo annulla=1 ok=0"));
        superficie.rispostaDialogo = true;
        Clic(w, "cmdStampa");
        EXPECT_EQ(superficie.dialoghi, 2);
        Clic(w, "cmdElimina");
        // Printer setup from the menu reports no cancel.
        w->findChild<QAction*>("mnuFileImposta")->trigger();
        EXPECT_EQ(superficie.registro.last(), "Dialogo annulla=0 ok=1");
    });
    EXPECT_EQ(Contenuto(e), QStringList({"1 Beneficiario 1", "2 Beneficiario 2"}));
}

// The archive is new and has no lists, so 7 names none. Each window must report it and return
// false without opening. The two messages differ in their blanks and punctuation, and each is
// compared as it stands.
TEST_F(Elenchi, ANumberThatNamesNoListOpensNoWindow) {
    FrmCompilaElenco f(db);
    EXPECT_FALSE(f.Avvia(7));
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>{"Errore in fase di lettura dalla tabella 'Elenchi' Codice =  7"});
    EXPECT_EQ(dialoghi.mostrati[0].stile, 16);
    FrmModificaElencoAssegni m(db);
    EXPECT_FALSE(m.Avvia(7));
    EXPECT_EQ(dialoghi.Testi().last(),
              "Errore in fase di lettura dalla tabella'Elenchi'. Codice= 7");
}

// The same work with English signs: comma between thousands, point for decimals, month before day.
// An amount with two commas is put into the box and saved unchanged, which shows that the text the
// window writes is also text it can read.
TEST_F(Elenchi, EnglishAmountsAndDates) {
    Lingua(Lingua::Inglese);
    const qint32 e = Elenco("A", 2);
    db.Esegui("UPDATE DettaglioElenco SET Importo = 12345675000 WHERE Ordinale = 1");
    Compila(e, [&](QWidget* w, QTableView* g) {
        EXPECT_EQ(w->windowTitle(), "Checks list");
        EXPECT_EQ(g->model()->headerData(3, Qt::Horizontal).toString(), "To the order of");
        EXPECT_EQ(Colonna(g, 4), QStringList({"1,234,567.50", "201.00"}));
        EXPECT_EQ(Colonna(g, 2), QStringList({"03/01/2026", "03/02/2026"}));
        ClicRiga(g, 0);
        Clic(w, "cmdModifica");
        // 31 can be a day but not a month, so the date is accepted just when the month is read
        // first. The two-digit year gives 2026.
        Scrivi(w, "txtData", "12/31/26");
        Clic(w, "cmdConferma");
        EXPECT_EQ(Cella(g, 0, 2), "12/31/2026");
    });
    EXPECT_EQ(AssegniElenco(db, e)[0].importo, 12345675000);
    EXPECT_EQ(AssegniElenco(db, e)[0].data, QDate(2026, 12, 31));
}

// The dialog gets a connection that was not opened. Confirming must give a message and leave the
// dialog as it is, and the fixture's own archive gains no list.
TEST_F(Elenchi, NoArchiveInUseIsReportedAndTheDialogStays) {
    FrmNuovoElencoAssegni d{Connessione()};
    AllaProssimaFinestra([&](QWidget* w) {
        QTest::keyClicks(Trova<QWidget>(w, "txtDescri"), "Senza archivio");
        Clic(w, "cmdConferma");
        EXPECT_TRUE(w->isVisible());
        Clic(w, "cmdAnnulla");
    });
    d.exec();
    ASSERT_EQ(dialoghi.mostrati.size(), 1);
    EXPECT_EQ(dialoghi.mostrati[0].testo, Testo(T::DatabaseNonAperto));
    EXPECT_EQ(dialoghi.mostrati[0].stile, 16);
    EXPECT_EQ(db.Query("SELECT * FROM Elenchi").RecordCount(), 0);
}

// ---- the catalogue, from the main window ----

class Catalogo : public Elenchi {
protected:
    // The archive's path is written into Assegni.ini before Carica runs, and the window is then
    // shown and made active. The wait for activation is needed because many tests look at
    // hasFocus, which is false in a window that is not active.
    void SetUp() override {
        Elenchi::SetUp();
        QFile ini(cartella.Percorso("Assegni.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(percorso.toUtf8() + "\n");
        ini.close();
        f = std::make_unique<FrmAssegni>();
        f->Carica();
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        txt = Trova<QLineEdit>(f.get(), "txtElencoAssegni");
        decod = Trova<QLabel>(f.get(), "lblDecodElenco");
    }
    // Types a number into the box of the main window. It hides the fixture's Elenco(description,
    // n), so tests of this class call Elenchi::Elenco to create a list. The old text is deleted
    // first, so an empty argument really leaves an empty box.
    void Elenco(const QString& numero) {
        QTest::mouseClick(txt, Qt::LeftButton);
        txt->selectAll();
        QTest::keyClick(txt, Qt::Key_Delete);
        QTest::keyClicks(txt, numero);
    }
    void Premi(const char* pulsante) {
        QTest::mouseClick(Trova<QWidget>(f.get(), pulsante), Qt::LeftButton);
    }
    // Counts the lists in the archive. The underscore keeps the name apart from the base class
    // Elenchi.
    int Elenchi_() { return db.Query("SELECT * FROM Elenchi").RecordCount(); }
    // The main window belongs to the derived class and so is destroyed before the archive
    // connection and the dialogs of the base.
    std::unique_ptr<FrmAssegni> f;
    QLineEdit* txt;
    QLabel* decod;
};

// Three buttons act on the number in the box, and each must refuse the same wrong entries with the
// same message and put the focus back in the box. Blanks count as no number, "1.5" is no whole
// number, and 99999999999 is past what a 32-bit key can hold and must not wrap round to some other
// list.
TEST_F(Catalogo, ButtonsNeedAListNumber) {
    const qint32 e = Elenchi::Elenco("Uno", 2);
    struct Caso {
        const char* numero;
        QString messaggio;
        int stile;
    } casi[] = {
        {"", Testo(T::IndicareElenco), 48},
        {"   ", Testo(T::IndicareElenco), 48},
        {"uno", Testo(T::CodiceInesistente), 16},
        {"1.5", Testo(T::CodiceInesistente), 16},
        {"99999999999", Testo(T::CodiceInesistente), 16},
        {"77", Testo(T::CodiceInesistente), 16}, // copy and delete of no list
    };
    for (const char* pulsante : {"cmdModificaElenco", "cmdCopiaElenco", "cmdCancellaElenco"}) {
        for (const Caso& c : casi) {
            // Modify is left out for 77, a proper number that names no list. Its window words that
            // case with a message of its own, checked in ANumberThatNamesNoListOpensNoWindow.
            if (std::string(pulsante) == "cmdModificaElenco" && std::string(c.numero) == "77")
                continue;
            Elenco(c.numero);
            Trova<QWidget>(f.get(), "txtPrimoFoglio")->setFocus(); // leave the box first
            dialoghi.mostrati.clear();
            Premi(pulsante);
            ASSERT_EQ(dialoghi.Testi(), QList<QString>{c.messaggio}) << pulsante << " " << c.numero;
            EXPECT_EQ(dialoghi.mostrati[0].stile, c.stile);
            EXPECT_TRUE(txt->hasFocus()) << pulsante << " " << c.numero;
        }
    }
    EXPECT_EQ(Elenchi_(), 1);
    EXPECT_EQ(Contenuto(e).size(), 2);
}

TEST_F(Catalogo, DeleteAsksThroughTheRealMessageBox) {
    const qint32 e = Elenchi::Elenco("Da cancellare", 3);
    const qint32 resta = Elenchi::Elenco("Resta", 2);
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    Elenco(QString::number(e));
    {
        // A new `persona` for each part starts with no boxes seen, so the counts and indexes below
        // refer to one press of the button.
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::No));
        Premi("cmdCancellaElenco");
        ASSERT_EQ(persona.visti.size(), 1);
        EXPECT_EQ(persona.visti[0].testo, Testo(T::ConfermaEliminaElenco));
        EXPECT_EQ(persona.visti[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(Contenuto(e).size(), 3);
        EXPECT_EQ(txt->text(), QString::number(e));
    }
    {
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
        // The second box is closed with the Return key instead of a click, which works if its
        // button is the default one.
        persona.Rispondi(BoxQt::Tasto(Qt::Key_Return));
        Premi("cmdCancellaElenco");
        ASSERT_EQ(persona.visti.size(), 2);
        EXPECT_EQ(persona.visti[1].testo, Testo(T::CancellazioneEseguita));
        EXPECT_EQ(persona.visti[1].icona, QMessageBox::NoIcon);
    }
    ImpostaDialoghi(&dialoghi);
    EXPECT_FALSE(EsisteElenco(db, e));
    EXPECT_TRUE(Contenuto(e).isEmpty());
    EXPECT_EQ(Contenuto(resta).size(), 2);
    // The number is cleared along with its description, since it names a list that no longer
    // exists. After the No above it was kept.
    EXPECT_EQ(txt->text(), "");
    EXPECT_EQ(decod->text(), "");
}

TEST_F(Catalogo, ANewListGetsItsOwnKeyAndOpensItsCompilationWindow) {
    const qint32 vecchio = InserisciElenco(db, "Vecchio");
    // Two lists are created and deleted before the real one. If the new list took its key by
    // adding one to the highest left, it would get vecchio + 1. The check at the end asks for more
    // than vecchio + 2, a key that no list has had.
    EliminaElenco(db, InserisciElenco(db, "Cancellato 1"));
    EliminaElenco(db, InserisciElenco(db, "Cancellato 2"));
    QString sottotitolo;
    AllaProssimaFinestra([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "frmNuovoElencoAssegni");
        EXPECT_EQ(d->windowTitle(), "Creazione nuovo elenco");
        auto* box = Trova<QPlainTextEdit>(d, "txtDescri");
        EXPECT_TRUE(box->hasFocus());
        // Blanks only: refused.
        QTest::keyClicks(box, "   ");
        // In a QPlainTextEdit Return normally starts a new line. Here it has to confirm the
        // dialog, and a line break takes Ctrl+Return.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::InserireDescrizione)});
        EXPECT_TRUE(box->hasFocus());
        // Another list's description, in other letter case: refused, the dialog stays.
        dialoghi.mostrati.clear();
        box->clear();
        QTest::keyClicks(box, "VECCHIO");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DescrizioneElencoUsata)});
        EXPECT_TRUE(box->hasFocus());
        box->clear();
        QTest::keyClicks(box, "Stipendi");
        QTest::keyClick(box, Qt::Key_Return, Qt::ControlModifier); // a line break
        QTest::keyClicks(box, "di marzo  ");
        // The compilation window opens while the dialog is still handling its confirmation, so its
        // action must be waiting before Return is pressed.
        AllaProssimaFinestra([&](QWidget* c) {
            EXPECT_EQ(c->objectName(), "frmCompilaElenco");
            sottotitolo = Trova<QLabel>(c, "lblSottotitolo")->text();
            Clic(c, "cmdEsci");
        });
        QTest::keyClick(box, Qt::Key_Return); // the default button
    });
    Premi("cmdNuovoElenco");
    // The line break was turned into a blank and the blanks at the end were dropped. What was
    // typed as two lines is shown, and stored, as one.
    EXPECT_EQ(sottotitolo, "Stipendi di marzo");
    const Cursore c = db.Query("SELECT Indice, Descrizione FROM Elenchi ORDER BY Indice DESC");
    EXPECT_EQ(c.Testo("Descrizione"), "Stipendi di marzo");
    EXPECT_GT(c.Valore("Indice").toInt(), vecchio + 2);
    EXPECT_EQ(txt->text(), "") << "the main window's box is not changed";
}

TEST_F(Catalogo, DescriptionBoxesHoldAHundredCharactersAndTabLeavesThem) {
    int prima = Elenchi_();
    AllaProssimaFinestra([&](QWidget* d) {
        auto* box = Trova<QPlainTextEdit>(d, "txtDescri");
        // Typing stops having effect at 100 characters. The paste further down is 60 + 1 + 60 =
        // 121 characters long and is cut at the same limit.
        QTest::keyClicks(box, QString(120, 'x'));
        EXPECT_EQ(box->toPlainText(), QString(100, 'x'));
        box->selectAll();
        box->insertPlainText(QString(60, 'a') + "\n" + QString(60, 'b')); // a paste
        EXPECT_EQ(box->toPlainText().size(), 100);
        // A multi-line box could take Tab as a character. The unchanged length shows that it moved
        // the focus instead.
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->toPlainText().size(), 100);
        Clic(d, "cmdAnnulla");
    });
    Premi("cmdNuovoElenco");
    EXPECT_EQ(Elenchi_(), prima);
}

// A list's description is stored as typed: one with a character that prints as nothing or
// turns the text around is refused, in the new list's dialog and in the one that renames it.
TEST_F(Catalogo, ADescriptionWithAHiddenCharacterIsRefused) {
    const QString nascosti[] = {
        QString(QChar(0x202E)) + "irapmetS",
        QString("Sti") + QChar(0x200D) + "pendi",
        QString("Stipendi") + QChar(0xFEFF),
        QString::fromUcs4(U"Stipendi\U000E0020"),
    };
    const qint32 e = Elenchi::Elenco("Vecchia descrizione", 1);
    const int prima = Elenchi_();
    for (const char* pulsante : {"cmdNuovoElenco", "cmdModificaElenco"}) {
        Elenco(QString::number(e));
        AllaProssimaFinestra([&](QWidget* d) {
            // Looked up by type and not by name, because the box is called txtDescri in one dialog
            // and txtElenco in the other.
            auto* box = d->findChild<QPlainTextEdit*>();
            ASSERT_NE(box, nullptr);
            for (const QString& testo : nascosti) {
                box->selectAll();
                box->insertPlainText(testo); // a paste
                dialoghi.mostrati.clear();
                Clic(d, "cmdConferma");
                EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::CarattereNascostoNelTesto)})
                    << pulsante << " " << testo;
                EXPECT_TRUE(d->isVisible());
                EXPECT_TRUE(box->hasFocus());
            }
            Clic(d, "cmdAnnulla");
        });
        Premi(pulsante);
    }
    // No list was added by the New dialog, and the check after this one shows that the Modify
    // dialog left the description alone.
    EXPECT_EQ(Elenchi_(), prima);
    EXPECT_EQ(
        db.Query("SELECT Descrizione FROM Elenchi WHERE Indice = ?", {e}).Testo("Descrizione"),
        "Vecchia descrizione");
}

// A rename goes from the dialog to the archive and back to the main window's label. The taken
// description is tried in capitals, since letter case does not make it a different one, and the
// accepted one is typed with blanks around it that must not be stored.
TEST_F(Catalogo, ModifyRefusesATakenDescriptionAndShowsTheNewOne) {
    const qint32 e = Elenchi::Elenco("Vecchia descrizione", 1);
    InserisciElenco(db, "Presa");
    Elenco(QString::number(e));
    // The description beside the number is looked up when the box is left, so the focus has to
    // move before the label is read.
    Trova<QWidget>(f.get(), "txtPrimoFoglio")->setFocus();
    EXPECT_EQ(decod->text(), "Vecchia descrizione");
    bool compilazione = false;
    AllaProssimaFinestra([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "frmModificaElencoAssegni");
        auto* box = Trova<QPlainTextEdit>(d, "txtElenco");
        EXPECT_EQ(box->toPlainText(), "Vecchia descrizione");
        Scrivi(d, "txtElenco", "PRESA");
        Clic(d, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DescrizioneElencoGiaUsata)});
        EXPECT_TRUE(d->isVisible());
        Scrivi(d, "txtElenco", "  Nuova descrizione  ");
        AllaProssimaFinestra([&](QWidget* c) {
            compilazione = true;
            EXPECT_EQ(Trova<QLabel>(c, "lblSottotitolo")->text(), "Nuova descrizione");
            Clic(c, "cmdEsci");
        });
        Clic(d, "cmdConferma");
    });
    Premi("cmdModificaElenco");
    EXPECT_TRUE(compilazione);
    EXPECT_EQ(decod->text(), "Nuova descrizione");
    EXPECT_EQ(
        db.Query("SELECT Descrizione FROM Elenchi WHERE Indice = ?", {e}).Testo("Descrizione"),
        "Nuova descrizione");
}

// The dialog compares the description it showed with the one stored. After a refusal it shows the
// new one and stays open, so that the next confirmation is made on what the clerk has now seen.
TEST_F(Catalogo, ARenameOrDeleteOfAListAnotherUserRenamedIsRefused) {
    const qint32 e = Elenchi::Elenco("Fornitori", 1);
    const Connessione altro = Connessione::Apri(percorso); // the other clerk
    Elenco(QString::number(e));
    bool compilazione = false;
    AllaProssimaFinestra([&](QWidget* d) {
        // Renamed meanwhile, in other letter case only.
        ASSERT_EQ(RinominaElenco(altro, e, "Fornitori", "FORNITORI"), EsitoElenco::Fatto);
        Scrivi(d, "txtElenco", "Fornitori 2026");
        Clic(d, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ElencoCambiatoDaAltri)});
        EXPECT_EQ(dialoghi.mostrati.value(0).stile, 16);
        ASSERT_TRUE(d->isVisible());
        EXPECT_EQ(Trova<QPlainTextEdit>(d, "txtElenco")->toPlainText(), "FORNITORI");
        Scrivi(d, "txtElenco", "Fornitori 2026");
        AllaProssimaFinestra([&](QWidget* c) {
            compilazione = true;
            Clic(c, "cmdEsci");
        });
        Clic(d, "cmdConferma");
    });
    Premi("cmdModificaElenco");
    EXPECT_TRUE(compilazione);
    EXPECT_EQ(
        db.Query("SELECT Descrizione FROM Elenchi WHERE Indice = ?", {e}).Testo("Descrizione"),
        "Fornitori 2026");

    // Renamed while the delete's question is shown: nothing is deleted.
    dialoghi.mostrati.clear();
    // The action attached to the answer runs while the question is on the screen, that is, after
    // the description was read and before the deletion is attempted. This is the gap in which
    // another clerk's change could go unnoticed.
    dialoghi.Rispondi(Risposta::Si, [&] { RinominaElenco(altro, e, "Fornitori 2026", "Altro"); });
    Premi("cmdCancellaElenco");
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::ConfermaEliminaElenco), Testo(T::ElencoCambiatoDaAltri)}));
    EXPECT_TRUE(EsisteElenco(db, e));
    EXPECT_EQ(Elenchi::Contenuto(e).size(), 1);
}

// The copy needs a description of its own, and even the source's in small letters is refused.
// Afterwards the two lists have the same numbers and payees, and the main window's box still names
// the source.
TEST_F(Catalogo, CopyMakesANewListWithTheCheques) {
    const qint32 e = Elenchi::Elenco("Origine", 3);
    Elenco(QString::number(e));
    AllaProssimaFinestra([&](QWidget* d) {
        EXPECT_EQ(d->objectName(), "frmCopiaElenco");
        Scrivi(d, "txtDescri", "origine");
        Clic(d, "cmdConferma");
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DescrizioneElencoUsata)});
        Scrivi(d, "txtDescri", "Copia");
        Clic(d, "cmdConferma");
    });
    Premi("cmdCopiaElenco");
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::DescrizioneElencoUsata), Testo(T::DuplicazioneEseguita)}));
    EXPECT_EQ(dialoghi.mostrati[1].stile, 0);
    const qint32 copia =
        db.Query("SELECT Indice FROM Elenchi WHERE Descrizione = 'Copia'").Valore("Indice").toInt();
    EXPECT_EQ(Contenuto(copia), Contenuto(e));
    EXPECT_EQ(txt->text(), QString::number(e));
}

// A long list is copied beside the window with a gauge; Cancel undoes the copy, the dialog
// stays for another try, and the next one copies every cheque.
TEST_F(Catalogo, CopyingALongListShowsItsProgressAndCancelLeavesNothing) {
    // 9000 cheques make the copy last long enough for its progress to be shown and cancelled. With
    // the waiting time at 0 the gauge does not hold back first, and 400 is put back after the copy
    // for the tests that follow.
    const qint32 e = ElencoLungo(9000);
    ImpostaAttesaAvanzamento(0);
    Elenco(QString::number(e));
    const int prima = Elenchi_();
    AllaProssimaFinestra([&](QWidget* d) {
        Scrivi(d, "txtDescri", "Copia");
        {
            // The object presses Cancel for as long as it lives. The inner block ends its life
            // before Conferma is clicked again, or the second copy would be cancelled too.
            AnnullaAvanzamento persona;
            Clic(d, "cmdConferma");
            EXPECT_GE(persona.Valore(), 0);
        }
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::CopiaAnnullata)});
        EXPECT_EQ(Elenchi_(), prima);
        // The count covers all lists: 9000 is the source alone, so no part of the cancelled copy
        // was left behind. The same description can then be used again for the second attempt.
        EXPECT_EQ(db.Query("SELECT count(*) AS n FROM DettaglioElenco").Valore("n").toInt(), 9000);
        EXPECT_TRUE(d->isVisible());
        dialoghi.mostrati.clear();
        Clic(d, "cmdConferma");
    });
    Premi("cmdCopiaElenco");
    ImpostaAttesaAvanzamento(400);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::DuplicazioneEseguita)});
    const qint32 copia =
        db.Query("SELECT Indice FROM Elenchi WHERE Descrizione = 'Copia'").Valore("Indice").toInt();
    EXPECT_EQ(Contenuto(copia), Contenuto(e));
}

// The dialog behaves in two ways, depending on whether it is given a box for the number. With one,
// as the import window does, it writes the new key there and opens nothing more. The second half
// checks that this does not carry over to a dialog opened from the main window.
TEST_F(Catalogo, TheImportWindowGetsTheNewNumberAndNoCompilationWindow) {
    QLineEdit txtelenco;
    FrmNuovoElencoAssegni d(db, &txtelenco);
    AllaProssimaFinestra([&](QWidget* w) {
        EXPECT_EQ(w, &d);
        QTest::keyClicks(Trova<QWidget>(w, "txtDescri"), "Importato");
        Clic(w, "cmdConferma");
    });
    d.exec();
    const qint32 nuovo = db.Query("SELECT Indice FROM Elenchi WHERE Descrizione = 'Importato'")
                             .Valore("Indice")
                             .toInt();
    EXPECT_EQ(txtelenco.text(), QString::number(nuovo));
    // The next new list from the main window goes on to its compilation window as usual.
    bool compilazione = false;
    AllaProssimaFinestra([&](QWidget* w) {
        QTest::keyClicks(Trova<QWidget>(w, "txtDescri"), "Normale");
        AllaProssimaFinestra([&](QWidget* c) {
            compilazione = c->objectName() == "frmCompilaElenco";
            Clic(c, "cmdEsci");
        });
        Clic(w, "cmdConferma");
    });
    Premi("cmdNuovoElenco");
    EXPECT_TRUE(compilazione);
}

// Every cell of the list report as the grid shows it: the same amounts, the same dates, and
// no date for a cheque imported without one (the zero date), in the grid, in the box and in
// the report.
TEST_F(Elenchi, TheGridAndTheReportShowTheSameCells) {
    for (const char* f : {"ElAsse.rpt", "ElAsseEN.rpt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ASSEGNI_REPORT "/") + f, cartella.Percorso(f)));
    // The cheques are written by SQL and not by the window, because two of them could not be
    // entered there: one without a date and one with four decimals.
    const qint32 e = InserisciElenco(db, "Importato");
    const struct {
        qint64 importo;
        const char* data;
        const char* intestazione;
    } righe[] = {
        {12500000, "2026-12-18 00:00:00", "Tipografia Emiliana"},
        {3855000, "1899-12-30 00:00:00", "Senza data"}, // as the import stores no date
        {9999999999991234, "2026-01-02 00:00:00", "Dodici cifre"},
        {964000, "2026-12-19 00:00:00", "Cartoleria"},
    };
    int ordinale = 0;
    for (const auto& r : righe)
        db.Esegui(QString::fromUtf8("INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, "
                                    "Città, Intestazione, Causa, Firma) VALUES (?, ?, ?, ?, "
                                    "'Parma', ?, 'Fattura', 'Il tesoriere')"),
                  {e, ++ordinale, r.importo, r.data, r.intestazione});
    for (::Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        Lingua(l);
        const bool it = l == Lingua::Italiano;
        QList<QStringList> griglia;
        // Starts with a text the box could not give. An empty string at the end then means that
        // the box was read and was empty, not that the action did not run.
        QString dataScelta = "non letta";
        Compila(e, [&](QWidget* w, QTableView* g) {
            for (int r = 0; r < Righe(g); ++r) {
                QStringList celle;
                // Seven columns, since the eighth holds the key, which the report does not print.
                for (int k = 0; k < 7; ++k)
                    celle << Cella(g, r, k);
                griglia << celle;
            }
            ClicRiga(g, 1);
            dataScelta = Casella(w, "txtData");
        });
        ASSERT_EQ(griglia.size(), 4);
        EXPECT_EQ(griglia[0][4], it ? "1.250,00" : "1,250.00");
        EXPECT_EQ(griglia[1][4], it ? "385,50" : "385.50");
        EXPECT_EQ(griglia[2][4], it ? "999.999.999.999,1234" : "999,999,999,999.1234");
        EXPECT_EQ(griglia[0][2], it ? "18/12/2026" : "12/18/2026");
        EXPECT_EQ(griglia[1][2], "");
        EXPECT_EQ(dataScelta, "");
        const std::optional<ContenutoReport> c = PreparaReportElenco(db, e, l);
        ASSERT_TRUE(c);
        QList<QStringList> righe;
        LeggiRigheReport(*c, [&](const QStringList& r) { righe << r; });
        EXPECT_EQ(righe, griglia);
        // The four amounts add up to 10000000017310234 ten-thousandths, which is
        // 1,000,000,001,731.0234. The total is larger than any one cheque may be and still keeps
        // its four decimals.
        EXPECT_EQ(c->totale, it ? "1.000.000.001.731,0234" : "1,000,000,001,731.0234");
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// ---- two clerks on one archive ----

// Two main windows on one archive, each on a connection of its own as two clerks' programs
// are: A works, B watches what A, another program, or sqlite3 and psql behind the program's
// back change. The same bodies on a file and on the tests' own server.
class DueImpiegatiSu : public Elenchi {
protected:
    // Not a SetUp, because the engine is a parameter: one derived class takes it from the test's
    // parameter and the other asks for the server. The windows a and b are members and exist
    // before there is an archive, so they get their connections here.
    void Prepara(MotoreProva su) {
        motore = su;
        Elenchi::SetUp();
        // A failed ASSERT in the base SetUp returns from that function and not from this one.
        // Without the check, the lines below would go on with an archive that was not made.
        ASSERT_FALSE(HasFatalFailure());
        if (motore == MotoreProva::Server)
            database = ServerPostgres::Condiviso().UltimoDatabase();
        // Each window opens a connection of its own. Sharing one would let B see A's changes
        // without being told of them.
        for (FrmAssegni* f : {&a, &b}) {
            f->MostraModelli(Connessione::Apri(percorso));
            f->ImpostaDidascalie();
        }
        a.setWindowTitle(QStringLiteral("A - ") + a.windowTitle());
        b.setWindowTitle(QStringLiteral("B - ") + b.windowTitle());
        a.move(0, 0);
        b.move(a.frameGeometry().right() + 10, 0);
        a.show();
        b.show();
        // With ASSEGNI_SHOTS set, the pictures go to that folder, where they can be looked at
        // after the run; otherwise they go into the test's own folder.
        const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
        foto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
        ASSERT_TRUE(QDir().mkpath(foto));
    }

    // SQL run behind the program's back: by the sqlite3 tool on the file, psql on the server.
    void DaFuori(const QString& sql) {
        if (motore == MotoreProva::Server) {
            QString uscita;
            ASSERT_TRUE(ServerPostgres::Condiviso().Sql(database, sql, &uscita))
                << uscita.toStdString();
            return;
        }
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {percorso, sql});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // B's window shows it within a few seconds, the event loop running meanwhile.
    static bool Entro(const std::function<bool()>& condizione) {
        // The condition is tried again and again while events are handled, because a window is
        // told of changes through the event loop. It returns as soon as the condition holds, and
        // false after five seconds.
        return QTest::qWaitFor(condizione, 5000);
    }

    // A's compilation window on the list, for one action, over B's, which stays as it is.
    void InA(qint32 elenco, const std::function<void(QWidget*, QTableView*)>& azione) {
        // B's window may be open and modal when A's is opened over it. It is noted first and made
        // active again at the end, since the clicks and focus checks that follow in B need an
        // active window.
        QWidget* sotto = QApplication::activeModalWidget();
        Compila(elenco, azione, a.VistaPrincipale().Database());
        if (sotto) {
            QApplication::setActiveWindow(sotto);
            EXPECT_TRUE(QTest::qWaitForWindowActive(sotto));
        }
    }

    // The two clerks side by side, A working at the left: a picture of each step.
    void Foto(const QString& nome, QWidget* lavora, QWidget* guarda) {
        // Both windows are drawn into one image with 12 pixels between them. The height is that of
        // the taller one, and the rest stays grey.
        const QPixmap sinistra = lavora->window()->grab();
        const QPixmap destra = guarda->window()->grab();
        QImage insieme(sinistra.width() + destra.width() + 12,
                       std::max(sinistra.height(), destra.height()), QImage::Format_RGB32);
        insieme.fill(Qt::darkGray);
        QPainter p(&insieme);
        p.drawPixmap(0, 0, sinistra);
        p.drawPixmap(sinistra.width() + 12, 0, destra);
        p.end();
        const QString motoreNome = motore == MotoreProva::File ? "file" : "server";
        EXPECT_TRUE(insieme.save(foto + "/due-impiegati-" + motoreNome + "-" + nome + ".png"));
    }

    // Adds a cheque through the window, with the keys. In these fixtures it hides the archive
    // function of the same name, which takes a connection; the next helper does the same to
    // ModificaAssegno.
    static void AggiungiAssegno(QWidget* w, const QString& intestazione) {
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Roma");
        Scrivi(w, "txtData", "21/12/2026");
        Scrivi(w, "txtIntestazione", intestazione);
        Scrivi(w, "txtImporto", "77,00");
        Clic(w, "cmdConferma");
    }
    static void ModificaAssegno(QWidget* w, QTableView* g, int riga, const QString& intestazione) {
        ClicRiga(g, riga);
        Clic(w, "cmdModifica");
        Scrivi(w, "txtIntestazione", intestazione);
        Clic(w, "cmdConferma");
    }

    QString database; // on the server, the archive's
    QString foto;     // where the pictures go
    FrmAssegni a;
    FrmAssegni b;
};

// The base is already a test fixture, so the parameter is added with WithParamInterface.
// TestWithParam would bring in a second Test base.
class DueImpiegati : public DueImpiegatiSu, public ::testing::WithParamInterface<MotoreProva> {
protected:
    void SetUp() override { Prepara(GetParam()); }
};
ENTRAMBI_I_MOTORI(DueImpiegati);

// What only a server has: its connections drop, and its archives may lack the triggers.
class DueImpiegatiSuServer : public DueImpiegatiSu {
protected:
    // A server is needed for what these tests do: stopping and pausing it and dropping its
    // triggers.
    void SetUp() override { Prepara(MotoreProva::Server); }
    void TearDown() override {
        server.Riprendi();
        DueImpiegatiSu::TearDown();
    }
    ServerPostgres& server = ServerPostgres::Condiviso();
};

TEST_P(DueImpiegati, TheGridShowsWhatOthersChangeAndKeepsTheRowChosenAndWhatIsTyped) {
    const qint32 e = Elenco("Fornitori", 25);
    ScriviFile(cartella.Percorso("righe.txt"), "Importato 1;10,00\nImportato 2;20,00\n");
    Compila(
        e,
        [&](QWidget* wb, QTableView* gb) {
            // B looks at the 21st cheque, at the foot of a list longer than the grid.
            ClicRiga(gb, 20);
            // A list too short to scroll would make the later comparison meaningless, so the
            // position must be above zero before anything changes.
            const int scorrimento = gb->verticalScrollBar()->value();
            ASSERT_GT(scorrimento, 0);
            InA(e, [&](QWidget* wa, QTableView*) {
                AggiungiAssegno(wa, "Ditta Nuova");
                // Waited for while A's window is still open. B has to learn of the change when it
                // happens and not when its window is active again.
                EXPECT_TRUE(Entro([&] { return Righe(gb) == 26; }));
                Foto("1-aggiunto", wa, wb);
            });
            EXPECT_EQ(Cella(gb, 25, 3), "Ditta Nuova");
            EXPECT_EQ(gb->selectionModel()->selectedRows(1).value(0).row(), 20);
            EXPECT_EQ(Casella(wb, "txtIntestazione"), "Beneficiario 21");
            EXPECT_EQ(gb->verticalScrollBar()->value(), scorrimento);

            // B types a new cheque while A changes one and deletes another.
            Clic(wb, "cmdAggiungi");
            Scrivi(wb, "txtCittà", "Como");
            Scrivi(wb, "txtData", "22/12/2026");
            Scrivi(wb, "txtIntestazione", "Scritto da B");
            Scrivi(wb, "txtImporto", "12,3");
            // Collects the four boxes in one list. It is compared before and after A's work, so
            // that filling the grid again is shown to leave the half-typed cheque as it was.
            const auto typed = [&] {
                return QStringList{Casella(wb, "txtCittà"), Casella(wb, "txtData"),
                                   Casella(wb, "txtIntestazione"), Casella(wb, "txtImporto")};
            };
            const QStringList scritti{"Como", "22/12/2026", "Scritto da B", "12,3"};
            ASSERT_EQ(typed(), scritti);
            InA(e, [&](QWidget* wa, QTableView* g) {
                ModificaAssegno(wa, g, 0, "Cambiato da A");
                EXPECT_TRUE(Entro([&] { return Cella(gb, 0, 3) == "Cambiato da A"; }));
                Foto("2-modificato", wa, wb);
                dialoghi.Rispondi(Risposta::Si);
                ClicRiga(g, 1);
                Clic(wa, "cmdElimina");
                EXPECT_TRUE(Entro([&] { return Righe(gb) == 25; }));
                Foto("3-eliminato", wa, wb);
            });
            // A changed the first cheque and deleted the second, so the third has moved into row
            // 1.
            EXPECT_EQ(Cella(gb, 1, 3), "Beneficiario 3");
            EXPECT_EQ(typed(), scritti);
            EXPECT_TRUE(Trova<QWidget>(wb, "cmdConferma")->isEnabled());
            // B's add is accepted although the list changed under it. A new cheque takes the next
            // free number and does not rest on an earlier reading, so there is nothing out of date
            // in it.
            Clic(wb, "cmdConferma");
            EXPECT_EQ(Righe(gb), 26);
            EXPECT_EQ(Cella(gb, 25, 3), "Scritto da B");
            ComeLArchivio(gb, e);

            // B modifies a cheque that A changes meanwhile: the grid shows A's, the boxes
            // B's, and B's save is refused, never written over A's.
            ModificaAssegno(wb, gb, 5, "B lo cambia");
            ClicRiga(gb, 5);
            Clic(wb, "cmdModifica");
            Scrivi(wb, "txtIntestazione", "B di nuovo");
            InA(e, [&](QWidget* wa, QTableView* g) {
                ModificaAssegno(wa, g, 5, "A lo cambia");
                EXPECT_TRUE(Entro([&] { return Cella(gb, 5, 3) == "A lo cambia"; }));
                Foto("4-modificato-da-entrambi", wa, wb);
            });
            EXPECT_EQ(Casella(wb, "txtIntestazione"), "B di nuovo");
            dialoghi.mostrati.clear();
            Clic(wb, "cmdConferma");
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::AssegnoCambiatoDaAltri)});
            EXPECT_EQ(AssegniElenco(db, e)[5].intestazione, "A lo cambia");

            // Another program imports; then a cheque changes behind the program's back.
            const Esito importa =
                Esegui({"import-list", "--database", percorso, "--list", QString::number(e),
                        "--file", cartella.Percorso("righe.txt"), "--separator", ";", "--payee",
                        "1", "--amount", "2", "--append", "--language", "it"});
            EXPECT_EQ(importa.stato, 0) << importa.errori.toStdString();
            // B's new cheque brought the grid to 26 rows, and the two appended lines of the file
            // make 28.
            EXPECT_TRUE(Entro([&] { return Righe(gb) == 28; }));
            EXPECT_EQ(Cella(gb, 27, 3), "Importato 2");
            DaFuori(QStringLiteral("UPDATE DettaglioElenco SET Intestazione = 'Da fuori' WHERE "
                                   "Indice = %1")
                        .arg(AssegniElenco(db, e)[2].indice));
            EXPECT_TRUE(Entro([&] { return Cella(gb, 2, 3) == "Da fuori"; }));
            ComeLArchivio(gb, e);
            Foto("5-da-fuori", &a, wb);
        },
        b.VistaPrincipale().Database());
    // Each scripted answer has been used, which means each question expected was in fact asked.
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
}

TEST_P(DueImpiegati, TheMainWindowFollowsModelsAndListsAndKeepsWhatIsTyped) {
    RigaModello riga;
    riga.descrizione = QStringLiteral("Banca");
    int k = 0;
    // Each whole-number field of a model other than its own key gets a value, counted up from 3 so
    // that no two are alike.
    for (const Campo& campo : DefinizioneTipiAssegni().campi)
        if ((campo.tipo == TipoCampo::Intero32 || campo.tipo == TipoCampo::Intero16) &&
            !campo.autoIncremento)
            riga.valori.insert(campo.nome, 3 + k++);
    for (const char* descrizione : {"Banca", "Posta"}) {
        riga.descrizione = QString::fromUtf8(descrizione);
        AggiungiRigaModello(db, riga);
    }
    const qint32 e = Elenco("Fornitori", 2);
    auto* modelliB = Trova<QComboBox>(&b, "cmbModuloAssegno");
    auto* modelliA = Trova<QComboBox>(&a, "cmbModuloAssegno");
    const auto voci = [](QComboBox* c) {
        QStringList v;
        for (int i = 0; i < c->count(); ++i)
            v << c->itemText(i);
        return v;
    };
    // Stored by another connection after the windows opened.
    for (QComboBox* c : {modelliA, modelliB})
        ASSERT_TRUE(Entro([&] { return voci(c) == QStringList({"Banca", "Posta"}); }));
    // B chose Posta and the list; A deletes Banca through its window.
    modelliB->setCurrentIndex(1);
    // The handler is called directly, since B's window need not be the active one here and a real
    // loss of focus could not be relied on.
    ASSERT_TRUE(b.cmbModuloAssegno_LostFocus());
    Trova<QLineEdit>(&b, "txtElencoAssegni")->setText(QString::number(e));
    ASSERT_TRUE(b.txtElencoAssegni_LostFocus());
    modelliA->setCurrentIndex(0);
    dialoghi.Rispondi(Risposta::Si);
    a.activateWindow();
    Clic(&a, "cmdCancellaModello");
    EXPECT_TRUE(Entro([&] { return voci(modelliB) == QStringList{"Posta"}; }));
    // Posta was the second entry and is now the first. The choice has to follow the model and not
    // its position in the list.
    EXPECT_EQ(modelliB->currentText(), "Posta");
    Foto("modello-eliminato", &a, &b);

    // B types a model's name while another connection adds one: the text and the cursor stay.
    modelliB->setEditText("Ba");
    modelliB->lineEdit()->setCursorPosition(1);
    riga.descrizione = QStringLiteral("Banca Nuova");
    AggiungiRigaModello(db, riga);
    EXPECT_TRUE(Entro([&] { return voci(modelliB).contains("Banca Nuova"); }));
    EXPECT_EQ(modelliB->currentText(), "Ba");
    EXPECT_EQ(modelliB->lineEdit()->cursorPosition(), 1);

    // The model chosen, renamed behind the program's back, shows its new name.
    modelliB->setCurrentIndex(voci(modelliB).indexOf("Posta"));
    ASSERT_TRUE(b.cmbModuloAssegno_LostFocus());
    DaFuori("UPDATE TipiAssegni SET Descrizione = 'Posta Italiana' WHERE Descrizione = 'Posta'");
    EXPECT_TRUE(Entro([&] { return voci(modelliB).contains("Posta Italiana"); }));
    EXPECT_EQ(modelliB->currentText(), "Posta Italiana");
    // A rename gives the model a new name but not a new key. The window must still hold that key,
    // or the next print would use another model or none.
    EXPECT_EQ(b.IndiceModello, CercaModello(db, "Posta Italiana").value_or(-1));

    // A renames the list through its window; B's description follows, its box stays.
    Trova<QLineEdit>(&a, "txtElencoAssegni")->setText(QString::number(e));
    AllaProssimaFinestra([&](QWidget* w) {
        Trova<CasellaDescrizione>(w, "txtElenco")->ImpostaTesto("Fornitori di gennaio");
        AllaProssimaFinestra([&](QWidget* compila) {
            // Checked while A's compilation window is still open, so B's label followed the rename
            // without waiting for A to finish.
            EXPECT_TRUE(Entro([&] {
                return Trova<QLabel>(&b, "lblDecodElenco")->text() == "Fornitori di gennaio";
            }));
            Foto("elenco-rinominato", compila, &b);
            Clic(compila, "cmdEsci");
        });
        Clic(w, "cmdConferma");
    });
    Clic(&a, "cmdModificaElenco");
    EXPECT_EQ(Trova<QLineEdit>(&b, "txtElencoAssegni")->text(), QString::number(e));

    // B's own rename dialog shows another's rename while nothing is typed in it, and keeps
    // what is typed.
    AllaProssimaFinestra([&](QWidget* w) {
        auto* casella = Trova<CasellaDescrizione>(w, "txtElenco");
        DaFuori("UPDATE Elenchi SET Descrizione = 'Rinominato da fuori'");
        EXPECT_TRUE(Entro([&] { return casella->Testo() == "Rinominato da fuori"; }));
        casella->ImpostaTesto("Scritto da B");
        DaFuori("UPDATE Elenchi SET Descrizione = 'Di nuovo da fuori'");
        // The label in B's main window shows that the second change has arrived. Checking the box
        // before that would prove nothing, because the change might still be on its way.
        EXPECT_TRUE(Entro(
            [&] { return Trova<QLabel>(&b, "lblDecodElenco")->text() == "Di nuovo da fuori"; }));
        EXPECT_EQ(casella->Testo(), "Scritto da B");
        Clic(w, "cmdAnnulla");
    });
    Clic(&b, "cmdModificaElenco");
    // A list deleted by another: its description goes, the number typed stays.
    ASSERT_TRUE(EliminaElenco(db, e));
    EXPECT_TRUE(Entro([&] { return Trova<QLabel>(&b, "lblDecodElenco")->text().isEmpty(); }));
    EXPECT_EQ(Trova<QLineEdit>(&b, "txtElencoAssegni")->text(), QString::number(e));
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
}

// The lookup window runs its search again when the lists change. The chosen row is followed by the
// list's code in column 1, and a root that has been typed but not yet searched for stays in its
// box.
TEST_P(DueImpiegati, TheCodeLookupSearchesAgainAndKeepsTheRowChosenAndTheRoot) {
    for (int i = 1; i <= 3; ++i)
        InserisciElenco(db, QStringLiteral("Elenco %1").arg(i));
    AllaProssimaFinestra([&](QWidget* w) {
        auto* g = Trova<QTableView>(w, "Griglia");
        Clic(w, "cmdAvvia");
        ASSERT_EQ(Righe(g), 3);
        ClicRiga(g, 1, 2);
        const QString scelto = Cella(g, 1, 1);
        Scrivi(w, "txtRadice", "Elen");
        // A new list sorts after the chosen one's place: the same list stays chosen.
        InserisciElenco(db, QStringLiteral("Elenco 0"));
        EXPECT_TRUE(Entro([&] { return Righe(g) == 4; }));
        EXPECT_EQ(Cella(g, g->currentIndex().row(), 1), scelto);
        EXPECT_EQ(Casella(w, "txtRadice"), "Elen");
        EXPECT_TRUE(Trova<QLabel>(w, "lblResoconto")->text().contains("4"));
        Foto("ricerca", &a, w);
        // With no list left there is nothing to pick, so OK must go off by itself.
        DaFuori("DELETE FROM Elenchi");
        EXPECT_TRUE(Entro([&] { return !Trova<QWidget>(w, "cmdOk")->isEnabled(); }));
        EXPECT_EQ(Casella(w, "txtRadice"), "Elen");
        Clic(w, "cmdAnnulla");
    });
    Clic(&b, "cmdHelp");
}

TEST_F(DueImpiegatiSuServer, AServerRestartIsCaughtUpWithOneRefreshAndListenedToAgain) {
    const qint32 e = Elenco("Fornitori", 3);
    Compila(
        e,
        [&](QWidget* wb, QTableView* gb) {
            server.FermaSubito();
            ASSERT_TRUE(server.Riavvia());
            // What A stores while B's connection is lost: B's window reads it once it is
            // connected again, asking nothing.
            InA(e, [&](QWidget* wa, QTableView*) { AggiungiAssegno(wa, "Durante il riavvio"); });
            // Fifteen seconds and not the usual five, because B's connection has to notice the
            // loss and be opened again before it can read.
            EXPECT_TRUE(QTest::qWaitFor([&] { return Righe(gb) == 4; }, 15000));
            EXPECT_EQ(Cella(gb, 3, 3), "Durante il riavvio");
            // And listens again.
            InA(e, [&](QWidget* wa, QTableView*) { AggiungiAssegno(wa, "Dopo il riavvio"); });
            // The second cheque comes after the connection is back. The first could have been
            // found by the reading made on reconnecting; this one arrives just when B is listening
            // again.
            EXPECT_TRUE(Entro([&] { return Righe(gb) == 5; }));
            AggiungiAssegno(wb, "Scritto da B");
            ComeLArchivio(gb, e);
            Foto("riavvio", &a, wb);
        },
        b.VistaPrincipale().Database());
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// A server that stops answering holds nothing up: the windows keep drawing and answering,
// and hear again once it answers.
TEST_F(DueImpiegatiSuServer, APausedServerNeverHoldsTheWindows) {
    const qint32 e = Elenco("Fornitori", 3);
    Compila(
        e,
        [&](QWidget*, QTableView* gb) {
            int giri = 0;
            QTimer orologio;
            // The counter goes up each time the event loop gets round to the timer, so it measures
            // whether the window's thread was free.
            QObject::connect(&orologio, &QTimer::timeout, [&] { ++giri; });
            // The list's own rows were announced: read before the server stops.
            QTest::qWait(1500);
            orologio.start(100);
            server.Sospendi();
            QTest::qWait(3000);
            // Three seconds at one tick in 100 ms give about 30. Asking for 20 leaves room for a
            // slow machine and would still fail if the loop had been held for more than a second
            // or so.
            server.Riprendi();
            // A watcher waiting on the server would have held the loop for seconds.
            EXPECT_GE(giri, 20);
            InA(e, [&](QWidget* wa, QTableView*) { AggiungiAssegno(wa, "Dopo la pausa"); });
            EXPECT_TRUE(Entro([&] { return Righe(gb) == 4; }));
        },
        b.VistaPrincipale().Database());
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

TEST_F(DueImpiegatiSuServer, AnArchiveWithoutTheTriggersWorksAndHearsOnceTheyAreBuilt) {
    const qint32 e = Elenco("Fornitori", 3);
    QString uscita;
    // CASCADE also drops the triggers that call the function. The archive is then like one that
    // was made without them.
    ASSERT_TRUE(server.Sql(database, "DROP FUNCTION avvisamodifiche() CASCADE"));
    // The list's own rows were announced: heard before B's window opens.
    QTest::qWait(1500);
    Compila(
        e,
        [&](QWidget* wb, QTableView* gb) {
            InA(e, [&](QWidget* wa, QTableView*) { AggiungiAssegno(wa, "Non annunciato"); });
            // This waits for something not to happen, so it has to be long enough for an
            // announcement to have arrived if there had been one.
            QTest::qWait(2500);
            EXPECT_EQ(Righe(gb), 3) << "nothing tells B";
            // B's own save goes through, and the grid then holds what the archive holds.
            AggiungiAssegno(wb, "Scritto da B");
            // Four rows are the three B had and its own new one. The cheque A stored without an
            // announcement is the fifth in the archive; it comes in with the next change that is
            // announced, which brings the grid to six.
            EXPECT_EQ(Righe(gb), 4);
            // Built again over an archive that has its tables, twice; the print register gets
            // them too.
            for (int volta = 0; volta < 2; ++volta)
                CreaAvvisiModifiche(db);
            // The triggers were built twice over the existing tables without an error, and changes
            // made from here on are announced again.
            InA(e, [&](QWidget* wa, QTableView*) { AggiungiAssegno(wa, "Annunciato"); });
            EXPECT_TRUE(Entro([&] { return Righe(gb) == 6; }));
            ComeLArchivio(gb, e);
        },
        b.VistaPrincipale().Database());
    // Lists the tables that have the trigger, in alphabetical order and in the small letters
    // PostgreSQL gives to unquoted names. The archive's own triggers are selected by name, and the
    // internal ones of foreign keys are left out.
    ASSERT_TRUE(server.Sql(database,
                           "SELECT string_agg(c.relname, ',' ORDER BY c.relname) FROM pg_trigger t "
                           "JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal AND "
                           "t.tgname = 'avvisamodifiche'",
                           &uscita));
    EXPECT_EQ(uscita.trimmed(), "dettaglioelenco,elenchi,registrostampe,tipiassegni");
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

// ---- cheques the print register holds as printed ----

// The compilation window and the list catalogue on both engines, on a list two of whose
// cheques a print run recorded as a real run does: its start, a row a cheque, its end.
class Stampati : public Catalogo, public ::testing::WithParamInterface<MotoreProva> {
protected:
    void SetUp() override {
        // Set before the base SetUp, which creates the archive on this engine and opens the main
        // window on it.
        motore = GetParam();
        Catalogo::SetUp();
        elenco = Elenchi::Elenco("Fornitori di marzo", 4);
        altro = Elenchi::Elenco("Affitti", 2);
        const QList<Assegno> assegni = AssegniElenco(db, elenco);
        // Cheque 2 with a serial, cheque 4 without; 1 and 3 never printed.
        stampe = StampaRun({assegni[1], assegni[3]}, {4000000123LL, std::nullopt});
        StampaRun({AssegniElenco(db, altro)[0]}, {77});
        righeRegistro = VerificaCatena(db).righe;
        // The first run has a start, two cheques and an end; the second a start, one cheque and an
        // end. That makes 4 + 3 = 7 rows, the number RegistroIntatto expects to find again after
        // each test.
        ASSERT_EQ(righeRegistro, 7);
    }
    // Writes one run into the register and returns the rows of its cheques as they were stored.
    // `seriali` is read with the index of `assegni`, so the two lists must be equally long;
    // nullopt stands for a cheque without a serial number. All the cheques must belong to the list
    // of the first one.
    QList<VoceRegistro> StampaRun(const QList<Assegno>& assegni,
                                  const QList<std::optional<qint64>>& seriali) {
        VoceRegistro inizio;
        inizio.evento = EventoRegistro::Inizio;
        inizio.elenco = assegni[0].elenco;
        inizio.descrizioneElenco = *DescrizioneElenco(db, QString::number(assegni[0].elenco));
        inizio.modello = QStringLiteral("Banca Popolare A4");
        inizio.chiaveModello = 12;
        inizio.destinazione = cartella.Percorso("assegni.pdf");
        // The start has to be written by itself and first: the number its row receives identifies
        // the run, and the cheques and the end carry it in `esecuzione`.
        const qint64 run = AggiungiAlRegistro(db, {inizio}).first().voce;
        QList<VoceRegistro> foglio;
        for (int i = 0; i < assegni.size(); ++i) {
            // Copied from the start, so list, description, model and destination agree in all the
            // rows of the run. The lines below set what belongs to one cheque.
            VoceRegistro v = inizio;
            v.evento = EventoRegistro::Stampato;
            v.esecuzione = run;
            v.chiaveAssegno = assegni[i].indice;
            v.assegno = assegni[i].ordinale;
            v.intestazione = assegni[i].intestazione;
            v.importo = assegni[i].importo;
            v.data = assegni[i].data.toString("yyyy-MM-dd 00:00:00");
            v.citta = assegni[i].citta;
            v.causa = assegni[i].causa.value_or(QString());
            v.foglio = 1;
            v.seriale = seriali[i];
            foglio << v;
        }
        // The returned rows are kept and not the ones passed in, because the tests need what was
        // filled in on writing: the row's number, its moment and its hash.
        const QList<VoceRegistro> scritte = AggiungiAlRegistro(db, foglio);
        VoceRegistro fine = inizio;
        fine.evento = EventoRegistro::Fine;
        fine.esecuzione = run;
        fine.foglio = 1;
        fine.esito = EsitoFinita;
        AggiungiAlRegistro(db, {fine});
        return scritte;
    }
    // "dd/mm/yyyy hh:mm" (mm/dd in English) of a row's moment on this machine's clock.
    static QString Quando(const VoceRegistro& v, ::Lingua l) {
        // The register holds the moment as ISO text, and the questions show it in local time.
        // Converting in the same way lets the expected text agree on a machine in any time zone.
        const QDateTime t = QDateTime::fromString(v.momento, Qt::ISODateWithMs).toLocalTime();
        return MostraData(t.date(), l) + " " + t.toString("HH:mm");
    }
    // The register's rows as they were written, and its chain whole.
    void RegistroIntatto() {
        // The chain is checked as a whole, then the rows of the first run are compared one by one
        // with what was written. A cheque changed or deleted in the list must leave no trace here:
        // payee, amount and hash are those of the printing.
        const VerificaRegistro verifica = VerificaCatena(db);
        EXPECT_TRUE(verifica.Integro()) << verifica.Messaggio().toStdString();
        EXPECT_EQ(verifica.righe, righeRegistro);
        for (const VoceRegistro& v : stampe) {
            const std::optional<VoceRegistro> letta = VoceDelRegistro(db, v.voce);
            ASSERT_TRUE(letta);
            EXPECT_EQ(letta->intestazione, v.intestazione);
            EXPECT_EQ(letta->importo, v.importo);
            EXPECT_EQ(letta->hash, v.hash);
        }
        EXPECT_EQ(StampeDegliAssegni(
                      db, {stampe[0].chiaveAssegno.value(), stampe[1].chiaveAssegno.value()})
                      .size(),
                  2);
    }
    qint32 elenco = 0;
    qint32 altro = 0;
    QList<VoceRegistro> stampe;
    qint64 righeRegistro = 0;
};

ENTRAMBI_I_MOTORI(Stampati);

TEST_P(Stampati, ModifyAndDeleteOfAPrintedChequeAskFirstAndNoChangesNothing) {
    const QStringList prima = Contenuto(elenco);
    for (::Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        Lingua(l);
        // The expected question is put together from the same texts the program uses. It names the
        // payee and each printing, with a serial for cheque 2 and in the other wording for cheque
        // 4, which has none.
        const QString dueAsk =
            Testo(T::StampatoModifica, l)
                .arg("Beneficiario 2",
                     Testo(T::StampaConSeriale, l).arg("2", Quando(stampe[0], l), "4000000123"));
        const QString quattroAsk =
            Testo(T::StampatoElimina, l)
                .arg("Beneficiario 4",
                     Testo(T::StampaSenzaSeriale, l).arg("4", Quando(stampe[1], l)));
        dialoghi.mostrati.clear();
        Compila(elenco, [&](QWidget* w, QTableView* g) {
            // A cheque never printed: Modify asks nothing.
            ClicRiga(g, 0);
            Clic(w, "cmdModifica");
            EXPECT_TRUE(dialoghi.Testi().isEmpty());
            EXPECT_TRUE(Trova<QPushButton>(w, "cmdConferma")->isEnabled());
            Clic(w, "cmdAnnulla");
            // A printed one: the question, and No leaves the window browsing on the same row.
            for (const auto& [riga, pulsante, domanda] :
                 {std::tuple{1, "cmdModifica", dueAsk}, std::tuple{3, "cmdElimina", quattroAsk}}) {
                ClicRiga(g, riga);
                dialoghi.mostrati.clear();
                dialoghi.Rispondi(Risposta::No);
                Clic(w, pulsante);
                ASSERT_EQ(dialoghi.Testi(), QList<QString>{domanda}) << pulsante;
                EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::SiNoAvviso);
                EXPECT_FALSE(Trova<QPushButton>(w, "cmdConferma")->isEnabled()) << pulsante;
                EXPECT_FALSE(Trova<QLineEdit>(w, "txtIntestazione")->isEnabled()) << pulsante;
                EXPECT_EQ(Casella(w, "txtIntestazione"), QString("Beneficiario %1").arg(riga + 1));
                EXPECT_EQ(Righe(g), 4);
            }
        });
        // After No to both questions the list is the same as before, in either language. The
        // register is checked once after the loop.
        EXPECT_EQ(Contenuto(elenco), prima);
    }
    RegistroIntatto();

    // Yes: the change and the deletion are made; the register keeps what was printed.
    Lingua(Lingua::Italiano);
    dialoghi.mostrati.clear();
    Compila(elenco, [&](QWidget* w, QTableView* g) {
        ClicRiga(g, 1);
        dialoghi.Rispondi(Risposta::Si);
        Clic(w, "cmdModifica");
        Scrivi(w, "txtIntestazione", "Bianchi Srl");
        Clic(w, "cmdConferma");
        ClicRiga(g, 3);
        dialoghi.Rispondi(Risposta::Si);
        Clic(w, "cmdElimina");
        // A cheque never printed: the usual question, as before.
        ClicRiga(g, 0);
        dialoghi.Rispondi(Risposta::No);
        Clic(w, "cmdElimina");
    });
    // Three messages come from the printed cheques: the question on Modify, the question on Delete
    // and the notice of the deletion. The fourth is the ordinary question for a cheque that was
    // not printed, answered No.
    ASSERT_EQ(dialoghi.Testi().size(), 4) << dialoghi.Testi().join("|").toStdString();
    EXPECT_EQ(dialoghi.Testi()[3], Testo(T::ConfermaEliminaRecord));
    EXPECT_EQ(dialoghi.mostrati[3].stile, Stile::SiNo);
    EXPECT_EQ(Contenuto(elenco),
              QStringList({"1 Beneficiario 1", "2 Bianchi Srl", "3 Beneficiario 3"}));
    RegistroIntatto();
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
}

TEST_P(Stampati, DeletingAListWithPrintedChequesAsksInTheRealBoxAndTheRegisterKeepsItsRows) {
    DialoghiQt qt;
    ImpostaDialoghi(&qt);
    // The details of the two printings, one on each line and in the order of the cheques' numbers.
    // They are inserted in the question after the list's description and the count.
    const QString righe =
        Testo(T::StampaConSeriale).arg("2", Quando(stampe[0], Lingua::Italiano), "4000000123") +
        "\n" + Testo(T::StampaSenzaSeriale).arg("4", Quando(stampe[1], Lingua::Italiano));
    Elenco(QString::number(elenco));
    {
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::No));
        Premi("cmdCancellaElenco");
        ASSERT_EQ(persona.visti.size(), 1);
        EXPECT_EQ(persona.visti[0].testo,
                  Testo(T::StampatiElencoElimina).arg("Fornitori di marzo", "2", righe));
        EXPECT_EQ(persona.visti[0].icona, QMessageBox::Warning);
        EXPECT_EQ(persona.visti[0].pulsanti, QMessageBox::Yes | QMessageBox::No);
    }
    EXPECT_EQ(Contenuto(elenco).size(), 4);
    // After No the list's number is still in the box, so the same button can be pressed again
    // without typing.
    EXPECT_EQ(txt->text(), QString::number(elenco));
    {
        BoxQt persona;
        persona.Rispondi(BoxQt::Clic(QMessageBox::Yes));
        persona.Rispondi(BoxQt::Tasto(Qt::Key_Return));
        Premi("cmdCancellaElenco");
        ASSERT_EQ(persona.visti.size(), 2);
        EXPECT_EQ(persona.visti[1].testo, Testo(T::CancellazioneEseguita));
    }
    ImpostaDialoghi(&dialoghi);
    EXPECT_FALSE(EsisteElenco(db, elenco));
    EXPECT_TRUE(Contenuto(elenco).isEmpty());
    EXPECT_EQ(Contenuto(altro).size(), 2);
    RegistroIntatto();
    // The list gone, the register still answers for its cheques by their list's number.
    EXPECT_EQ(AssegniStampati(db, elenco).size(), 2);

    // A list whose cheques were never printed asks the usual question.
    const qint32 mai = Elenchi::Elenco("Mai stampato", 2);
    Elenco(QString::number(mai));
    dialoghi.Rispondi(Risposta::No);
    Premi("cmdCancellaElenco");
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ConfermaEliminaElenco)});
    EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::SiNo);
}

// Calls the text function directly with 12 printings and a limit of 10. The result has ten lines
// and one more saying that two were left out, so a long list cannot make the question too tall for
// the screen.
TEST(RigheStampe, ALongListOfPrintsIsCutWithACount) {
    QList<VoceRegistro> stampe;
    for (int i = 1; i <= 12; ++i) {
        VoceRegistro v;
        v.assegno = i;
        v.momento = "2026-12-20T09:05:00.000+01:00";
        v.seriale = 500 + i;
        stampe << v;
    }
    const QStringList righe = RigheStampe(stampe, Lingua::Inglese, 10).split('\n');
    ASSERT_EQ(righe.size(), 11);
    // The comparison stops after the date. The moment has an offset of +01:00, and the hour can
    // read differently on a machine in another zone.
    EXPECT_TRUE(righe[0].startsWith("no. 1, printed on 12/20/2026 ")) << righe[0].toStdString();
    // Serials start at 501, so the tenth line, the last one shown in full, has 510.
    EXPECT_TRUE(righe[9].endsWith("with serial 510")) << righe[9].toStdString();
    EXPECT_EQ(righe[10], "… and 2 more prints");
}

// ---- work on a list reads the list, not the archive ----

// Every statement the list work runs on the cheques, read back through the store's own plan:
// on a file EXPLAIN QUERY PLAN, on a server EXPLAIN over the statistics of a table of many
// years. None may read the whole table; each that picks a list's cheques by its number does so
// through the index on the list and the number.
class PianiElenchi : public Elenchi, public ::testing::WithParamInterface<MotoreProva> {
protected:
    void SetUp() override {
        motore = GetParam();
        Elenchi::SetUp();
        // The demo's model, for the print run.
        percorso = DimostrazioneProva(motore, cartella);
        ASSERT_FALSE(percorso.isEmpty());
        db = Connessione::Apri(percorso);
    }
    void TearDown() override {
        // The observer set in the test refers to variables of the test itself. It must be taken
        // away here too, in case a failed ASSERT ended the test before the line that does so.
        Connessione::OsservaIstruzioni(nullptr);
        Elenchi::TearDown();
    }
    bool Server() const { return GetParam() == MotoreProva::Server; }
    // The store's plan of a statement, one line a step.
    QStringList Piano(const QString& sql, const QVariantList& valori) {
        // The statement is explained and not carried out, so deletions and updates can be passed
        // in without changing the archive. The values are bound as they were when it ran, since
        // the text still has its question marks.
        QStringList righe;
        const Cursore c = db.Query((Server() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql, valori);
        for (Cursore c = db.Query((Server() ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + sql, valori);
             !c.EOF_(); c.MoveNext())
            righe << c.Testo(c.Colonne().constLast());
        return righe;
    }
};
ENTRAMBI_I_MOTORI(PianiElenchi);

TEST_P(PianiElenchi, EveryStatementOnAListsChequesSearchesTheIndex) {
    for (const char* f : {"ElAsse.rpt", "ElAsseEN.rpt"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ASSEGNI_REPORT "/") + f, cartella.Percorso(f)));
    // On a small table a server reads all the rows even when an index is there, because that is
    // cheaper. With 20000 rows beside a list of three the index is worth using, and ANALYZE gives
    // the planner the figures it decides on.
    ElencoLungo(20000); // the years of an archive
    const qint32 e = Elenco("Tre assegni", 3);
    if (Server())
        db.Esegui("ANALYZE");
    QList<std::pair<QString, QVariantList>> istruzioni;
    // Each statement on the cheques is copied with its values while the program runs normally.
    // Nothing is explained yet: Piano runs queries of its own, which would add to the list being
    // collected.
    Connessione::OsservaIstruzioni([&](const QString& sql, const QVariantList& valori) {
        if (sql.contains("DettaglioElenco", Qt::CaseInsensitive))
            istruzioni.append({sql, valori});
    });

    // The compilation window: opened, a cheque added, one changed, the first deleted, the
    // report printed.
    Compila(e, [&](QWidget* w, QTableView* g) {
        Clic(w, "cmdAggiungi");
        Scrivi(w, "txtCittà", "Parma");
        Scrivi(w, "txtData", "02/03/2026");
        Scrivi(w, "txtIntestazione", "Aggiunto");
        Scrivi(w, "txtImporto", "12");
        Clic(w, "cmdConferma");
        ClicRiga(g, 1);
        Clic(w, "cmdModifica");
        Scrivi(w, "txtIntestazione", "Cambiato");
        Clic(w, "cmdConferma");
        ClicRiga(g, 0);
        dialoghi.Rispondi(Risposta::Si);
        Clic(w, "cmdElimina");
        // The report, on a printer that writes a file.
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFileName(cartella.Percorso("report.pdf"));
        // The report's printer is a local object, so the pointer is taken back right after the
        // print, before the object goes out of scope.
        ImpostaStampanteReport(&stampante);
        Clic(w, "cmdStampa");
        ImpostaStampanteReport(nullptr);
        EXPECT_TRUE(QFile::exists(cartella.Percorso("report.pdf")));
    });
    EXPECT_EQ(Contenuto(e), QStringList({"1 Cambiato", "2 Beneficiario 3", "3 Aggiunto"}));
    // The print run, an import into the list, its copy and the copy's deletion.
    RichiestaStampa stampa;
    stampa.elenco = e;
    stampa.indiceModello = CercaModello(db, "Banca Popolare A4").value();
    stampa.archivio = db;
    EXPECT_EQ(StampaElencoAssegni(stampa, superficie), FuocoStampa::Nessuno);
    QFile file(cartella.Percorso("importa.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each of the two lines is 16 bytes long with its line end, 32 in all. A short write would
    // otherwise show up much later as an import with a row missing.
    ASSERT_EQ(file.write("Importato uno,5\nImportato due,6\n"), 32);
    file.close();
    RichiestaImportazione importa;
    importa.file = file.fileName();
    importa.elenco = e;
    importa.posizioni.intestazione = 1;
    importa.posizioni.importo = 2;
    importa.oggi = QDate(2026, 3, 1);
    EXPECT_EQ(ImportaElenco(db, importa), 2);
    const Duplicato copia = DuplicaElenco(db, e, "Copia");
    ASSERT_EQ(copia.esito, EsitoElenco::Fatto);
    dialoghi.Rispondi(Risposta::Si);
    EXPECT_TRUE(ComandoCancellaElenco(db, QString::number(copia.elenco)).svuota);
    // The observer goes before the plans are read. Otherwise the EXPLAIN statements would be added
    // to `istruzioni` while the loop below is going through it.
    Connessione::OsservaIstruzioni(nullptr);
    EXPECT_EQ(dialoghi.Testi(),
              QList<QString>({Testo(T::ConfermaEliminaRecord), Testo(T::CancellazioneEseguita),
                              Testo(T::ConfermaEliminaElenco), Testo(T::CancellazioneEseguita)}));
    EXPECT_EQ(dialoghi.RisposteRimaste(), 0);
    // Three cheques and two imported ones. The copy and its deletion did not touch the source.
    EXPECT_EQ(Contenuto(e).size(), 5);

    // What each statement reads. A statement that names the table and picks nothing
    // ("WHERE 1 = 0", an insertion of values) reads no row.
    const QRegularExpression tuttaLaTabella(Server() ? R"(Seq Scan on "?DettaglioElenco)"
                                                     : R"(^SCAN "?DettaglioElenco)",
                                            QRegularExpression::CaseInsensitiveOption);
    // Recognises a statement that picks cheques by their list, whether or not the column is
    // quoted. Such a statement has to name the index on list and number in its plan; the others
    // are just forbidden to read the whole table.
    const QRegularExpression perElenco(R"(\b"?Elenco"?\s*=\s*\?)");
    int perIndice = 0;
    QSet<QString> viste;
    for (const auto& [sql, valori] : istruzioni) {
        if (sql.contains("WHERE 1 = 0") || !sql.contains("WHERE"))
            continue;
        // Kept for the message of the last check, where it shows which statements were seen.
        viste.insert(sql);
        const QStringList piano = Piano(sql, valori);
        const QString testo = sql.toStdString().c_str() + QString(" -> ") + piano.join(" | ");
        for (const QString& passo : piano)
            EXPECT_FALSE(tuttaLaTabella.match(passo.trimmed()).hasMatch()) << testo.toStdString();
        if (perElenco.match(sql).hasMatch()) {
            EXPECT_TRUE(
                piano.join(' ').contains("DettaglioElenco_ElencoOrdinale", Qt::CaseInsensitive))
                << testo.toStdString();
            // Counts runs and not different statements. The lower limit below matters because, if
            // the expression stopped matching the program's SQL, the loop would check nothing and
            // still pass.
            ++perIndice;
        }
    }
    // The grid, the number of the next cheque, the renumbering after the deletion, the report,
    // the print, the import's count, the copy, the deletion of the list and its question.
    EXPECT_GE(perIndice, 9) << QStringList(viste.begin(), viste.end()).join("\n").toStdString();
}

// ---- looks ----

TEST_F(Elenchi, WindowsInBothLanguages) {
    // The folder can be given from outside to keep the pictures. Without it they go with the
    // test's other files.
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    const QString cartellaFoto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(cartellaFoto));
    const qint32 e = Elenchi::Elenco("Stipendi del personale - dicembre 2026", 9);
    // First checks that no text of the window is cut, then saves its picture under the name of the
    // window and the language.
    auto foto = [&](QWidget* w, const QString& nome) {
        NienteTagliato(w, nome);
        EXPECT_TRUE(w->grab().save(cartellaFoto + "/" + nome + ".png")) << nome.toStdString();
    };
    for (::Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        // Set before the windows are built, so that each one is made in the language being
        // pictured.
        Lingua(l);
        const QString s = l == Lingua::Italiano ? "-it" : "-en";
        Compila(e, [&](QWidget* w, QTableView* g) {
            ClicRiga(g, 1);
            foto(w, "frmCompilaElenco" + s);
        });
        FrmNuovoElencoAssegni n(db);
        // Shown without being run as a dialog, so there is nothing to close: the window goes away
        // at the end of the turn. The next two are opened through Avvia, which needs an action to
        // close them.
        n.show();
        foto(&n, "frmNuovoElencoAssegni" + s);
        FrmCopiaElenco c(db);
        AllaProssimaFinestra([&](QWidget* w) {
            foto(w, "frmCopiaElenco" + s);
            Clic(w, "cmdAnnulla");
        });
        c.Avvia(e);
        FrmModificaElencoAssegni m(db);
        AllaProssimaFinestra([&](QWidget* w) {
            foto(w, "frmModificaElencoAssegni" + s);
            Clic(w, "cmdAnnulla");
        });
        m.Avvia(e);
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

} // namespace
