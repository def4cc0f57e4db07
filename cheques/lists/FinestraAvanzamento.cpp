#include "lists/FinestraAvanzamento.h"

#include "base/Testi.h"
#include "widgets/Geometria.h"

#include <QProgressDialog>
#include <QPushButton>

namespace {

int attesaAvanzamento = 400;

} // namespace

void ImpostaAttesaAvanzamento(int millisecondi) {
    attesaAvanzamento = millisecondi;
}

LavoroInCorso::Fine AttendiConAvanzamento(LavoroInCorso& lavoro, QWidget* genitore,
                                          const QString& titolo, const QString& testo,
                                          int massimo) {
    QProgressDialog finestra(genitore);
    finestra.setObjectName(QStringLiteral("frmAvanzamento"));
    finestra.setWindowTitle(titolo);
    finestra.setLabelText(testo);
    finestra.setWindowModality(Qt::ApplicationModal);
    finestra.setRange(0, massimo);
    finestra.setAutoClose(false);
    finestra.setAutoReset(false);
    finestra.setMinimumDuration(attesaAvanzamento);
    auto* annulla = new QPushButton(Testo(T::Annulla), &finestra);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    finestra.setCancelButton(annulla);
    finestra.setValue(0);
    bool centrata = false;
    QObject::connect(&lavoro, &LavoroInCorso::Passo, &finestra, [&](int valore) {
        finestra.setValue(valore); // shows the dialog once the work has run long enough
        if (finestra.isVisible() && !centrata) {
            CentraFinestra(&finestra);
            centrata = true;
        }
    });
    QObject::connect(&finestra, &QProgressDialog::canceled, &lavoro, [&] {
        lavoro.Annulla();
        annulla->setEnabled(false);
    });
    const LavoroInCorso::Fine fine = lavoro.Attendi();
    finestra.close();
    return fine;
}

AvanzamentoStampa::AvanzamentoStampa(QWidget* genitore, const QString& titolo)
    : genitore(genitore), titolo(titolo) {}

AvanzamentoStampa::~AvanzamentoStampa() = default;

bool AvanzamentoStampa::Foglio(int foglio, int ultimo) {
    if (!finestra) {
        finestra = std::make_unique<QProgressDialog>(genitore);
        finestra->setObjectName(QStringLiteral("frmAvanzamento"));
        finestra->setWindowTitle(titolo);
        finestra->setWindowModality(Qt::ApplicationModal);
        finestra->setAutoClose(false);
        finestra->setAutoReset(false);
        finestra->setMinimumDuration(attesaAvanzamento);
        auto* annulla = new QPushButton(Testo(T::Annulla), finestra.get());
        annulla->setObjectName(QStringLiteral("cmdAnnulla"));
        finestra->setCancelButton(annulla);
    }
    if (finestra->wasCanceled())
        return false;
    finestra->setRange(0, ultimo);
    finestra->setLabelText(Testo(T::StampaFoglioDi).arg(foglio).arg(ultimo));
    finestra->setValue(foglio - 1); // shows the dialog once the run has gone on a while
    return !finestra->wasCanceled();
}
