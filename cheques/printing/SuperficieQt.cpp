#include "printing/SuperficieQt.h"

#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/FileUscita.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace {

constexpr double MmPerPollice = 25.4;

// The k-th file of a "print to file" run: a.pdf, a-2.pdf, a-3.pdf... so that one job per
// sheet never overwrites the sheets already printed.
QString FileLavoro(const QString& base, int lavoro) {
    if (lavoro <= 1)
        return base;
    const QFileInfo info(base);
    const QString suffisso = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.path() + QLatin1Char('/') + info.completeBaseName() +
           QStringLiteral("-%1").arg(lavoro) + suffisso;
}

} // namespace

SuperficieQt::SuperficieQt() : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    carattere.setPointSize(8);
}

SuperficieQt::SuperficieQt(const QString& filePdf)
    : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), pdfUnico(true),
      filePdf(filePdf) {
    // The printer is only measured with and gives the page: the file is written apart.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    carattere.setPointSize(8);
}

SuperficieQt::~SuperficieQt() {
    ScartaLavoro();
    if (clessidra)
        QGuiApplication::restoreOverrideCursor();
}

bool SuperficieQt::SuFile() const {
    if (pagine)
        return false;
    return pdfUnico ||
           (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty());
}

double SuperficieQt::PixelPerMm() const {
    return printer->resolution() / MmPerPollice;
}

void SuperficieQt::DimensioneCarattere(int punti) {
    carattere.setPointSize(punti > 0 ? punti : 1);
    if (painter.isActive())
        painter.setFont(carattere);
}

double SuperficieQt::LarghezzaTesto(const QString& testo) {
    if (testo.isEmpty())
        return 0;
    // The PDF writer draws at the printer's resolution, so the printer measures for both.
    const QFontMetricsF metriche(carattere, printer.get());
    return metriche.horizontalAdvance(testo) / PixelPerMm();
}

void SuperficieQt::Fallito(const ErroreStampa& errore) {
    ScartaLavoro();
    if (pdfUnico && !guasto)
        guasto = errore;
    throw errore;
}

void SuperficieQt::IniziaLavoro() {
    if (guasto)
        throw *guasto;
    if (!SuFile()) {
        if (!painter.begin(printer.get()))
            throw ErroreStampa(Testo(893) + QStringLiteral(" \"%1\"").arg(printer->printerName()));
        if (!pagine)
            ++lavori;
        return;
    }
    const QString destinazione =
        pdfUnico ? filePdf : FileLavoro(printer->outputFileName(), lavori + 1);
    // Printing over the archive would destroy it.
    const QString archivio = Stato().PercorsoDatabase;
    if (!archivio.isEmpty() && StessoFile(destinazione, archivio))
        Fallito(ErroreStampa(Testo(903) + QStringLiteral(" \"%1\"").arg(destinazione)));
    file = std::make_unique<FileUscita>(destinazione);
    try {
        file->Apri();
    } catch (const ErroreStampa& e) {
        Fallito(e);
    }
    pdf = std::make_unique<QPdfWriter>(file.get());
    pdf->setPageLayout(printer->pageLayout());
    pdf->setResolution(printer->resolution());
    pdf->setTitle(printer->docName());
    pdf->setCreator(printer->creator());
    if (!painter.begin(pdf.get()))
        Fallito(ErroreStampa(Testo(893) + QStringLiteral(" \"%1\"").arg(destinazione)));
    ++lavori;
}

void SuperficieQt::FineLavoro() {
    const bool finito = painter.end();
    pdf.reset();
    if (!file) {
        if (!finito)
            throw ErroreStampa(Testo(892));
        iniziato = true;
        return;
    }
    if (!finito)
        Fallito(ErroreStampa(Testo(895) + QStringLiteral(" \"%1\"").arg(file->Destinazione())));
    try {
        file->Conferma();
    } catch (const ErroreStampa& e) {
        Fallito(e);
    }
    file.reset();
    iniziato = true;
}

