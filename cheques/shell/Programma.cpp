/*
 * Keeps what the whole program shares: one state object, the dialogs in use and the current date.
 * The last two can be replaced through setters.
 */
#include "Programma.h"

#include "DialoghiQt.h"

StatoProgramma& Stato() {
    static StatoProgramma stato;
    return stato;
}

namespace {
Dialoghi* dialoghiInstallati = nullptr;
QDate oggiFisso;
}  // namespace

Dialoghi& Ui() {
    static DialoghiQt predefiniti;
    return dialoghiInstallati ? *dialoghiInstallati : predefiniti;
}

// The object is not owned and must outlive its use here; null brings back the default dialogs.
void ImpostaDialoghi(Dialoghi* dialoghi) { dialoghiInstallati = dialoghi; }

QDate Oggi() { return oggiFisso.isValid() ? oggiFisso : QDate::currentDate(); }

// An invalid date returns Oggi to the system clock.
void ImpostaOggi(const QDate& data) { oggiFisso = data; }
