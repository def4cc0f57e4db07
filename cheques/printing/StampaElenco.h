#pragma once

#include "archive/Connessione.h"
#include "base/Impostazioni.h"
#include "printing/FuocoStampa.h"
#include "printing/SuperficieStampa.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class SuperficieFogli;

// The highest serial number a form may carry.
constexpr qint64 MassimoSeriale = 999999999999;

// What a run does with cheques that the print register holds as printed and still on paper.
enum class Ristampe {
    Chiedi,  // says which and asks whether to print them again as reprints (the window)
    Rifiuta, // says which and prints nothing (the command line without --reprint)
    Ammesse, // prints them again as reprints (--reprint)
};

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
    // The serial number of the first form loaded; each cheque printed takes the next, in
    // print order. Empty for forms without one.
    std::optional<qint64> primoSeriale;
    Ristampe ristampe = Ristampe::Chiedi;
    // Told before each sheet is drawn which sheet it is of the run's last; false stops the
    // run there, the sheets already gone kept (the window's gauge and its Cancel).
    std::function<bool(int foglio, int ultimo)> avanzamento;
    // The printer and the pages were chosen already, in the preview's printer dialog: the run
    // shows no dialog of its own.
    bool stampanteScelta = false;
};

// The texts of the main window's boxes that a print of the cheques reads.
struct CaselleStampa {
    QString elenco;            // txtElencoAssegni
    QString modello;           // cmbModuloAssegno
    QString primoFoglio;       // txtPrimoFoglio
    QString primoSeriale = {}; // txtPrimoSeriale
};

// Reads the boxes into the request, before the printer dialog: when one is refused, its
// message is shown and the box to give the focus to is returned.
std::optional<FuocoStampa> LeggiCaselleStampa(const CaselleStampa& caselle,
                                              RichiestaStampa& richiesta);

// The serial the window proposes for the model's forms: one past the highest the register
// holds as printed with it; nothing when it holds none (or the archive keeps no register).
std::optional<qint64> SerialeProposto(const Connessione& db, qint32 indiceModello);

// Prints every cheque of the list with the model, one job per sheet, asking for a new sheet
// when one is full; only the sheets asked for, when some are. Every message goes through the
// dialog seam; a failure of the archive or of the printer ends with the stop-icon message.
// Returns the control to give the focus to.
//
// On an archive with the print register, the run records its start before its first sheet,
// each sheet's cheques (one transaction a sheet) just before the sheet is handed over, and
// its end once the last sheet is where it goes, or once the clerk stops it at the new-sheet
// question; a run that fails has no end: it is unfinished. A sheet whose rows could not be
// written is not handed over. Before anything prints, serials already printed with the model
// are refused, and cheques still on paper are treated as `ristampe` says.
FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie);

// The same run drawn ahead for a preview: the same checks and messages, no printer dialog and
// no new-sheet question. The sheets stay in `fogli`; none when the run was refused.
FuocoStampa AnteprimaElencoAssegni(const RichiestaStampa& richiesta, SuperficieFogli& fogli);
