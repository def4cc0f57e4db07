#pragma once

#include "archive/Connessione.h"
#include "archive/Registro.h"

#include <QDialog>
#include <atomic>
#include <memory>
#include <optional>

class ControlliUscita;
class ModelloRegistro;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QThread;

// The print register's window: the rows the filters show (a date range, a list, a part of the
// payee, a serial, a clerk, an event), read from the archive a block at a time as the table
// scrolls and ordered by the engine on a header's click; each row with its run's state. A
// printed row selected can have its form voided, with a reason; what the filters show goes to
// a CSV file or to the report; the chain's check runs on a thread of its own, on a connection
// of its own, and its result shows at the window's foot when it ends.
class FrmRegistroStampe : public QDialog {
    Q_OBJECT
public:
    // The window reads and writes `archivio`, the archive the main window holds open.
    explicit FrmRegistroStampe(const Connessione& archivio, QWidget* genitore = nullptr);
    // Stops a check of the chain still running, and waits for its thread.
    ~FrmRegistroStampe() override;

    // Reads the register, starts the check of the chain and shows the window modally; returns
    // when it has closed.
    void Avvia();
    // The same without showing it.
    void Carica();
    // Shows the rows the filters now give; false when a box holds what is no filter (its
    // message shown, the focus given to it).
    bool cmdFiltra_Click();
    void cmdAnnullaModulo_Click();
    void cmdEsportaCsv_Click();
    void cmdStampaReport_Click();
    // Starts the check of the chain, unless one is running.
    void cmdVerificaCatena_Click();
    // Whether a check of the chain is running; tests wait for its end.
    bool Verificando() const { return verifica != nullptr; }
    ModelloRegistro* Modello() const { return modello; }

signals:
    void CatenaVerificata();

protected:
    void done(int esito) override;

private:
    void ImpostaDidascalie();
    void Larghezze();
    // The filter the boxes give; nothing when one is refused.
    std::optional<FiltroRegistro> LeggiFiltro();
    void MostraRighe();
    // Selects the row of the entry, else the row at `riga`.
    void Seleziona(qint64 voce, int riga);
    void FineVerifica(const QString& messaggio);

    Connessione archivio;
    ControlliUscita* uscite;
    ModelloRegistro* modello;
    std::unique_ptr<QThread> verifica;
    std::shared_ptr<std::atomic<bool>> interrompi;
    bool erroreDetto = false; // a block's failure waits to be told

    QLabel* lblDal;
    QLineEdit* txtDal;
    QLabel* lblAl;
    QLineEdit* txtAl;
    QLabel* lblElenco;
    QLineEdit* txtElenco;
    QLabel* lblIntestazione;
    QLineEdit* txtIntestazione;
    QLabel* lblSeriale;
    QLineEdit* txtSeriale;
    QLabel* lblUtente;
    QLineEdit* txtUtente;
    QLabel* lblEvento;
    QComboBox* cmbEvento;
    QPushButton* cmdFiltra;
    QTableView* grdRegistro;
    QLabel* lblRighe;
    QLabel* lblCatena;
    QLabel* lblMotivo;
    QLineEdit* txtMotivo;
    QPushButton* cmdAnnullaModulo;
    QPushButton* cmdEsportaCsv;
    QPushButton* cmdStampaReport;
    QPushButton* cmdVerificaCatena;
    QPushButton* cmdChiudi;
};
