// Cutting a text to its field: the result is a prefix of the text that fits the width, on the
// recording surface (where it is also the longest such prefix, and the whole text when that fits)
// and on a real Qt surface, which measures with the fonts installed.
#include "Fuzz.h"
#include "printing/StampaAssegno.h"
#include "printing/SuperficieQt.h"
#include "printing/SuperficieRegistrata.h"

#include <QDir>

namespace {

QString Caso(const QString& testo, double larghezza, const QString& risultato) {
    return QStringLiteral("%1 mm, %2 UTF-16 units of %3: \"%4\" -> \"%5\"")
        .arg(larghezza)
        .arg(risultato.size())
        .arg(testo.size())
        .arg(testo, risultato);
}

void Controlla(SuperficieStampa& superficie, const QString& testo, double larghezza, bool esatta) {
    // Qt's first measure of a character can differ from later ones, once a fallback font for it
    // has been loaded: measured once before, the text measures the same from then on.
    superficie.DimensioneCarattere(8);
    superficie.LarghezzaTesto(testo);
    const QString r = AdattaTesto(superficie, testo, larghezza);
    VERIFICA(testo.startsWith(r), Caso(testo, larghezza, r));
    superficie.DimensioneCarattere(8);
    const double misura = superficie.LarghezzaTesto(r);
    VERIFICA(misura <= larghezza || r.isEmpty(), Caso(testo, larghezza, r));
    if (superficie.LarghezzaTesto(testo) <= larghezza) {
        VERIFICA(r == testo, Caso(testo, larghezza, r));
        return;
    }
    // Only the recording surface is sure to measure a longer prefix no narrower.
    if (esatta)
        VERIFICA(superficie.LarghezzaTesto(testo.left(r.size() + 1)) > larghezza,
                 Caso(testo, larghezza, r));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    AvviaQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    // Never drawn on, so the file is never written.
    static SuperficieQt& qt =
        *new SuperficieQt(QDir::tempPath() + QStringLiteral("/fuzz-adatta-testo.pdf"));
    static SuperficieRegistrata registrata;
    LettoreFuzz lettore(dati, n);
    const uint8_t scelta = lettore.Byte();
    double larghezza = lettore.Byte() + lettore.Byte() / 256.0;
    if (scelta & 1)
        larghezza = -larghezza;
    const QString testo = QString::fromUtf8(lettore.Resto());
    Controlla(registrata, testo, larghezza, true);
    registrata.registro.clear();
    Controlla(qt, testo, larghezza, false);
    return 0;
}
