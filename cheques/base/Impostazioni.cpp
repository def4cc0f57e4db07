#include "base/Impostazioni.h"

#include <QSettings>

namespace {
const QString Applicazione = QStringLiteral("Assegni");
const QString Chiave = QStringLiteral("Parametri/LinguaCorrente");
} // namespace

QString LeggiLinguaCorrente(const QString& predefinito) {
    return QSettings(Applicazione, Applicazione).value(Chiave, predefinito).toString();
}

void ScriviLinguaCorrente(const QString& valore) {
    QSettings impostazioni(Applicazione, Applicazione);
    impostazioni.setValue(Chiave, valore);
    impostazioni.sync();
}
