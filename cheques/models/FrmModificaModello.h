#pragma once

#include "archive/Connessione.h"
#include "models/CatalogoModelli.h"
#include "widgets/FrmDescrizione.h"

// Renames a stored model, then opens its layout. The new description is stored at the
// confirm, whatever happens in the editor afterwards.
class FrmModificaModello : public FrmDescrizione {
public:
    // Reads and writes `archivio`, the archive the main window holds open.
    explicit FrmModificaModello(const Connessione& archivio, QWidget* genitore = nullptr);

    // Shows the dialog for the model with this Indice and returns when it has closed; a model
    // that is no longer there is reported and the dialog is not shown.
    void Avvia(qint32 indice);
    // What the main window's model box shows once the dialog has closed: after the rename,
    // the list read again and the model under its new description.
    const EsitoModelli& Esito() const { return esito; }

private:
    void Conferma(const QString& descrizione) override;

    Connessione archivio;
    EsitoModelli esito;
    qint32 indice = 0;
    QString letta; // the description as read, which a rename expects to find
};