void SuperficieQt::ScartaLavoro() {
    paginaAperta = false;
    pagine = false; // a preview cut short leaves the printer printing one job per sheet
    if (painter.isActive()) {
        // A job cut short must not reach the printer half drawn.
        if (!file)
            printer->abort();
        if (painter.isActive())
            painter.end();
    }
    pdf.reset();
    file.reset(); // removes the temporary
}

void SuperficieQt::ApriPagina() {
    if (paginaAperta)
        return;
    if (!painter.isActive()) {
        IniziaLavoro();
    } else if (pagine) {
        if (!printer->newPage())
            Fallito(ErroreStampa(Testo(894)));
    } else if (pdfUnico) {
        if (!pdf->newPage())
            Fallito(ErroreStampa(Testo(894)));
        // The pages written so far have just gone out: stop at the first failed write.
        if (file->Fallito())
            Fallito(ErroreStampa(Testo(895) + QStringLiteral(" \"%1\"").arg(file->Destinazione())));
    }
    painter.setFont(carattere);
    painter.setPen(Qt::black);
    paginaAperta = true;
}

void SuperficieQt::StampaRiga(const QString& testo) {
    ApriPagina();
    const double k = PixelPerMm();
    const QFontMetricsF metriche(carattere, printer.get());
    // Qt draws at the baseline; the pen stands at the text's top.
    painter.drawText(QPointF(x * k, y * k + metriche.ascent()), testo);
    x = 0;
    y += metriche.lineSpacing() / k;
}

void SuperficieQt::TracciaLinea(double x1, double y1, double x2, double y2) {
    ApriPagina();
    const double k = PixelPerMm();
    constexpr double SpessoreMm = 0.2;
    painter.save();
    painter.setPen(QPen(Qt::black, SpessoreMm * k, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
    painter.restore();
}

void SuperficieQt::FineDocumento() {
    if (!paginaAperta)
        return; // nothing drawn: no job, no page
    paginaAperta = false;
    if (pdfUnico || pagine)
        return; // the page stays in the one file or job
    FineLavoro();
}

void SuperficieQt::AnnullaDocumento() {
    if (!painter.isActive())
        return;
    ScartaLavoro();
    if (pdfUnico && !guasto)
        guasto = ErroreStampa(Testo(892));
}

void SuperficieQt::PagineInUnLavoro() {
    ScartaLavoro();
    pagine = true;
    // What prints from the preview is a new run: its sheets are named from the first file.
    lavori = 0;
}

void SuperficieQt::Chiudi() {
    if (guasto) {
        ScartaLavoro();
        throw *guasto;
    }
    paginaAperta = false;
    pagine = false;
    if (painter.isActive())
        FineLavoro();
}

bool SuperficieQt::DialogoStampante(bool annullaSegnalato) {
    if (pdfUnico)
        return true;
    ScartaLavoro();
    // The pages asked for are the sheets of the run about to print; printer setup asks none,
    // and each run starts from every sheet.
    printer->setPrintRange(QPrinter::AllPages);
    QPrintDialog dialogo(printer.get());
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, annullaSegnalato);
    dialogo.setMinMax(1, 9999);
    const bool accettato = dialogo.exec() == QDialog::Accepted;
    lavori = 0;
    return accettato || !annullaSegnalato;
}

QString SuperficieQt::NomeStampante() const {
    return SuFile() ? QString() : printer->printerName();
}

std::optional<IntervalloFogli> SuperficieQt::FogliScelti() const {
    if (pdfUnico || printer->printRange() != QPrinter::PageRange || printer->fromPage() < 1)
        return std::nullopt;
    return IntervalloFogli{printer->fromPage(), std::max(printer->fromPage(), printer->toPage())};
}

void SuperficieQt::Clessidra(bool attiva) {
    if (pdfUnico || attiva == clessidra ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    clessidra = attiva;
    if (attiva)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
