#pragma once

// What the printing tasks share: the options that move the print, the checks of
// the archive and of the PDF file, and the run on a PDF surface.
#include "archive/Connessione.h"
#include "base/Impostazioni.h"

#include <QString>
#include <functional>

class Lettore;
class SuperficieQt;

// --offset-x, --offset-y and --language, with the help of a task that prints.
void OpzioniSpostamento(Lettore& l);
// What --offset-x and --offset-y give: a PDF file has no calibration of its own.
Calibrazione Spostamento(const Lettore& l);

// The archive to print from, and the PDF file it is printed to, which is never the archive.
Connessione ArchivioDaStampare(const QString& database, const QString& pdf);

// Runs `stampa` on a surface that writes `pdf`, answering the new-sheet question with OK; any
// message is a refusal, and a run that wrote no file printed nothing.
void StampaSuPdf(const QString& pdf, const std::function<void(SuperficieQt&)>& stampa);
