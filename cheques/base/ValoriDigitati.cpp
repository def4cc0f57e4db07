#include "base/ValoriDigitati.h"

#include "base/Aiuti.h"

#include <cstdlib>

namespace {

QChar Migliaia(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u',') : QChar(u'.');
}

QChar Decimali(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u'.') : QChar(u',');
}

bool Cifre(QStringView testo) {
    if (testo.isEmpty())
        return false;
    for (const QChar c : testo)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The whole part as typed: plain digits, or groups of three after a first group of one to
// three digits.
bool ParteInteraValida(QStringView intera, QChar separatore) {
    qsizetype inizio = 0;
    qsizetype fine = intera.indexOf(separatore);
    if (fine < 0)
        return Cifre(intera);
    if (fine > 3 || !Cifre(intera.first(fine)))
        return false;
    while (fine >= 0) {
        inizio = fine + 1;
        fine = intera.indexOf(separatore, inizio);
        const QStringView gruppo =
            intera.sliced(inizio, (fine < 0 ? intera.size() : fine) - inizio);
        if (gruppo.size() != 3 || !Cifre(gruppo))
            return false;
    }
    return true;
}

} // namespace

std::optional<qint64> LeggiImporto(const QString& testo, Lingua lingua) {
    // Read in place: the import reads one amount a line, tens of thousands of them.
    const QStringView t = QStringView(testo).trimmed();
    const qsizetype segno = t.indexOf(Decimali(lingua));
    const QStringView intera = segno < 0 ? t : t.first(segno);
    const QStringView decimali = segno < 0 ? QStringView() : t.sliced(segno + 1);
    if (!ParteInteraValida(intera, Migliaia(lingua)))
        return std::nullopt;
    if (segno >= 0 && (decimali.size() > 4 || !Cifre(decimali)))
        return std::nullopt;
    // More than twelve whole digits (leading zeros and thousands marks aside) cannot be a
    // cheque's amount.
    qint64 interi = 0;
    int significative = 0;
    for (const QChar c : intera) {
        if (c == Migliaia(lingua))
            continue;
        if (significative == 0 && c == u'0')
            continue;
        if (++significative > 12)
            return std::nullopt;
        interi = interi * 10 + (c.unicode() - u'0');
    }
    qint64 frazione = 0;
    for (qsizetype i = 0; i < 4; ++i)
        frazione = frazione * 10 + (i < decimali.size() ? decimali[i].unicode() - u'0' : 0);
    const qint64 valore = interi * 10000 + frazione;
    if (valore > ImportoMassimo)
        return std::nullopt;
    return valore;
}

QString MostraImporto(qint64 decimillesimi, Lingua lingua) {
    const bool negativo = decimillesimi < 0;
    const quint64 assoluto =
        negativo ? quint64(0) - quint64(decimillesimi) : quint64(decimillesimi);
    QString testo = QString::number(assoluto / 10000);
    QString f = QStringLiteral("%1").arg(assoluto % 10000, 4, 10, QLatin1Char('0'));
    while (f.size() > 2 && f.endsWith(u'0'))
        f.chop(1);
    testo += Decimali(lingua) + f;
    return (negativo ? QStringLiteral("-") : QString()) + FormattaImporto(testo, lingua);
}

std::optional<QDate> LeggiData(const QString& testo, Lingua lingua, const QDate& oggi) {
    QString t = testo;
    if (!ControlloData(t, lingua))
        return std::nullopt;
    const int prima = t.mid(0, 2).toInt();
    const int seconda = t.mid(3, 2).toInt();
    const int giorno = lingua == Lingua::Inglese ? seconda : prima;
    const int mese = lingua == Lingua::Inglese ? prima : seconda;
    const QString anno = t.mid(6);
    if (anno.size() == 4) {
        const QDate data(anno.toInt(), mese, giorno);
        if (!data.isValid() || data.year() < 100)
            return std::nullopt;
        return data;
    }
    // Two digits: of the dates in the century before, the same one and the one after today's,
    // the one nearest today (the earlier one when two are as near).
    const int secolo = oggi.year() / 100 * 100;
    std::optional<QDate> migliore;
    for (int base : {secolo - 100, secolo, secolo + 100}) {
        const QDate data(base + anno.toInt(), mese, giorno);
        if (!data.isValid() || data.year() < 100 || data.year() > 9999)
            continue;
        if (!migliore || std::llabs(oggi.daysTo(data)) < std::llabs(oggi.daysTo(*migliore)))
            migliore = data;
    }
    return migliore;
}

QString MostraData(const QDate& data, Lingua lingua) {
    if (!data.isValid())
        return {};
    return data.toString(lingua == Lingua::Inglese ? QStringLiteral("MM/dd/yyyy")
                                                   : QStringLiteral("dd/MM/yyyy"));
}
