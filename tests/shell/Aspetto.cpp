// The windows in both languages as a person sees them: every control inside its window and
// every caption within its control. The pictures are written to a temporary folder on every
// run, or kept in the folder ASSEGNI_SHOTS names, for a person to look at.
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "archive/Dimostrazione.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "shell/FrmAssegni.h"
#include "shell/FrmInformazioniSu.h"
#include "shell/FrmSelezionaLingua.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// The caption's width in the control's font, against the room the control gives it.
void CaptionsFit(QWidget* finestra, const QString& nome) {
    const QRect area = finestra->rect();
    for (QWidget* c : finestra->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(finestra) || c->objectName().isEmpty())
            continue;
        const QRect dove(c->mapTo(finestra, QPoint(0, 0)), c->size());
        EXPECT_TRUE(area.contains(dove))
            << nome.toStdString() << ": " << c->objectName().toStdString() << " is cut off";
        QString testo;
        int spazio = c->width();
        if (auto* l = qobject_cast<QLabel*>(c); l && !l->wordWrap())
            testo = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            testo = b->text();
            // The frame of a push button; the indicator of a check box or an option button.
            spazio -= c->inherits("QCheckBox") || c->inherits("QRadioButton") ? 20 : 4;
        }
        if (testo.isEmpty())
            continue;
        const int larghezza = c->fontMetrics().horizontalAdvance(testo);
        EXPECT_LE(larghezza, spazio) << nome.toStdString() << ": the caption of "
                                     << c->objectName().toStdString() << " does not fit";
    }
}

void Foto(QWidget* w, const QString& file) {
    const QImage immagine = w->grab().toImage();
    ASSERT_FALSE(immagine.isNull());
    EXPECT_EQ(immagine.size(), w->size() * w->devicePixelRatio());
    EXPECT_TRUE(immagine.save(file)) << file.toStdString();
}

} // namespace

TEST(Aspetto, WindowsInBothLanguages) {
    CartellaTemporanea cartella;
    const QString chiesta = qEnvironmentVariable("ASSEGNI_SHOTS");
    const QString cartellaFoto = chiesta.isEmpty() ? cartella.Percorso("foto") : chiesta;
    ASSERT_TRUE(QDir().mkpath(cartellaFoto));
    CreaDimostrazione(cartella.Percorso());
    DialoghiScriptati dialoghi;
    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        ScriviLinguaCorrente(lingua);
        const QString suffisso = lingua == Lingua::Italiano ? "it" : "en";
        FrmAssegni f;
        f.Carica();
        f.findChild<QComboBox*>("cmbModuloAssegno")->setCurrentIndex(0);
        f.findChild<QLineEdit*>("txtElencoAssegni")->setText("1");
        f.txtElencoAssegni_LostFocus();
        f.show();
        CaptionsFit(&f, "frmAssegni-" + suffisso);
        Foto(&f, cartellaFoto + "/frmAssegni-" + suffisso + ".png");
        FrmSelezionaLingua l({});
        l.show();
        CaptionsFit(&l, "frmSelezionaLingua-" + suffisso);
        Foto(&l, cartellaFoto + "/frmSelezionaLingua-" + suffisso + ".png");
        FrmInformazioniSu a;
        a.show();
        CaptionsFit(&a, "frmInformazioniSu-" + suffisso);
        Foto(&a, cartellaFoto + "/frmInformazioniSu-" + suffisso + ".png");
    }
    EXPECT_TRUE(dialoghi.Testi().isEmpty()) << "the demo archive opens without a notice";
}
