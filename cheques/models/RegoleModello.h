#pragma once

#include "base/TabellaTesti.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The rules of a model's layout, with no window: which boxes the editor has, what a box may
// hold, the conversion between the two units and the checks of the save.

// Units of a layout; one line is 2.12 mm.
enum class Unita : qint16 { Millimetri = 0, Linee = 1 };

// One box of the layout editor and the field of TipiAssegni it fills.
struct CasellaModello {
    const char* casella; // objectName of the box (UTF-8)
    const char* campo;   // field of TipiAssegni (UTF-8)
    bool lunghezza;      // a length, converted with the unit (the count is not)
    T messaggioVuota;    // text shown when the box is empty at the save; 0: may stay empty
};

inline constexpr int NumeroCaselle = 36;
// The boxes in reading order: the general data, then the field frames row by row. The needed
// ones come in the order the save checks them.
extern const std::array<CasellaModello, NumeroCaselle> CaselleModello;
inline constexpr int CasellaNumeroAssegni = 0;

using TestiCaselle = std::array<QString, NumeroCaselle>;

// Largest value a box may hold: the general data are 16-bit fields.
inline constexpr qint32 ValoreMassimo = 32767;

// The check on leaving a box: blank, or digits only once trimmed. No upper bound.
bool CasellaAccettabile(const QString& testo);

// The box's whole number from 0 to ValoreMassimo, blanks around it allowed; nothing for an
// empty box or any other text.
std::optional<qint32> ValoreCasella(const QString& testo);

// A length in the other unit, rounded to the nearest whole number.
qint64 ConvertiValore(qint64 valore, Unita verso);

// Why a conversion or a save was refused, and at which box.
struct Rifiuto {
    enum Motivo { Vuota, Formato, OltreMassimo } motivo;
    int casella;
    T messaggio; // the text to show
};

// Rewrites every length box into `verso` (the unit just chosen). An empty box stays empty;
// the count is never converted. When a box holds anything but a whole number from 0 to
// ValoreMassimo, or a result would pass ValoreMassimo, nothing is changed and the refusal
// names the first such box.
std::optional<Rifiuto> ConvertiDati(TestiCaselle& testi, Unita verso);

// The first needed box that is empty once trimmed, in the order of CaselleModello. A count of
// 0 cheques a sheet counts as empty: a sheet must hold at least one cheque.
std::optional<Rifiuto> ControlloCompletezza(const TestiCaselle& testi);

// The first box, in reading order, holding anything but empty or a whole number from 0 to
// ValoreMassimo (T::FormatoErrato).
std::optional<Rifiuto> ControlloValori(const TestiCaselle& testi);

// One row of TipiAssegni, every field but Indice.
struct Modello {
    QString descrizione;
    std::array<qint32, NumeroCaselle> valori{}; // in the order of CaselleModello
    qint32 tipoAnno = 4;
    Unita unita = Unita::Millimetri;
};

// The model the boxes describe, after both checks have passed: an empty optional box is 0.
Modello ModelloDaCaselle(const TestiCaselle& testi, bool dueCifre, Unita unita,
                         const QString& descrizione);
// The boxes of a stored model: each value as a decimal whole number.
TestiCaselle CaselleDaModello(const Modello& modello);

// The year forms the editor writes into TipoAnno: two digits or four.
bool TipoAnnoValido(qint32 tipoAnno);

// Whether a description holds a line break or another control character (a NUL, a Tab, a
// line or paragraph separator): such a text is no description a box could show or print.
bool DescrizioneConControlli(const QString& descrizione);
