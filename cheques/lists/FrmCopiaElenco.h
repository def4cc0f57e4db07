#pragma once

#include <QDialog>

class CasellaDescrizione;
class ControlliUscita;
class QGroupBox;
class QLabel;
class QPushButton;

// The copy-list dialog: a new list, under a description of its own, with the cheques of
// the list it was opened on.
class FrmCopiaElenco : public QDialog {
    Q_OBJECT
public:
    explicit FrmCopiaElenco(QWidget* parent = nullptr);
    ~FrmCopiaElenco() override;

    // Shows the dialog on the source list `elenco`; returns when it is closed.
    void Avvia(qint32 elenco);
    void cmdConferma_Click();

private:
    qint32 elenco = 0;
    ControlliUscita* uscite;
    QLabel* lblTitolo;
    QGroupBox* Frame1;
    QLabel* lblIstruzioni;
    QLabel* lblDescri;
    CasellaDescrizione* txtDescri;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
