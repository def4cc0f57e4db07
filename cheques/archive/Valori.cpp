/*
 * Converts amounts and dates between text and the values the program computes with. Amounts go
 * through whole counts of ten-thousandths, so reading and writing them involves no rounding.
 * Stored dates are built by one shared formatter and read back by fixed character positions. A
 * reader answers malformed text with an empty result, and the functions keep no state between
 * calls.
 */
#include "archive/Valori.h"

#include <QDateTime>
#include <QTime>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Valuta {

std::optional<qint64> DaTesto(const QString& testo, QChar separatoreDecimale) {
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    const bool negativo = t[0] == QLatin1Char('-');
    if (negativo)
        ++i;
    qint64 intero = 0;
    int cifreIntere = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number, hence the ASCII bound.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++cifreIntere) {
        // Checked before the multiplication, leaving room for the next digit and four decimals.
        // The largest amount let through is 922337203685469.9999, slightly under what qint64 could
        // hold.
        if (intero > (std::numeric_limits<qint64>::max() / Scala - 9) / 10)
            return std::nullopt;
        intero = intero * 10 + (t[i].unicode() - '0');
    }
    qint64 frazione = 0;
    int cifreFrazione = 0;
    if (i < t.size() && t[i] == separatoreDecimale) {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++cifreFrazione) {
            if (cifreFrazione >= 4)
                return std::nullopt; // finer than a ten-thousandth
            frazione = frazione * 10 + (t[i].unicode() - '0');
        }
    }
    // Text left over is refused, so "1.234" with a decimal comma fails at the dot. "5," and ",5"
    // pass, but a lone "-" or "," has no digit and fails.
    if (i != t.size() || cifreIntere + cifreFrazione == 0)
        return std::nullopt;
    // Pads the decimals to four places: "5" becomes 5000, "05" becomes 500.
    for (int k = cifreFrazione; k < 4; ++k)
        frazione *= 10;
    const qint64 valore = intero * Scala + frazione;
    return negativo ? -valore : valore;
}

QString Testo(qint64 decimillesimi, QChar separatoreDecimale) {
    const bool negativo = decimillesimi < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    const quint64 assoluto =
        negativo ? quint64(0) - quint64(decimillesimi) : quint64(decimillesimi);
    QString s = QString::number(assoluto / Scala);
    quint64 frazione = assoluto % Scala;
    if (frazione) {
        // The leading zeros carry the place value: 10500 leaves a remainder of 500, written "0500"
        // and trimmed to "05", giving "1.05".
        QString f = QStringLiteral("%1").arg(frazione, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += separatoreDecimale + f;
    }
    return negativo ? QLatin1Char('-') + s : s;
}

double Reale(qint64 decimillesimi) {
    return double(decimillesimi) / double(Scala);
}

} // namespace Valuta

namespace DataArchivio {

namespace {

// Written by hand: a date-format pass through the locale costs more than a cheque's whole row
// when thousands are imported.
QString TestoArchivio(const QDate& data, const QTime& ora) {
    const int anno = data.year();
    char testo[40];
    // The sign is written apart so that a negative year still gets four digits.
    const int n = std::snprintf(testo, sizeof testo, "%s%04d-%02d-%02d %02d:%02d:%02d",
                                anno < 0 ? "-" : "", std::abs(anno), data.month(), data.day(),
                                ora.hour(), ora.minute(), ora.second());
    return QString::fromLatin1(testo, n);
}

} // namespace

QString Testo(const QDate& data) {
    return data.isValid() ? TestoArchivio(data, QTime(0, 0)) : QString();
}

QString Testo(const QDateTime& momento) {
    return momento.isValid() ? TestoArchivio(momento.date(), momento.time()) : QString();
}

std::optional<QDate> Leggi(const QVariant& valore) {
    if (valore.typeId() != QMetaType::QString)
        return std::nullopt;
    return Leggi(QStringView(valore.toString()));
}

std::optional<QDate> Leggi(QStringView testo) {
    constexpr qsizetype Lunghezza = 19;
    // The length is settled first, so the fixed positions read below are always inside the text.
    if (testo.size() != Lunghezza && !(testo.size() == Lunghezza + 1 && testo.back() == u'\n'))
        return std::nullopt;
    bool forma = true;
    auto numero = [&](qsizetype da, qsizetype cifre) {
        int n = 0;
        for (qsizetype i = da; i < da + cifre; ++i) {
            const char16_t c = testo[i].unicode();
            forma = forma && c >= u'0' && c <= u'9';
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    const int anno = numero(0, 4), mese = numero(5, 2), giorno = numero(8, 2);
    const int ore = numero(11, 2), minuti = numero(14, 2), secondi = numero(17, 2);
    const auto segno = [&](qsizetype i, char16_t c) { return testo[i].unicode() == c; };
    forma = forma && segno(4, u'-') && segno(7, u'-') && segno(10, u' ') && segno(13, u':') &&
            segno(16, u':');
    if (!forma)
        return std::nullopt;
    const QDate data(anno, mese, giorno);
    // The time is dropped from the result, yet an impossible one still rejects the whole text.
    if (!data.isValid() || !QTime::isValid(ore, minuti, secondi))
        return std::nullopt;
    return data;
}

QDate Data(const QVariant& valore) {
    return Leggi(valore).value_or(QDate());
}

} // namespace DataArchivio
