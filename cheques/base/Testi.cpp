/*
 * Finds texts by number in a sorted table and passes them to the installed dialogs, in the current
 * language unless the caller names one.
 */
#include "base/Testi.h"

#include "base/Programma.h"
#include "base/TabellaTesti.h"

#include <algorithm>
#include <ostream>

QString TestoNumero(int numero) {
    const VoceTesto* fine = TabellaTesti + NumeroVociTesti;
    const VoceTesto* voce = std::lower_bound(
        TabellaTesti, fine, numero, [](const VoceTesto& v, int n) { return v.numero < n; });
    // The search stops at the first number not below the one asked for, which for a gap is the
    // next text.
    if (voce == fine || voce->numero != numero)
        return {};
    return QString::fromUtf8(voce->testo);
}

QString Testo(T nome) {
    return Testo(nome, Stato().LinguaCorrente);
}

QString Testo(T nome, Lingua lingua) {
    // Text 12 in English is looked up as 12 + 1000 = 1012.
    return TestoNumero(Numero(nome) + BaseTesti(lingua));
}

std::ostream& operator<<(std::ostream& uscita, T nome) {
    return uscita << "T(" << Numero(nome) << ')';
}

QList<int> NumeriTesti() {
    QList<int> numeri;
    numeri.reserve(NumeroVociTesti);
    for (int i = 0; i < NumeroVociTesti; ++i)
        numeri << TabellaTesti[i].numero;
    return numeri;
}

Risposta Messaggio(const QString& testo, int stile) {
    return Ui().Messaggio(testo, Testo(T::TitoloMessaggi), stile);
}

void MostraAvviso(T nome) {
    Messaggio(Testo(nome), Stile::Avviso);
}
