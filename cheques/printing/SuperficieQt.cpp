#include "printing/SuperficieQt.h"

#include "archive/LuogoArchivio.h"
#include "base/Carattere.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/FileUscita.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr double MmPerPollice = 25.4;
// Texts whose width and drawings are remembered at one size before the memory starts again:
// a list's repeating texts stay, one-off payees do not pile up.
constexpr qsizetype TestiRicordati = 512;
// Shaped texts kept for drawing, and how often a text is drawn before it is kept shaped.
constexpr qsizetype FormeRicordate = 256;
constexpr int DisegniPerForma = 3;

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

// The files of an earlier run to `base` beyond its first: a-2.pdf, a-3.pdf... as FileLavoro
// names them, regular files only (anything else is refused when the run reaches it).
QStringList AltriFileLavoro(const QString& base) {
    const QFileInfo info(base);
    const QString suffisso = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QRegularExpression forma(QStringLiteral("^%1-([1-9][0-9]*)%2$")
                                       .arg(QRegularExpression::escape(info.completeBaseName()),
                                            QRegularExpression::escape(suffisso)));
    const QDir cartella = info.absoluteDir();
    QStringList trovati;
    for (const QString& nome : cartella.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QRegularExpressionMatch m = forma.match(nome);
        if (m.hasMatch() && m.captured(1).toLongLong() >= 2 &&
            FileRegolare(cartella.filePath(nome)))
            trovati << cartella.filePath(nome);
    }
    return trovati;
}

} // namespace

SuperficieQt::SuperficieQt()
    : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      carattere(CarattereProgramma(8)) {}

