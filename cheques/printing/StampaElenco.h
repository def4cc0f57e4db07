#pragma once

#include "archive/Connessione.h"
#include "base/Impostazioni.h"
#include "printing/FuocoStampa.h"
#include "printing/SuperficieStampa.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class SuperficieFogli;

// What the main window holds when "Stampa assegni" is clicked, its boxes read.
struct RichiestaStampa {
    // The list typed in txtElencoAssegni; empty when the text is no list number, which the run
    // refuses as a list without cheques.
    std::optional<qint32> elenco;
    qint32 indiceModello = 0;                // IndiceModello
    std::optional<qint16> primoFoglio;       // txtPrimoFoglio; empty: the model's count
    bool senzaPretestataPrimoFoglio = false; // chkPretestata
    bool stampaData = false;                 // chkStampaData
    Connessione archivio;                    // the archive in use, open
    // Given on the command line; otherwise the one stored for the printer chosen.
    std::optional<Calibrazione> calibrazione;
    bool proteggiImporti = false; // asterisks after the amounts
    // Given on the command line; otherwise the pages asked for in the printer dialog.
    std::optional<IntervalloFogli> fogli;
};

// The texts of the main window's boxes that a print of the cheques reads.
struct CaselleStampa {
    QString elenco;      // txtElencoAssegni
    QString modello;     // cmbModuloAssegno
    QString primoFoglio; // txtPrimoFoglio
};

// Reads the boxes into the request, before the printer dialog: when one is refused, its
// message is shown and the box to give the focus to is returned.
std::optional<FuocoStampa> LeggiCaselleStampa(const CaselleStampa& caselle,
                                              RichiestaStampa& richiesta);

// Prints every cheque of the list with the model, one job per sheet, asking for a new sheet
// when one is full; only the sheets asked for, when some are. Every message goes through the
// dialog seam; a failure of the archive or of the printer ends with the stop-icon message.
// Returns the control to give the focus to.
FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie);

// The same run drawn ahead for a preview: the same checks and messages, no printer dialog and
// no new-sheet question. The sheets stay in `fogli`; none when the run was refused.
FuocoStampa AnteprimaElencoAssegni(const RichiestaStampa& richiesta, SuperficieFogli& fogli);
