#pragma once

#include "archive/Connessione.h"
#include "models/CatalogoModelli.h"
#include "widgets/FrmDescrizione.h"

// The description of a new model; its confirm opens the layout editor. Stores nothing itself.
class FrmNuovoModello : public FrmDescrizione {
public:
    // Reads and writes `archivio`, the archive the main window holds open.
    explicit FrmNuovoModello(const Connessione& archivio, QWidget* genitore = nullptr);

    // What the main window's model box shows once the dialog has closed.
    const EsitoModelli& Esito() const { return esito; }

private:
    void Conferma(const QString& descrizione) override;

    Connessione archivio;
    EsitoModelli esito;
};
