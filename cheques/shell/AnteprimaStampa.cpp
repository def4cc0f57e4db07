#include "shell/AnteprimaStampa.h"

#include "base/Impostazioni.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/StampaFogli.h"
#include "printing/SuperficieQt.h"
#include "widgets/Geometria.h"

#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>
#include <optional>

void MostraAnteprima(const QList<SuperficieFogli::Foglio>& fogli, QWidget* genitore,
                     const std::function<void()>& stampa) {
    SuperficieStampa& stampante = Stampante();
    // The pages are drawn by Qt's surface on its printer, which the preview's own settings
    // then change; a surface of another kind (a recording one) still gets the printing.
    auto* qt = dynamic_cast<SuperficieQt*>(&stampante);
    std::unique_ptr<SuperficieQt> propria;
    if (!qt) {
        propria = std::make_unique<SuperficieQt>();
        qt = propria.get();
    }
    QPrintPreviewDialog anteprima(&qt->Printer(), genitore);
    anteprima.setObjectName(QStringLiteral("anteprimaStampa"));
    anteprima.setWindowTitle(Testo(T::AnteprimaDiStampa));
    ApriConBarreIntere(&anteprima);
    bool stampare = false;
    std::optional<ErroreStampa> errore;
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
        // The preview draws on pictures; any other engine is the printer its print button
        // chose, and the sheets go there after the preview closes, one job each.
        if (p->paintEngine() && p->paintEngine()->type() != QPaintEngine::Picture) {
            stampare = true;
            return;
        }
        try {
            // Shown where the printer that will print them puts them.
            const Calibrazione calibrazione = LeggiCalibrazione(stampante.NomeStampante());
            qt->PagineInUnLavoro();
            for (const SuperficieFogli::Foglio& foglio : fogli) {
                // An empty sheet (no cheque on the first) still has its page, so that the
                // pages the preview's printer dialog asks for are the run's sheets.
                if (SuperficieFogli::Vuoto(foglio))
                    qt->StampaRiga(QString());
                SuperficieFogli::Ridisegna(foglio, *qt, calibrazione);
                qt->FineDocumento();
            }
            qt->Chiudi();
        } catch (const ErroreStampa& e) {
            errore = e;
        }
    });
    anteprima.exec();
    if (errore)
        throw *errore;
    if (!stampare)
        return;
    if (stampa)
        stampa();
    else
        StampaFogli(fogli, stampante, stampante.FogliScelti());
}
