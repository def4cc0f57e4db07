#pragma once

#include "base/TabellaTesti.h"

#include "archive/Connessione.h"

#include <QDialog>

#include <optional>

class ControlliUscita;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class ImportazioneInCorso;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The import window: a delimited text file, the target list, the separator and the place of
// each field on the line; the import itself is ImportaElenco's, run on a thread of its own
// while the window shows its progress and Annulla stops it, storing nothing. It closes after
// an import, successful, failed or cancelled.
class FrmImportaElenco : public QDialog {
    Q_OBJECT
public:
    // `archivio` is the archive the window that opens this one holds open; every read and
    // write of the window goes through it.
    explicit FrmImportaElenco(const Connessione& archivio, QWidget* parent = nullptr);
    ~FrmImportaElenco() override;

    // Takes the archive it was handed (T::DatabaseNonAperto when none is open) and shows the
    // window modally.
    void Avvia();

    bool ControlloCompletezza();
    void cmdConferma_Click();
    void cmdSfoglia_Click();
    void cmdHelp_Click();
    void cmdNuovoElenco_Click();

    void reject() override;

protected:
    void changeEvent(QEvent* evento) override;
    // A file dropped on the window, its boxes included, fills the file's box.
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    Connessione archivio;
    struct CampoFile {
        QCheckBox* scelta;
        QLineEdit* posizione;
        T testoMancante; // the completeness message when checked and empty
        int stile;       // the icon of the position box's messages
    };

    // The one local file a drag carries, when the window can take it now.
    std::optional<QString> FileTrascinato(const QDropEvent* evento) const;
    bool ControllaPosizione(const CampoFile& campo);
    bool ControllaPercorso();
    bool ControllaElenco();
    void RipristinaCartella();
    void AnnullaImportazione();

    Connessione dati;
    // The import running, on a thread of its own.
    ImportazioneInCorso* inCorso = nullptr;

    ControlliUscita* uscite;
    QLabel* lblTitolo;
    QLabel* lblPercorso;
    QLineEdit* txtPercorso;
    QPushButton* cmdSfoglia;
    QLabel* lblElenco;
    QLineEdit* txtNumeroElenco;
    QPushButton* cmdHelp;
    QPushButton* cmdNuovoElenco;
    QGroupBox* fraSeparatore;
    QRadioButton* optVirgola;
    QRadioButton* optTab;
    QRadioButton* optPipe;
    QRadioButton* optAltro;
    QLineEdit* txtAltro;
    QGroupBox* fraDati;
    QList<CampoFile> campi; // Importo, Data, Città, Intestazione, Firma, Causale
    QCheckBox* chkSaltaPrimaRiga;
    QLabel* lblStato;
    QProgressBar* barAvanzamento;
    QPushButton* cmdConferma;
    QPushButton* cmdAnnulla;
};
