#pragma once

#include "printing/ErroreStampa.h"
#include "printing/SuperficieStampa.h"

#include <QFont>
#include <QPainter>
#include <memory>
#include <optional>

class FileUscita;
class QPdfWriter;
class QPrinter;

// The print surface on Qt's printer: a system printer through CUPS (or the file that the
// printer dialog's "print to file" names), or one PDF file for printing without a dialog.
//
// On a printer, positions are measured from the printable area's top-left corner and each
// document is one print job. A PDF file has no margins, so positions are measured from the
// page's top-left corner; on the one-file PDF each document is one page of the file.
// A document on which nothing was drawn produces no job and no page.
//
// A PDF file is written under a temporary name beside it and takes its name only when the
// whole file has been written: on any failure, or when the surface goes away first, the file
// named stays as it was. The archive in use and anything that is not a regular file (a
// folder, a device) are refused as files to print to.
class SuperficieQt : public SuperficieStampa {
public:
    // The system's default printer.
    SuperficieQt();
    // One PDF file, A4, one page per document; the printer dialog is never shown and
    // reports OK; the mouse pointer is left alone. Call Chiudi to finish the file.
    explicit SuperficieQt(const QString& filePdf);
    ~SuperficieQt() override;

    void UnitaMillimetri() override {}
    void DimensioneCarattere(int punti) override;
    double LarghezzaTesto(const QString& testo) override;
    void PennaX(double millimetri) override { x = millimetri; }
    void PennaY(double millimetri) override { y = millimetri; }
    void StampaRiga(const QString& testo) override;
    void TracciaLinea(double x1, double y1, double x2, double y2) override;
    void FineDocumento() override;
    void AnnullaDocumento() override;
    bool DialogoStampante(bool annullaSegnalato) override;
    void Clessidra(bool attiva) override;
    QString NomeStampante() const override;
    std::optional<IntervalloFogli> FogliScelti() const override;

    // Until Chiudi (or a failure), every document is one page of a single job on the printer,
    // whatever file the printer dialog named: the pages of a print preview.
    void PagineInUnLavoro();

    // Ends the pages of a preview. One-file PDF: ends the last page and puts the file in
    // place. Raises ErroreStampa when the file could not be written, or when an earlier step
    // of this file failed or was abandoned; the file named is then as it was and no temporary
    // is left. With nothing drawn, writes nothing.
    void Chiudi();
    // Whether a file has been put in place (or a job sent to the printer).
    bool Iniziato() const { return iniziato; }
    QPrinter& Printer() { return *printer; }

private:
    bool SuFile() const;
    void ApriPagina();
    void IniziaLavoro();
    void FineLavoro();
    void ScartaLavoro();
    [[noreturn]] void Fallito(const ErroreStampa& errore);
    double PixelPerMm() const;

    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<FileUscita> file; // the PDF being written
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
    QFont carattere;
    bool pdfUnico = false;
    bool pagine = false; // documents as pages of one job on the printer
    QString filePdf;
    bool paginaAperta = false; // something drawn since the last end of document
    bool iniziato = false;
    bool clessidra = false;
    std::optional<ErroreStampa> guasto; // one-file PDF: why the file can no longer be written
    int lavori = 0;                     // jobs since the printer dialog
    double x = 0;
    double y = 0;
};
