#pragma once

#include "printing/ErroreStampa.h"
#include "printing/SuperficieStampa.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <array>
#include <map>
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
// named stays as it was. The archive the run named (ProteggiArchivio) and anything that is
// not a regular file (a folder, a device) are refused as files to print to.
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
    qsizetype InizioCheEntra(const QString& testo, double larghezza) override;
    void PennaX(double millimetri) override { x = millimetri; }
    void PennaY(double millimetri) override { y = millimetri; }
    void StampaRiga(const QString& testo) override;
    void TracciaLinea(double x1, double y1, double x2, double y2) override;
    void FineDocumento() override;
    void FoglioVuoto() override;
    void AnnullaDocumento() override;
    bool DialogoStampante(bool annullaSegnalato) override;
    void Clessidra(bool attiva) override;
    QString NomeStampante() const override;
    QStringList Stampanti() const override;
    std::optional<IntervalloFogli> FogliScelti() const override;
    // The one-file PDF's full path; a printer's file, as the printer dialog named it; or the
    // printer's name.
    QString Destinazione() const override;
    // On the one-file PDF, once Chiudi has put the file whole in place; never when it fails.
    void QuandoConsegnati(std::function<void()> azione) override;
    void LavoroUnico() override;
    void ChiudiLavoroUnico() override;
    void ProteggiArchivio(const QString& archivio) override { this->archivio = archivio; }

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
    // The printer; what was measured on it is measured again, as the caller may change it.
    QPrinter& Printer();

private:
    bool SuFile() const;
    void ApriPagina();
    void IniziaLavoro();
    void FineLavoro();
    // Ends the one job (or file) of a preview or a run fed from the tray, then runs what
    // waited for it.
    void Consegna();
    void ScartaLavoro();
    // A run to files whose earlier files are there asks once whether to replace them; raises
    // StampaRinunciata when not.
    void ChiediFileLavoro();
    [[noreturn]] void Fallito(const ErroreStampa& errore);
    // The file could not be written: its name and, when a write failed, why.
    ErroreStampa ScritturaFallita() const;
    double PixelPerMm();

    // A text laid out on one line: its width, and its glyphs to draw it with. Only a line with
    // the font's own ascent is drawn from it: drawText would put a taller line elsewhere.
    struct Forma {
        QString testo; // kept apart: the layout's own copy is slower to compare with
        QTextLayout riga;
        double larghezza = 0; // mm
        bool disegnabile = false;
    };
    // What measuring and drawing at one size need, made once per size for the printer in
    // use: building font metrics and shaping a text cost more than drawing it.
    struct Misure {
        Misure(const QFont& carattere, QPaintDevice* dispositivo)
            : carattere(carattere, dispositivo), metriche(carattere, dispositivo) {}
        QFont carattere; // at the device's resolution
        QFontMetricsF metriche;
        QHash<QString, double> larghezze;  // mm; texts that repeat (city, date, signature)
        std::array<double, 256> caratteri; // device units of single characters, <0 unknown
        // The texts measured last, kept laid out until they are drawn: a cheque measures a few
        // texts, then draws them.
        std::array<Forma, 16> recenti;
        size_t prossima = 0;
        QHash<QString, int> disegnati; // how often each text met lately was drawn
        // Texts drawn often (the city, the date, the signature), laid out once.
        QHash<QString, std::shared_ptr<const Forma>> forme;
    };
    Misure& MisureCorrenti();
    void Disponi(Forma& forma, const QString& testo);
    const Forma* FormaDa(Misure& misure, const QString& testo);
    void DimenticaMisure(); // the printer may have changed

    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<FileUscita> file; // the PDF being written
    std::unique_ptr<QPdfWriter> pdf;
    QPainter painter;
    QFont carattere; // the program's face (base/Carattere.h), whatever the system's default
    std::map<int, Misure> misure; // by point size
    Misure* correnti = nullptr;   // those of `carattere`
    double pixelPerMm = 0;        // 0 until asked of the printer
    bool pdfUnico = false;
    bool pagine = false; // documents as pages of one job on the printer
    bool unico = false;  // a run fed from the tray: one job, or one file written whole
    QString filePdf;
    QString archivio;          // never printed over
    bool paginaAperta = false; // something drawn since the last end of document
    bool iniziato = false;
    bool clessidra = false;
    std::optional<ErroreStampa> guasto; // one-file PDF: why the file can no longer be written
    int lavori = 0;                     // jobs since the printer dialog
    QStringList daTogliere; // an earlier run's files, removed once the first file is in place
    // One-file PDF: what waits for the file to be in place (QuandoConsegnati).
    QList<std::function<void()>> consegnati;
    double x = 0;
    double y = 0;
};
