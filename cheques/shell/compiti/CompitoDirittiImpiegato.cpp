// grant-clerk --database URI ROLE [--read-only]: a role on a server archive given exactly a
// clerk's rights (or a reader's), by the archive's owner.
#include "archive/Diritti.h"
#include "archive/Indirizzi.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

// Gives a database role the rights of a clerk or of a reader and lists the statements that did it.
// The role is the one plain argument and the archive an option; both are checked before the
// connection is opened. DaiDiritti then does the granting, and what it returns is printed under a
// line that names the role.
void DirittiImpiegatoOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Gives a role exactly a clerk's rights on a server archive: to read, add, change and "
        "delete models, lists and cheques, and to read and add to the print register, never to "
        "change or delete its rows. With --read-only, a reader's: to read and print reports, "
        "writing nothing. What the role had on the archive's tables is replaced; CONNECT and "
        "TEMPORARY on the database and USAGE on the schema are granted where it lacks them. "
        "Prints each GRANT it ran. Run by the archive's owner; ROLE is the role's name as the "
        "server keeps it, letter case included."));
    l.Archivio();
    l.Posizionale(QStringLiteral("ROLE"), QStringLiteral("The role given the rights."));
    l.Interruttore(QStringLiteral("read-only"),
                   QStringLiteral("A reader's rights instead of a clerk's."));
    l.OpzioneLingua();
}

int DirittiImpiegatoCompito(Lettore& l) {
    const QStringList ruolo = l.parser.positionalArguments();
    // The second word is named in the refusal, which shows where an unquoted name broke: for front
    // desk, the word reported is desk.
    if (ruolo.size() > 1)
        l.Rifiuta(Testo(T::ArgomentoInatteso).arg(ruolo[1]));
    if (ruolo.isEmpty() || ruolo.constFirst().isEmpty())
        l.Rifiuta(Testo(T::UnRuoloDaAutorizzare));
    const QString database = l.ArchivioDato();
    // Roles and grants exist only on a server, so a file archive is refused before it is opened.
    if (!IndirizzoServer(database))
        throw ErroreComando(Testo(T::DirittiSoloSuServer));
    const Connessione db = ArchivioDelCompito(database);
    const bool lettore = l.parser.isSet(QStringLiteral("read-only"));
    const QStringList concessi =
        DaiDiritti(db, ruolo.constFirst(), lettore ? Incarico::Lettore : Incarico::Impiegato);
    Scrivi(stdout,
           Testo(lettore ? T::DirittiLettore : T::DirittiImpiegato).arg(ruolo.constFirst()));
    // The closing semicolon makes each line a complete SQL statement.
    for (const QString& grant : concessi)
        Scrivi(stdout, QStringLiteral("    ") + grant + u';');
    return 0;
}
