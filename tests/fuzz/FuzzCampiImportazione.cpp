// The pieces of the import: the code page of a file, the fields of a line and their quotes.
#include "Fuzz.h"
#include "lists/ImportaElenco.h"

#include <QStringDecoder>

namespace {

QByteArray SenzaMarche(QByteArray byte) {
    while (byte.startsWith("\xEF\xBB\xBF"))
        byte.remove(0, 3);
    return byte;
}

void Decodifica(const QByteArray& byte) {
    const QString testo = DecodificaTesto(byte);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString comeUtf8 = utf8.decode(byte);
    if (!utf8.hasError()) {
        // Valid UTF-8 reads as UTF-8, byte-order marks at the start dropped.
        VERIFICA(SenzaMarche(testo.toUtf8()) == SenzaMarche(byte),
                 QString::fromLatin1(byte.toHex()));
        return;
    }
    VERIFICA(testo.size() == byte.size(), QString::fromLatin1(byte.toHex()));
    for (qsizetype i = 0; i < byte.size(); ++i) {
        const auto b = static_cast<unsigned char>(byte[i]);
        const char16_t atteso = b >= 0x80 && b < 0xA0 ? Alti1252[b - 0x80] : char16_t(b);
        VERIFICA(testo[i] == QChar(atteso), QString::fromLatin1(byte.toHex()));
    }
    // What was read, saved as UTF-8, reads the same.
    VERIFICA(DecodificaTesto(testo.toUtf8()) == testo, QString::fromLatin1(byte.toHex()));
}

QString SenzaSpaziEsterni(const QString& s) {
    qsizetype i = 0, f = s.size();
    while (i < f && s[i] == u' ')
        ++i;
    while (f > i && s[f - 1] == u' ')
        --f;
    return s.mid(i, f - i);
}

void Riga(const QString& riga, QChar separatore) {
    const QStringList campi = SeparaCampi(riga, separatore);
    const QString interna = SenzaSpaziEsterni(riga);
    const QString caso = QStringLiteral("[%1] \"%2\" -> \"%3\"")
                             .arg(separatore)
                             .arg(riga, campi.join(QStringLiteral("\" \"")));
    if (interna.isEmpty()) {
        VERIFICA(campi.isEmpty(), caso);
        return;
    }
    VERIFICA(campi.size() == interna.count(separatore) + 1, caso);
    QString senzaSpazi = riga;
    senzaSpazi.remove(u' ');
    QString unite = campi.join(separatore);
    VERIFICA(SeparaCampi(unite, separatore) == campi, caso);
    unite.remove(u' ');
    // Fields only lose the blanks at their ends.
    VERIFICA(unite == senzaSpazi, caso);
    for (const QString& campo : campi) {
        VERIFICA(!campo.contains(separatore), caso);
        VERIFICA(!campo.startsWith(u' ') && !campo.endsWith(u' '), caso);
        const std::optional<QString> tolto = TogliVirgolette(campo);
        const bool apre = campo.startsWith(u'"');
        const bool chiude = campo.size() > 1 && campo.endsWith(u'"');
        VERIFICA(tolto.has_value() == (apre == chiude), campo);
        if (tolto && apre)
            VERIFICA(u'"' + *tolto + u'"' == campo, campo);
        else if (tolto)
            VERIFICA(*tolto == campo, campo);
        VERIFICA(TogliVirgolette(u'"' + campo + u'"') == campo, campo);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    LettoreFuzz lettore(dati, n);
    static const char16_t separatori[] = {u',', u';', u'\t', u'|', u' ', u'"'};
    const uint8_t scelta = lettore.Byte();
    const QChar separatore =
        scelta < 240 ? QChar(separatori[scelta % 6]) : QChar(char16_t(lettore.Intero(2)));
    const QByteArray byte = lettore.Resto();
    Decodifica(byte);
    const QString testo = DecodificaTesto(byte);
    for (const QString& riga : DividiRighe(testo))
        Riga(riga, separatore);
    return 0;
}
