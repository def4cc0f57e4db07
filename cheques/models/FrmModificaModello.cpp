/*
 * Gives a stored model a new description and then opens its layout editor. Avvia reads the current
 * description into letta, fills the box and shows the dialog. Conferma hands letta and the new
 * text to the rename, whose outcome decides whether the dialog stays open, closes, or goes on to
 * the editor.
 */
#include "models/FrmModificaModello.h"

#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FrmImpostazioneModuli.h"

namespace {

SchemaDescrizione Schema() {
    return {
        .nome = "frmModificaModello",
        .titolo = Testo(T::ModificaModello),
        .larghezza = 5640,
        .altezza = 1470,
        .etichetta = {"lblDescri", 240, 360, 1035, 285, Testo(T::DescrizioneModello)},
        .casella = {"txtDescri", 1320, 360, 4215, 285},
        .tipo = SchemaDescrizione::Casella::Riga,
        .massimo = LunghezzaDescrizione,
        .conferma = {"cmdConferma", 1920, 960, 1575, 375},
        .annulla = {"cmdAnnulla", 3720, 960, 1455, 375},
    };
}

// The stop-icon message for a model whose row is not there.
void ModelloMancante(qint32 indice) {
    Messaggio(Testo(T::ErroreLetturaTabella) + QStringLiteral(" 'TipiAssegni'.") +
                  Testo(T::Codice) + QStringLiteral(" = ") + QString::number(indice),
              Stile::Errore);
}

} // namespace

FrmModificaModello::FrmModificaModello(const Connessione& aperto, QWidget* genitore)
    : FrmDescrizione(Schema(), genitore), archivio(aperto) {}

void FrmModificaModello::Avvia(qint32 indiceModello) {
    indice = indiceModello;
    std::optional<QString> descrizione;
    {
        const Connessione& db = archivio;
        descrizione = DescrizioneModello(db, indice);
    }
    if (!descrizione) {
        ModelloMancante(indice);
        return;
    }
    letta = *descrizione;
    ImpostaDescrizione(letta);
    exec();
}

void FrmModificaModello::Conferma(const QString& descrizione) {
    {
        const Connessione& db = archivio;
        // The rename gets letta beside the new text, so that it can tell a model changed since it
        // was read from one still as expected.
        switch (RinominaModelloUnico(db, indice, letta, descrizione)) {
        case EsitoModello::Fatto:
            break;
        case EsitoModello::Doppione:
            MostraAvviso(T::DescrizioneModelloUsata);
            return;
        case EsitoModello::Cambiato:
            // Renamed by another program since the dialog read it: the box shows the name it
            // has now, and nothing is written until the user confirms again.
            Messaggio(Testo(T::ModelloCambiatoDaAltri), Stile::Errore);
            // The next confirm then compares with the fresh name. If the model can no longer be
            // read, letta keeps its old text.
            letta = DescrizioneModello(db, indice).value_or(letta);
            ImpostaDescrizione(letta);
            // Set although the dialog stays open: the user may now cancel, and the caller still
            // learns the changed name.
            esito = EsitoModelli::Ricarica(true, letta);
            return;
        case EsitoModello::Eliminato:
            Messaggio(Testo(T::ModelloEliminatoDaAltri), Stile::Errore);
            esito = EsitoModelli::Ricarica(true);
            reject();
            return;
        }
    }
    // Set before the editor opens, because the rename is already stored and stands even if the
    // layout is left unsaved.
    esito = EsitoModelli::Ricarica(true, descrizione);
    FrmImpostazioneModuli editor(archivio, this);
    editor.Avvia(indice, descrizione);
    accept();
}
