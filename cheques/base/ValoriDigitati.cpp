#include "base/ValoriDigitati.h"

#include <QDateTime>

#include <cstdlib>
#include <iterator>

namespace {

bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool Cifre(QStringView testo) {
    if (testo.isEmpty())
        return false;
    for (const QChar c : testo)
        if (!Cifra(c))
            return false;
    return true;
}

// A date's first pair of digits is the month in English, the day in Italian.
bool MeseInTesta(Lingua lingua) {
    return lingua == Lingua::Inglese;
}

struct GiornoMese {
    int giorno, mese;
};
// The day and the month of the two pairs of a date as typed.
GiornoMese DaCoppie(int prima, int seconda, Lingua lingua) {
    return MeseInTesta(lingua) ? GiornoMese{seconda, prima} : GiornoMese{prima, seconda};
}

// The whole part as typed: plain digits, or groups of three after a first group of one to
// three digits.
bool ParteInteraValida(QStringView intera, QChar separatore) {
    qsizetype inizio = 0;
    qsizetype fine = intera.indexOf(separatore);
    if (fine < 0)
        return Cifre(intera);
    if (fine > 3 || !Cifre(intera.first(fine)))
        return false;
    while (fine >= 0) {
        inizio = fine + 1;
        fine = intera.indexOf(separatore, inizio);
        const QStringView gruppo =
            intera.sliced(inizio, (fine < 0 ? intera.size() : fine) - inizio);
        if (gruppo.size() != 3 || !Cifre(gruppo))
            return false;
    }
    return true;
}

} // namespace

QChar SeparatoreMigliaia(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u',') : QChar(u'.');
}

QChar SeparatoreDecimali(Lingua lingua) {
    return lingua == Lingua::Inglese ? QChar(u'.') : QChar(u',');
}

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

    const auto [giorno, mese] = DaCoppie(primaCoppia.toInt(), secondaCoppia.toInt(), lingua);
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

    testo[2] = u'/';
    testo[5] = u'/';
    data = testo;
    return true;
}

std::optional<qint64> LeggiImporto(const QString& testo, Lingua lingua) {
    // Read in place: the import reads one amount a line, tens of thousands of them.
    const QStringView t = QStringView(testo).trimmed();
    const qsizetype segno = t.indexOf(SeparatoreDecimali(lingua));
    const QStringView intera = segno < 0 ? t : t.first(segno);
    const QStringView decimali = segno < 0 ? QStringView() : t.sliced(segno + 1);
    if (!ParteInteraValida(intera, SeparatoreMigliaia(lingua)))
        return std::nullopt;
    if (segno >= 0 && (decimali.size() > 4 || !Cifre(decimali)))
        return std::nullopt;
    // More than twelve whole digits (leading zeros and thousands marks aside) cannot be a
    // cheque's amount.
    qint64 interi = 0;
    int significative = 0;
    for (const QChar c : intera) {
        if (c == SeparatoreMigliaia(lingua))
            continue;
        if (significative == 0 && c == u'0')
            continue;
        if (++significative > 12)
            return std::nullopt;
        interi = interi * 10 + (c.unicode() - u'0');
    }
    qint64 frazione = 0;
    for (qsizetype i = 0; i < 4; ++i)
        frazione = frazione * 10 + (i < decimali.size() ? decimali[i].unicode() - u'0' : 0);
    const qint64 valore = interi * 10000 + frazione;
    if (valore > ImportoMassimo)
        return std::nullopt;
    return valore;
}

bool OltreCentesimi(const QString& testo, Lingua lingua) {
    const QStringView t = QStringView(testo).trimmed();
    const qsizetype segno = t.indexOf(SeparatoreDecimali(lingua));
    return segno >= 0 && t.size() - segno - 1 > 2;
}

