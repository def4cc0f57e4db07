#pragma once

#include <QDialog>
#include <QStringList>
#include <tuple>

class QCheckBox;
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
    // Offers the printers the system has (`stampanti`), and opens on the given one (the one
    // printing goes to) when it is among them, with the focus in the first offset.
    FrmCalibrazione(const QString& stampante, const QStringList& stampanti,
                    QWidget* parent = nullptr);

    // Shows the window modally and returns when it has closed.
    void Avvia();

private:
    void MostraStampante();
    // The printer chosen in the box: the offsets typed for the one before and not saved are
    // thrown away only when the clerk says so; otherwise the box goes back to it.
    void StampanteScelta();
    // The offsets and the tray as the window shows them for the printer shown.
    std::tuple<QString, QString, bool> Mostrati() const;
    void cmdOK_Click();

    QLabel* lblStampante;
    QComboBox* cmbStampante;
    QLabel* lblScostamentoX;
    QLineEdit* txtScostamentoX;
    QLabel* lblScostamentoY;
    QLineEdit* txtScostamentoY;
    QCheckBox* chkCassetto;
    QLabel* lblNota;
    QPushButton* cmdOK;
    QPushButton* cmdAnnulla;
    int stampanteMostrata = -1;                       // whose offsets the boxes show
    std::tuple<QString, QString, bool> mostratiLetti; // as read for it
};
