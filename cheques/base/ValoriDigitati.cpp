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

bool Cifre(const QString& testo) {
    return !testo.isEmpty() && SoloCifre(testo);
}

// The whole part as typed: plain digits, or groups of three after a first group of one to
// three digits.
bool ParteInteraValida(const QString& intera, QChar separatore) {
    if (!intera.contains(separatore))
        return Cifre(intera);
    const QStringList gruppi = intera.split(separatore);
    if (gruppi.first().size() > 3 || !Cifre(gruppi.first()))
        return false;
    for (qsizetype i = 1; i < gruppi.size(); ++i)
        if (gruppi[i].size() != 3 || !Cifre(gruppi[i]))
            return false;
    return true;
}

} // namespace

std::optional<qint64> LeggiImporto(const QString& testo, Lingua lingua) {
    const QString t = testo.trimmed();
    const qsizetype segno = t.indexOf(Decimali(lingua));
    const QString intera = segno < 0 ? t : t.left(segno);
    const QString decimali = segno < 0 ? QString() : t.mid(segno + 1);
    if (!ParteInteraValida(intera, Migliaia(lingua)))
        return std::nullopt;
    if (segno >= 0 && (decimali.size() > 4 || !Cifre(decimali)))
        return std::nullopt;
    const QString cifre = TogliSeparatoreMigliaia(intera, lingua);
    // More than twelve whole digits (leading zeros aside) cannot be a cheque's amount.
    QString significative = cifre;
    while (significative.size() > 1 && significative.startsWith(u'0'))
        significative.remove(0, 1);
    if (significative.size() > 12)
        return std::nullopt;
    const qint64 valore = significative.toLongLong() * 10000 +
                          (decimali + QString(4 - decimali.size(), u'0')).toLongLong();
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
