#pragma once

#include "base/Impostazioni.h"
#include "printing/FuocoStampa.h"
#include "printing/SuperficieStampa.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class SuperficieFogli;

// What the main window holds when "Stampa assegni" is clicked.
struct RichiestaStampa {
    QString elenco;                          // text of txtElencoAssegni
    QString modello;                         // text of cmbModuloAssegno
    qint32 indiceModello = 0;                // IndiceModello
    QString primoFoglio;                     // text of txtPrimoFoglio
    bool senzaPretestataPrimoFoglio = false; // chkPretestata
    bool stampaData = false;                 // chkStampaData
    QString database;                        // PercorsoDatabase
    // Given on the command line; otherwise the one stored for the printer chosen.
    std::optional<Calibrazione> calibrazione;
    bool proteggiImporti = false; // asterisks after the amounts
    // Given on the command line; otherwise the pages asked for in the printer dialog.
    std::optional<IntervalloFogli> fogli;
};

// Prints every cheque of the list with the model, one job per sheet, asking for a new sheet
// when one is full; only the sheets asked for, when some are. Every message goes through the
// dialog seam; a failure of the archive or of the printer ends with the stop-icon message.
// Returns the control to give the focus to.
FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie);

// The same run drawn ahead for a preview: the same checks and messages, no printer dialog and
// no new-sheet question. The sheets stay in `fogli`; none when the run was refused.
FuocoStampa AnteprimaElencoAssegni(const RichiestaStampa& richiesta, SuperficieFogli& fogli);
