// export-register: the print register, or the rows of a list or of some days, as CSV for
// scripts and auditors.
#include "archive/LuogoArchivio.h"
#include "archive/RegistroCsv.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

// Writes the chosen rows of the print register to a CSV file. The filter comes from the options
// that several tasks share and is read before the archive is opened, so a malformed date is
// refused without a connection. EsportaRegistro does the writing, once the output path has passed
// both checks.
void EsportaRegistroOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Writes the rows of the print register to a CSV file (RFC 4180, UTF-8), in the order they "
        "were written, under the header entry, run, run_state, event, at, user, host, destination, "
        "list, list_description, cheque_key, cheque, payee, amount, date, city, reason, model, "
        "sheet, serial, refers_to, void_reason. OUT is written whole or not at all."));
    l.Archivio();
    l.OpzioniFiltroRegistro();
    l.Valore(QStringLiteral("csv"), QStringLiteral("OUT"),
             QStringLiteral("The CSV file to write; it may not be the archive."),
             Necessario(Completa::File));
    l.OpzioneLingua();
}

int EsportaRegistroCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    const QString uscita = l.Obbligatorio(QStringLiteral("csv"));
    const FiltroRegistro filtro = l.FiltroRegistroDato();
    const Connessione db = ArchivioDelCompito(database);
    // An OUT that names the archive would have the export write over the rows it is reading, so
    // this must come before it.
    if (SovrascriveArchivio(uscita, database))
        throw ErroreComando(Testo(T::FileEArchivio).arg(uscita));
    ControllaUscita(uscita);
    EsportaRegistro(db, filtro, uscita);
    return 0;
}
