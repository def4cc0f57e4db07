#pragma once

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "lists/RegoleElenchi.h"

#include <QDialog>

class ControlliUscita;
class OsservatoreArchivio;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class GrigliaElenco;
class ModelloElenco;

// The compilation window: the cheques of one list in a grid, typed, changed and removed
// through the input boxes below it. It closes only through cmdEsci or File > Fine.
class FrmCompilaElenco : public QDialog {
    Q_OBJECT
public:
    // `archivio` is the archive the window that opens this one holds open; every read and
    // write of the window goes through it.
    explicit FrmCompilaElenco(const Connessione& archivio, QWidget* parent = nullptr);
    ~FrmCompilaElenco() override;

    // Shows the window on list `elenco` and returns when it is closed; false, after its
    // message, when the list does not exist.
    bool Avvia(qint32 elenco);

    void Grid1_Click(int riga);
    void cmdAggiungi_Click();
    void cmdModifica_Click();
    void cmdElimina_Click();
    void cmdConferma_Click();
    void cmdAnnulla_Click();
    void cmdStampa_Click();
    void cmdEsci_Click();

    // The checks on leaving the date and the amount box; false when the value is refused.
    bool txtData_LostFocus();
    bool txtImporto_LostFocus();

public slots:
    void reject() override; // Escape cancels an edit, asking first when something was typed,
                            // and never closes the window

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    Connessione archivio;
    void CostruisciControlli();
    void ImpostaDidascalie();
    // Reads the list's cheques again into the grid; no row is chosen afterwards.
    void RiempiGriglia();
    // What another program changed in the list, read into the grid: the row chosen, the
    // current cell and the scrolling stay, and so does what the boxes hold while a cheque is
    // added or modified.
    void AggiornaDaAltri();
    // Columns 0 to 6 at their widths; a number column widened to its widest value.
    void AdattaColonne();
    void ApplicaStato();
    // A save or a deletion refused because another program changed or removed the cheque
    // `indice`: the list as it now is, the cheque still chosen when it is there, and why.
    void MostraListaAttuale(qint32 indice, EsitoAssegno esito);
    void SvuotaCaselle();
    TestiAssegno Testi() const;
    QLineEdit* Casella(CampoAssegno campo) const;

    qint32 elenco = 0;
    StatoCompilazione stato = StatoCompilazione::Consultazione;
    int rigaScelta = -1;        // the grid row the boxes show; -1 when none
    TestiAssegno testiIniziali; // what the boxes hold that nobody typed: the row, today
    // The cheque being modified, as it was read when the modification began: its save checks
    // that nobody changed it since, whatever the grid has read meanwhile.
    Assegno inModifica;
    Connessione db;
    OsservatoreArchivio* osservatore = nullptr;
    ControlliUscita* uscite;

    QMenuBar* barraMenu;
    QMenu* mnuFile;
    QAction* mnuFileImposta;
    QAction* mnuFilefine;
    QWidget* area;
    QLabel* lblTitolo;
    QLabel* lblSottotitolo;
    GrigliaElenco* Grid1;
    ModelloElenco* modello; // the grid's rows
    QLabel* lblCitta;
    QLineEdit* txtCitta;
    QLabel* lblData;
    QLineEdit* txtData;
    QLabel* lblIntestazione;
    QLineEdit* txtIntestazione;
    QLabel* lblImporto;
    QLineEdit* txtImporto;
    QLabel* lblCausa;
    QLineEdit* txtCausale;
    QLabel* lblFirma;
    QLineEdit* txtFirma;
    QPushButton* cmdAggiungi;
    QPushButton* cmdModifica;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
    QPushButton* cmdElimina;
    QPushButton* cmdStampa;
    QPushButton* cmdEsci;
};
