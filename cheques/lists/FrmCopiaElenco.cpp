/*
 * Makes a copy of a list under a new description. The base dialog is laid out from the
 * SchemaDescrizione built here, Avvia stores the source number and runs the dialog modally, and
 * Conferma receives the typed description. The copy runs as a LavoroInCorso with its own
 * connection, and Conferma waits for it before deciding whether to close the dialog or return to
 * the description box.
 */
#include "lists/FrmCopiaElenco.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "base/Testi.h"
#include "lists/FinestraAvanzamento.h"
#include "lists/RegoleElenchi.h"

#include <memory>

namespace {

SchemaDescrizione Schema() {
    return {
        .nome = "frmCopiaElenco",
        .titolo = Testo(T::DuplicazioneElenco),
        .larghezza = 4455,
        .altezza = 3375,
        .intestazione = {"lblTitolo", 360, 120, 3735, 495, Testo(T::DuplicazioneElenco)},
        .cornice = {"Frame1", 360, 480, 3735, 855},
        .istruzioni = {"lblIstruzioni", 120, 240, 3375, 495, Testo(T::SpiegazioneCopiaElenco)},
        // As wide as the box below it: the caption needs more than the classic font's 3135.
        .etichetta = {"lblDescri", 240, 1560, 3735, 255, Testo(T::DescrizioneDestinazione)},
        .casella = {"txtDescri", 240, 1920, 3735, 615},
        .tipo = SchemaDescrizione::Casella::Righe,
        .massimo = LunghezzaDescrizione,
        .conferma = {"cmdConferma", 360, 2760, 1575, 375},
        .annulla = {"cmdAnnulla", 2400, 2760, 1575, 375},
        .leggi = DescrizioneDigitata,
    };
}

} // namespace

FrmCopiaElenco::FrmCopiaElenco(const Connessione& aperto, QWidget* parent)
    : FrmDescrizione(Schema(), parent), archivio(aperto) {}

void FrmCopiaElenco::Avvia(qint32 numero) {
    // Set before exec, because Conferma reads it while the modal loop is running.
    elenco = numero;
    Casella()->setFocus();
    exec();
}

void FrmCopiaElenco::Conferma(const QString& descrizione) {
    // On a thread of its own, with a gauge and a Cancel that undoes it: a list of thousands of
    // cheques takes a while.
    auto copia = std::make_shared<Duplicato>();
    LavoroInCorso lavoro;
    // The work captures everything by value, so the thread touches no member of the dialog; its
    // result comes back through the shared Duplicato.
    lavoro.Avvia(
        ArchivioInUso(archivio).Percorso(),
        [copia, origine = elenco, descrizione](const Connessione& db,
                                               const LavoroInCorso::Avanzamento& avanzamento) {
            *copia = DuplicaElenco(db, origine, descrizione, avanzamento);
            return 0;
        },
        LavoroInCorso::Proporzionale(100));
    // How the work ended is judged first. The result in copia is read only after Completata, since
    // a cancelled or failed run may not have filled it in.
    switch (AttendiConAvanzamento(lavoro, this, Testo(T::DuplicazioneElenco),
                                  Testo(T::CopiaInCorso), 100)) {
    case LavoroInCorso::Fine::Completata:
        break;
    case LavoroInCorso::Fine::Annullata:
        Messaggio(Testo(T::CopiaAnnullata), Stile::Informazione);
        Casella()->setFocus();
        return;
    case LavoroInCorso::Fine::Fallita:
        Messaggio(lavoro.Errore(), Stile::Errore);
        Casella()->setFocus();
        return;
    }
    // A description already in use keeps the dialog open so another can be typed; the other
    // outcomes close it.
    switch (copia->esito) {
    case EsitoElenco::DescrizioneUsata:
        MostraAvviso(T::DescrizioneElencoUsata);
        Casella()->setFocus();
        return;
    case EsitoElenco::Inesistente:
    case EsitoElenco::Cambiato:
        // Deleted by another program since the main window looked.
        Messaggio(Testo(T::ElencoEliminatoDaAltri), Stile::Errore);
        reject();
        return;
    case EsitoElenco::Fatto:
        Messaggio(Testo(T::DuplicazioneEseguita), Stile::OK);
        accept();
        return;
    }
}
