// create-archive FILE|URI: a new, empty archive, in a file or in an empty server database.
#include "archive/Dimostrazione.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

// Makes a new, empty archive from the single name on the command line. The name is checked for
// count, emptiness and a password before CreaArchivioVuoto gets it, and the task itself prints
// nothing on success.
void CreaArchivioOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Creates a new, empty archive with the three tables: a FILE, or the tables in an empty "
        "server database named by a postgresql:// URI. An existing FILE, or a database that holds "
        "any of the tables, is refused and left as it is."));
    l.Posizionale(QStringLiteral("FILE|URI"), QStringLiteral("The archive to create."),
                  Completa::File);
    l.OpzioneLingua();
}

int CreaArchivioCompito(Lettore& l) {
    const QStringList file = l.parser.positionalArguments();
    if (file.size() != 1 || file.constFirst().isEmpty())
        l.Rifiuta(Testo(T::UnArchivioDaCreare));
    // Has to come before the creation, so that an address carrying a password is refused with
    // nothing made.
    RifiutaPasswordNelComando(file.constFirst());
    CreaArchivioVuoto(file.constFirst());
    return 0;
}
