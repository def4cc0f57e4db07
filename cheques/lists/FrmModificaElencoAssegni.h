#pragma once

#include <QDialog>

class CasellaDescrizione;
class ControlliUscita;
class QLabel;
class QPushButton;

// The modify-list dialog: a new description for the list, then its compilation window.
class FrmModificaElencoAssegni : public QDialog {
    Q_OBJECT
public:
    explicit FrmModificaElencoAssegni(QWidget* parent = nullptr);
    ~FrmModificaElencoAssegni() override;

    // Shows the dialog on list `elenco` and returns when it and the compilation window it
    // may open are closed; false, after its message, when the list does not exist.
    bool Avvia(qint32 elenco);
    void cmdConferma_Click();

private:
    qint32 elenco = 0;
    ControlliUscita* uscite;
    QLabel* lblElenco;
    CasellaDescrizione* txtElenco;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
