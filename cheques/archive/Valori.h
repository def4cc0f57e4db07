#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// Currency is kept as a whole count of ten-thousandths (1234.5 is 12345000), never a float.
namespace Valuta {
constexpr qint64 Scala = 10000;
// "1234.5" or "1234,5" (the given decimal mark), digits only otherwise; empty when malformed.
std::optional<qint64> DaTesto(const QString& testo, QChar separatoreDecimale);
// The shortest plain form: 12345000 gives "1234.5" (or "1234,5"); whole amounts carry no mark.
QString Testo(qint64 decimillesimi, QChar separatoreDecimale);
double Reale(qint64 decimillesimi);
} // namespace Valuta

// Dates are stored as "YYYY-MM-DD HH:MM:SS"; the zero date is 1899-12-30.
namespace DataArchivio {
// The stored text of a day (its time 00:00:00) or of a moment; empty for an invalid one.
QString Testo(const QDate& data);
QString Testo(const QDateTime& momento);
// The date of a stored text in exactly that form, a real date and time of day; nothing for
// any other value (Null, a number, "2024-03-15", "2024-03-15 25:00:00"). A line end after the
// seconds is let through.
std::optional<QDate> Leggi(const QVariant& valore);
std::optional<QDate> Leggi(QStringView testo);
// The same, an invalid date where Leggi gives nothing.
QDate Data(const QVariant& valore);
inline const QDate Zero{1899, 12, 30};
} // namespace DataArchivio
