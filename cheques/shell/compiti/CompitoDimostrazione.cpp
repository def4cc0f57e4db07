// --demo DIR: a folder with a demo archive and the Assegni.ini that names it.
#include "archive/Dimostrazione.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

// Has CreaDimostrazione fill one folder with a demo archive and prints the path it returns on
// standard output, where a script can pick it up.
void DimostrazioneOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral("Creates DIR with a demo archive, Dimostrazione.mdb, and the "
                                 "Assegni.ini that names it; prints the archive's path. A DIR that "
                                 "already holds either is refused and left as it is."));
    l.Posizionale(QStringLiteral("DIR"), QStringLiteral("The folder to create or fill."),
                  Completa::Cartella);
    l.OpzioneLingua();
}

int DimostrazioneCompito(Lettore& l) {
    const QStringList cartella = l.parser.positionalArguments();
    // Exactly one folder is taken; an empty name, such as a quoted shell variable that is not set,
    // is refused too.
    if (cartella.size() != 1 || cartella.constFirst().isEmpty())
        l.Rifiuta(Testo(T::UnaCartellaDemo));
    Scrivi(stdout, CreaDimostrazione(cartella.constFirst()));
    return 0;
}
