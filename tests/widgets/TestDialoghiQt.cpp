// The Qt side of the dialog seam: real QMessageBoxes, answered with the mouse and the keys.
#include "BoxQt.h"
#include "GuardiaFinestre.h"
#include "StampaQString.h"
#include "base/Testi.h"
#include "widgets/DialoghiQt.h"
#include "widgets/Geometria.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using B = QMessageBox;

// One row of the style table: the style number given to the dialog, what the box must then show,
// the gesture that answers it and the answer expected. The rows treat a style as a sum of icon and
// buttons: 4 gives Yes and No, 48 gives the warning icon, and 52 = 48 + 4 gives both.
struct Caso {
    int stile;
    QMessageBox::Icon icona;
    QMessageBox::StandardButtons pulsanti;
    BoxQt::Gesto gesto;
    Risposta risposta;
};

// Each row goes through the same DialoghiQt object, so the rows also check that one box leaves
// nothing behind that changes the next.
TEST(DialoghiQt, EveryStyleShowsItsButtonsAndIconAndGivesTheAnswerPressed) {
    const auto clic = BoxQt::Clic;
    const auto tasto = BoxQt::Tasto;
    const Caso casi[] = {
        {0, B::NoIcon, B::Ok, clic(B::Ok), Risposta::OK},
        {0, B::NoIcon, B::Ok, tasto(Qt::Key_Return), Risposta::OK},
        {0, B::NoIcon, B::Ok, tasto(Qt::Key_Escape), Risposta::OK},
        {1, B::NoIcon, B::Ok | B::Cancel, clic(B::Ok), Risposta::OK},
        {1, B::NoIcon, B::Ok | B::Cancel, clic(B::Cancel), Risposta::Annulla},
        {1, B::NoIcon, B::Ok | B::Cancel, tasto(Qt::Key_Return), Risposta::OK},
        {1, B::NoIcon, B::Ok | B::Cancel, tasto(Qt::Key_Escape), Risposta::Annulla},
        {4, B::NoIcon, B::Yes | B::No, clic(B::Yes), Risposta::Si},
        {4, B::NoIcon, B::Yes | B::No, clic(B::No), Risposta::No},
        {4, B::NoIcon, B::Yes | B::No, tasto(Qt::Key_Return), Risposta::Si},
        {4, B::NoIcon, B::Yes | B::No, tasto(Qt::Key_Escape), Risposta::No},
        {16, B::Critical, B::Ok, clic(B::Ok), Risposta::OK},
        {16, B::Critical, B::Ok, tasto(Qt::Key_Escape), Risposta::OK},
        {48, B::Warning, B::Ok, clic(B::Ok), Risposta::OK},
        {48, B::Warning, B::Ok, tasto(Qt::Key_Return), Risposta::OK},
        {52, B::Warning, B::Yes | B::No, clic(B::Yes), Risposta::Si},
        {52, B::Warning, B::Yes | B::No, clic(B::No), Risposta::No},
        {52, B::Warning, B::Yes | B::No, tasto(Qt::Key_Escape), Risposta::No},
        {64, B::Information, B::Ok, clic(B::Ok), Risposta::OK},
        {64, B::Information, B::Ok, tasto(Qt::Key_Return), Risposta::OK},
    };
    DialoghiQt dialoghi;
    for (const Caso& c : casi) {
        // A new BoxQt for each row keeps `visti` to this row's box alone. The gesture is handed
        // over before Messaggio, because that call returns only once the box has been answered.
        BoxQt persona;
        persona.Rispondi(c.gesto);
        const Risposta r =
            dialoghi.Messaggio(QStringLiteral("Domanda"), QStringLiteral("Titolo"), c.stile);
        // Names the row in a failure. Buttons and keys appear as their Qt numbers: a click on OK
        // under style 1 reads "style 1, click 1024".
        const QString caso = QStringLiteral("style %1, %2 %3")
                                 .arg(c.stile)
                                 .arg(c.gesto.tipo == BoxQt::Gesto::Clic ? "click" : "key")
                                 .arg(c.gesto.tipo == BoxQt::Gesto::Clic ? int(c.gesto.pulsante)
                                                                         : int(c.gesto.tasto));
        // An ASSERT, since `visti[0]` is read below and would be out of range on an empty list; a
        // failure here ends the test without trying the remaining rows.
        ASSERT_EQ(persona.visti.size(), 1) << caso.toStdString();
        EXPECT_EQ(persona.Rimasti(), 0) << caso.toStdString();
        EXPECT_EQ(r, c.risposta) << caso.toStdString();
        const BoxQt::Visto& v = persona.visti[0];
        EXPECT_EQ(v.icona, c.icona) << caso.toStdString();
        EXPECT_EQ(v.pulsanti, c.pulsanti) << caso.toStdString();
        EXPECT_EQ(v.testo, "Domanda");
        EXPECT_EQ(v.titolo, "Titolo");
        // The first button is the default one: OK, or Yes.
        EXPECT_EQ(v.predefinito, c.pulsanti.testFlag(B::Yes) ? B::Yes : B::Ok)
            << caso.toStdString();
    }
}

