#include "base/Impostazioni.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <cmath>

namespace {
const QString Applicazione = QStringLiteral("Assegni");
const QString Chiave = QStringLiteral("Parametri/LinguaCorrente");
const QString ChiaveProteggi = QStringLiteral("Parametri/ProteggiImporti");
const QString GruppoCalibrazione = QStringLiteral("Calibrazione");

bool Scrivi(const QString& chiave, const QString& valore) {
    QSettings impostazioni(Applicazione, Applicazione);
    impostazioni.setValue(chiave, valore);
    impostazioni.sync();
    return impostazioni.status() == QSettings::NoError;
}

// A printer's name may hold any character, "/" too, which the settings read as a section
// mark: the name is stored percent-encoded.
QString ChiaveStampante(const QString& stampante) {
    return GruppoCalibrazione + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(stampante));
}

QString Millimetri(int decimi) {
    return QString::number(decimi / 10.0, 'f', 1);
}
} // namespace

std::optional<Lingua> LeggiLinguaCorrente() {
    const QString valore = QSettings(Applicazione, Applicazione).value(Chiave).toString();
    if (valore == QLatin1String("0"))
        return Lingua::Italiano;
    if (valore == QLatin1String("1000"))
        return Lingua::Inglese;
    return std::nullopt;
}

bool ScriviLinguaCorrente(Lingua lingua) {
    return Scrivi(Chiave, QString::number(BaseTesti(lingua)));
}

std::optional<int> DecimiDiMillimetro(const QString& testo) {
    static const QRegularExpression forma(QStringLiteral("^([+-]?)([0-9]{1,2})(?:[.,]([0-9]))?$"));
    const QRegularExpressionMatch m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int decimi = m.captured(2).toInt() * 10 + (m.hasCaptured(3) ? m.captured(3).toInt() : 0);
    if (decimi > Calibrazione::Massimo)
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -decimi : decimi;
}

QString MostraDecimiDiMillimetro(int decimi, Lingua lingua) {
    QString testo = Millimetri(decimi);
    if (lingua == Lingua::Italiano)
        testo.replace(u'.', u',');
    return testo;
}

Calibrazione LeggiCalibrazione(const QString& stampante) {
    if (stampante.isEmpty())
        return {};
    QSettings impostazioni(Applicazione, Applicazione);
    const QString chiave = ChiaveStampante(stampante);
    const std::optional<int> x =
        DecimiDiMillimetro(impostazioni.value(chiave + QStringLiteral("/X")).toString());
    const std::optional<int> y =
        DecimiDiMillimetro(impostazioni.value(chiave + QStringLiteral("/Y")).toString());
    // Half a calibration would move the print one way only: both or none.
    if (!x || !y)
        return {};
    return {*x, *y};
}

bool ScriviCalibrazione(const QString& stampante, const Calibrazione& c) {
    if (stampante.isEmpty() || std::abs(c.decimiX) > Calibrazione::Massimo ||
        std::abs(c.decimiY) > Calibrazione::Massimo)
        return false;
    QSettings impostazioni(Applicazione, Applicazione);
    const QString chiave = ChiaveStampante(stampante);
    impostazioni.setValue(chiave + QStringLiteral("/X"), Millimetri(c.decimiX));
    impostazioni.setValue(chiave + QStringLiteral("/Y"), Millimetri(c.decimiY));
    impostazioni.sync();
    return impostazioni.status() == QSettings::NoError;
}

QStringList StampantiCalibrate() {
    QSettings impostazioni(Applicazione, Applicazione);
    impostazioni.beginGroup(GruppoCalibrazione);
    QStringList nomi;
    for (const QString& gruppo : impostazioni.childGroups())
        nomi << QUrl::fromPercentEncoding(gruppo.toLatin1());
    nomi.sort();
    return nomi;
}

bool LeggiProteggiImporti() {
    return QSettings(Applicazione, Applicazione).value(ChiaveProteggi).toString() ==
           QLatin1String("1");
}

bool ScriviProteggiImporti(bool proteggi) {
    return Scrivi(ChiaveProteggi, proteggi ? QStringLiteral("1") : QStringLiteral("0"));
}
