#include "base/Impostazioni.h"

#include <QSettings>

namespace {
const QString Applicazione = QStringLiteral("Assegni");
const QString Chiave = QStringLiteral("Parametri/LinguaCorrente");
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
    QSettings impostazioni(Applicazione, Applicazione);
    impostazioni.setValue(Chiave, QString::number(BaseTesti(lingua)));
    impostazioni.sync();
    return impostazioni.status() == QSettings::NoError;
}
