/*
 * Creates a list from the description the user types, then either returns its number to the import
 * window or opens the compilation window. The base class is given the layout by Schema(), and
 * Conferma does the rest. The choice depends on `casellaImportazione`: null means there is no box
 * to fill.
 */
#include "lists/FrmNuovoElencoAssegni.h"

#include "archive/Connessione.h"
#include "base/Testi.h"
#include "lists/FrmCompilaElenco.h"
#include "lists/RegoleElenchi.h"

#include <QLineEdit>

namespace {

SchemaDescrizione Schema() {
    return {
        .nome = "frmNuovoElencoAssegni",
        .titolo = Testo(T::CreazioneNuovoElenco),
        .larghezza = 5055,
        .altezza = 2250,
        .intestazione = {"lblTitolo", 120, 120, 4815, 375, Testo(T::CreazioneNuovoElenco)},
        .etichetta = {"lblDescri", 120, 840, 1815, 255, Testo(T::InserireDescrizione)},
        .casella = {"txtDescri", 2040, 840, 2895, 495},
        .tipo = SchemaDescrizione::Casella::Righe,
        .massimo = LunghezzaDescrizione,
        .conferma = {"cmdConferma", 480, 1680, 1695, 375},
        .annulla = {"cmdAnnulla", 2640, 1680, 1575, 375},
        .leggi = DescrizioneDigitata,
    };
}

} // namespace

// The box is borrowed, not owned: Conferma writes through this pointer, so the box must still
// exist then.
FrmNuovoElencoAssegni::FrmNuovoElencoAssegni(const Connessione& aperto, QLineEdit* casella,
                                             QWidget* parent)
    : FrmDescrizione(Schema(), parent), casellaImportazione(casella), archivio(aperto) {
    Casella()->setFocus();
}

void FrmNuovoElencoAssegni::Conferma(const QString& descrizione) {
    std::variant<qint32, T> nuovo;
    {
        const Connessione db = ArchivioInUso(archivio);
        nuovo = CreaElenco(db, descrizione);
    }
    // The variant holds either the new list's number or the text of a refusal. After a refusal the
    // dialog stays open, so the description can be corrected and confirmed again.
    if (const T* rifiuto = std::get_if<T>(&nuovo)) {
        MostraAvviso(*rifiuto);
        Casella()->setFocus();
        return;
    }
    const qint32 elenco = std::get<qint32>(nuovo);
    if (casellaImportazione) {
        // List 12, for instance, arrives in the import window's box as the text "12".
        casellaImportazione->setText(QString::number(elenco));
        accept();
        return;
    }
    FrmCompilaElenco compilazione(archivio, this);
    compilazione.Avvia(elenco);
    accept();
}
