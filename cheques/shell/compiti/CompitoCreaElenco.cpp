// create-list: a new, empty list, as the main window's new-list dialog makes one; its number
// on standard output, for a script to import into or print.
#include "base/Testi.h"
#include "lists/RegoleElenchi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

void CreaElencoOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral("Adds a new, empty list to an archive and prints its number. The "
                                 "description is stored without the blanks at its ends; it may not "
                                 "be empty, longer than 100 characters or another list's."));
    l.Archivio();
    l.Valore(QStringLiteral("description"), QStringLiteral("TEXT"),
             QStringLiteral("The description of the new list."), Necessario());
    l.OpzioneLingua();
}

int CreaElencoCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    // An empty description is the window's refusal, not a missing option.
    if (!l.parser.isSet(QStringLiteral("description")))
        l.Rifiuta(Testo(T::OpzioneObbligatoria).arg(QStringLiteral("--description")));
    const QString descrizione = l.parser.value(QStringLiteral("description"));
    const Connessione db = ArchivioDelCompito(database);
    const std::variant<qint32, T> nuovo = CreaElenco(db, descrizione);
    if (const T* rifiuto = std::get_if<T>(&nuovo))
        throw ErroreComando(Testo(*rifiuto));
    Scrivi(stdout, QString::number(std::get<qint32>(nuovo)));
    return 0;
}
