#include "archive/Valori.h"

#include <cstdio>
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
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++cifreIntere) {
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
    if (i != t.size() || cifreIntere + cifreFrazione == 0)
        return std::nullopt;
    for (int k = cifreFrazione; k < 4; ++k)
        frazione *= 10;
    const qint64 valore = intero * Scala + frazione;
    return negativo ? -valore : valore;
}

QString Testo(qint64 decimillesimi, QChar separatoreDecimale) {
    const bool negativo = decimillesimi < 0;
    const quint64 assoluto =
        negativo ? quint64(0) - quint64(decimillesimi) : quint64(decimillesimi);
    QString s = QString::number(assoluto / Scala);
    quint64 frazione = assoluto % Scala;
    if (frazione) {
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

QString Testo(const QDate& data) {
    // Written by hand: a date-format pass through the locale costs more than a cheque's
    // whole row when thousands are imported.
    if (!data.isValid() || data.year() < 1 || data.year() > 9999)
        return data.toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    char testo[20];
    std::snprintf(testo, sizeof testo, "%04d-%02d-%02d 00:00:00", data.year(), data.month(),
                  data.day());
    return QString::fromLatin1(testo, 19);
}

QDate Data(const QVariant& valore) {
    if (valore.isNull())
        return {};
    return QDate::fromString(valore.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace DataArchivio
