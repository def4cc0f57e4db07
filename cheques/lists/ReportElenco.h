#pragma once

#include "base/Lingua.h"
#include "lists/FileReport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class Connessione;
class QPagedPaintDevice;
class QPrinter;

// Where the list report goes.
enum class DestinazioneReport { Anteprima, Stampante };

// The cheques of a report, copied from the archive when the report is prepared: each
// drawing reads them again, row after row, as the list stood then.
class RigheCopiate;

// The report of one list, read from the archive and ready to draw: its texts, and its rows
// streamed from their copy, never all held at once.
struct ContenutoReport {
    DefinizioneReport definizione;
    QString intestazione; // the heading of every page
    QStringList titoli;   // the column headers
    qint64 quante = 0;    // the count of cheques
    QList<bool> numeri;   // per column: it holds numbers, which are never cut nor wrapped
    QString conteggio;    // the count of cheques, as printed
    QString etichettaTotale;
    QString totale;         // the sum of the total's field, as printed
    int colonnaTotale = -1; // the column the total stands under; -1 for none
    std::shared_ptr<const RigheCopiate> righe;
};

// Reads the report's rows in order, one at a time, handing each its cells, one a column.
// Raises ErroreArchivio.
void LeggiRigheReport(const ContenutoReport& contenuto,
                      const std::function<void(const QStringList&)>& riga);

// The name of the report file of a language.
QString NomeFileReport(Lingua lingua);

// Reads the report file of the language (working folder first), turns its selection formula
// for list `elenco` into a bound query and copies the list's cheques, in the order the file
// asks, in one short reading that locks nobody out; counts and sums them. Nothing when the list
// does not exist or holds no cheque. Raises ErroreReport for a missing or malformed report file or
// a formula it refuses, ErroreArchivio when the archive fails.
std::optional<ContenutoReport> PreparaReportElenco(const Connessione& archivio, qint32 elenco,
                                                   Lingua lingua);

// How many rows each page holds, given each row's height: as many as fit in `capienza`, the
// last page with room for the `riepilogo` height of the summary below its rows (a page of its
// own when it does not fit). At least one page. Raises ErroreStampa when a row or the summary
// is taller than a page.
QList<int> Impagina(const QList<double>& altezze, double capienza, double riepilogo);

// Draws the report page after page on a printer or a PDF writer, reading its rows three times:
// the widths of the numbers, the height of each row (all that is kept of it), the pages; the
// heading and the column headers on every page, "page N of M" at the foot of each, the count and
// the total after the last row. A column of numbers is widened to its widest value of the whole
// list (the total included), the text columns narrowed to leave it room on the page; a text wider
// than its column goes on in the lines below, within its row. Returns the number of pages. Raises
// ErroreStampa when the device cannot be drawn on or the numbers do not fit the page.
// `avanzamento`, when given, hears the pages drawn of all: what it raises ends the report, a
// printer's job thrown away.
using AvanzamentoReport = std::function<void(qint64 pagine, qint64 totale)>;
int DisegnaReport(QPagedPaintDevice& dispositivo, const ContenutoReport& contenuto,
                  const AvanzamentoReport& avanzamento = {});

// Writes the report as one PDF file, whole or not at all. Raises ErroreStampa.
void ReportSuPdf(const ContenutoReport& contenuto, const QString& pdf,
                 const AvanzamentoReport& avanzamento = {});

// Runs the list report of list `elenco` on the open archive, in the current language: a
// preview window titled `titolo`, or the printer the print surface's dialog chose. Shows its
// own messages (T::NessunAssegnoDaStampare for a list without cheques, the stop message when the
// report file or the printer fails); raises nothing.
void EseguiReportElenco(const Connessione& archivio, qint32 elenco, DestinazioneReport destinazione,
                        const QString& titolo);

// The printer the report goes to; nullptr (the default) is the print surface's printer.
void ImpostaStampanteReport(QPrinter* stampante);
