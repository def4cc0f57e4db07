/*
 * Edits the stored offsets and tray choice of one printer at a time. Choosing a printer runs
 * StampanteScelta, which asks before dropping unsaved typing and then has MostraStampante read
 * that printer's values into the boxes. MostraStampante also remembers the printer's index and
 * what the boxes then held, and later changes are judged against these two. Only OK writes, and
 * only for the printer then shown; Cancel leaves the settings as they were.
 */
#include "shell/FrmCalibrazione.h"

#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "widgets/ControlliUscita.h"
#include "widgets/Costruzione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace {

const QColor BluScuro(0, 0, 128);

// Both offset boxes are made here, so they stay alike in size and alignment.
QLineEdit* Millimetri(QWidget* genitore, const char* nome, int x, int y) {
    auto* casella = CreaControllo<QLineEdit>(genitore, nome, x, y, 1215, 315);
    casella->setAlignment(Qt::AlignRight);
    return casella;
}

} // namespace

FrmCalibrazione::FrmCalibrazione(const QString& stampante, const QStringList& stampanti,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmCalibrazione"));
    setFont(CarattereFinestre());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Testo(T::CalibrazioneStampante));

    // The printer box, the note, the tray box and Cancel all end at 5775 (2880 + 2895, 120 + 5655,
    // 4500 + 1275), so a width changed in one has to be matched in the others.
    lblStampante = CreaControllo<QLabel>(this, "lblStampante", 120, 270, 2700, 255);
    cmbStampante = CreaControllo<QComboBox>(this, "cmbStampante", 2880, 240, 2895, 315);
    lblScostamentoX = CreaControllo<QLabel>(this, "lblScostamentoX", 120, 750, 2700, 255);
    txtScostamentoX = Millimetri(this, "txtScostamentoX", 2880, 720);
    lblScostamentoY = CreaControllo<QLabel>(this, "lblScostamentoY", 120, 1230, 2700, 255);
    txtScostamentoY = Millimetri(this, "txtScostamentoY", 2880, 1200);
    lblNota = CreaControllo<QLabel>(this, "lblNota", 120, 1680, 5655, 255);
    chkCassetto = CreaControllo<QCheckBox>(this, "chkCassetto", 120, 2100, 5655, 315);
    cmdOK = CreaControllo<QPushButton>(this, "cmdOK", 3000, 2640, 1275, 375);
    cmdAnnulla = CreaControllo<QPushButton>(this, "cmdAnnulla", 4500, 2640, 1275, 375);
    for (QLabel* l : {lblStampante, lblScostamentoX, lblScostamentoY, lblNota})
        ColoraTesto(l, BluScuro);
    lblStampante->setBuddy(cmbStampante);
    lblScostamentoX->setBuddy(txtScostamentoX);
    lblScostamentoY->setBuddy(txtScostamentoY);

    // The first tuple spells out its types because the boxes are of different classes and the list
    // needs one common type, QWidget*. Caption and accessible name come from the same text and
    // cannot drift apart.
    for (const auto& [etichetta, casella, testo] :
         {std::tuple<QLabel*, QWidget*, T>{lblStampante, cmbStampante, T::Stampante},
          {lblScostamentoX, txtScostamentoX, T::SpostamentoOrizzontale},
          {lblScostamentoY, txtScostamentoY, T::SpostamentoVerticale}}) {
        etichetta->setText(Testo(testo));
        NomeAccessibile(casella, Testo(testo));
    }
    lblNota->setText(Testo(T::SpiegazioneSpostamento));
    chkCassetto->setText(Testo(T::FogliDalCassetto));
    cmdOK->setText(Testo(T::OK));
    cmdAnnulla->setText(Testo(T::Annulla));
    cmdOK->setDefault(true);

    // Only a printer the system has can be calibrated: a name typed by mistake would keep
    // offsets for a printer that does not exist.
    cmbStampante->addItems(stampanti);
    // indexOf gives -1 for a printer not in the list, and max turns that into 0, the first one.
    // With no printers at all the box has no current item, and cmdOK_Click refuses the empty name.
    cmbStampante->setCurrentIndex(std::max(0, int(stampanti.indexOf(stampante))));
    // Runs before the connection below, because it sets the index and contents that
    // StampanteScelta compares with.
    MostraStampante();
    connect(cmbStampante, &QComboBox::currentIndexChanged, this, [this] { StampanteScelta(); });

    auto* uscite = new ControlliUscita(this);
    uscite->Comando(cmdOK, [this] { cmdOK_Click(); });
    uscite->Comando(cmdAnnulla, [this] { reject(); });
    DimensioniEsterneTwips(this, 6015, 3525);
    FinestraFissa(this);
    CentraFinestra(this);
    // What the clerk types first is the offset, which replaces the one shown.
    txtScostamentoX->setFocus();
    txtScostamentoX->selectAll();
}

