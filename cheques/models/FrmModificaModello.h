#pragma once

#include <QDialog>

class ControlliUscita;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Renames a stored model, then opens its layout. The new description is stored at the
// confirm, whatever happens in the editor afterwards.
class FrmModificaModello : public QDialog {
public:
    // `modelli`: the main window's model box, rebuilt after the rename.
    explicit FrmModificaModello(QComboBox* modelli, QWidget* genitore = nullptr);
    ~FrmModificaModello() override;

    // Shows the dialog for the model with this Indice and returns when it has closed; a model
    // that is no longer there is reported and the dialog is not shown.
    void Avvia(qint32 indice);
    void cmdConferma_Click();

private:
    QComboBox* modelli;
    qint32 indice = 0;
    ControlliUscita* uscite;
    QLabel* lblDescri;
    QLineEdit* txtDescri;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
