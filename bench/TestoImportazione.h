#pragma once

// The delimited text the import benchmarks read: `righe` lines of city|date|payee|amount|
// reason|signature, each different, with Windows line ends.
#include <QByteArray>
#include <QString>

inline QByteArray TestoImportazione(int righe) {
    QByteArray testo;
    for (int k = 1; k <= righe; ++k)
        testo += QStringLiteral("Bologna|%1/03/2026|Beneficiario numero %2|%3.%4,50|Fattura "
                                "%2|Il tesoriere\r\n")
                     .arg(k % 28 + 1, 2, 10, QLatin1Char('0'))
                     .arg(k)
                     .arg(k % 999 + 1)
                     .arg(k % 1000, 3, 10, QLatin1Char('0'))
                     .toUtf8();
    return testo;
}
