#pragma once

#include <QDialog>

class ControlliUscita;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The description of a new model; its confirm opens the layout editor. Stores nothing itself.
class FrmNuovoModello : public QDialog {
public:
    // `modelli`: the main window's model box, which the editor's save fills.
    explicit FrmNuovoModello(QComboBox* modelli, QWidget* genitore = nullptr);
    ~FrmNuovoModello() override;

    void cmdConferma_Click();

private:
    QComboBox* modelli;
    ControlliUscita* uscite;
    QLabel* lblDescrizione;
    QLineEdit* txtDescri;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
