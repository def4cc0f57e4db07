#pragma once

#include "base/Lingua.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// Settings whose per-user file is not a regular file (a FIFO, a device) are never opened: every
// setting reads as not stored and none is written. The notice that says so, naming the file;
// nothing when the settings can be used.
std::optional<QString> AvvisoImpostazioni();

// The per-user setting LinguaCorrente (application "Assegni", section "Parametri"), stored as
// "0" or "1000". Nothing stored, or any other value, reads as no choice made yet.
std::optional<Lingua> LeggiLinguaCorrente();
// False when the setting could not be written.
bool ScriviLinguaCorrente(Lingua lingua);

// The desktop's language, for a user who has chosen none: Italian when the locale of the
// messages (LC_ALL, else LC_MESSAGES, else LANG, as the C library takes them) is an Italian
// one ("it", "it_IT.UTF-8", "it_CH"), English for any other.
Lingua LinguaDelSistema();
// The user's stored choice, else the desktop's language.
Lingua LinguaDellUtente();

// Where one printer puts what it prints: tenths of a millimetre added to every position of
// the cheques and the mask, X to the right and Y downwards, each within ±Massimo.
struct Calibrazione {
    static constexpr int Massimo = 300;
    int decimiX = 0;
    int decimiY = 0;
    bool operator==(const Calibrazione&) const = default;
};

// Millimetres with at most one decimal ("1.5", "-0,3", "+2") in tenths; nothing for any
// other text or a value beyond ±30.0.
std::optional<int> DecimiDiMillimetro(const QString& testo);
// Tenths of a millimetre as the windows show them: one decimal after the language's decimal
// mark ("1,5", "-0.7"), which DecimiDiMillimetro reads back.
QString MostraDecimiDiMillimetro(int decimi, Lingua lingua);

// The calibration of a printer by its name (section "Calibrazione"); 0, 0 when none is
// stored or what is stored is out of range.
Calibrazione LeggiCalibrazione(const QString& stampante);
// False when the setting could not be written; nothing is written for an empty name.
bool ScriviCalibrazione(const QString& stampante, const Calibrazione& calibrazione);
// The printers that have a calibration stored, in name order.
QStringList StampantiCalibrate();

// Whether the amounts are protected with asterisks (section "Parametri"); off when not stored.
bool LeggiProteggiImporti();
bool ScriviProteggiImporti(bool proteggi);

// The size a window that grows had when it was last closed (section "Finestre", under the
// window's name); nothing when none is stored or what is stored is no size.
std::optional<QSize> LeggiDimensioneFinestra(const QString& finestra);
bool ScriviDimensioneFinestra(const QString& finestra, const QSize& dimensione);
