/*
 * Replaces the description of an existing list, then opens that list's compilation window. Avvia
 * reads the stored description and runs the dialog; on confirmation, Conferma hands RinominaElenco
 * both the description last read and the new one, and acts on the outcome. Two strings tie the
 * methods together: `letta` is the archive's text as this dialog last took it, `mostrata` the
 * box's text right after it was filled. They must be set together whenever the box is refilled.
 */
#include "lists/FrmModificaElencoAssegni.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/OsservatoreArchivio.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "lists/FrmCompilaElenco.h"
#include "lists/RegoleElenchi.h"

namespace {

SchemaDescrizione Schema() {
    return {
        .nome = "frmModificaElencoAssegni",
        .titolo = Testo(T::ModificaElencoAssegni),
        .larghezza = 4515,
        .altezza = 1815,
        .etichetta = {"lblElenco", 240, 360, 1095, 255, Testo(T::DescrizioneElenco)},
        .casella = {"txtElenco", 1440, 360, 2895, 615},
        .tipo = SchemaDescrizione::Casella::Righe,
        .massimo = LunghezzaDescrizione,
        .conferma = {"cmdConferma", 480, 1320, 1575, 375},
        .annulla = {"cmdAnnulla", 2400, 1320, 1575, 375},
        .leggi = DescrizioneDigitata,
    };
}

} // namespace

FrmModificaElencoAssegni::FrmModificaElencoAssegni(const Connessione& aperto, QWidget* parent)
    : FrmDescrizione(Schema(), parent), archivio(aperto) {}

bool FrmModificaElencoAssegni::Avvia(qint32 numero) {
    elenco = numero;
    std::optional<QString> descrizione;
    {
        // The connection lives only in this block, so it is gone before the error message or the
        // modal loop below starts waiting for the user.
        const Connessione db = ArchivioInUso(archivio);
        descrizione = DescrizioneElenco(db, QString::number(elenco));
    }
    if (!descrizione) {
        Messaggio(Testo(T::ErroreLetturaTabella) + QStringLiteral("'Elenchi'. ") +
                      Testo(T::Codice) + QStringLiteral("= ") + QString::number(elenco),
                  Stile::Errore);
        return false;
    }
    letta = *descrizione;
    ImpostaDescrizione(letta);
    // Read back from the box rather than copied from `letta`, so AggiornaDaAltri compares like
    // with like even if the box returns the text in another form.
    mostrata = TestoCasella();
    Casella()->setFocus();
    // Must come before exec(), which does not return until the dialog closes.
    OsservatoreArchivio::Segui(archivio, this, [this] { AggiornaDaAltri(); });
    exec();
    // True also after a cancel: the result tells that the list was found, not that it was renamed.
    return true;
}

// With "A" read and shown, a rename elsewhere to "B" puts "B" in the box; if the user has already
// typed "AX", `letta` stays "A" and goes to RinominaElenco as the expected old text.
void FrmModificaElencoAssegni::AggiornaDaAltri() {
    // What the clerk typed stays: its confirmation checks the list was not renamed meanwhile.
    if (TestoCasella() != mostrata)
        return;
    const std::optional<QString> ora = DescrizioneElenco(archivio, QString::number(elenco));
    if (!ora || *ora == letta)
        return;
    letta = *ora;
    ImpostaDescrizione(letta);
    mostrata = TestoCasella();
}

void FrmModificaElencoAssegni::Conferma(const QString& descrizione) {
    EsitoElenco esito;
    {
        const Connessione db = ArchivioInUso(archivio);
        esito = RinominaElenco(db, elenco, letta, descrizione);
    }
    switch (esito) {
    case EsitoElenco::DescrizioneUsata:
        MostraAvviso(T::DescrizioneElencoGiaUsata);
        Casella()->setFocus();
        return;
    case EsitoElenco::Cambiato: {
        // Renamed by another program since the dialog read it: it shows the description as
        // it now is, and nothing is written until the user confirms again.
        Messaggio(Testo(T::ElencoCambiatoDaAltri), Stile::Errore);
        const std::optional<QString> ora =
            DescrizioneElenco(ArchivioInUso(archivio), QString::number(elenco));
        if (ora) {
            // Without the new `letta`, the next confirmation would again present the outdated
            // description. What the user had typed is replaced here.
            letta = *ora;
            ImpostaDescrizione(letta);
            mostrata = TestoCasella();
            Casella()->setFocus();
            return;
        }
        reject();
        return;
    }
    case EsitoElenco::Inesistente:
        // Deleted since the dialog opened.
        Messaggio(Testo(T::ElencoEliminatoDaAltri), Stile::Errore);
        reject();
        return;
    case EsitoElenco::Fatto:
        break;
    }
    // Reached only after Fatto. This dialog is the parent of the compilation window, so it is
    // accepted only once Avvia has returned.
    FrmCompilaElenco compilazione(archivio, this);
    compilazione.Avvia(elenco);
    accept();
}
