#include "lists/ComandiElenco.h"

#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/Ricerche.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/AvvisoStampati.h"
#include "lists/FrmCopiaElenco.h"
#include "lists/FrmModificaElencoAssegni.h"
#include "lists/FrmNuovoElencoAssegni.h"
#include "lists/RegoleElenchi.h"

namespace {

// T::CodiceInesistente, the focus back into the box.
EsitoComandoElenco CodiceInesistente() {
    Messaggio(Testo(T::CodiceInesistente), Stile::Errore);
    return EsitoComandoElenco::Fuoco();
}

// The list number in the box; when there is none, its message (T::IndicareElenco for a blank box,
// 13 for a text that is not a whole number), and the focus goes back into the box.
std::optional<qint32> ElencoIndicato(const QString& testo) {
    const NumeroDigitato n = LeggiNumeroElenco(testo);
    switch (n.problema) {
    case ProblemaNumero::Vuoto:
        MostraAvviso(T::IndicareElenco);
        return std::nullopt;
    case ProblemaNumero::NonIntero:
        Messaggio(Testo(T::CodiceInesistente), Stile::Errore);
        return std::nullopt;
    case ProblemaNumero::Nessuno:
        break;
    }
    return n.numero;
}

} // namespace

EsitoComandoElenco ComandoNuovoElenco(const Connessione& archivio, QWidget* finestra) {
    FrmNuovoElencoAssegni dialogo(archivio, nullptr, finestra);
    dialogo.exec();
    return {};
}

EsitoComandoElenco ComandoModificaElenco(const Connessione& archivio, const QString& testo,
                                         QWidget* finestra) {
    const std::optional<qint32> elenco = ElencoIndicato(testo);
    if (!elenco)
        return EsitoComandoElenco::Fuoco();
    FrmModificaElencoAssegni dialogo(archivio, finestra);
    if (!dialogo.Avvia(*elenco))
        return {};
    EsitoComandoElenco esito;
    esito.descrizione =
        DescrizioneElenco(ArchivioInUso(archivio), QString::number(*elenco)).value_or(QString());
    return esito;
}

EsitoComandoElenco ComandoCopiaElenco(const Connessione& archivio, const QString& testo,
                                      QWidget* finestra) {
    const std::optional<qint32> elenco = ElencoIndicato(testo);
    if (!elenco)
        return EsitoComandoElenco::Fuoco();
    if (!EsisteElenco(ArchivioInUso(archivio), *elenco))
        return CodiceInesistente();
    FrmCopiaElenco dialogo(archivio, finestra);
    dialogo.Avvia(*elenco);
    return {};
}

EsitoComandoElenco ComandoCancellaElenco(const Connessione& db, const QString& testo) {
    const std::optional<qint32> elenco = ElencoIndicato(testo);
    if (!elenco)
        return EsitoComandoElenco::Fuoco();
    // The list as it was when the user was asked: if another program renames or deletes it
    // before the answer, nothing is deleted.
    const std::optional<QString> letta = DescrizioneElenco(db, QString::number(*elenco));
    if (!letta)
        return CodiceInesistente();
    // One question: for a list with cheques already on paper it says which, and that the
    // register keeps what was printed.
    const std::optional<QString> stampati =
        DomandaElencoStampato(db, *elenco, *letta, Stato().LinguaCorrente);
    if (Messaggio(stampati.value_or(Testo(T::ConfermaEliminaElenco)),
                  stampati ? Stile::SiNoAvviso : Stile::SiNo) != Risposta::Si)
        return {};
    switch (EliminaElenco(db, *elenco, *letta)) {
    case EsitoElenco::Fatto:
        break;
    case EsitoElenco::Cambiato: {
        Messaggio(Testo(T::ElencoCambiatoDaAltri), Stile::Errore);
        EsitoComandoElenco esito;
        esito.descrizione = DescrizioneElenco(db, QString::number(*elenco));
        return esito;
    }
    default:
        Messaggio(Testo(T::ElencoEliminatoDaAltri), Stile::Errore);
        EsitoComandoElenco esito;
        esito.svuota = true;
        return esito;
    }
    Messaggio(Testo(T::CancellazioneEseguita), Stile::OK);
    EsitoComandoElenco esito;
    esito.svuota = true;
    return esito;
}
