#include "printing/SuperficieStampa.h"

#include "printing/SuperficieQt.h"

#include <memory>

namespace {
SuperficieStampa* installata = nullptr;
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
