#pragma once

#include "models/CatalogoModelli.h"

#include <QDialog>

class ControlliUscita;
class QLabel;
class QLineEdit;
class QPushButton;

// The description of a new model; its confirm opens the layout editor. Stores nothing itself.
class FrmNuovoModello : public QDialog {
public:
    explicit FrmNuovoModello(QWidget* genitore = nullptr);
    ~FrmNuovoModello() override;

    void cmdConferma_Click();
    // What the main window's model box shows once the dialog has closed.
    const EsitoModelli& Esito() const { return esito; }

private:
    EsitoModelli esito;
    ControlliUscita* uscite;
    QLabel* lblDescrizione;
    QLineEdit* txtDescri;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
