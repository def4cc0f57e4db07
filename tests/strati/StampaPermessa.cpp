// The print run may use its own folder and those below it, and the printer dialog.
#include "archive/Connessione.h"
#include "base/Testi.h"
#include "printing/StampaElenco.h"

#include <QPrintDialog>

int SondaPermessa() {
    return Testo(T::TitoloMessaggi).size();
}
