// copy-archive --from SOURCE --to TARGET: an archive moved whole, keys included, between files
// and server databases.
#include "archive/CopiaArchivio.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

int CopiaArchivioCompito(const QStringList& argomenti) {
    Lettore l(QStringLiteral("copy-archive"),
              QStringLiteral("Copies the three tables of an archive whole, keys included, so that "
                             "list numbers stay\nthe same. SOURCE and TARGET are each a file or a "
                             "server address. TARGET must be a\nnew file or a server database "
                             "that holds none of the tables; it is written whole or\nnot at all."));
    l.Valore(QStringLiteral("from"), QStringLiteral("SOURCE"), QStringLiteral("The archive read."));
    l.Valore(QStringLiteral("to"), QStringLiteral("TARGET"), QStringLiteral("The archive made."));
    l.Valore(QStringLiteral("language"), QStringLiteral("it|en"), AiutoLingua);
    if (l.Leggi(argomenti))
        return 0;
    l.NessunArgomento();
    const QString sorgente = l.Obbligatorio(QStringLiteral("from"));
    const QString destinazione = l.Obbligatorio(QStringLiteral("to"));
    RifiutaPasswordNelComando(destinazione);
    const Connessione db = ArchivioDelCompito(sorgente);
    const ConteggioCopia copiate = CopiaArchivio(db, destinazione);
    Scrivi(
        stdout,
        Testo(T::ArchivioCopiato).arg(copiate.modelli).arg(copiate.elenchi).arg(copiate.assegni));
    return 0;
}