SuperficieQt::SuperficieQt(const QString& filePdf)
    : printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      carattere(CarattereProgramma(8)), pdfUnico(true), filePdf(filePdf) {
    // The printer is only measured with and gives the page: the file is written apart.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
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

double SuperficieQt::PixelPerMm() {
    if (pixelPerMm <= 0)
        pixelPerMm = printer->resolution() / MmPerPollice;
    return pixelPerMm;
}

SuperficieQt::Misure& SuperficieQt::MisureCorrenti() {
    if (correnti)
        return *correnti;
    const int punti = carattere.pointSize();
    auto trovate = misure.find(punti);
    if (trovate == misure.end()) {
        // The PDF writer draws at the printer's resolution, so the printer measures for both.
        trovate = misure.try_emplace(punti, carattere, printer.get()).first;
        trovate->second.caratteri.fill(-1);
    }
    correnti = &trovate->second;
    return *correnti;
}

QPrinter& SuperficieQt::Printer() {
    DimenticaMisure();
    return *printer;
}

void SuperficieQt::DimenticaMisure() {
    misure.clear();
    correnti = nullptr;
    pixelPerMm = 0;
}

void SuperficieQt::DimensioneCarattere(int punti) {
    const int valida = punti > 0 ? punti : 1;
    if (valida == carattere.pointSize())
        return;
    carattere.setPointSize(valida);
    correnti = nullptr;
    if (painter.isActive())
        painter.setFont(carattere);
}

void SuperficieQt::Disponi(Forma& forma, const QString& testo) {
    // One unwrapped line: its advance is the width QFontMetricsF gives, from the same shaping.
    QTextOption opzioni;
    opzioni.setWrapMode(QTextOption::NoWrap);
    const Misure& m = MisureCorrenti();
    forma.testo = testo;
    forma.riga.setFont(m.carattere);
    forma.riga.setText(testo);
    forma.riga.setTextOption(opzioni);
    forma.riga.setCacheEnabled(true);
    forma.riga.beginLayout();
    QTextLine riga = forma.riga.createLine();
    if (riga.isValid())
        riga.setLineWidth(std::numeric_limits<int>::max() / 256.0);
    forma.riga.endLayout();
    forma.disegnabile =
        riga.isValid() && riga.textLength() == testo.size() && riga.ascent() == m.metriche.ascent();
    forma.larghezza = (riga.isValid() && riga.textLength() == testo.size()
                           ? riga.horizontalAdvance()
                           : m.metriche.horizontalAdvance(testo)) /
                      PixelPerMm();
}

double SuperficieQt::LarghezzaTesto(const QString& testo) {
    if (testo.isEmpty())
        return 0;
    Misure& m = MisureCorrenti();
    if (const auto nota = m.larghezze.constFind(testo); nota != m.larghezze.constEnd())
        return *nota;
    Forma& forma = m.recenti[m.prossima];
    m.prossima = (m.prossima + 1) % m.recenti.size();
    Disponi(forma, testo);
    if (m.larghezze.size() >= TestiRicordati)
        m.larghezze.clear();
    m.larghezze.insert(testo, forma.larghezza);
    return forma.larghezza;
}

qsizetype SuperficieQt::InizioCheEntra(const QString& testo, double larghezza) {
    // A guess, then the true widths of the starts next to it, stepping away by doubling until
    // a start that fits and a longer one that does not are found, and halving between them.
    // The guess is where the whole text's own line crosses the width or, without it, where the
    // characters' advances add up to it: with a good guess two measures suffice.
    Misure& m = MisureCorrenti();
    const qsizetype n = testo.size();
    const double limite = larghezza * PixelPerMm();
    const Forma* intera = nullptr;
    for (const Forma& recente : m.recenti)
        if (recente.testo == testo && recente.riga.lineCount() == 1)
            intera = &recente;
    qsizetype k = 0;
    if (intera) {
        const QTextLine riga = intera->riga.lineAt(0);
        qsizetype alto = n; // the whole text is wider
        while (alto - k > 1) {
            const qsizetype meta = k + (alto - k) / 2;
            (riga.cursorToX(int(meta)) <= limite ? k : alto) = meta;
        }
    } else {
        double somma = 0;
        for (; k < n; ++k) {
            const char16_t c = testo[k].unicode();
            double avanzo = c < m.caratteri.size() ? m.caratteri[c] : -1;
            if (avanzo < 0) {
                avanzo = m.metriche.horizontalAdvance(testo[k]);
                if (c < m.caratteri.size())
                    m.caratteri[c] = avanzo;
            }
            somma += avanzo;
            if (somma > limite)
                break;
        }
    }
    const auto entra = [&](qsizetype lunghezza) {
        return lunghezza == 0 || LarghezzaTesto(testo.left(lunghezza)) <= larghezza;
    };
    // The start one longer than the guess is seldom drawn: measured without a layout.
    const auto entraSenzaForma = [&](qsizetype lunghezza) {
        const QString inizio = testo.left(lunghezza);
        if (const auto nota = m.larghezze.constFind(inizio); nota != m.larghezze.constEnd())
            return *nota <= larghezza;
        const double misura = m.metriche.horizontalAdvance(inizio) / PixelPerMm();
        if (m.larghezze.size() >= TestiRicordati)
            m.larghezze.clear();
        m.larghezze.insert(inizio, misura);
        return misura <= larghezza;
    };
    k = std::clamp<qsizetype>(k, 0, n - 1);
    qsizetype passo = 1;
    if (entra(k)) {
        if (k + 1 < n && !entraSenzaForma(k + 1))
            return k;
        while (k + passo < n && entra(k + passo)) {
            k += passo;
            passo *= 2;
        }
        return InizioTra(testo, larghezza, k, std::min(k + passo, n));
    }
    while (k - passo > 0 && !entra(k - passo)) {
        k -= passo;
        passo *= 2;
    }
    return InizioTra(testo, larghezza, std::max<qsizetype>(k - passo, 0), k);
}

void SuperficieQt::Fallito(const ErroreStampa& errore) {
    ScartaLavoro();
    if (pdfUnico && !guasto)
        guasto = errore;
    throw errore;
}

ErroreStampa SuperficieQt::ScritturaFallita() const {
    const QString testo =
        Testo(T::FileNonScritto) + QStringLiteral(" \"%1\"").arg(file->Destinazione());
    if (!file->Fallito())
        return ErroreStampa(testo);
    return ErroreStampa(testo, DettaglioScrittura(file->ErroreScrittura()));
}

void SuperficieQt::IniziaLavoro() {
    if (guasto)
        throw *guasto;
    if (!SuFile()) {
        // The printer writes a file of its own when the dialog chose one.
        if (printer->outputFormat() == QPrinter::PdfFormat &&
            !UscitaAmmessa(printer->outputFileName()))
            throw ErroreStampa(Testo(T::StampaSuFileNonNormale) +
                               QStringLiteral(" \"%1\"").arg(printer->outputFileName()));
        if (!painter.begin(printer.get()))
            throw ErroreStampa(Testo(T::ImpossibileStampareSu) +
                               QStringLiteral(" \"%1\"").arg(printer->printerName()));
        if (!pagine)
            ++lavori;
        return;
    }
    const QString destinazione =
        pdfUnico ? filePdf : FileLavoro(printer->outputFileName(), lavori + 1);
    // Printing over the archive would destroy it.
    if (SovrascriveArchivio(destinazione, archivio))
        Fallito(ErroreStampa(Testo(T::StampaSullArchivio) +
                             QStringLiteral(" \"%1\"").arg(destinazione)));
    if (!pdfUnico && lavori == 0)
        ChiediFileLavoro();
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
        Fallito(ErroreStampa(Testo(T::ImpossibileStampareSu) +
                             QStringLiteral(" \"%1\"").arg(destinazione)));
    ++lavori;
}

void SuperficieQt::FineLavoro() {
    const bool finito = painter.end();
    pdf.reset();
    if (!file) {
        if (!finito)
            throw ErroreStampa(Testo(T::ErroreStampa));
        iniziato = true;
        return;
    }
    if (!finito)
        Fallito(ScritturaFallita());
    try {
        file->Conferma();
    } catch (const ErroreStampa& e) {
        Fallito(e);
    }
    file.reset();
    iniziato = true;
    // The run's first file is in place: what is left of the earlier run's goes.
    for (const QString& vecchio : std::exchange(daTogliere, {}))
        QFile::remove(vecchio);
}

void SuperficieQt::ChiediFileLavoro() {
    // The printer dialog has asked about the first file; the others are the program's own.
    daTogliere = AltriFileLavoro(printer->outputFileName());
    // The archive is never taken away, whatever it is called.
    daTogliere.removeIf(
        [this](const QString& vecchio) { return SovrascriveArchivio(vecchio, archivio); });
    if (daTogliere.isEmpty())
        return;
    const bool attesa = clessidra;
    Clessidra(false);
    const Risposta risposta =
        Messaggio(Testo(T::FileStampaPrecedente) + u'\n' + daTogliere.join(u'\n') + u'\n' +
                      Testo(T::SostituireFileStampaPrecedente),
                  Stile::SiNoAvviso);
    Clessidra(attesa);
    if (risposta != Risposta::Si) {
        daTogliere.clear();
        throw StampaRinunciata();
    }
}

void SuperficieQt::ScartaLavoro() {
    paginaAperta = false;
    daTogliere.clear();
    consegnati.clear(); // the file given up never comes
    pagine = false;     // a preview cut short leaves the printer printing one job per sheet
    unico = false;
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
    } else if (pagine || (unico && !file)) {
        if (!printer->newPage())
            Fallito(ErroreStampa(Testo(T::PaginaNonAggiunta)));
    } else if (pdfUnico || unico) {
        if (!pdf->newPage())
            Fallito(ErroreStampa(Testo(T::PaginaNonAggiunta)));
        // The pages written so far are going out: stop at the first failed write.
        if (file->Fallito())
            Fallito(ScritturaFallita());
    }
    painter.setFont(carattere);
    painter.setPen(Qt::black);
    paginaAperta = true;
}

