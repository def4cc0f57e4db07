// verify-register: the walk of the print register's chain.
#include "archive/Registro.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

void VerificaRegistroOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Checks the print register's chain of hashes, row after row: prints \"N rows, whole\" and "
        "gives 0, or names the first row changed, removed or put out of place and gives 1."));
    l.Archivio();
    l.OpzioneLingua();
}

// VerificaCatena does the walk; this task picks the way its message leaves: thrown as
// ErroreComando when the chain is not whole, written to standard output when it is.
int VerificaRegistroCompito(Lettore& l) {
    l.NessunArgomento();
    const Connessione db = ArchivioDelCompito(l.ArchivioDato());
    const VerificaRegistro esito = VerificaCatena(db);
    if (!esito.Integro())
        throw ErroreComando(esito.Messaggio());
    Scrivi(stdout, esito.Messaggio());
    return 0;
}
