#include "lists/ReportElenco.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Istantanea.h"
#include "archive/LavoroInCorso.h"
#include "archive/LettoreRighe.h"
#include "archive/LuogoArchivio.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "archive/Valori.h"
#include "base/Clessidra.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "lists/FinestraAvanzamento.h"
#include "printing/ErroreStampa.h"
#include "printing/FileUscita.h"
#include "printing/SuperficieQt.h"
#include "widgets/Geometria.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <array>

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

// A cheque whose amount the archive cannot hold stops the report: its total would be wrong.
[[noreturn]] void Illeggibile(T testo, const LettoreRighe& riga) {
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
            Illeggibile(T::ImportoIlleggibile, riga);
        return MostraImporto(v.toLongLong(), lingua);
    case TipoCampo::Data: {
        const QDate data = DataArchivio::Data(v);
        // The zero date is what a cheque imported without a date holds: it has none.
        if (!data.isValid() || data == DataArchivio::Zero)
            return data.isValid() ? QString() : v.toString();
        return MostraData(data, lingua);
    }
    default:
        return v.toString();
    }
}

// A text of the report file with %1 to %9 replaced by the values, in one pass: a "%1" inside
// a value (a list's description) stays as it is. A placeholder without a value is kept.
QString Componi(const QString& testo, const QStringList& valori) {
    QString risultato;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const int n = testo[i] == u'%' && i + 1 < testo.size() ? testo[i + 1].digitValue() : -1;
        if (n >= 1 && n <= valori.size()) {
            risultato += valori[n - 1];
            ++i;
        } else {
            risultato += testo[i];
        }
    }
    return risultato;
}

} // namespace

class RigheCopiate {
public:
    RigheCopiate(Connessione db_, const QString& sql, const QVariantList& valori,
                 QList<Campo> campi_, Lingua lingua_)
        : db(std::move(db_)), istantanea(std::make_unique<Istantanea>(db)),
          campi(std::move(campi_)), lingua(lingua_) {
        copia = istantanea->Copia(sql, valori);
        istantanea->Chiudi();
    }
    // A reading of the rows from the first, one at a time.
    class Lettura {
    public:
        explicit Lettura(const RigheCopiate& r) : righe(r), riga(r.db, r.copia) {}
        bool Avanza() {
            if (!riga.Avanza())
                return false;
            celle.clear();
            for (const Campo& campo : righe.campi)
                celle << Cella(campo, riga, righe.lingua);
            return true;
        }
        const QStringList& Celle() const { return celle; }
        // The row itself, for what its cells do not show.
        const LettoreRighe& Riga() const { return riga; }

    private:
        const RigheCopiate& righe;
        LettoreRighe riga;
        QStringList celle;
    };
    template <typename F> void Scorri(F&& f) const {
        for (Lettura l(*this); l.Avanza();)
            f(l.Celle(), l.Riga());
    }

private:
    Connessione db;
    std::unique_ptr<Istantanea> istantanea; // goes before the connection it reads on
    QString copia;                          // the query over the copy
    QList<Campo> campi;
    Lingua lingua;
};

void LeggiRigheReport(const ContenutoReport& contenuto,
                      const std::function<void(const QStringList&)>& riga) {
    contenuto.righe->Scorri([&](const QStringList& celle, const LettoreRighe&) { riga(celle); });
}

