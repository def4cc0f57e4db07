/*
 * Takes the description of a new model and, if the archive has no model under it, passes it to the
 * layout editor, which does the storing.
 */
#include "models/FrmNuovoModello.h"

#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "models/FrmImpostazioneModuli.h"

namespace {

SchemaDescrizione Schema() {
    return {
        .nome = "frmNuovoModello",
        .titolo = Testo(T::NuovoModello),
        .larghezza = 7005,
        .altezza = 1350,
        .etichetta = {"lblDescrizione", 240, 240, 1995, 285, Testo(T::IndicareDescrizione)},
        .casella = {"txtDescri", 2280, 240, 4455, 285},
        .tipo = SchemaDescrizione::Casella::Riga,
        .massimo = LunghezzaDescrizione,
        .conferma = {"cmdConferma", 3240, 840, 1455, 375},
        .annulla = {"cmdAnnulla", 5040, 840, 1455, 375},
    };
}

} // namespace

FrmNuovoModello::FrmNuovoModello(const Connessione& aperto, QWidget* genitore)
    : FrmDescrizione(Schema(), genitore), archivio(aperto) {}

void FrmNuovoModello::Conferma(const QString& descrizione) {
    {
        const Connessione& db = archivio;
        // A description in use keeps the dialog open with the focus in its box; no editor is
        // opened.
        if (CercaModello(db, descrizione)) {
            MostraAvviso(T::DescrizioneNuovoModelloUsata);
            Casella()->setFocus();
            return;
        }
    }
    FrmImpostazioneModuli editor(archivio, this);
    // Indice 0 marks a model not yet stored. When the editor closes without storing, esito keeps
    // its initial value, yet this dialog is accepted all the same.
    editor.Avvia(0, descrizione);
    if (editor.Salvato())
        esito = EsitoModelli::Ricarica(false, editor.Salvato());
    accept();
}
