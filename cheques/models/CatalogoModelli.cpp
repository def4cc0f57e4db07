#include "models/CatalogoModelli.h"

#include "archive/Connessione.h"
#include "archive/Ricerche.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FrmModificaModello.h"
#include "models/FrmNuovoModello.h"

EsitoModelli NuovoModello(QWidget* genitore) {
    FrmNuovoModello dialogo(genitore);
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
    FrmModificaModello dialogo(genitore);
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
    if (IndiciModelli(vista, descrizione).isEmpty()) {
        MostraAvviso(T::ModelloInesistente);
        return EsitoModelli::Fuoco();
    }
    if (Messaggio(Testo(T::ConfermaEliminaModulo), Stile::SiNo) != Risposta::Si)
        return {};
    if (CancellaModelli(vista, descrizione) == 0) {
        MostraAvviso(T::ModelloInesistente);
        return {};
    }
    Messaggio(Testo(T::CancellazioneEseguita), Stile::OK);
    return EsitoModelli::Ricarica(true);
}