namespace {

// Device units per millimetre.
double Scala(const QPaintDevice& d) {
    return d.logicalDpiY() / 25.4;
}

// A text laid out in lines no wider than `larghezza`: a number on one line (its column is
// made wide enough), any other text broken at blanks, and a word wider than the column
// anywhere. Nothing is ever left out.
class TestoCella {
public:
    TestoCella(const QString& testo, const QFont& carattere, QPaintDevice& dispositivo,
               double larghezza, Allineamento a, bool numero)
        : impaginato(testo, carattere, &dispositivo) {
        QTextOption opzione(a == Allineamento::Destra   ? Qt::AlignRight
                            : a == Allineamento::Centro ? Qt::AlignHCenter
                                                        : Qt::AlignLeft);
        opzione.setWrapMode(numero ? QTextOption::NoWrap
                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
        impaginato.setTextOption(opzione);
        impaginato.beginLayout();
        for (QTextLine l = impaginato.createLine(); l.isValid(); l = impaginato.createLine()) {
            l.setLineWidth(larghezza);
            l.setPosition(QPointF(0, altezza));
            altezza += l.height();
        }
        impaginato.endLayout();
    }
    double Altezza() const { return altezza; }
    void Disegna(QPainter& p, const QPointF& origine) const { impaginato.draw(&p, origine); }

private:
    QTextLayout impaginato;
    double altezza = 0;
};

// The width of a text as the sum of its characters' advances in one font, each character
// measured once: no shaping. Kerning and ligatures make the laid-out width differ a little, so
// the sum is only trusted with a margin; a character outside the plain Latin letters, or one
// the font lacks, gives nothing and the text is laid out for real.
class Avanzamenti {
public:
    Avanzamenti(const QFont& carattere, QPaintDevice& dispositivo)
        : misura(carattere, &dispositivo) {
        avanzamento.fill(-1);
    }
    // At least as wide as the text laid out on one line, or nothing.
    std::optional<double> Limite(const QString& testo) {
        double somma = 0;
        for (QChar ch : testo) {
            const std::optional<double> a = Avanzamento(ch);
            if (!a)
                return std::nullopt;
            somma += *a;
        }
        return somma * 1.01 + 1;
    }
    // How many lines a text broken at blanks takes in a column `larghezza` wide, found with
    // the widths the laid-out text may have at least and at most: when both agree, so does the
    // layout. Nothing when they differ, when a word is wider than the column, or when the text
    // holds a character that could break a line elsewhere than at a blank.
    std::optional<int> Righe(const QString& testo, double larghezza) {
        int righe[2] = {1, 1};
        double usata[2] = {0, 0}; // the words on the line so far, and the blanks between them
        double blanchi = 0, parola = 0;
        bool inizio = true;
        auto chiudiParola = [&]() -> bool {
            for (int k = 0; k < 2; ++k) {
                const double p = k ? parola * 1.01 + 1 : parola * 0.95 - 1;
                const double b = k ? blanchi * 1.01 + 1 : std::max(0.0, blanchi * 0.95 - 1);
                if (p > larghezza)
                    return false;
                if (inizio || usata[k] + b + p <= larghezza) {
                    usata[k] += b + p;
                } else {
                    ++righe[k];
                    usata[k] = p;
                }
            }
            inizio = false;
            blanchi = parola = 0;
            return true;
        };
        for (qsizetype i = 0; i < testo.size(); ++i) {
            const QChar ch = testo[i];
            const std::optional<double> a = Avanzamento(ch);
            if (!a)
                return std::nullopt;
            if (ch == u' ') {
                if (parola > 0 && !chiudiParola())
                    return std::nullopt;
                blanchi += *a;
                continue;
            }
            // Letters, digits and '&' start a word after blanks; '.', ',', '\'' and a '/' between
            // digits never break one, nor may a line break before them.
            const bool lettera = ch.isLetterOrNumber() || ch == u'&';
            const bool frazione = ch == u'/' && i > 0 && testo[i - 1].isDigit() &&
                                  i + 1 < testo.size() && testo[i + 1].isDigit();
            if (!lettera && !frazione && ch != u'.' && ch != u',' && ch != u'\'')
                return std::nullopt;
            if (parola == 0 && blanchi > 0 && !lettera)
                return std::nullopt;
            parola += *a;
        }
        if (parola > 0 && !chiudiParola())
            return std::nullopt;
        if (righe[0] != righe[1])
            return std::nullopt;
        return righe[0];
    }
    // As Limite, laying the text out when the sum cannot be trusted.
    double Larghezza(const QString& testo) {
        const std::optional<double> l = Limite(testo);
        return l ? *l : misura.horizontalAdvance(testo);
    }

private:
    std::optional<double> Avanzamento(QChar ch) {
        const char16_t u = ch.unicode();
        if (u < u' ' || (u >= 0x7f && u <= 0xa0) || u == 0xad || u >= avanzamento.size())
            return std::nullopt;
        double& a = avanzamento[u];
        if (a < 0)
            a = misura.inFont(ch) ? misura.horizontalAdvance(ch) : Sconosciuto;
        if (a == Sconosciuto)
            return std::nullopt;
        return a;
    }
    static constexpr double Sconosciuto = -2;
    const QFontMetricsF misura;
    std::array<double, 0x250> avanzamento; // up to the end of the Latin letters
};

} // namespace

QString NomeFileReport(Lingua lingua) {
    return lingua == Lingua::Inglese ? QStringLiteral("ElAsseEN.rpt")
                                     : QStringLiteral("ElAsse.rpt");
}

std::optional<ContenutoReport> PreparaReportElenco(const Connessione& archivio, qint32 elenco,
                                                   Lingua lingua) {
    const QString nome = NomeFileReport(lingua);
    const QString percorso = TrovaFileReport(nome);
    if (percorso.isEmpty())
        throw ErroreReport(Testo(T::FileReportNonTrovato) + u' ' + nome);
    ContenutoReport c;
    c.definizione = LeggiFileReport(percorso);
    const DefinizioneReport& d = c.definizione;

    // The report's own formula, completed with the list number as the report engine's
    // callers always wrote it, then taken apart: only the number reaches the query, bound.
    const SelezioneReport selezione = LeggiSelezione(d.selezione + u' ' + QString::number(elenco));
    const std::optional<DefinizioneTabella> tabella = TabellaSchema(selezione.tabella);
    if (!tabella || selezione.tabella != d.tabella || !CampoSchema(*tabella, selezione.campo))
        throw ErroreReport(Testo(T::FormulaCampoInesistente),
                           QStringLiteral("{%1.%2}").arg(selezione.tabella, selezione.campo));
    auto malformato = [&](T testo, const QString& campo) {
        return ErroreReport(Testo(T::FileReportNonValido) + u' ' + percorso,
                            Testo(testo).arg(d.tabella + u'.' + campo));
    };
    QList<Campo> campi;
    for (const ColonnaReport& colonna : d.colonne) {
        const std::optional<Campo> campo = CampoSchema(*tabella, colonna.campo);
        if (!campo)
            throw malformato(T::CampoInesistente, colonna.campo);
        campi << *campo;
        c.titoli << TestoNumero(colonna.testo);
        c.numeri << (campo->tipo != TipoCampo::Testo);
    }
    std::optional<Campo> campoTotale;
    if (!d.campoTotale.isEmpty()) {
        campoTotale = CampoSchema(*tabella, d.campoTotale);
        if (!campoTotale || campoTotale->tipo != TipoCampo::Valuta)
            throw malformato(T::NonUnImporto, d.campoTotale);
    }
    if (!CampoSchema(*tabella, d.ordine))
        throw malformato(T::CampoInesistente, d.ordine);

    Connessione db = archivio;
    const std::optional<QString> descrizione = DescrizioneElenco(db, QString::number(elenco));
    if (!descrizione)
        return std::nullopt;
    const QString sql = SqlRigheDove(db, selezione.tabella, selezione.campo, d.ordine);
    c.righe = std::make_shared<const RigheCopiate>(std::move(db), sql,
                                                   QVariantList{selezione.valore}, campi, lingua);
    // Every cell is read once here, so that a value the report cannot show stops it before
    // anything is drawn.
    qint64 totale = 0;
    c.righe->Scorri([&](const QStringList&, const LettoreRighe& righe) {
        ++c.quante;
        if (!campoTotale)
            return;
        const QVariant v = righe.Valore(campoTotale->nome);
        if (v.isNull())
            return;
        if (v.typeId() != QMetaType::LongLong)
            Illeggibile(T::ImportoIlleggibile, righe);
        if (__builtin_add_overflow(totale, v.toLongLong(), &totale))
            Illeggibile(T::ImportoTroppoGrande, righe);
    });
    if (c.quante == 0)
        return std::nullopt;
    c.intestazione =
        Componi(TestoNumero(d.intestazione), {QString::number(elenco), descrizione->simplified()});
    if (d.conteggio)
        c.conteggio = Componi(TestoNumero(d.conteggio), {QString::number(c.quante)});
    if (campoTotale) {
        c.etichettaTotale = TestoNumero(d.testoTotale);
        c.totale = MostraImporto(totale, lingua);
        for (int i = 0; i < d.colonne.size(); ++i)
            if (d.colonne[i].campo == d.campoTotale)
                c.colonnaTotale = i;
    }
    return c;
}

QList<int> Impagina(const QList<double>& altezze, double capienza, double riepilogo) {
    // A hair of slack: heights are sums of font metrics.
    const double margine = 1e-6 * std::max(1.0, capienza);
    const double piuAlta =
        altezze.isEmpty() ? 0 : *std::max_element(altezze.begin(), altezze.end());
    if (riepilogo > capienza + margine || piuAlta > capienza + margine)
        throw ErroreStampa(Testo(T::ReportNonStampabile), Testo(T::PaginaSenzaPosto));
    QList<int> pagine{0};
    double usata = 0;
    for (double altezza : altezze) {
        if (pagine.last() > 0 && usata + altezza > capienza + margine) {
            pagine << 0;
            usata = 0;
        }
        ++pagine.last();
        usata += altezza;
    }
    if (usata + riepilogo > capienza + margine)
        pagine << 0;
    return pagine;
}

int DisegnaReport(QPagedPaintDevice& dispositivo, const ContenutoReport& c,
                  const AvanzamentoReport& avanzamento) {
    const DefinizioneReport& d = c.definizione;
    const QPageLayout pagina(
        QPageSize(QPageSize::A4), d.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(d.margini[0], d.margini[1], d.margini[2], d.margini[3]), QPageLayout::Millimeter);
    if (!dispositivo.setPageLayout(pagina))
        throw ErroreStampa(Testo(T::ReportNonStampabile), Testo(T::PaginaNonImpostabile));

    const double mm = Scala(dispositivo);
    const QRectF area(QPointF(0, 0), pagina.paintRect(QPageLayout::Millimeter).size() * mm);
    QFont normale(d.carattere);
    normale.setStyleHint(QFont::SansSerif);
    normale.setPointSizeF(d.punti);
    QFont grassetto = normale;
    grassetto.setBold(true);
    QFont titolo = grassetto;
    titolo.setPointSizeF(d.punti * 4 / 3);

    const double altezzaTesto = QFontMetricsF(normale, &dispositivo).height();
    const double riga = altezzaTesto * 1.4;
    const double sopra = (riga - altezzaTesto) / 2; // above and below the lines of a row
    const double piede = riga * 1.5;
    const double spazio = 1.2 * mm;
    const int colonne = int(d.colonne.size());

    // Each column of numbers as wide as its widest value of the whole list; the text
    // columns give up what the page then lacks, in proportion to their widths.
    QList<double> larghezze;
    double numeri = 0, testi = 0;
    {
        Avanzamenti misura(normale, dispositivo);
        const QFontMetricsF misuraGrassetto(grassetto, &dispositivo);
        for (int i = 0; i < colonne; ++i) {
            double l = d.colonne[i].larghezza * mm;
            if (c.numeri.value(i)) {
                const double piuLargo =
                    i == c.colonnaTotale ? misuraGrassetto.horizontalAdvance(c.totale) : 0.0;
                l = std::max(l, piuLargo + 2 * spazio + 0.2 * mm);
            }
            larghezze << l;
        }
        // The first reading: the widest value of each column of numbers.
        c.righe->Scorri([&](const QStringList& celle, const LettoreRighe&) {
            for (int i = 0; i < colonne; ++i)
                if (c.numeri.value(i))
                    larghezze[i] = std::max(larghezze[i], misura.Larghezza(celle.value(i)) +
                                                              2 * spazio + 0.2 * mm);
        });
        for (int i = 0; i < colonne; ++i)
            (c.numeri.value(i) ? numeri : testi) += larghezze[i];
    }
    if (numeri + testi > area.width()) {
        const double resta = area.width() - numeri;
        const int quanteTesto = int(std::count(c.numeri.begin(), c.numeri.end(), false));
        // Each text column keeps at least a few millimetres for its letters.
        if (resta < quanteTesto * (2 * spazio + 3 * mm))
            throw ErroreStampa(Testo(T::ReportNonStampabile),
                               Testo(T::ColonneTroppoLarghe)
                                   .arg(QString::number((numeri + testi) / mm, 'f', 0))
                                   .arg(QString::number(area.width() / mm, 'f', 0)));
        for (int i = 0; i < colonne; ++i)
            if (!c.numeri.value(i))
                larghezze[i] *= resta / testi;
    }
    QList<double> x{0};
    for (double l : larghezze)
        x << x.last() + l;

    auto testoCella = [&](int i, const QString& testo, const QFont& carattere, bool numero) {
        return TestoCella(testo, carattere, dispositivo, x[i + 1] - x[i] - 2 * spazio,
                          d.colonne[i].allineamento, numero);
    };
    // How tall a row of these cells is: its tallest cell, never less than one line. A number
    // of plain characters, and a text of plain letters that fits its column with room to
    // spare, is one line of the report's own font: it needs no laying out.
    Avanzamenti avanzamenti(normale, dispositivo);
    const double altezzaLinea = TestoCella(QStringLiteral("0"), normale, dispositivo, area.width(),
                                           Allineamento::Sinistra, false)
                                    .Altezza();
    auto altezzaRiga = [&](const QStringList& celle, const QFont& carattere, bool numeri) {
        double piuAlta = altezzaTesto;
        for (int i = 0; i < colonne; ++i) {
            const QString testo = celle.value(i);
            const bool numero = numeri && c.numeri.value(i);
            if (numero && std::all_of(testo.begin(), testo.end(),
                                      [](QChar ch) { return ch > u' ' && ch < u'\x7f'; }))
                continue;
            if (numeri && !numero) {
                if (const std::optional<int> n =
                        avanzamenti.Righe(testo, x[i + 1] - x[i] - 2 * spazio)) {
                    piuAlta = std::max(piuAlta, *n * altezzaLinea);
                    continue;
                }
            }
            piuAlta = std::max(piuAlta, testoCella(i, testo, carattere, numero).Altezza());
        }
        return piuAlta + 2 * sopra;
    };
    auto disegnaRiga = [&](QPainter& p, const QStringList& celle, double y, bool numeri) {
        for (int i = 0; i < colonne; ++i)
            testoCella(i, celle.value(i), p.font(), numeri && c.numeri.value(i))
                .Disegna(p, QPointF(x[i] + spazio, y + sopra));
    };

    const TestoCella testata(c.intestazione, titolo, dispositivo, area.width(),
                             Allineamento::Sinistra, false);
    const double altezzaTitolo =
        testata.Altezza() + QFontMetricsF(titolo, &dispositivo).height() * 0.8;
    const double altezzaTitoli = altezzaRiga(c.titoli, grassetto, false);
    // The second reading: the height of each row, all that is kept of it.
    QList<double> altezze;
    altezze.reserve(c.quante);
    c.righe->Scorri([&](const QStringList& celle, const LettoreRighe&) {
        altezze << altezzaRiga(celle, normale, true);
    });
    const QList<int> pagine =
        Impagina(altezze, area.height() - altezzaTitolo - altezzaTitoli - piede, 3 * riga);

    QPainter p;
    if (!p.begin(&dispositivo))
        throw ErroreStampa(Testo(T::ReportNonStampabile), Testo(T::ErroreStampa));
    // A report cut short (a failure, a cancel) must not reach the printer half drawn.
    struct Interruzione {
        QPainter& p;
        QPagedPaintDevice& dispositivo;
        bool completa = false;
        ~Interruzione() {
            if (completa || !p.isActive())
                return;
            if (auto* stampante = dynamic_cast<QPrinter*>(&dispositivo))
                stampante->abort();
            if (p.isActive())
                p.end();
        }
    } interruzione{p, dispositivo};
    const QPen linea(QColor(90, 90, 90), 0.2 * mm);
    const QPen sottile(QColor(190, 190, 190), 0.1 * mm);

    // The third reading: the rows drawn, page after page.
    RigheCopiate::Lettura righe(*c.righe);
    qsizetype prossima = 0;
    for (int n = 0; n < pagine.size(); ++n) {
        if (avanzamento)
            avanzamento(n, pagine.size());
        if (n > 0 && !dispositivo.newPage())
            throw ErroreStampa(Testo(T::ReportNonStampabile), Testo(T::PaginaNonAggiunta));
        p.setPen(Qt::black);
        p.setFont(titolo);
        testata.Disegna(p, QPointF(0, 0));
        double y = altezzaTitolo;
        p.fillRect(QRectF(0, y, x.last(), altezzaTitoli), QColor(230, 230, 230));
        p.setFont(grassetto);
        disegnaRiga(p, c.titoli, y, false);
        y += altezzaTitoli;
        p.setPen(linea);
        p.drawLine(QPointF(0, y), QPointF(x.last(), y));
        p.setFont(normale);
        for (int r = 0; r < pagine[n]; ++r, ++prossima) {
            if (!righe.Avanza())
                throw ErroreArchivio(QStringLiteral("report: a row read before is missing"));
            p.setPen(Qt::black);
            disegnaRiga(p, righe.Celle(), y, true);
            y += altezze[prossima];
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
                const int t = c.colonnaTotale;
                const QRectF sotto(x[t] + spazio, y + riga, x[t + 1] - x[t] - 2 * spazio, riga);
                p.drawText(sotto, Qt::AlignRight | Qt::AlignVCenter, c.totale);
                // The label just before the sum, however wide the column has grown.
                const double inizio = sotto.right() - p.fontMetrics().horizontalAdvance(c.totale);
                p.drawText(QRectF(0, sotto.top(), inizio - 2 * spazio, riga),
                           Qt::AlignRight | Qt::AlignVCenter, c.etichettaTotale);
            }
        }
        p.setPen(Qt::black);
        p.setFont(normale);
        p.drawText(QRectF(0, area.height() - riga, area.width(), riga), Qt::AlignCenter,
                   Componi(TestoNumero(d.pagine),
                           {QString::number(n + 1), QString::number(pagine.size())}));
    }
    if (avanzamento)
        avanzamento(pagine.size(), pagine.size());
    interruzione.completa = true;
    if (!p.end())
        throw ErroreStampa(Testo(T::ReportNonStampabile), Testo(T::ErroreStampa));
    return int(pagine.size());
}