void AggiungiImporto(qint64 decimillesimi, Lingua lingua, QString& testo) {
    // Built in a buffer: a long list shows thousands of amounts at once.
    const bool negativo = decimillesimi < 0;
    const quint64 assoluto =
        negativo ? quint64(0) - quint64(decimillesimi) : quint64(decimillesimi);
    char16_t cifre[40];
    char16_t* fine = cifre + std::size(cifre);
    char16_t* p = fine;
    quint64 frazione = assoluto % 10000;
    int decimali = 4;
    while (decimali > 2 && frazione % 10 == 0) {
        frazione /= 10;
        --decimali;
    }
    for (int k = 0; k < decimali; ++k, frazione /= 10)
        *--p = char16_t(u'0' + frazione % 10);
    *--p = SeparatoreDecimali(lingua).unicode();
    quint64 intero = assoluto / 10000;
    for (int k = 0;; ++k) {
        if (k && k % 3 == 0)
            *--p = SeparatoreMigliaia(lingua).unicode();
        *--p = char16_t(u'0' + intero % 10);
        intero /= 10;
        if (!intero)
            break;
    }
    if (negativo)
        *--p = u'-';
    testo.append(reinterpret_cast<const QChar*>(p), fine - p);
}

QString MostraImporto(qint64 decimillesimi, Lingua lingua) {
    QString testo;
    AggiungiImporto(decimillesimi, lingua, testo);
    return testo;
}

std::optional<QDate> LeggiData(const QString& testo, Lingua lingua, const QDate& oggi) {
    QString t = testo;
    if (!ControlloData(t, lingua))
        return std::nullopt;
    const auto [giorno, mese] = DaCoppie(t.mid(0, 2).toInt(), t.mid(3, 2).toInt(), lingua);
    const QString anno = t.mid(6);
    if (anno.size() == 4) {
        const QDate data(anno.toInt(), mese, giorno);
        if (!data.isValid() || data.year() < 100)
            return std::nullopt;
        return data;
    }
    // Two digits: of the dates in the century before, the same one and the one after today's,
    // the one nearest today (the earlier one when two are as near).
    const int secolo = oggi.year() / 100 * 100;
    std::optional<QDate> migliore;
    for (int base : {secolo - 100, secolo, secolo + 100}) {
        const QDate data(base + anno.toInt(), mese, giorno);
        if (!data.isValid() || data.year() < 100 || data.year() > 9999)
            continue;
        if (!migliore || std::llabs(oggi.daysTo(data)) < std::llabs(oggi.daysTo(*migliore)))
            migliore = data;
    }
    return migliore;
}

void AggiungiData(const QDate& data, Lingua lingua, QString& testo) {
    if (!data.isValid())
        return;
    int anno = 0, mese = 0, giorno = 0;
    data.getDate(&anno, &mese, &giorno);
    if (anno < 0 || anno > 9999) {
        testo += data.toString(MeseInTesta(lingua) ? QStringLiteral("MM/dd/yyyy")
                                                   : QStringLiteral("dd/MM/yyyy"));
        return;
    }
    // Written by hand: a format pass per date costs more than the rest of a grid row.
    const int prima = MeseInTesta(lingua) ? mese : giorno;
    const int seconda = MeseInTesta(lingua) ? giorno : mese;
    const char16_t c[] = {char16_t(u'0' + prima / 10),
                          char16_t(u'0' + prima % 10),
                          u'/',
                          char16_t(u'0' + seconda / 10),
                          char16_t(u'0' + seconda % 10),
                          u'/',
                          char16_t(u'0' + anno / 1000),
                          char16_t(u'0' + anno / 100 % 10),
                          char16_t(u'0' + anno / 10 % 10),
                          char16_t(u'0' + anno % 10)};
    testo.append(reinterpret_cast<const QChar*>(c), qsizetype(std::size(c)));
}

QString MostraData(const QDate& data, Lingua lingua) {
    QString testo;
    AggiungiData(data, lingua, testo);
    return testo;
}

QString MostraMomento(const QString& momento, Lingua lingua) {
    const QDateTime t = QDateTime::fromString(momento, Qt::ISODateWithMs);
    if (!t.isValid())
        return momento;
    return MostraData(t.date(), lingua) + u' ' + t.time().toString(QStringLiteral("HH:mm:ss"));
}