// The password box never shows what is typed; OK and Enter give it, Cancel and Escape nothing.
TEST(DialoghiQt, ThePasswordIsTypedMaskedAndCancelGivesNothing) {
    // `conferma` chooses between accepting and cancelling, `tasto` between key and mouse: {false,
    // true} presses Escape and expects no password.
    struct {
        bool conferma;
        bool tasto;
    } casi[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    DialoghiQt dialoghi;
    for (const auto& c : casi) {
        bool vista = false;
        // Scheduled before Password is called: the timer fires only when an event loop runs, here
        // the one of the open dialog. A failed ASSERT_NE leaves just this lambda, so `vista` stays
        // false and the check after the call reports it.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            // The focus check and the typing below need the dialog to be the active window.
            QApplication::setActiveWindow(w);
            vista = true;
            EXPECT_EQ(w->objectName(), "frmPassword");
            EXPECT_EQ(w->windowTitle(), Testo(T::PasswordServer));
            EXPECT_FALSE(w->windowIcon().isNull());
            // Of a fixed size, no narrower than it always was, with no maximise button.
            EXPECT_EQ(w->minimumSize(), w->maximumSize());
            EXPECT_GE(w->width(), DaTwips(5000));
            EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(w->findChild<QLabel*>("lblPassword")->text(), "Password per clerk@ufficio:");
            auto* casella = w->findChild<QLineEdit*>("txtPassword");
            EXPECT_EQ(casella->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(casella->hasFocus());
            // Typed in the cancelled cases too, so those show that text already entered is
            // dropped. The semicolon must come back as an ordinary character.
            QTest::keyClicks(casella, "s3gr;eto");
            if (c.tasto)
                QTest::keyClick(casella, c.conferma ? Qt::Key_Return : Qt::Key_Escape);
            else
                QTest::mouseClick(w->findChild<QPushButton*>(c.conferma ? "cmdOK" : "cmdAnnulla"),
                                  Qt::LeftButton);
        });
        const std::optional<QString> password = dialoghi.Password("Password per clerk@ufficio:");
        EXPECT_TRUE(vista);
        // An empty optional means cancelled, which is distinct from an empty password.
        EXPECT_EQ(password, c.conferma ? std::optional<QString>("s3gr;eto") : std::nullopt)
            << c.conferma << c.tasto;
    }
}

// The input alternates label and pattern, split at '|': "Testo|*.txt|Tutti|*" makes two filters.
// One space goes before the bracket even when the label already ends in one, while spaces inside a
// label are kept.
TEST(DialoghiQt, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(DialoghiQt::FiltriQt(QStringLiteral("Database tipo Access  *.mdb |*.mdb")),
              QStringList{QStringLiteral("Database tipo Access  *.mdb (*.mdb)")});
    // The extra parentheses keep the comma between the two strings from splitting the macro's
    // arguments.
    EXPECT_EQ(DialoghiQt::FiltriQt(QStringLiteral("Testo|*.txt|Tutti|*")),
              (QStringList{QStringLiteral("Testo (*.txt)"), QStringLiteral("Tutti (*)")}));
}

// A box nobody answers fails the test that opened it, named, and is closed: the call returns
// and the test goes on, instead of waiting for the suite's time limit.
TEST(GuardiaFinestre, AModalWindowLeftOpenFailsTheTestNamingIt) {
    // The value is static, shared with the other tests of the program, so it is saved here and put
    // back after the box has closed.
    const int pazienza = GuardiaFinestre::Pazienza;
    GuardiaFinestre::Pazienza = 3;
    DialoghiQt dialoghi;
    bool tornata = false;
    // Catches the failure raised inside the block, so this test passes only if there is exactly
    // one, non-fatal, containing this text: the window's class, title and message.
    EXPECT_NONFATAL_FAILURE(
        {
            dialoghi.Messaggio(QStringLiteral("Nessuno risponde"), QStringLiteral("Titolo"), 4);
            tornata = true;
        },
        "QMessageBox \"Titolo\": Nessuno risponde");
    GuardiaFinestre::Pazienza = pazienza;
    EXPECT_TRUE(tornata);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
