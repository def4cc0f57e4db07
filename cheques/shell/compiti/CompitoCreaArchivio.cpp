// create-archive FILE: a new, empty archive.
#include "archive/Dimostrazione.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

int CreaArchivioCompito(const QStringList& argomenti) {
    Lettore l(QStringLiteral("create-archive"),
              QStringLiteral("Creates a new, empty archive with the three tables.\nAn existing "
                             "FILE is refused and left as it is."));
    l.Posizionale(QStringLiteral("FILE"), QStringLiteral("The archive to create."));
    if (l.Leggi(argomenti))
        return 0;
    const QStringList file = l.parser.positionalArguments();
    if (file.size() != 1 || file.constFirst().isEmpty())
        l.Rifiuta(QStringLiteral("create-archive needs one FILE"));
    CreaArchivioVuoto(file.constFirst());
    return 0;
}