void ReportSuPdf(const ContenutoReport& contenuto, const QString& pdf,
                 const AvanzamentoReport& avanzamento) {
    FileUscita file(pdf);
    file.Apri();
    {
        QPdfWriter scrittore(&file);
        scrittore.setResolution(600);
        scrittore.setTitle(contenuto.intestazione);
        scrittore.setCreator(QStringLiteral("Assegni"));
        DisegnaReport(scrittore, contenuto, avanzamento);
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
    ApriConBarreIntere(&anteprima);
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

void Esegui(const Connessione& archivio, qint32 elenco, DestinazioneReport destinazione,
            const QString& titolo) {
    const Lingua lingua = Stato().LinguaCorrente;
    if (destinazione == DestinazioneReport::Anteprima) {
        // The preview draws its pages itself, on the window's thread, as Qt's preview does.
        Clessidra clessidra;
        const std::optional<ContenutoReport> contenuto =
            PreparaReportElenco(archivio, elenco, lingua);
        if (!contenuto) {
            clessidra.Fine();
            MostraAvviso(T::NessunAssegnoDaStampare);
            return;
        }
        Anteprima(*contenuto, titolo, clessidra);
        return;
    }
    QPrinter& stampante = StampanteDelReport();
    // "Print to file" in the printer dialog: the file is written whole or not at all.
    const bool suFile =
        stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty();
    if (suFile && SovrascriveArchivio(stampante.outputFileName(), archivio.Percorso()))
        throw ErroreStampa(Testo(T::StampaSullArchivio), stampante.outputFileName());
    const QPageLayout prima = stampante.pageLayout();
    stampante.setDocName(titolo);
    // The list read and its pages drawn on a thread of their own, with a gauge of the pages
    // and a Cancel that throws the job (or the file) away; the window is left free meanwhile,
    // and touches neither the printer nor the connection the work has.
    bool vuoto = false;
    LavoroInCorso lavoro;
    lavoro.Avvia(
        archivio.Percorso(),
        [&](const Connessione& db, const LavoroInCorso::Avanzamento& avanzamento) {
            const std::optional<ContenutoReport> contenuto =
                PreparaReportElenco(db, elenco, lingua);
            if (!contenuto) {
                vuoto = true;
                return 0;
            }
            if (suFile)
                ReportSuPdf(*contenuto, stampante.outputFileName(), avanzamento);
            else
                DisegnaReport(stampante, *contenuto, avanzamento);
            return 1;
        },
        LavoroInCorso::Proporzionale(100));
    const LavoroInCorso::Fine fine = AttendiConAvanzamento(lavoro, QApplication::activeWindow(),
                                                           titolo, Testo(T::ReportInCorso), 100);
    // The printer keeps the page the user set up for the cheques.
    stampante.setPageLayout(prima);
    switch (fine) {
    case LavoroInCorso::Fine::Completata:
        if (vuoto)
            MostraAvviso(T::NessunAssegnoDaStampare);
        return;
    case LavoroInCorso::Fine::Annullata:
        Messaggio(Testo(T::StampaAnnullata), Stile::Informazione);
        return;
    case LavoroInCorso::Fine::Fallita:
        throw Errore(lavoro.Errore());
    }
}

} // namespace

void EseguiReportElenco(const Connessione& archivio, qint32 elenco, DestinazioneReport destinazione,
                        const QString& titolo) {
    QString errore;
    try {
        Esegui(archivio, elenco, destinazione, titolo);
        return;
    } catch (const Errore& e) {
        errore = e.Messaggio();
    } catch (const std::exception& e) {
        errore = QString::fromLocal8Bit(e.what());
    }
    Messaggio(errore, Stile::Errore);
}
