#pragma once

#include "printing/SuperficieStampa.h"

#include <QFont>
#include <QPainter>
#include <memory>

class QPrinter;

// The print surface on Qt's printer: a system printer through CUPS (or the file that the
// printer dialog's "print to file" names), or one PDF file for printing without a dialog.
//
// On a printer, positions are measured from the printable area's top-left corner and each
// document is one print job. A PDF file has no margins, so positions are measured from the
// page's top-left corner; on the one-file PDF each document is one page of the file.
// A document on which nothing was drawn produces no job and no page.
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
    void PennaX(int millimetri) override { x = millimetri; }
    void PennaY(double millimetri) override { y = millimetri; }
    void StampaRiga(const QString& testo) override;
    void FineDocumento() override;
    bool DialogoStampante(bool annullaSegnalato) override;
    void Clessidra(bool attiva) override;

    // One-file PDF: ends the last page and writes the file; raises ErroreStampa when the
    // file could not be written.
    void Chiudi();
    // Whether anything has been written to the output (the file exists from then on).
    bool Iniziato() const { return iniziato; }
    QPrinter& Printer() { return *printer; }

private:
    void ApriPagina();
    double PixelPerMm() const;

    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    QFont carattere;
    bool pdfUnico = false;
    bool paginaAperta = false; // something drawn since the last end of document
    bool iniziato = false;
    bool clessidra = false;
    int pagine = 0;         // one-file PDF: pages finished
    int lavori = 0;         // printer: jobs since the printer dialog
    QString fileDelDialogo; // "print to file" name chosen in the dialog
    double x = 0;
    double y = 0;
};
