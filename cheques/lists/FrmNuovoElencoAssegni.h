#pragma once

#include "widgets/FrmDescrizione.h"

class QLineEdit;

// The new-list dialog. Opened from the main window it goes on to the compilation window of
// the new list; opened by the import window (`casellaImportazione`, its list box) it writes
// the new list's number into that box instead and closes.
class FrmNuovoElencoAssegni : public FrmDescrizione {
    Q_OBJECT
public:
    explicit FrmNuovoElencoAssegni(QLineEdit* casellaImportazione = nullptr,
                                   QWidget* parent = nullptr);

private:
    void Conferma(const QString& descrizione) override;

    QLineEdit* casellaImportazione;
};
