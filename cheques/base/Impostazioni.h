#pragma once

#include <QString>

// The per-user setting LinguaCorrente (application "Assegni", section "Parametri"),
// "0" or "1000"; the default when nothing is stored.
QString LeggiLinguaCorrente(const QString& predefinito);
void ScriviLinguaCorrente(const QString& valore);
