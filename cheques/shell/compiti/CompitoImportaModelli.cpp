// import-models: the cheque models of a JSON file added to an archive, all or none.
#include "base/FileSicuri.h"
#include "base/NomiFile.h"
#include "base/Testi.h"
#include "models/FileModelli.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

#include <optional>

// Adds the models of one JSON file to an archive. The file is checked for existence, kind and size
// and read into memory before the archive is opened; ImportaModelli then stores its models and
// returns how many there were.
void ImportaModelliOpzioni(Lettore& l) {
    l.Descrizione(
        QStringLiteral("Adds the cheque models of a JSON file written by export-models (one object "
                       "or an array) to an archive, in one transaction: a fault in any model "
                       "refuses the whole file and nothing is stored."));
    l.Archivio();
    l.OpzioneLingua();
    l.Posizionale(QStringLiteral("IN"), QStringLiteral("The JSON file of models."), Completa::File);
}

int ImportaModelliCompito(Lettore& l) {
    const QStringList file = l.parser.positionalArguments();
    if (file.size() != 1 || file.constFirst().isEmpty())
        l.Rifiuta(Testo(T::UnFileDiModelli));
    const QString database = l.ArchivioDato();
    const QString ingresso = file.constFirst();
    if (!Esiste(ingresso))
        throw ErroreComando(Testo(T::FileDaLeggereInesistente).arg(ingresso));
    // A folder, a FIFO or a device could block the read or never end it.
    constexpr qint64 massimo = 16 * 1024 * 1024;
    // Asks for one byte more than the limit, which tells a file that just fits from one that is
    // too long: 16777216 bytes pass, while a longer file gives 16777217 and is refused below. A
    // path that is no regular file is not read at all and ends as unreadable.
    const std::optional<QByteArray> json =
        FileRegolare(ingresso) ? LeggiInizioFile(ingresso, massimo + 1) : std::nullopt;
    if (!json)
        throw ErroreComando(Testo(T::FileNonLeggibile).arg(ingresso));
    if (json->size() > massimo)
        throw ErroreComando(Testo(T::FileOltre16MiB).arg(ingresso));
    const Connessione db = ArchivioDelCompito(database);
    const int aggiunti = ImportaModelli(db, *json);
    // Only 1 takes the singular message; 0 goes with the plural.
    Scrivi(stdout, Testo(aggiunti == 1 ? T::ModelloAggiunto : T::ModelliAggiunti).arg(aggiunti));
    return 0;
}
