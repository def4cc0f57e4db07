#pragma once

#include "archive/Connessione.h"
#include "widgets/FrmDescrizione.h"

// The modify-list dialog: a new description for the list, then its compilation window.
class FrmModificaElencoAssegni : public FrmDescrizione {
    Q_OBJECT
public:
    // `archivio` is the archive the window that opens this one holds open; every read and
    // write of the window goes through it.
    explicit FrmModificaElencoAssegni(const Connessione& archivio, QWidget* parent = nullptr);

    // Shows the dialog on list `elenco` and returns when it and the compilation window it
    // may open are closed; false, after its message, when the list does not exist.
    bool Avvia(qint32 elenco);

private:
    Connessione archivio;
    void Conferma(const QString& descrizione) override;

    // A rename by another program shown in the box, while nobody has typed in it.
    void AggiornaDaAltri();

    qint32 elenco = 0;
    QString letta;    // the description as read when the dialog opened
    QString mostrata; // what the box held then
};
