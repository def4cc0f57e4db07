#pragma once

#include "archive/ErroreArchivio.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/FuocoStampa.h"
#include "printing/SuperficieStampa.h"

#include <QString>

// Shared by the print commands: runs one command and turns a failure of the archive or of
// the printer into the stop-icon message, the program going on. The command's hourglass has
// gone with it; what it had drawn is thrown away.
template <typename Comando>
FuocoStampa EseguiComandoStampa(SuperficieStampa& superficie, Comando comando) {
    QString errore;
    try {
        return comando();
    } catch (const StampaRinunciata&) {
        superficie.AnnullaDocumento();
        return FuocoStampa::Nessuno;
    } catch (const Errore& e) {
        errore = e.Messaggio();
    } catch (...) {
        // Any other failure is shown by the window's command runner; the half-drawn sheet
        // still must not reach the printer.
        superficie.AnnullaDocumento();
        throw;
    }
    superficie.AnnullaDocumento();
    Messaggio(errore, Stile::Errore);
    return FuocoStampa::Nessuno;
}
