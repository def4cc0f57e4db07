#pragma once

#include "archive/Connessione.h"
#include "archive/GestioneArchivi.h"
#include "printing/FuocoStampa.h"
#include "printing/StampaElenco.h"
#include "printing/StampaMaschera.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class ControlliUscita;
class FrmGuida;
class OsservatoreArchivio;
struct EsitoComandoElenco;
struct EsitoModelli;

// The main window: choice of model and list, print options, and every other function.
class FrmAssegni : public QMainWindow {
    Q_OBJECT
public:
    FrmAssegni();
    ~FrmAssegni() override;

    // Start-up: language, "Assegni.ini", the archive and its models. Every notice appears
    // before the window is first shown.
    void Carica();
    void ImpostaDidascalie();
    // The captions and Qt's own texts in the current language.
    void CambiaLingua();
    // Holds the archive as the one open archive, binds the main view to it and fills the model
    // list from it.
    void MostraModelli(const Connessione& archivio);
    // The title names the archive in use: its file, or its database and server.
    void MostraArchivio();

    qint32 IndiceModello = 0;
    // What the link-server window's Test and OK ask of an address; tests give their own.
    std::function<std::optional<QString>(const QString&)> provaServer = ProvaArchivioServer;
    Vista& VistaPrincipale() { return vistaPrincipale; }

    // The checks on leaving the two boxes; false when the value is refused.
    bool cmbModuloAssegno_LostFocus();
    bool txtElencoAssegni_LostFocus();

public slots:
    void txtElencoAssegni_Change();
    void cmdNuovoModello_Click();
    void cmdModificaModello_Click();
    void cmdCancellaModello_Click();
    void cmdEsci_Click();
    void cmdStampa_Click();
    // Prints the cheques the request names, with the run's gauge.
    void StampaAssegni(RichiestaStampa richiesta);
    void cmdStampaMaschera_Click();
    void cmdStampaElenco_Click();
    void cmdHelp_Click();
    void mnuFileCrea_Click();
    void mnuFileCollega_Click();
    void mnuFileCollegaServer_Click();
    // Links the archive of the File menu's list of those last linked.
    void mnuFileRecente_Click(const QString& archivio);
    void mnuFileSelezionaLingua_Click();
    void mnuFileImpostaStampante_Click();
    void mnuAbout_Click();
    void mnuGuida_Click();
    void mnuStampaAnteprimaAssegni_Click();
    void mnuStampaAnteprimaMaschera_Click();
    void mnuStampaCalibrazione_Click();
    void mnuStampaProvaCalibrazione_Click();
    void mnuStampaProteggiImporti_Click();
    void mnuStampaRegistro_Click();

private:
    void CostruisciControlli();
    void CostruisciMenu();
    void CollegaComandi();
    void DaiFuoco(FuocoStampa fuoco);
    void SeguiModello(const EsitoModelli& esito);
    void SeguiElenco(const EsitoComandoElenco& esito);
    // The archive now in use, linked by a command: shown, and put first among the recent.
    void Collegato(const QString& archivio);
    void RicordaRecente(const QString& archivio);
    // The File menu's items of the archives last linked, as the settings hold them.
    void MostraRecenti();
    // What another program changed in the archive: the model list, and the description of
    // the list shown; what the boxes hold stays as it is.
    void AggiornaDaAltri();
    // The model that prints is `modello` now: when it is another one, the first serial box
    // proposes the form after the last printed with it (empty when none was).
    void CambiaModello(qint32 modello);
    // The first serial box proposes the form after the last printed with the model.
    void ProponiSeriale();
    // What the print commands print, as the controls say now.
    // The request of the boxes read; nothing when a box was refused (its focus given).
    std::optional<RichiestaStampa> RichiestaAssegni();
    RichiestaMaschera RichiestaDellaMaschera() const;

    // The archive in use, open (on a server one connection, made again when found dead); what
    // the window starts is handed this one. Not open when none is in use.
    Connessione archivio;
    Vista vistaPrincipale;
    OsservatoreArchivio* osservatore = nullptr; // of the archive in use
    ControlliUscita* uscite;

    QLabel* lblModuloAssegno;
    QComboBox* cmbModuloAssegno;
    QLabel* lblElencoAssegni;
    QLineEdit* txtElencoAssegni;
    QPushButton* cmdHelp;
    QLabel* lblDecodElenco;
    QLabel* lblPrimoSeriale;
    QLineEdit* txtPrimoSeriale;
    QLabel* lblPrimoFoglio;
    QLineEdit* txtPrimoFoglio;
    QCheckBox* chkPretestata;
    QCheckBox* chkStampaData;
    QGroupBox* fraModello;
    QPushButton* cmdNuovoModello;
    QPushButton* cmdModificaModello;
    QPushButton* cmdCancellaModello;
    QGroupBox* fraElenco;
    QPushButton* cmdNuovoElenco;
    QPushButton* cmdModificaElenco;
    QPushButton* cmdImportaElenco;
    QPushButton* cmdCopiaElenco;
    QPushButton* cmdCancellaElenco;
    QPushButton* cmdStampaMaschera;
    QPushButton* cmdStampaElenco;
    QPushButton* cmdStampa;
    QPushButton* cmdEsci;
    QMenu* mnuFile;
    QMenu* mnuFileSetup;
    QAction* mnuFileCrea;
    QAction* mnuFileCollega;
    QAction* mnuFileCollegaServer;
    QAction* mnuFileSelezionaLingua;
    QAction* mnuFileImpostaStampante;
    QAction* mnuFileSepRecenti;
    QList<QAction*> mnuFileRecenti;
    QAction* mnuFileSep;
    QAction* mnuFileFine;
    QMenu* mnuHelp;
    QAction* mnuAbout;
    QAction* mnuGuida;
    QPointer<FrmGuida> guida; // open while the clerk keeps it
    QAction* mnuCercaElenco;
    QMenu* mnuStampa;
    QAction* mnuStampaAssegni;
    QAction* mnuStampaAnteprimaAssegni;
    QAction* mnuStampaAnteprimaMaschera;
    QAction* mnuStampaCalibrazione;
    QAction* mnuStampaProvaCalibrazione;
    QAction* mnuStampaProteggiImporti;
    QAction* mnuStampaRegistro;
};
