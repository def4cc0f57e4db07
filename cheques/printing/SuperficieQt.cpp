#include "printing/SuperficieQt.h"

#include "base/Testi.h"
#include "printing/ErroreStampa.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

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
    : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)), pdfUnico(true) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(filePdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    carattere.setPointSize(8);
}

SuperficieQt::~SuperficieQt() {
    if (painter.isActive())
        painter.end();
    if (clessidra)
        QGuiApplication::restoreOverrideCursor();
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
    const QFontMetricsF metriche(carattere, printer.get());
    return metriche.horizontalAdvance(testo) / PixelPerMm();
}

void SuperficieQt::ApriPagina() {
    if (paginaAperta)
        return;
    if (!painter.isActive()) {
        if (!pdfUnico && printer->outputFormat() == QPrinter::PdfFormat &&
            !fileDelDialogo.isEmpty())
            printer->setOutputFileName(FileLavoro(fileDelDialogo, lavori + 1));
        if (!painter.begin(printer.get())) {
            const QString destinazione = printer->outputFileName().isEmpty()
                                             ? printer->printerName()
                                             : printer->outputFileName();
            throw ErroreStampa(Testo(893) + QStringLiteral(" \"%1\"").arg(destinazione));
        }
        iniziato = true;
        ++lavori;
    } else if (pdfUnico) {
        if (!printer->newPage())
            throw ErroreStampa(Testo(894));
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

void SuperficieQt::FineDocumento() {
    if (!paginaAperta)
        return; // nothing drawn: no job, no page
    paginaAperta = false;
    if (pdfUnico) {
        ++pagine;
        return;
    }
    if (!painter.end())
        throw ErroreStampa(Testo(892));
}

void SuperficieQt::Chiudi() {
    paginaAperta = false;
    if (painter.isActive() && !painter.end())
        throw ErroreStampa(Testo(895) + QStringLiteral(" \"%1\"").arg(printer->outputFileName()));
}

bool SuperficieQt::DialogoStampante(bool annullaSegnalato) {
    if (pdfUnico)
        return true;
    if (painter.isActive())
        painter.end();
    paginaAperta = false;
    QPrintDialog dialogo(printer.get());
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    const bool accettato = dialogo.exec() == QDialog::Accepted;
    lavori = 0;
    fileDelDialogo =
        printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    return accettato || !annullaSegnalato;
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
