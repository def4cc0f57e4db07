#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The calibration of the printers: for the printer named, how far right and down everything
// the cheques and the mask print is moved, in tenths of a millimetre, kept in the per-user
// settings. Either decimal mark is taken in either language: the numeric keypad types ".".
class FrmCalibrazione : public QDialog {
    Q_OBJECT
public:
    // Opens on the given printer (the one printing goes to).
    explicit FrmCalibrazione(const QString& stampante, QWidget* parent = nullptr);

    // Shows the window modally and returns when it has closed.
    void Avvia();

private:
    void MostraStampante();
    void cmdOK_Click();

    QLabel* lblStampante;
    QComboBox* cmbStampante;
    QLabel* lblScostamentoX;
    QLineEdit* txtScostamentoX;
    QLabel* lblScostamentoY;
    QLineEdit* txtScostamentoY;
    QLabel* lblNota;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
};
