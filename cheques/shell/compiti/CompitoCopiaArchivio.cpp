// copy-archive --from SOURCE --to TARGET: an archive moved whole, keys included, between files
// and server databases.
#include "archive/CopiaArchivio.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

// Copies one archive into a new one and prints how many rows went over. The source is opened here
// as a working archive, whereas the target stays a plain text that CopiaArchivio receives and
// creates. The counts it returns fill two lines, one for models, lists and cheques and one for the
// register.
void CopiaArchivioOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Copies an archive whole, keys included, so that list numbers stay the same: the three "
        "tables and the print register, its chain as it was. SOURCE and TARGET are each a file or "
        "a server address. TARGET must be a new file or a server database that holds none of the "
        "tables; it is written whole or not at all, as an archive of this program's version. "
        "SOURCE is read as it stood at one moment, while clerks work on it: a copy of a live "
        "file is a backup."));
    l.Valore(QStringLiteral("from"), QStringLiteral("SOURCE"), QStringLiteral("The archive read."),
             Necessario(Completa::File));
    l.Valore(QStringLiteral("to"), QStringLiteral("TARGET"), QStringLiteral("The archive made."),
             Necessario(Completa::File));
    l.OpzioneLingua();
}

int CopiaArchivioCompito(Lettore& l) {
    l.NessunArgomento();
    const QString sorgente = l.Obbligatorio(QStringLiteral("from"));
    const QString destinazione = l.Obbligatorio(QStringLiteral("to"));
    // The target does not pass through ArchivioDelCompito, so the password rule is applied to it
    // here, before the source is even opened.
    RifiutaPasswordNelComando(destinazione);
    const Connessione db = ArchivioDelCompito(sorgente);
    const ConteggioCopia copiate = CopiaArchivio(db, destinazione);
    Scrivi(
        stdout,
        Testo(T::ArchivioCopiato).arg(copiate.modelli).arg(copiate.elenchi).arg(copiate.assegni));
    Scrivi(stdout, Testo(T::RegistroCopiato).arg(copiate.registro));
    return 0;
}
