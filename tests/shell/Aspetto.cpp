// The windows in both languages as a person sees them: every control inside its window and
// every caption within its control. The pictures are written to a temporary folder on every
// run, or kept in the folder ASSEGNI_SHOTS names, for a person to look at.
#include "CartellaTemporanea.h"
#include "ControlloAspetto.h"
#include "DialoghiScriptati.h"
#include "StampaQString.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmCalibrazione.h"
#include "shell/FrmGuida.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/FrmSelezionaLingua.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Goes through the program's windows in Italian, then in English, and saves a picture of each,
// named after the window and the language. Ordinary windows are shown, checked by NienteTagliato
// and then grabbed; menus, the print preview and the printer dialog are only grabbed. The last two
// block their caller, so the code that grabs and closes them is queued on a zero timer before the
// action is triggered. A failed ASSERT in the picture helper leaves only the helper, and the walk
// goes on.
void Foto(QWidget* w, const QString& file) {
    const QImage immagine = w->grab().toImage();
    ASSERT_FALSE(immagine.isNull());
    // A grab is measured in device pixels: at a ratio of 2, a window of 900 by 700 gives an image
    // of 1800 by 1400.
    EXPECT_EQ(immagine.size(), w->size() * w->devicePixelRatio());
    EXPECT_TRUE(immagine.save(file)) << file.toStdString();
}

} // namespace

TEST(Aspetto, WindowsInBothLanguages) {
    CartellaTemporanea cartella;
    // An unset variable and an empty one both read as an empty string, and both choose the
    // temporary folder.
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    const QString cartellaFoto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(cartellaFoto));
    CreaDimostrazione(cartella.Percorso());
    // Lives through both languages, so the check at the end covers the notices of the two passes
    // together.
    DialoghiScriptati dialoghi;
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        // Stored before any window of this pass is built, so that they are created in this
        // language.
        ScriviLinguaCorrente(lingua);
        const QString suffisso = lingua == Lingua::Italiano ? "it" : "en";
        FrmAssegni f;
        f.Carica();
        f.findChild<QComboBox*>("cmbModuloAssegno")->setCurrentIndex(0);
        f.findChild<QLineEdit*>("txtElencoAssegni")->setText("1");
        // Setting the text from code moves no focus, so the handler that follows a person's
        // leaving the field is called by hand.
        f.txtElencoAssegni_LostFocus();
        f.show();
        NienteTagliato(&f, "frmAssegni-" + suffisso);
        Foto(&f, cartellaFoto + "/frmAssegni-" + suffisso + ".png");
        FrmSelezionaLingua l({});
        l.show();
        NienteTagliato(&l, "frmSelezionaLingua-" + suffisso);
        Foto(&l, cartellaFoto + "/frmSelezionaLingua-" + suffisso + ".png");
        FrmInformazioniSu a;
        a.show();
        NienteTagliato(&a, "frmInformazioniSu-" + suffisso);
        Foto(&a, cartellaFoto + "/frmInformazioniSu-" + suffisso + ".png");
        // The File menu with the archive in use among those last linked.
        for (const char* nome : {"mnuStampa", "mnuFile"}) {
            auto* menu = f.findChild<QMenu*>(QLatin1String(nome));
            // popup returns at once, where exec would wait for a choice, so the open menu can be
            // grabbed on the next line.
            menu->popup(f.mapToGlobal(QPoint(0, 0)));
            Foto(menu, cartellaFoto + u'/' + QLatin1String(nome) + u'-' + suffisso + ".png");
            menu->hide();
        }
        FrmGuida g;
        g.Mostra(QStringLiteral("register.html"));
        g.show();
        NienteTagliato(&g, "frmGuida-" + suffisso);
        Foto(&g, cartellaFoto + "/frmGuida-" + suffisso + ".png");
        FrmCalibrazione c(QStringLiteral("Ufficio"),
                          {QStringLiteral("Magazzino"), QStringLiteral("Ufficio")});
        c.show();
        NienteTagliato(&c, "frmCalibrazione-" + suffisso);
        Foto(&c, cartellaFoto + "/frmCalibrazione-" + suffisso + ".png");
        // The preview of the demo list, as the system's printer draws it.
        ASSERT_TRUE(f.cmbModuloAssegno_LostFocus());
        // Proves that the lambda reached its end: with no modal window, or the wrong moment, it
        // stays false and the check after the trigger fails.
        bool vista = false;
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->objectName(), "anteprimaStampa");
            w->resize(900, 700);
            // Lets the preview handle the resize and lay itself out at 900 by 700 before it is
            // grabbed.
            QApplication::processEvents();
            Foto(w, cartellaFoto + "/anteprimaStampa-" + suffisso + ".png");
            vista = true;
            // The trigger below returns only when the preview is closed.
            w->close();
        });
        f.findChild<QAction*>("mnuStampaAnteprimaAssegni")->trigger();
        EXPECT_TRUE(vista);
        // Qt's own printer dialog, in the program's language.
        QString titolo;
        // The title is copied out while the dialog is open; if the lambda never gets that far it
        // stays empty and matches neither language's title.
        QTimer::singleShot(0, [&] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            titolo = w->windowTitle();
            Foto(w, cartellaFoto + "/dialogoStampante-" + suffisso + ".png");
            w->close();
        });
        f.findChild<QAction*>("mnuFileImpostaStampante")->trigger();
        EXPECT_EQ(titolo, lingua == Lingua::Italiano ? "Stampa" : "Print");
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty()) << "the demo archive opens without a notice";
}
