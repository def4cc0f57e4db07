#include "lists/ReportElenco.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "archive/Valori.h"
#include "base/Aiuti.h"
#include "base/Clessidra.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/FileUscita.h"
#include "printing/SuperficieQt.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <cmath>

namespace {

QPrinter* stampanteReport = nullptr;

std::optional<DefinizioneTabella> TabellaSchema(const QString& nome) {
    for (const DefinizioneTabella& t :
         {DefinizioneTipiAssegni(), DefinizioneElenchi(), DefinizioneDettaglioElenco()})
        if (t.nome == nome)
            return t;
    return std::nullopt;
}

std::optional<Campo> CampoSchema(const DefinizioneTabella& tabella, const QString& nome) {
    for (const Campo& c : tabella.campi)
        if (c.nome == nome)
            return c;
    return std::nullopt;
}

QChar SeparatoreDecimale(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u'.') : QChar(u',');
}

QString Importo(qint64 decimillesimi, Lingua lingua) {
    return FormattaImporto(Valuta::Testo(decimillesimi, SeparatoreDecimale(lingua)), lingua);
}

// A cheque whose amount the archive cannot hold stops the report: its total would be wrong.
[[noreturn]] void Illeggibile(int testo, const LettoreRighe& riga) {
    throw ErroreReport(Testo(testo) + u' ' +
                       QString::number(riga.Valore(QStringLiteral("Ordinale")).toLongLong()));
}

QString Cella(const Campo& campo, const LettoreRighe& riga, Lingua lingua) {
    const QVariant v = riga.Valore(campo.nome);
    if (v.isNull())
        return {};
    switch (campo.tipo) {
    case TipoCampo::Valuta:
        if (v.typeId() != QMetaType::LongLong)
            Illeggibile(900, riga);
        return Importo(v.toLongLong(), lingua);
    case TipoCampo::Data: {
        const QDate data = DataArchivio::Data(v);
        // The zero date is what a cheque imported without a date holds: it has none.
        if (!data.isValid() || data == DataArchivio::Zero)
            return data.isValid() ? QString() : v.toString();
        return data.toString(lingua == Lingua::Inglese ? QStringLiteral("MM/dd/yyyy")
                                                       : QStringLiteral("dd/MM/yyyy"));
    }
    default:
        return v.toString();
    }
}

// A text of the report file with %1, %2... replaced; a text without them is left as it is.
QString Componi(const QString& testo, const QStringList& valori) {
    QString risultato = testo;
    for (qsizetype i = valori.size(); i > 0; --i)
        risultato.replace(QStringLiteral("%%1").arg(i), valori[i - 1]);
    return risultato;
}

// Device units per millimetre.
double Scala(const QPaintDevice& d) {
    return d.logicalDpiY() / 25.4;
}

void Cella(QPainter& p, const QRectF& r, const QString& testo, Allineamento a, double spazio) {
    const QRectF dentro = r.adjusted(spazio, 0, -spazio, 0);
    const QString visibile =
        p.fontMetrics().elidedText(testo, Qt::ElideRight, int(std::floor(dentro.width())));
    const Qt::Alignment orizzontale = a == Allineamento::Destra   ? Qt::AlignRight
                                      : a == Allineamento::Centro ? Qt::AlignHCenter
                                                                  : Qt::AlignLeft;
    p.drawText(dentro, int(orizzontale | Qt::AlignVCenter), visibile);
}

} // namespace

QString NomeFileReport(Lingua lingua) {
    return lingua == Lingua::Inglese ? QStringLiteral("ElAsseEN.rpt")
                                     : QStringLiteral("ElAsse.rpt");
}