const SuperficieQt::Forma* SuperficieQt::FormaDa(Misure& m, const QString& testo) {
    // The texts just measured first: most of a cheque's own texts are among them.
    for (const Forma& recente : m.recenti)
        if (recente.testo == testo)
            return &recente;
    if (const auto forma = m.forme.constFind(testo); forma != m.forme.constEnd())
        return forma->get();
    // Laying a text out costs more than drawing it once or twice: only a text that keeps
    // coming back earns a layout of its own.
    int& volte = m.disegnati[testo];
    if (++volte < DisegniPerForma) {
        if (m.disegnati.size() >= TestiRicordati)
            m.disegnati.clear();
        return nullptr;
    }
    auto forma = std::make_shared<Forma>();
    Disponi(*forma, testo);
    if (m.forme.size() >= FormeRicordate)
        m.forme.clear();
    m.forme.insert(testo, forma);
    return forma.get();
}

void SuperficieQt::StampaRiga(const QString& testo) {
    ApriPagina();
    const double k = PixelPerMm();
    Misure& m = MisureCorrenti();
    // Drawn from the shaping it was measured with, or kept from earlier cheques.
    if (const Forma* forma = FormaDa(m, testo); forma && forma->disegnabile)
        forma->riga.draw(&painter, QPointF(x * k, y * k));
    else // Qt draws at the baseline; the pen stands at the text's top.
        painter.drawText(QPointF(x * k, y * k + m.metriche.ascent()), testo);
    x = 0;
    y += m.metriche.lineSpacing() / k;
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
    if (pdfUnico || pagine || unico)
        return; // the page stays in the one file or job
    FineLavoro();
}

void SuperficieQt::FoglioVuoto() {
    // A printer is fed no blank sheet; the one file keeps a page for it, so that its page k
    // is the run's sheet k.
    if (pdfUnico || (unico && SuFile()))
        ApriPagina();
}

void SuperficieQt::AnnullaDocumento() {
    if (!painter.isActive())
        return;
    ScartaLavoro();
    if (pdfUnico && !guasto)
        guasto = ErroreStampa(Testo(T::ErroreStampa));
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
    pagine = false;
    Consegna();
}

void SuperficieQt::Consegna() {
    paginaAperta = false;
    if (!painter.isActive()) {
        consegnati.clear();
        return;
    }
    FineLavoro();
    // The job is with the printer, the file whole and in place: what waited for it follows.
    for (const std::function<void()>& azione : std::exchange(consegnati, {}))
        azione();
}

void SuperficieQt::LavoroUnico() {
    // The one-file PDF is one file already.
    if (!pdfUnico)
        unico = true;
}

void SuperficieQt::ChiudiLavoroUnico() {
    if (!unico)
        return;
    unico = false;
    Consegna();
}

void SuperficieQt::QuandoConsegnati(std::function<void()> azione) {
    if ((pdfUnico || pagine || unico) && painter.isActive())
        consegnati << std::move(azione);
    else
        azione();
}

QString SuperficieQt::Destinazione() const {
    if (pdfUnico)
        return QFileInfo(filePdf).absoluteFilePath();
    if (SuFile())
        return QFileInfo(printer->outputFileName()).absoluteFilePath();
    return printer->printerName();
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
    DimenticaMisure(); // another printer measures otherwise
    lavori = 0;
    return accettato || !annullaSegnalato;
}

QString SuperficieQt::NomeStampante() const {
    return SuFile() ? QString() : printer->printerName();
}

QStringList SuperficieQt::Stampanti() const {
    return QPrinterInfo::availablePrinterNames();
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
