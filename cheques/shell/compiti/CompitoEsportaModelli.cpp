// export-models: the cheque models of an archive to a JSON file.
#include "archive/LuogoArchivio.h"
#include "base/FileIntero.h"
#include "base/FileSicuri.h"
#include "base/Testi.h"
#include "models/FileModelli.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

#include <optional>

namespace {

// Writes the cheque models of an archive to a JSON file. The task function reads the options,
// opens the archive, checks the output path and only then has EsportaModelli build the bytes,
// which ScriviFileIntero puts on disk. In there each step runs only while the code is still 0, and
// Conferma comes last, so a failed write is not confirmed; the first code that is not 0 gives the
// error its detail.
void ScriviFileIntero(const QString& percorso, const QByteArray& dati) {
    FileIntero file(percorso);
    int codice = file.Apri();
    if (codice == 0)
        codice = file.Scrivi(dati.constData(), dati.size());
    if (codice == 0)
        codice = file.Conferma();
    if (codice != 0)
        throw ErroreComando(Testo(T::FileNonScritto) + QStringLiteral(" \"%1\"\n").arg(percorso) +
                            DettaglioScrittura(codice));
}

} // namespace

void EsportaModelliOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Writes the cheque models of an archive to a JSON file: an array of objects, one a model, "
        "keyed by the field names of TipiAssegni. OUT is written whole or not at all."));
    l.Archivio();
    l.Valore(QStringLiteral("model"), QStringLiteral("DESCRIPTION"),
             QStringLiteral("Only the model with this description (letter case ignored); every "
                            "model when not given."));
    l.Valore(QStringLiteral("out"), QStringLiteral("OUT"),
             QStringLiteral("The JSON file to write; it may not be the archive."),
             Necessario(Completa::File));
    l.OpzioneLingua();
}

int EsportaModelliCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    const QString uscita = l.Obbligatorio(QStringLiteral("out"));
    // Unset stands for every model, so a --model given empty is refused rather than taken to mean
    // all of them.
    std::optional<QString> modello;
    if (l.parser.isSet(QStringLiteral("model")))
        modello = l.Obbligatorio(QStringLiteral("model"));
    const Connessione db = ArchivioDelCompito(database);
    // Must stand before the write: an OUT that names the archive would replace it with its own
    // export.
    if (SovrascriveArchivio(uscita, database))
        throw ErroreComando(Testo(T::FileModelliEDatabase) + QStringLiteral("\n") + uscita);
    ControllaUscita(uscita);
    // The bytes are complete in memory before the file is opened, so an export that throws leaves
    // OUT untouched.
    ScriviFileIntero(uscita, EsportaModelli(db, modello));
    return 0;
}
