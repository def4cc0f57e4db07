#pragma once

#include "archive/Connessione.h"
#include "widgets/FrmDescrizione.h"

class QLineEdit;

// The new-list dialog. Opened from the main window it goes on to the compilation window of
// the new list; opened by the import window (`casellaImportazione`, its list box) it writes
// the new list's number into that box instead and closes.
class FrmNuovoElencoAssegni : public FrmDescrizione {
    Q_OBJECT
public:
    // `archivio` is the archive the window that opens this one holds open; every read and
    // write of the window goes through it.
    explicit FrmNuovoElencoAssegni(const Connessione& archivio,
                                   QLineEdit* casellaImportazione = nullptr,
                                   QWidget* parent = nullptr);

private:
    void Conferma(const QString& descrizione) override;

    QLineEdit* casellaImportazione;
    Connessione archivio;
};
