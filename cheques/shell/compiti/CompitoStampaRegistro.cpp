// print-register: the report of the print register, as the register's window prints it.
#include "base/Testi.h"
#include "printing/ReportRegistro.h"
#include "printing/SuperficieQt.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"
#include "shell/compiti/Stampa.h"

void StampaRegistroOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Prints the report of the print register to a PDF file, as the register's window prints "
        "it: the rows run by run, each run's state (an unfinished run must be checked by hand), "
        "the count and the total of the cheques printed and not voided."));
    l.Archivio();
    l.OpzioniFiltroRegistro();
    l.OpzionePdf();
    l.OpzioneLingua(QStringLiteral("The language of the report and of the messages; the user's "
                                   "choice when not given."));
}

// Both paths and the filter are read before the archive is opened; the report then gets the
// connection and the filter, and draws on the surface that StampaSuPdf makes.
int StampaRegistroCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    const QString pdf = l.PdfDato();
    const FiltroRegistro filtro = l.FiltroRegistroDato();
    const Connessione db = ArchivioDaStampare(database, pdf);
    // StampaSuPdf throws when a message was raised or no file was started, so 0 is returned only
    // after the surface was closed without error.
    StampaSuPdf(pdf,
                [&](SuperficieQt& superficie) { StampaReportRegistro(db, filtro, superficie); });
    return 0;
}
