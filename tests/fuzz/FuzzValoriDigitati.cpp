// Typed amounts and dates, in both languages: formatting is stable, and what the strict readers
// accept shows back as a text they read to the same value.
#include "Fuzz.h"
#include "base/ValoriDigitati.h"

namespace {

QString Nome(Lingua l) {
    return l == Lingua::Italiano ? QStringLiteral("it") : QStringLiteral("en");
}

// The first check holds for any text, readable or not: formatting what is already formatted must
// change nothing. The rest needs an amount the reader accepts.
void Importo(const QString& testo, Lingua lingua) {
    const QString una = FormattaImporto(testo, lingua);
    VERIFICA(FormattaImporto(una, lingua) == una, Nome(lingua) + u' ' + testo + u'|' + una);

    const std::optional<qint64> valore = LeggiImporto(testo, lingua);
    if (!valore)
        return;
    VERIFICA(*valore >= 0 && *valore <= ImportoMassimo, testo);
    // Grouping an accepted amount (its blanks taken off, as every caller does) changes nothing
    // it says.
    const QString raggruppato = FormattaImporto(testo.trimmed(), lingua);
    VERIFICA(LeggiImporto(raggruppato, lingua) == valore, testo + u'|' + raggruppato);
    for (const Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
        const QString mostrato = MostraImporto(*valore, l);
        VERIFICA(LeggiImporto(mostrato, l) == valore, testo + u'|' + mostrato);
        VERIFICA(FormattaImporto(mostrato, l) == mostrato, mostrato);
        VERIFICA(MostraImporto(*LeggiImporto(mostrato, l), l) == mostrato, mostrato);
    }
}

// Starts from the number instead of typed text. Outside 0 to ImportoMassimo the shown text must be
// refused, so -1 may not come back as 1.
void ValoreMostrato(qint64 valore, Lingua lingua) {
    const QString mostrato = MostraImporto(valore, lingua);
    const std::optional<qint64> letto = LeggiImporto(mostrato, lingua);
    if (valore >= 0 && valore <= ImportoMassimo)
        VERIFICA(letto == valore, QString::number(valore) + u'|' + mostrato);
    else
        VERIFICA(!letto, QString::number(valore) + u'|' + mostrato);
}

void Data(const QString& testo, Lingua lingua) {
    // ControlloData rewrites its argument, so testo is kept aside to prove that a refused text is
    // left as it was.
    QString controllata = testo;
    if (!ControlloData(controllata, lingua)) {
        VERIFICA(controllata == testo, testo);
        VERIFICA(!LeggiData(testo, lingua, QDate(2026, 6, 15)), testo);
        return;
    }
    // Length 8 is a two-digit year, as in 15/06/26, and 10 a four-digit one; the slashes sit at 2
    // and 5 in both.
    VERIFICA(controllata.size() == 8 || controllata.size() == 10, controllata);
    VERIFICA(controllata[2] == u'/' && controllata[5] == u'/', controllata);
    QString ancora = controllata;
    VERIFICA(ControlloData(ancora, lingua) && ancora == controllata, testo + u'|' + controllata);

    for (const QDate& oggi : {QDate(2026, 6, 15), QDate(1999, 12, 31), QDate(150, 1, 1)}) {
        const std::optional<QDate> data = LeggiData(testo, lingua, oggi);
        if (!data)
            continue;
        VERIFICA(data->isValid() && data->year() >= 100 && data->year() <= 9999, testo);
        VERIFICA(LeggiData(controllata, lingua, oggi) == data, testo + u'|' + controllata);
        // A two-digit year lands in the century nearest today.
        if (controllata.size() == 8)
            VERIFICA(std::llabs(oggi.daysTo(*data)) <= 36525 / 2 + 366, testo);
        for (const Lingua l : {Lingua::Italiano, Lingua::Inglese}) {
            // MostraData is not told today's date, so its text must read to the same date under
            // whichever oggi is in use.
            const QString mostrata = MostraData(*data, l);
            VERIFICA(LeggiData(mostrata, l, oggi) == data, testo + u'|' + mostrata);
            QString c = mostrata;
            VERIFICA(ControlloData(c, l) && c == mostrata, mostrata);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    // The order of these reads is the input's layout: language, value, then the rest as text.
    // Changing it gives saved inputs another meaning.
    LettoreFuzz lettore(dati, n);
    const Lingua lingua = lettore.Byte() & 1 ? Lingua::Inglese : Lingua::Italiano;
    const qint64 valore = qint64(lettore.Intero(8));
    const QString testo = QString::fromUtf8(lettore.Resto());
    Importo(testo, lingua);
    ValoreMostrato(valore, lingua);
    // The remainder brings the value within ImportoMassimo of zero but keeps its sign, so
    // negatives still test the refusal.
    ValoreMostrato(valore % (ImportoMassimo + 1), lingua);
    Data(testo, lingua);
    return 0;
}
