// The guard of a window's commands: a check refused on leaving a box stops the click or the
// key that left it, and no error escapes a command. Driven with the mouse and the keyboard,
// so that the focus moves as it does for a person.
#include "DialoghiScriptati.h"
#include "StampaQString.h"
#include "base/Errore.h"
#include "base/Testi.h"
#include "widgets/ControlliUscita.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A small window: a code box checked on leaving (it accepts only "ok"), a second box, a
// default button and a menu-like action, each running the command under test.
class Finestra : public QDialog {
public:
    explicit Finestra(bool riportaFuoco = true) {
        txtCodice = new QLineEdit(this);
        txtCodice->setGeometry(10, 10, 100, 24);
        txtAltro = new QLineEdit(this);
        txtAltro->setGeometry(10, 40, 100, 24);
        cmdConferma = new QPushButton(QStringLiteral("OK"), this);
        cmdConferma->setGeometry(10, 70, 100, 24);
        cmdConferma->setDefault(true);
        mnuVoce = new QAction(QStringLiteral("Voce"), this);
        addAction(mnuVoce);
        uscite = new ControlliUscita(this);
        uscite->Casella(
            txtCodice,
            [this] {
                ++controlli;
                if (txtCodice->text() == QLatin1String("ok"))
                    return true;
                Messaggio(QStringLiteral("codice errato"), Stile::Avviso);
                return false;
            },
            riportaFuoco);
        uscite->Comando(cmdConferma, [this] { comando(); });
        uscite->Comando(mnuVoce, [this] { comando(); });
        resize(140, 110);
    }
    ~Finestra() override { uscite->Ferma(); }

    QLineEdit* txtCodice;
    QLineEdit* txtAltro;
    QPushButton* cmdConferma;
    QAction* mnuVoce;
    ControlliUscita* uscite;
    int controlli = 0;
    int eseguiti = 0;
    std::function<void()> comando = [this] { ++eseguiti; };
};

class Uscite : public ::testing::Test {
protected:
    void SetUp() override { Apri(true); }
    void Apri(bool riportaFuoco) {
        f = std::make_unique<Finestra>(riportaFuoco);
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // Types into a box as a user does: a click into it, then the keys.
    void Scrivi(QLineEdit* box, const QString& testo) {
        QTest::mouseClick(box, Qt::LeftButton);
        box->selectAll();
        QTest::keyClicks(box, testo);
    }
    DialoghiScriptati dialoghi;
    std::unique_ptr<Finestra> f;
};

TEST_F(Uscite, AMouseClickThatLeavesARefusedBoxDoesNothing) {
    Scrivi(f->txtCodice, QStringLiteral("no"));
    QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{QStringLiteral("codice errato")});
    EXPECT_EQ(f->eseguiti, 0);
    EXPECT_TRUE(f->txtCodice->hasFocus());

    // Once the value is right, the same click runs the command.
    dialoghi.mostrati.clear();
    Scrivi(f->txtCodice, QStringLiteral("ok"));
    QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
    EXPECT_EQ(f->eseguiti, 1);
}

TEST_F(Uscite, EnterAndAMenuItemRunThePendingCheckOfTheBoxWithTheFocus) {
    struct Caso {
        const char* nome;
        std::function<void(Finestra&)> gesto;
    } casi[] = {
        {"Enter on the default button",
         [](Finestra& w) { QTest::keyClick(w.txtCodice, Qt::Key_Return); }},
        {"menu item", [](Finestra& w) { w.mnuVoce->trigger(); }},
    };
    for (const Caso& c : casi) {
        f->eseguiti = f->controlli = 0;
        dialoghi.mostrati.clear();
        Scrivi(f->txtCodice, QStringLiteral("no"));
        c.gesto(*f);
        EXPECT_EQ(dialoghi.Testi(), QList<QString>{QStringLiteral("codice errato")}) << c.nome;
        EXPECT_EQ(f->eseguiti, 0) << c.nome;
        EXPECT_TRUE(f->txtCodice->hasFocus()) << c.nome;

        Scrivi(f->txtCodice, QStringLiteral("ok"));
        f->controlli = 0;
        c.gesto(*f);
        EXPECT_EQ(f->controlli, 1) << c.nome << ": the check runs before the command";
        EXPECT_EQ(f->eseguiti, 1) << c.nome;
    }
}

TEST_F(Uscite, ARefusalThatLeavesTheFocusStillStopsTheClickAndBringsItBack) {
    Apri(false);
    // A plain move: the message, and the focus goes on.
    Scrivi(f->txtCodice, QStringLiteral("no"));
    QTest::keyClick(f->txtCodice, Qt::Key_Tab);
    EXPECT_EQ(dialoghi.Testi().size(), 1);
    EXPECT_TRUE(f->txtAltro->hasFocus());
    // A later click from another box is a new gesture: it runs.
    QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
    EXPECT_EQ(f->eseguiti, 1);

    // A click straight from the refused box does nothing, and the focus comes back.
    dialoghi.mostrati.clear();
    Scrivi(f->txtCodice, QStringLiteral("ancora no"));
    QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi().size(), 1);
    EXPECT_EQ(f->eseguiti, 1);
    EXPECT_TRUE(f->txtCodice->hasFocus());
}

TEST_F(Uscite, NoErrorEscapesACommandAndTheWindowStaysUsable) {
    struct Caso {
        const char* nome;
        std::function<void()> lancia;
        QString atteso;
    } casi[] = {
        {"program error", [] { throw Errore(QStringLiteral("Parole"), QStringLiteral("motore")); },
         QStringLiteral("Parole\nmotore")},
        {"standard exception", [] { throw std::runtime_error("rotto"); },
         Testo(T::ErroreImprevisto) + QStringLiteral("\nrotto")},
        {"unknown type", [] { throw 42; }, Testo(T::ErroreImprevisto)},
    };
    Scrivi(f->txtCodice, QStringLiteral("ok"));
    for (const Caso& c : casi) {
        dialoghi.mostrati.clear();
        f->comando = c.lancia;
        QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
        ASSERT_EQ(dialoghi.mostrati.size(), 1) << c.nome;
        EXPECT_EQ(dialoghi.mostrati[0].testo, c.atteso) << c.nome;
        EXPECT_EQ(dialoghi.mostrati[0].stile, Stile::Errore) << c.nome;
        EXPECT_EQ(dialoghi.mostrati[0].titolo, Testo(T::TitoloMessaggi)) << c.nome;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.nome;
    }
    f->comando = [this] { ++f->eseguiti; };
    QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
    EXPECT_EQ(f->eseguiti, 1);
}

TEST_F(Uscite, AnErrorInsideACheckIsShownAndCountsAsARefusal) {
    f->uscite->Casella(f->txtAltro, []() -> bool { throw 7; });
    Scrivi(f->txtAltro, QStringLiteral("x")); // leaves the empty code box: refused
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{QStringLiteral("codice errato")});
    EXPECT_TRUE(f->txtCodice->hasFocus()) << "the focus goes back once, without a ping-pong";
    dialoghi.mostrati.clear();
    Scrivi(f->txtCodice, QStringLiteral("ok"));
    Scrivi(f->txtAltro, QStringLiteral("x"));
    QTest::mouseClick(f->cmdConferma, Qt::LeftButton);
    EXPECT_EQ(dialoghi.Testi(), QList<QString>{Testo(T::ErroreImprevisto)});
    EXPECT_EQ(f->eseguiti, 0);
    EXPECT_TRUE(f->txtAltro->hasFocus());
}

} // namespace
