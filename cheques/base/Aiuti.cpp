/*
 * Text helpers for typed amounts and dates, where the language picks the separators and the day
 * and month order. Amounts are handled purely as characters and never converted to numbers, so
 * FormattaImporto does not check that they are numeric. ControlloData brings the accepted layouts
 * to one form with separators before checking the parts, and changes the caller's text only on
 * success.
 */
#include "base/Aiuti.h"

namespace {

QChar SeparatoreMigliaia(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u',') : QChar(u'.');
}

QChar SeparatoreDecimali(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u'.') : QChar(u',');
}

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

bool SoloCifre(const QString& testo) {
    for (QChar c : testo)
        if (!Cifra(c))
            return false;
    return true;
}

QString TogliSeparatoreMigliaia(const QString& importo, Lingua lingua) {
    QString risultato = importo;
    risultato.remove(SeparatoreMigliaia(lingua));
    return risultato;
}

QString FormattaImporto(const QString& importo, Lingua lingua) {
    const QChar separatore = SeparatoreMigliaia(lingua);
    // Old separators go first, so text that is already grouped can be formatted again without
    // doubling them.
    QString testo = TogliSeparatoreMigliaia(importo, lingua);

    QString segno;
    if (testo.startsWith(u'-')) {
        segno = QStringLiteral("-");
        testo.remove(0, 1);
    }

    const qsizetype decimali = testo.indexOf(SeparatoreDecimali(lingua));
    const QString intera = decimali < 0 ? testo : testo.left(decimali);
    const QString parteDecimale = decimali < 0 ? QString() : testo.mid(decimali);

    // Groups of three from the right; the leftover characters lead.
    const qsizetype n = intera.size();
    // In Italian "-1234567,5" has seven whole digits, so "1" leads and the result is
    // "-1.234.567,5". With a multiple of three this starts empty, and the test in the loop avoids
    // a leading separator.
    QString raggruppata = intera.left(n % 3);
    for (qsizetype i = n % 3; i < n; i += 3) {
        if (!raggruppata.isEmpty())
            raggruppata += separatore;
        raggruppata += intera.mid(i, 3);
    }
    return segno + raggruppata + parteDecimale;
}

bool ControlloData(QString& data, Lingua lingua) {
    QString testo = data;
    const qsizetype lunghezza = testo.size();
    if (lunghezza != 6 && lunghezza != 8 && lunghezza != 10)
        return false;

    // Typed without separators: ddmmyy, or ddmmyyyy (an 8-character dd/mm/yy has
    // separators in 3rd and 6th place, so digits there mean none were typed).
    if (lunghezza == 6 || (lunghezza == 8 && Cifra(testo[2]) && Cifra(testo[5])))
        testo = testo.left(2) + u'/' + testo.mid(2, 2) + u'/' + testo.mid(4);

    const QString primaCoppia = testo.mid(0, 2);
    const QString secondaCoppia = testo.mid(3, 2);
    const QString anno = testo.mid(6);
    if (!SoloCifre(primaCoppia) || !SoloCifre(secondaCoppia) || !SoloCifre(anno))
        return false;

    const bool meseInTesta = lingua == Lingua::Inglese;
    // "03/04/24" is 3 April in Italian and March 4 in English; the order typed is kept in the
    // result.
    const int giorno = (meseInTesta ? secondaCoppia : primaCoppia).toInt();
    const int mese = (meseInTesta ? primaCoppia : secondaCoppia).toInt();
    const int valoreAnno = anno.toInt();
    if (mese < 1 || mese > 12)
        return false;

    static const int giorniMese[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int massimo = giorniMese[mese - 1];
    // Year 00 (and 0000) is deliberately not a leap year.
    if (mese == 2 && valoreAnno != 0 && valoreAnno % 4 == 0)
        massimo = 29;
    if (giorno < 1 || giorno > massimo)
        return false;

    // Replaces whatever separators were typed, so "15-03-24" comes back as "15/03/24".
    testo[2] = u'/';
    testo[5] = u'/';
    data = testo;
    return true;
}
