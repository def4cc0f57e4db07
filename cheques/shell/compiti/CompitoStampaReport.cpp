// print-report: the list report of one list, as "Stampa elenco" prints it, through the same
// runner.
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/ReportElenco.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"
#include "shell/compiti/Stampa.h"

void StampaReportOpzioni(Lettore& l) {
    l.Descrizione(
        QStringLiteral("Prints the list report of a list to a PDF file, as the main window's "
                       "\"Stampa elenco\" prints it. The report file (ElAsse.rpt, ElAsseEN.rpt) is "
                       "looked for in the current directory first, then in the program's data."));
    l.Archivio();
    l.OpzioneElenco();
    l.OpzionePdf();
    l.OpzioneLingua(QStringLiteral("The language of the report and of the messages; the user's "
                                   "choice when not given."));
}

// Turns the list option into a number, prepares the content from the archive, and goes on to the
// PDF only when there is content.
int StampaReportCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    const QString testoElenco = l.ElencoDato();
    const QString pdf = l.PdfDato();
    // The number is worked out from the option's text, before the archive is opened.
    const qint32 elenco = l.NumeroElenco(testoElenco);

    const Connessione db = ArchivioDaStampare(database, pdf);
    // The language comes from Stato(), not from l, so it must already be the wanted one when this
    // line runs.
    const std::optional<ContenutoReport> contenuto =
        PreparaReportElenco(db, elenco, Stato().LinguaCorrente);
    // An empty result means there is nothing to print: the task ends with an error and ReportSuPdf
    // is not called.
    if (!contenuto)
        throw ErroreComando(Testo(T::NessunAssegnoDaStampare));
    ReportSuPdf(*contenuto, pdf);
    return 0;
}
