#pragma once

#include "archive/Connessione.h"
#include "widgets/FrmDescrizione.h"

// The copy-list dialog: a new list, under a description of its own, with the cheques of
// the list it was opened on.
class FrmCopiaElenco : public FrmDescrizione {
    Q_OBJECT
public:
    // `archivio` is the archive the window that opens this one holds open; every read and
    // write of the window goes through it.
    explicit FrmCopiaElenco(const Connessione& archivio, QWidget* parent = nullptr);

    // Shows the dialog on the source list `elenco`; returns when it is closed.
    void Avvia(qint32 elenco);

private:
    Connessione archivio;
    void Conferma(const QString& descrizione) override;

    qint32 elenco = 0;
};
