/*
 * Hands the import of a text file to LavoroInCorso as two functions, one that does the work and
 * one that turns the bytes read into gauge steps.
 */
#include "lists/ImportazioneInCorso.h"

#include "archive/Connessione.h"
#include "base/Testi.h"

#include <exception>

void ImportazioneInCorso::Avvia(const QString& archivio, const RichiestaImportazione& richiesta,
                                int massimo) {
    LavoroInCorso::Avvia(
        archivio,
        [richiesta](const Connessione& db, const Avanzamento& avanzamento) {
            try {
                return ImportaElenco(db, richiesta, avanzamento);
            } catch (const ::Errore&) {
                // Passed on unchanged, keeping its own type and text; only other standard
                // exceptions are wrapped below.
                throw;
            } catch (const std::exception& e) {
                throw ErroreImportazione(Testo(T::ErroreImportazione) + u'\n' +
                                         QString::fromLocal8Bit(e.what()));
            }
        },
        [passi = PassiIndicatore(massimo)](qint64 letti, qint64 totale) mutable {
            // The lambda is mutable because Passo moves its threshold from call to call.
            return passi.Passo(letti, totale);
        });
}
