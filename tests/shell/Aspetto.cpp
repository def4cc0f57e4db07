// Pictures of the windows in both languages, for a person to look at: written only when
// ASSEGNI_SHOTS names a folder.
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/FrmSelezionaLingua.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(Aspetto, WindowsInBothLanguages) {
    const QString cartellaFoto = qEnvironmentVariable("ASSEGNI_SHOTS");
    if (cartellaFoto.isEmpty())
        GTEST_SKIP() << "set ASSEGNI_SHOTS to a folder to get the pictures";
    QDir().mkpath(cartellaFoto);
    CartellaTemporanea cartella;
    CreaDimostrazione(cartella.Percorso());
    DialoghiScriptati dialoghi;
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        ScriviLinguaCorrente(lingua);
        FrmAssegni f;
        f.Carica();
        f.findChild<QComboBox*>("cmbModuloAssegno")->setCurrentIndex(0);
        f.findChild<QLineEdit*>("txtElencoAssegni")->setText("1");
        f.txtElencoAssegni_LostFocus();
        f.show();
        const QString suffisso = lingua == Lingua::Italiano ? "it" : "en";
        EXPECT_TRUE(f.grab().save(cartellaFoto + "/frmAssegni-" + suffisso + ".png"));
        FrmSelezionaLingua l({});
        l.show();
        EXPECT_TRUE(l.grab().save(cartellaFoto + "/frmSelezionaLingua-" + suffisso + ".png"));
        FrmInformazioniSu a;
        a.show();
        EXPECT_TRUE(a.grab().save(cartellaFoto + "/frmInformazioniSu-" + suffisso + ".png"));
    }
}
