/*
 * Turns lookup rows into one packed text with cell end offsets, splits strings at a separator, and
 * works out grid column widths and the result count label. The widths use whole-number arithmetic
 * only, through ArrotondaPari, so no floating-point error reaches them. The functions share no
 * state.
 */
#include "lists/RicercaCodici.h"

#include "base/Testi.h"

RigheTesto LeggiTesti(LettoreRighe righe) {
    RigheTesto testi;
    testi.colonne = int(righe.Colonne().size());
    while (righe.Avanza())
        for (int i = 0; i < testi.colonne; ++i) {
            righe.AggiungiTesto(i, testi.testo);
            // The cells "AB", "" and "C" give the ends 2, 2 and 3: an empty cell repeats the end
            // before it.
            testi.fini << testi.testo.size();
        }
    return testi;
}

QStringList SpezzaStringa(const QString& stringa, QChar separatore) {
    QStringList pezzi;
    QString pezzo;
    for (const QChar c : stringa) {
        if (c == separatore) {
            pezzi << pezzo;
            pezzo.clear();
        } else {
            pezzo += c;
        }
    }
    if (!pezzo.isEmpty())
        pezzi << pezzo;
    return pezzi;
}

qint64 ArrotondaPari(qint64 a, qint64 b) {
    const bool negativo = a < 0;
    if (negativo)
        a = -a;
    qint64 q = a / b;
    // Doubling the remainder compares it with half of b without fractions: 25/10 stays 2 (10
    // equals b, 2 is even), 35/10 becomes 4.
    const qint64 resto2 = 2 * (a % b);
    if (resto2 > b || (resto2 == b && q % 2 == 1))
        ++q;
    return negativo ? -q : q;
}

QList<int> ImpostaGriglia(int larghezza, int titoli) {
    const qint64 w = larghezza;
    QList<int> colonne;
    colonne << int(ArrotondaPari(w, 10));
    if (titoli <= 1) {
        colonne << int(ArrotondaPari(9 * w, 10));
        return colonne;
    }
    colonne << int(ArrotondaPari(3 * w, 10));
    // (W - 4W/10) / (n - 1) = 6W / (10 (n - 1)), taken whole before rounding.
    for (int i = 2; i <= titoli; ++i)
        colonne << int(ArrotondaPari(6 * w, 10 * qint64(titoli - 1)));
    return colonne;
}

QString ResocontoRicerca(int righe) {
    if (righe == 1)
        return Testo(T::UnaRigaSelezionata);
    return Testo(T::Selezionate) + u' ' + u' ' + QString::number(righe) + u' ' + Testo(T::Righe);
}
