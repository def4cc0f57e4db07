#include "printing/SuperficieStampa.h"

#include "printing/SuperficieQt.h"

#include <memory>

namespace {
SuperficieStampa* installata = nullptr;
}

qsizetype SuperficieStampa::InizioCheEntra(const QString& testo, double larghezza) {
    // The empty start measures 0; the whole text does not fit.
    return InizioTra(testo, larghezza, 0, testo.size());
}

qsizetype SuperficieStampa::InizioTra(const QString& testo, double larghezza, qsizetype entra,
                                      qsizetype nonEntra) {
    while (nonEntra - entra > 1) {
        const qsizetype meta = entra + (nonEntra - entra) / 2;
        if (LarghezzaTesto(testo.left(meta)) <= larghezza)
            entra = meta;
        else
            nonEntra = meta;
    }
    return entra;
}

SuperficieStampa& Stampante() {
    if (installata)
        return *installata;
    // Made on first use: a printer needs the application object.
    static std::unique_ptr<SuperficieQt> sistema = std::make_unique<SuperficieQt>();
    return *sistema;
}

void ImpostaStampante(SuperficieStampa* superficie) {
    installata = superficie;
}
