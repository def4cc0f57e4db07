/*
 * Finds and reads the text file that describes a printed list, and takes its selection formula
 * apart. TrovaFileReport turns a file name into a path; LeggiFileReport loads a path as UTF-8 and
 * hands the text to LeggiTestoReport, which fills a DefinizioneReport line by line and then checks
 * it as a whole. LeggiSelezione stands apart: it reads a formula already completed with its
 * number. The reading functions raise ErroreReport at the first fault, so a caller never gets a
 * half-filled result, while TrovaFileReport answers with an empty text when it finds nothing.
 */
#include "lists/FileReport.h"

#include "base/Testi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <limits>

namespace {

// The only value `formato` may have; with any other the file is refused before its remaining
// settings are read.
const QString Formato = QStringLiteral("assegni-report 1");

// Never returns, and the checks below rely on it: they index the parts of a value right after
// testing their number, with no else. `riga` counts from 1, blank and comment lines included.
[[noreturn]] void Malformato(const QString& nome, int riga, const QString& perche) {
    throw ErroreReport(Testo(T::FileReportNonValido) + u' ' + nome,
                       Testo(T::RigaReport).arg(riga).arg(perche));
}

} // namespace

// `formato` must be the first setting; the others come in any order. A repeated setting replaces
// the earlier value, except `colonna`, which adds one more column each time, in file order.
DefinizioneReport LeggiTestoReport(const QString& testo, const QString& nome) {
    DefinizioneReport d;
    bool formato = false;
    int numeroRiga = 0;
    const QStringList righe = testo.split(u'\n');
    for (QString riga : righe) {
        ++numeroRiga;
        const qsizetype commento = riga.indexOf(u'#');
        // "#" starts a comment: no setting of the format uses it.
        if (commento >= 0)
            riga.truncate(commento);
        // This also drops the "\r" that Windows line ends leave after the split; a blank line of
        // such a file would otherwise not count as empty.
        riga = riga.trimmed();
        if (riga.isEmpty())
            continue;
        // The first "=" divides the line, so the value may hold another one: "selezione =
        // {DettaglioElenco.Elenco}=" gives the value "{DettaglioElenco.Elenco}=". A line without
        // "=", or with nothing before it, is refused.
        const qsizetype uguale = riga.indexOf(u'=');
        if (uguale <= 0)
            Malformato(nome, numeroRiga, Testo(T::AttesaChiaveValore));
        const QString chiave = riga.left(uguale).trimmed();
        const QString valore = riga.mid(uguale + 1).trimmed();
        if (!formato && chiave != QLatin1String("formato"))
            Malformato(nome, numeroRiga, Testo(T::PrimaImpostazioneFormato));
        auto numero = [&](const QString& t, double minimo, double massimo) {
            bool ok = false;
            const double n = t.trimmed().toDouble(&ok);
            // Written so that "nan", which compares false both ways, is refused too.
            if (!ok || !(n >= minimo && n <= massimo))
                Malformato(nome, numeroRiga,
                           Testo(T::NumeroDaA)
                               .arg(chiave, QString::number(minimo), QString::number(massimo)));
            return n;
        };
        // A text number goes from 2 to 1999 and must have a text. Since 0 is refused here, the 0
        // that DefinizioneReport starts with can mean "not set" in the checks after the loop.
        auto numeroTesto = [&](const QString& t) {
            const int n = int(numero(t, 2, 1999));
            if (TestoNumero(n).isEmpty())
                Malformato(nome, numeroRiga, Testo(T::TestoNumeroInesistente).arg(n));
            return n;
        };
        if (chiave == QLatin1String("formato")) {
            if (valore != Formato)
                Malformato(nome, numeroRiga, Testo(T::SiAccetta).arg(chiave, Formato));
            formato = true;
        } else if (chiave == QLatin1String("tabella")) {
            d.tabella = valore;
        } else if (chiave == QLatin1String("selezione")) {
            d.selezione = valore;
        } else if (chiave == QLatin1String("ordine")) {
            d.ordine = valore;
        } else if (chiave == QLatin1String("pagina")) {
            if (valore == QLatin1String("A4 verticale"))
                d.orizzontale = false;
            else if (valore == QLatin1String("A4 orizzontale"))
                d.orizzontale = true;
            else
                Malformato(nome, numeroRiga,
                           Testo(T::SiAccetta)
                               .arg(chiave, QStringLiteral("A4 verticale | A4 orizzontale")));
        } else if (chiave == QLatin1String("margini")) {
            const QStringList m = valore.split(u' ', Qt::SkipEmptyParts);
            if (m.size() != 4)
                Malformato(nome, numeroRiga, Testo(T::MarginiQuattroNumeri));
            for (int i = 0; i < 4; ++i)
                d.margini[i] = numero(m[i], 0, 50);
        } else if (chiave == QLatin1String("carattere")) {
            // The size follows the last blank, because a font name may have blanks of its own:
            // "Liberation Sans 9" gives "Liberation Sans" and 9.
            const qsizetype spazio = valore.lastIndexOf(u' ');
            if (spazio <= 0)
                Malformato(nome, numeroRiga, Testo(T::CarattereNomeGrandezza));
            d.carattere = valore.left(spazio).trimmed();
            d.punti = numero(valore.mid(spazio + 1), 5, 20);
        } else if (chiave == QLatin1String("intestazione")) {
            d.intestazione = numeroTesto(valore);
        } else if (chiave == QLatin1String("colonna")) {
            const QStringList p = valore.split(u'|');
            if (p.size() != 4)
                Malformato(nome, numeroRiga, Testo(T::ColonnaCampoTesto));
            ColonnaReport c;
            c.campo = p[0].trimmed();
            if (c.campo.isEmpty())
                Malformato(nome, numeroRiga, Testo(T::ColonnaCampoTesto));
            c.testo = numeroTesto(p[1]);
            c.larghezza = numero(p[2], 1, 400);
            const QString a = p[3].trimmed();
            if (a == QLatin1String("sinistra"))
                c.allineamento = Allineamento::Sinistra;
            else if (a == QLatin1String("centro"))
                c.allineamento = Allineamento::Centro;
            else if (a == QLatin1String("destra"))
                c.allineamento = Allineamento::Destra;
            else
                Malformato(
                    nome, numeroRiga,
                    Testo(T::SiAccetta).arg(chiave, QStringLiteral("sinistra | centro | destra")));
            d.colonne << c;
        } else if (chiave == QLatin1String("conteggio")) {
            d.conteggio = numeroTesto(valore);
        } else if (chiave == QLatin1String("totale")) {
            const QStringList p = valore.split(u'|');
            if (p.size() != 2 || p[0].trimmed().isEmpty())
                Malformato(nome, numeroRiga, Testo(T::TotaleCampoTesto));
            d.campoTotale = p[0].trimmed();
            d.testoTotale = numeroTesto(p[1]);
        } else if (chiave == QLatin1String("pagine")) {
            d.pagine = numeroTesto(valore);
        } else {
            Malformato(nome, numeroRiga, Testo(T::ImpostazioneSconosciuta).arg(chiave));
        }
    }
    // Any other first setting was refused inside the loop, so only a file of blanks and comments
    // gets here.
    if (!formato)
        Malformato(nome, numeroRiga, Testo(T::FileVuoto));
    // The settings a report cannot do without; the rest keep the defaults of DefinizioneReport.
    // The error names the last line of the file, as a missing setting has no line of its own.
    const struct {
        bool manca;
        const char* chiave;
    } obbligatori[] = {{d.tabella.isEmpty(), "tabella"}, {d.selezione.isEmpty(), "selezione"},
                       {d.ordine.isEmpty(), "ordine"},   {d.intestazione == 0, "intestazione"},
                       {d.colonne.isEmpty(), "colonna"}, {d.pagine == 0, "pagine"}};
    for (const auto& o : obbligatori)
        if (o.manca)
            Malformato(nome, numeroRiga, Testo(T::Manca).arg(QLatin1String(o.chiave)));
    double larghezza = 0;
    for (const ColonnaReport& c : d.colonne)
        larghezza += c.larghezza;
    // Checked only now, because the page and the margins may come after the columns. An upright A4
    // page with the default margins leaves 210 - 12 - 12 = 186 mm, a horizontal one 273 mm. The
    // 1e-9 lets columns that fill the page exactly pass in spite of the rounding of fractional
    // widths.
    const double pagina = (d.orizzontale ? 297 : 210) - d.margini[0] - d.margini[2];
    if (larghezza > pagina + 1e-9)
        Malformato(nome, numeroRiga, Testo(T::ColonneTroppoLarghe).arg(larghezza).arg(pagina));
    return d;
}

