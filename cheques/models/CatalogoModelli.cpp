#include "models/CatalogoModelli.h"

#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FrmModificaModello.h"
#include "models/FrmNuovoModello.h"

EsitoModelli NuovoModello(const Connessione& archivio, QWidget* genitore) {
    FrmNuovoModello dialogo(archivio, genitore);
    dialogo.exec();
    return dialogo.Esito();
}

EsitoModelli ModificaModello(const Connessione& vista, const QString& testo, QWidget* genitore) {
    const QString descrizione = testo.trimmed();
    if (descrizione.isEmpty()) {
        MostraAvviso(T::IndicareModello);
        return EsitoModelli::Fuoco();
    }
    const QList<qint32> indici = IndiciModelli(vista, descrizione);
    if (indici.isEmpty()) {
        Messaggio(Testo(T::ErroreLetturaTabella) + QStringLiteral("'TipiAssegni'."), Stile::Errore);
        return {};
    }
    FrmModificaModello dialogo(vista, genitore);
    dialogo.Avvia(indici.constFirst());
    return dialogo.Esito();
}

EsitoModelli CancellaModello(const Connessione& vista, const QString& testo) {
    const QString descrizione = testo.trimmed();
    if (descrizione.isEmpty()) {
        MostraAvviso(T::IndicareModello);
        return EsitoModelli::Fuoco();
    }
    // Nothing to delete is no success: the user is told the model is unknown.
    const QList<qint32> lette = IndiciModelli(vista, descrizione);
    if (lette.isEmpty()) {
        MostraAvviso(T::ModelloInesistente);
        return EsitoModelli::Fuoco();
    }
    if (Messaggio(Testo(T::ConfermaEliminaModulo), Stile::SiNo) != Risposta::Si)
        return {};
    // Another program may have renamed or deleted the model while the question was shown:
    // then nothing is deleted, and the box shows the models as they now are.
    switch (CancellaModelli(vista, descrizione, lette)) {
    case EsitoModello::Fatto:
        break;
    case EsitoModello::Eliminato:
        Messaggio(Testo(T::ModelloEliminatoDaAltri), Stile::Errore);
        return EsitoModelli::Ricarica(true);
    default:
        Messaggio(Testo(T::ModelloCambiatoDaAltri), Stile::Errore);
        return EsitoModelli::Ricarica(true);
    }
    Messaggio(Testo(T::CancellazioneEseguita), Stile::OK);
    return EsitoModelli::Ricarica(true);
}
