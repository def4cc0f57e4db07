#pragma once

#include <QDialog>

class CasellaDescrizione;
class ControlliUscita;
class QLabel;
class QLineEdit;
class QPushButton;

// The new-list dialog. Opened from the main window it goes on to the compilation window of
// the new list; opened by the import window (`casellaImportazione`, its list box) it writes
// the new list's number into that box instead and closes.
class FrmNuovoElencoAssegni : public QDialog {
    Q_OBJECT
public:
    explicit FrmNuovoElencoAssegni(QLineEdit* casellaImportazione = nullptr,
                                   QWidget* parent = nullptr);
    ~FrmNuovoElencoAssegni() override;

    void cmdConferma_Click();

private:
    QLineEdit* casellaImportazione;
    ControlliUscita* uscite;
    QLabel* lblTitolo;
    QLabel* lblDescri;
    CasellaDescrizione* txtDescri;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
