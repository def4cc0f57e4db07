/*
 * Shows how far long work has got in a modal dialog with a Cancel button. AttendiConAvanzamento
 * waits for a LavoroInCorso whose Passo signal moves the gauge, while AvanzamentoStampa is called
 * before each sheet of a print run and keeps its dialog between calls. Both build the dialog in
 * FinestraAvanzamento, which reads the delay at that moment, so a new delay touches only later
 * dialogs.
 */
#include "lists/FinestraAvanzamento.h"

#include "base/Testi.h"
#include "widgets/Geometria.h"

#include <QProgressDialog>
#include <QPushButton>

namespace {

int attesaAvanzamento = 400;

// The dialog of long work, coming up once the work has run a little, with its Cancel.
std::unique_ptr<QProgressDialog> FinestraAvanzamento(QWidget* genitore, const QString& titolo) {
    auto finestra = std::make_unique<QProgressDialog>(genitore);
    finestra->setObjectName(QStringLiteral("frmAvanzamento"));
    finestra->setWindowTitle(titolo);
    finestra->setWindowModality(Qt::ApplicationModal);
    // With these on, reaching the maximum would reset and hide the dialog before the work has
    // ended.
    finestra->setAutoClose(false);
    finestra->setAutoReset(false);
    finestra->setMinimumDuration(attesaAvanzamento);
    auto* annulla = new QPushButton(Testo(T::Annulla), finestra.get());
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    finestra->setCancelButton(annulla);
    return finestra;
}

} // namespace

void ImpostaAttesaAvanzamento(int millisecondi) {
    attesaAvanzamento = millisecondi;
}

LavoroInCorso::Fine AttendiConAvanzamento(LavoroInCorso& lavoro, QWidget* genitore,
                                          const QString& titolo, const QString& testo,
                                          int massimo) {
    const std::unique_ptr<QProgressDialog> finestra = FinestraAvanzamento(genitore, titolo);
    finestra->setLabelText(testo);
    finestra->setRange(0, massimo);
    finestra->setValue(0);
    bool centrata = false;
    QObject::connect(&lavoro, &LavoroInCorso::Passo, finestra.get(), [&](int valore) {
        finestra->setValue(valore); // shows the dialog once the work has run long enough
        if (finestra->isVisible() && !centrata) {
            CentraFinestra(finestra.get());
            centrata = true;
        }
    });
    QObject::connect(finestra.get(), &QProgressDialog::canceled, &lavoro, [&] {
        lavoro.Annulla();
        finestra->findChild<QPushButton*>(QStringLiteral("cmdAnnulla"))->setEnabled(false);
    });
    const LavoroInCorso::Fine fine = lavoro.Attendi();
    // The outcome is taken first, because closing a QProgressDialog emits canceled, which calls
    // Annulla.
    finestra->close();
    return fine;
}

AvanzamentoStampa::AvanzamentoStampa(QWidget* genitore, const QString& titolo)
    : genitore(genitore), titolo(titolo) {}

AvanzamentoStampa::~AvanzamentoStampa() = default;

bool AvanzamentoStampa::Foglio(int foglio, int ultimo) {
    if (!finestra)
        finestra = FinestraAvanzamento(genitore, titolo);
    if (finestra->wasCanceled())
        return false;
    finestra->setRange(0, ultimo);
    finestra->setLabelText(Testo(T::StampaFoglioDi).arg(foglio).arg(ultimo));
    // The sheet is only about to go: sheet 3 of 5 puts the gauge at 2. On a modal dialog setValue
    // also handles waiting events, so a click on Cancel can arrive here and is tested again below.
    finestra->setValue(foglio - 1); // shows the dialog once the run has gone on a while
    return !finestra->wasCanceled();
}