DefinizioneReport LeggiFileReport(const QString& percorso) {
    // Qt's own account of a failed open or read is in English: the message says it alone.
    QFile f(percorso);
    // A folder of that name counts as not found too.
    if (!QFileInfo(percorso).isFile())
        throw ErroreReport(Testo(T::FileReportNonTrovato) + u' ' + percorso);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroreReport(Testo(T::FileReportIlleggibile) + u' ' + percorso);
    const QByteArray dati = f.read(1 << 20);
    if (f.error() != QFileDevice::NoError)
        throw ErroreReport(Testo(T::FileReportIlleggibile) + u' ' + percorso);
    return LeggiTestoReport(QString::fromUtf8(dati), percorso);
}

QString TrovaFileReport(const QString& nome) {
    QStringList cartelle{QDir::currentPath()};
    const QString programma = QCoreApplication::applicationDirPath();
    if (!programma.isEmpty())
        cartelle << programma << programma + QStringLiteral("/../share/assegni");
#ifdef ASSEGNI_CARTELLA_DATI
    cartelle << QStringLiteral(ASSEGNI_CARTELLA_DATI);
#endif
    for (const QString& c : cartelle) {
        // The first folder that holds the file wins. An absolute `nome` stays as it is whatever
        // the folder, so it is simply tested as given.
        const QString percorso = QDir(c).absoluteFilePath(nome);
        if (QFileInfo(percorso).isFile())
            return QDir::cleanPath(percorso);
    }
    return {};
}

SelezioneReport LeggiSelezione(const QString& formula) {
    // One to ten digits are enough for every qint32 and always fit the qint64 below, so 9999999999
    // passes the pattern and is refused by the range test.
    static const QRegularExpression forma(
        QStringLiteral("^\\s*\\{([^{}.\\s]+)\\.([^{}.\\s]+)\\}\\s*=\\s*(-?[0-9]{1,10})\\s*$"));
    const QRegularExpressionMatch m = forma.match(formula);
    bool ok = false;
    // Without a match `ok` stays false, so the one test below refuses both a wrong form and a
    // number out of range.
    const qint64 valore = m.hasMatch() ? m.captured(3).toLongLong(&ok) : 0;
    if (!ok || valore < std::numeric_limits<qint32>::min() ||
        valore > std::numeric_limits<qint32>::max())
        throw ErroreReport(Testo(T::FormulaNonValida), formula);
    return {m.captured(1), m.captured(2), qint32(valore)};
}
