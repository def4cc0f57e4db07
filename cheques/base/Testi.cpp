/*
 * Finds the program's texts by number in the compiled-in table, and builds on that lookup the
 * message boxes and the access keys of menus. Texts asked for without a language follow the one in
 * Stato(), read at each call, so a change of language shows from the next lookup.
 */
#include "base/Testi.h"

#include "base/Programma.h"
#include "base/TabellaTesti.h"

#include <algorithm>
#include <ostream>

QString TestoNumero(int numero) {
    const VoceTesto* fine = TabellaTesti + NumeroVociTesti;
    // The binary search relies on the table's ascending order. It stops at the first number not
    // below the one sought, hence the equality check after it.
    const VoceTesto* voce = std::lower_bound(
        TabellaTesti, fine, numero, [](const VoceTesto& v, int n) { return v.numero < n; });
    if (voce == fine || voce->numero != numero)
        return {};
    return QString::fromUtf8(voce->testo);
}

QString Testo(T nome) {
    return Testo(nome, Stato().LinguaCorrente);
}

QString Testo(T nome, Lingua lingua) {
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

namespace {

// Where the text's access key is ("&" then a character other than "&"), or -1.
qsizetype PosizioneTasto(const QString& voce) {
    for (qsizetype i = 0; i + 1 < voce.size(); ++i) {
        if (voce[i] != QLatin1Char('&'))
            continue;
        if (voce[i + 1] != QLatin1Char('&'))
            return i + 1;
        ++i; // "&&" is an ampersand shown as it is
    }
    return -1;
}

} // namespace

QStringList ConTastiAccesso(const QStringList& voci) {
    QStringList risultato = voci;
    QString usati;
    // Existing keys are all gathered before any is chosen, so an earlier text cannot take the key
    // a later one already has.
    for (const QString& voce : voci) {
        const qsizetype tasto = PosizioneTasto(voce);
        if (tasto >= 0)
            usati += voce[tasto].toLower();
    }
    const auto libera = [&](QChar c) {
        return c.isLetterOrNumber() && !usati.contains(c.toLower());
    };
    for (QString& voce : risultato) {
        if (voce.isEmpty() || PosizioneTasto(voce) >= 0)
            continue;
        // Word beginnings are tried first, then any position: with "File" and "Fine", the first
        // becomes "&File" and the second, its F taken, "F&ine".
        qsizetype scelta = -1;
        for (qsizetype i = 0; i < voce.size() && scelta < 0; ++i)
            if ((i == 0 || !voce[i - 1].isLetterOrNumber()) && libera(voce[i]))
                scelta = i;
        for (qsizetype i = 0; i < voce.size() && scelta < 0; ++i)
            if (libera(voce[i]))
                scelta = i;
        if (scelta < 0)
            continue;
        // Recorded before the insertion, which puts "&" at this index.
        usati += voce[scelta].toLower();
        voce.insert(scelta, QLatin1Char('&'));
    }
    return risultato;
}