std::optional<ContenutoReport> PreparaReportElenco(const QString& database, qint32 elenco,
                                                   Lingua lingua) {
    const QString nome = NomeFileReport(lingua);
    const QString percorso = TrovaFileReport(nome);
    if (percorso.isEmpty())
        throw ErroreReport(Testo(964) + u' ' + nome);
    ContenutoReport c;
    c.definizione = LeggiFileReport(percorso);
    const DefinizioneReport& d = c.definizione;

    // The report's own formula, completed with the list number as the report engine's
    // callers always wrote it, then taken apart: only the number reaches the query, bound.
    const SelezioneReport selezione = LeggiSelezione(d.selezione + u' ' + QString::number(elenco));
    const std::optional<DefinizioneTabella> tabella = TabellaSchema(selezione.tabella);
    if (!tabella || selezione.tabella != d.tabella || !CampoSchema(*tabella, selezione.campo))
        throw ErroreReport(Testo(967),
                           QStringLiteral("{%1.%2}").arg(selezione.tabella, selezione.campo));
    QList<Campo> campi;
    for (const ColonnaReport& colonna : d.colonne) {
        const std::optional<Campo> campo = CampoSchema(*tabella, colonna.campo);
        if (!campo)
            throw ErroreReport(
                Testo(965) + u' ' + percorso,
                QStringLiteral("%1.%2: no such field").arg(d.tabella, colonna.campo));
        campi << *campo;
        c.titoli << TestoNumero(colonna.testo);
    }
    std::optional<Campo> campoTotale;
    if (!d.campoTotale.isEmpty()) {
        campoTotale = CampoSchema(*tabella, d.campoTotale);
        if (!campoTotale || campoTotale->tipo != TipoCampo::Valuta)
            throw ErroreReport(
                Testo(965) + u' ' + percorso,
                QStringLiteral("%1.%2: not an amount").arg(d.tabella, d.campoTotale));
    }
    if (!CampoSchema(*tabella, d.ordine))
        throw ErroreReport(Testo(965) + u' ' + percorso,
                           QStringLiteral("%1.%2: no such field").arg(d.tabella, d.ordine));

    const Connessione db = Connessione::Apri(database);
    const std::optional<QString> descrizione = DescrizioneElenco(db, QString::number(elenco));
    if (!descrizione)
        return std::nullopt;
    LettoreRighe righe =
        RigheDove(db, selezione.tabella, selezione.campo, selezione.valore, d.ordine);
    qint64 totale = 0;
    while (righe.Avanza()) {
        QStringList celle;
        for (const Campo& campo : campi)
            celle << Cella(campo, righe, lingua);
        c.righe << celle;
        if (campoTotale) {
            const QVariant v = righe.Valore(campoTotale->nome);
            if (v.isNull())
                continue;
            if (v.typeId() != QMetaType::LongLong)
                Illeggibile(900, righe);
            if (__builtin_add_overflow(totale, v.toLongLong(), &totale))
                Illeggibile(901, righe);
        }
    }
    if (c.righe.isEmpty())
        return std::nullopt;
    c.intestazione =
        Componi(TestoNumero(d.intestazione), {QString::number(elenco), descrizione->simplified()});
    if (d.conteggio)
        c.conteggio = Componi(TestoNumero(d.conteggio), {QString::number(c.righe.size())});
    if (campoTotale) {
        c.etichettaTotale = TestoNumero(d.testoTotale);
        c.totale = Importo(totale, lingua);
        for (int i = 0; i < d.colonne.size(); ++i)
            if (d.colonne[i].campo == d.campoTotale)
                c.colonnaTotale = i;
    }
    return c;
}

QList<int> Impagina(int righe, int capienza, int riepilogo) {
    if (capienza < riepilogo + 1)
        throw ErroreStampa(Testo(968), QStringLiteral("the page holds no row"));
    QList<int> pagine;
    int restanti = righe;
    while (restanti > capienza) {
        pagine << capienza;
        restanti -= capienza;
    }
    pagine << restanti;
    if (restanti + riepilogo > capienza)
        pagine << 0;
    return pagine;
}

int DisegnaReport(QPagedPaintDevice& dispositivo, const ContenutoReport& c) {
    const DefinizioneReport& d = c.definizione;
    const QPageLayout pagina(
        QPageSize(QPageSize::A4), d.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(d.margini[0], d.margini[1], d.margini[2], d.margini[3]), QPageLayout::Millimeter);
    if (!dispositivo.setPageLayout(pagina))
        throw ErroreStampa(Testo(968), QStringLiteral("the page cannot be set up"));
    QPainter p;
    if (!p.begin(&dispositivo))
        throw ErroreStampa(Testo(968), QStringLiteral("the printer cannot be opened"));

    const double mm = Scala(dispositivo);
    const QRectF area(QPointF(0, 0), pagina.paintRect(QPageLayout::Millimeter).size() * mm);
    QFont normale(d.carattere);
    normale.setStyleHint(QFont::SansSerif);
    normale.setPointSizeF(d.punti);
    QFont grassetto = normale;
    grassetto.setBold(true);
    QFont titolo = grassetto;
    titolo.setPointSizeF(d.punti * 4 / 3);

    const double riga = QFontMetricsF(normale, &dispositivo).height() * 1.4;
    const double altezzaTitolo = QFontMetricsF(titolo, &dispositivo).height() * 1.8;
    const double piede = riga * 1.5;
    const double spazio = 1.2 * mm;
    const int capienza = int((area.height() - altezzaTitolo - riga - piede) / riga);
    const QList<int> pagine = Impagina(int(c.righe.size()), capienza, 3);

    QList<double> x{0};
    for (const ColonnaReport& colonna : d.colonne)
        x << x.last() + colonna.larghezza * mm;
    auto rettangolo = [&](int i, double y) { return QRectF(x[i], y, x[i + 1] - x[i], riga); };
    const QPen linea(QColor(90, 90, 90), 0.2 * mm);
    const QPen sottile(QColor(190, 190, 190), 0.1 * mm);

    qsizetype prossima = 0;
    for (int n = 0; n < pagine.size(); ++n) {
        if (n > 0 && !dispositivo.newPage())
            throw ErroreStampa(Testo(968), QStringLiteral("no new page"));
        p.setPen(Qt::black);
        p.setFont(titolo);
        p.drawText(QRectF(0, 0, area.width(), altezzaTitolo), Qt::AlignLeft | Qt::AlignTop,
                   c.intestazione);
        double y = altezzaTitolo;
        p.fillRect(QRectF(0, y, x.last(), riga), QColor(230, 230, 230));
        p.setFont(grassetto);
        for (int i = 0; i < d.colonne.size(); ++i)
            Cella(p, rettangolo(i, y), c.titoli[i], d.colonne[i].allineamento, spazio);
        y += riga;
        p.setPen(linea);
        p.drawLine(QPointF(0, y), QPointF(x.last(), y));
        p.setFont(normale);
        for (int r = 0; r < pagine[n]; ++r, ++prossima) {
            p.setPen(Qt::black);
            for (int i = 0; i < d.colonne.size(); ++i)
                Cella(p, rettangolo(i, y), c.righe[prossima].value(i), d.colonne[i].allineamento,
                      spazio);
            y += riga;
            p.setPen(sottile);
            p.drawLine(QPointF(0, y), QPointF(x.last(), y));
        }
        if (n == pagine.size() - 1) {
            p.setPen(linea);
            p.drawLine(QPointF(0, y), QPointF(x.last(), y));
            y += riga;
            p.setPen(Qt::black);
            p.setFont(grassetto);
            p.drawText(QRectF(spazio, y, area.width(), riga), Qt::AlignLeft | Qt::AlignVCenter,
                       c.conteggio);
            if (c.colonnaTotale >= 0) {
                const QRectF sotto = rettangolo(c.colonnaTotale, y + riga);
                Cella(p, sotto, c.totale, Allineamento::Destra, spazio);
                p.drawText(QRectF(0, sotto.top(), sotto.left() - spazio, riga),
                           Qt::AlignRight | Qt::AlignVCenter, c.etichettaTotale);
            }
        }
        p.setPen(Qt::black);
        p.setFont(normale);
        p.drawText(QRectF(0, area.height() - riga, area.width(), riga), Qt::AlignCenter,
                   Componi(TestoNumero(d.pagine),
                           {QString::number(n + 1), QString::number(pagine.size())}));
    }
    if (!p.end())
        throw ErroreStampa(Testo(968), QStringLiteral("the document could not be finished"));
    return int(pagine.size());
}

