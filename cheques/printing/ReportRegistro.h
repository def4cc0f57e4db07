#pragma once

#include "archive/Registro.h"

#include <QString>

class Connessione;
class SuperficieStampa;

// What a report of the register states besides its rows.
struct RiepilogoRegistro {
    qint64 righe = 0;    // the rows shown
    qint64 stampati = 0; // the printed and reprinted rows still on paper: not voided, not replaced
    qint64 totale = 0;   // their amounts, in ten-thousandths
    int pagine = 0;
};

// The report of the rows the filter shows, drawn on the surface in the language of the
// messages: a page is a document (SuperficieQt::PagineInUnLavoro makes them one job on a
// printer). On every page the title, the filter and the column headers, "page N of M" at its
// foot; the rows run by run, each run under a line with its state (an unfinished one says
// that its last sheet or its file must be checked by hand); after the last row the count and
// the total of the amounts printed and not voided. The rows are read twice, in one consistent
// reading, and never all held. Raises ErroreArchivio, and what the surface raises.
RiepilogoRegistro StampaReportRegistro(const Connessione& db, const FiltroRegistro& filtro,
                                       SuperficieStampa& superficie);