void FrmCalibrazione::Avvia() {
    exec();
}

// Replaces whatever the boxes hold, so a caller must first have settled what happens to unsaved
// typing.
void FrmCalibrazione::MostraStampante() {
    const Calibrazione c = LeggiCalibrazione(cmbStampante->currentText());
    txtScostamentoX->setText(MostraDecimiDiMillimetro(c.decimiX, Stato().LinguaCorrente));
    txtScostamentoY->setText(MostraDecimiDiMillimetro(c.decimiY, Stato().LinguaCorrente));
    chkCassetto->setChecked(c.cassetto);
    stampanteMostrata = cmbStampante->currentIndex();
    // Read back from the boxes rather than taken from c, so that the later comparison is text with
    // text. The same number written in another way therefore counts as a change.
    mostratiLetti = Mostrati();
}

std::tuple<QString, QString, bool> FrmCalibrazione::Mostrati() const {
    return {txtScostamentoX->text(), txtScostamentoY->text(), chkCassetto->isChecked()};
}

void FrmCalibrazione::StampanteScelta() {
    if (cmbStampante->currentIndex() == stampanteMostrata)
        return;
    // The box already stands on the new printer here, so the question takes the old one's name
    // from stampanteMostrata. An answer other than Yes keeps the typed offsets.
    if (Mostrati() != mostratiLetti &&
        Messaggio(Testo(T::SpostamentiNonSalvati).arg(cmbStampante->itemText(stampanteMostrata)),
                  Stile::SiNo) != Risposta::Si) {
        // Going back is not a new choice, so the box's signal is held until the end of this block.
        const QSignalBlocker fermo(cmbStampante);
        cmbStampante->setCurrentIndex(stampanteMostrata);
        return;
    }
    MostraStampante();
}

void FrmCalibrazione::cmdOK_Click() {
    const QString stampante = cmbStampante->currentText();
    if (stampante.isEmpty()) {
        MostraAvviso(T::IndicareStampante);
        cmbStampante->setFocus();
        return;
    }
    // Filled completely before anything is written: a wrong second offset leaves the first unsaved
    // too.
    Calibrazione calibrazione;
    calibrazione.cassetto = chkCassetto->isChecked();
    for (const auto& [casella, decimi] : {std::pair{txtScostamentoX, &calibrazione.decimiX},
                                          std::pair{txtScostamentoY, &calibrazione.decimiY}}) {
        const std::optional<int> valore = DecimiDiMillimetro(casella->text());
        if (!valore) {
            MostraAvviso(T::SpostamentoNonValido);
            casella->setFocus();
            casella->selectAll();
            return;
        }
        *decimi = *valore;
    }
    // When the settings cannot be written the window stays open with the typed values, ready for
    // another try.
    if (!ScriviCalibrazione(stampante, calibrazione)) {
        Messaggio(Testo(T::ImpostazioniNonSalvate), Stile::Errore);
        return;
    }
    accept();
}