void ReportSuPdf(const ContenutoReport& contenuto, const QString& pdf) {
    FileUscita file(pdf);
    file.Apri();
    {
        QPdfWriter scrittore(&file);
        scrittore.setResolution(600);
        scrittore.setTitle(contenuto.intestazione);
        scrittore.setCreator(QStringLiteral("Assegni"));
        DisegnaReport(scrittore, contenuto);
    }
    file.Conferma();
}

void ImpostaStampanteReport(QPrinter* stampante) {
    stampanteReport = stampante;
}

namespace {

QPrinter& StampanteDelReport() {
    if (stampanteReport)
        return *stampanteReport;
    if (auto* superficie = dynamic_cast<SuperficieQt*>(&Stampante()))
        return superficie->Printer();
    static QPrinter sistema(QPrinter::HighResolution);
    return sistema;
}

void Anteprima(const ContenutoReport& contenuto, const QString& titolo, Clessidra& clessidra) {
    QPrinter stampante(QPrinter::HighResolution);
    QPrintPreviewDialog anteprima(&stampante, QApplication::activeWindow());
    anteprima.setObjectName(QStringLiteral("anteprimaReport"));
    anteprima.setWindowTitle(titolo);
    std::optional<Errore> errore;
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
        try {
            DisegnaReport(*p, contenuto);
        } catch (const Errore& e) {
            errore = e;
        }
    });
    clessidra.Fine();
    anteprima.exec();
    if (errore)
        throw *errore;
}

void Esegui(qint32 elenco, DestinazioneReport destinazione, const QString& titolo) {
    Clessidra clessidra;
    const std::optional<ContenutoReport> contenuto =
        PreparaReportElenco(Stato().PercorsoDatabase, elenco, Stato().LinguaCorrente);
    if (!contenuto) {
        clessidra.Fine();
        MostraAvviso(62);
        return;
    }
    if (destinazione == DestinazioneReport::Anteprima) {
        Anteprima(*contenuto, titolo, clessidra);
        return;
    }
    QPrinter& stampante = StampanteDelReport();
    // "Print to file" in the printer dialog: the file is written whole or not at all.
    if (stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty()) {
        if (StessoFile(stampante.outputFileName(), Stato().PercorsoDatabase))
            throw ErroreStampa(Testo(903), stampante.outputFileName());
        ReportSuPdf(*contenuto, stampante.outputFileName());
        return;
    }
    const QPageLayout prima = stampante.pageLayout();
    stampante.setDocName(titolo);
    try {
        DisegnaReport(stampante, *contenuto);
    } catch (...) {
        stampante.setPageLayout(prima);
        throw;
    }
    // The printer keeps the page the user set up for the cheques.
    stampante.setPageLayout(prima);
}

} // namespace

void EseguiReportElenco(qint32 elenco, DestinazioneReport destinazione, const QString& titolo) {
    QString errore;
    try {
        Esegui(elenco, destinazione, titolo);
        return;
    } catch (const Errore& e) {
        errore = e.Messaggio();
    } catch (const std::exception& e) {
        errore = QString::fromLocal8Bit(e.what());
    }
    Messaggio(errore, Stile::Errore);
}
