// The pieces of the import: the code page of each line, the fields of a line and their quotes.
#include "Fuzz.h"
#include "lists/ImportaElenco.h"

#include <algorithm>

namespace {

QString Da1252(const QByteArray& byte) {
    QString testo;
    for (const char c : byte) {
        const auto b = static_cast<unsigned char>(c);
        testo += QChar(b >= 0x80 && b < 0xA0 ? Alti1252[b - 0x80] : char16_t(b));
    }
    return testo;
}

QString SenzaSpaziEsterni(const QString& s) {
    qsizetype i = 0, f = s.size();
    while (i < f && s[i] == u' ')
        ++i;
    while (f > i && s[f - 1] == u' ')
        --f;
    return s.mid(i, f - i);
}

void Decodifica(const QByteArray& byte) {
    const std::optional<QStringList> righe = LeggiRighe(byte);
    const QString caso = QString::fromLatin1(byte.toHex());
    if (byte.startsWith("\xFF\xFE") || byte.startsWith("\xFE\xFF")) {
        // UTF-16: lines never hold a line end, and an odd byte count is never valid.
        VERIFICA(!righe || byte.size() % 2 == 0, caso);
        // Nor a byte-order mark before their first character.
        if (righe)
            for (const QString& riga : *righe)
                VERIFICA(!riga.contains(u'\n') && !riga.contains(u'\r') &&
                             !SenzaSpaziEsterni(riga).startsWith(u'\uFEFF'),
                         caso);
        return;
    }
    VERIFICA(righe.has_value(), caso);
    // A line of marks and blanks is a blank line; no field starts with a mark.
    for (const QString& riga : *righe)
        VERIFICA(!SenzaSpaziEsterni(riga).startsWith(u'\uFEFF'), caso);
    // Each line on its own: valid UTF-8 reads as UTF-8 less the byte-order marks among the
    // blanks it starts with (the file's own mark dropped first), any other line as
    // Windows-1252.
    QByteArray resto = byte;
    if (resto.startsWith("\xEF\xBB\xBF"))
        resto.remove(0, 3);
    QStringList attese;
    for (QByteArray riga : Righe(resto)) {
        if (QByteArrayView(riga).isValidUtf8()) {
            QString testo = QString::fromUtf8(riga);
            for (qsizetype i = 0;
                 i < testo.size() && (testo[i] == u' ' || testo[i] == u'\uFEFF');) {
                if (testo[i] == u' ')
                    ++i;
                else
                    testo.remove(i, 1);
            }
            attese << testo;
        } else {
            attese << Da1252(riga);
        }
    }
    // The text after a last line end is no line when it is empty.
    if (!attese.isEmpty() && attese.constLast().isEmpty() && Righe(resto).constLast().isEmpty())
        attese.removeLast();
    VERIFICA(*righe == attese, caso + u'\n' + righe->join(u'|') + u'\n' + attese.join(u'|'));
}

// A field written between quotes, as a spreadsheet writes it.
QString Tra(const QString& campo) {
    QString dentro = campo;
    dentro.replace(u'"', QStringLiteral("\"\""));
    return u'"' + dentro + u'"';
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
    const bool virgolette = separatore != u'"';
    const bool tuttiSemplici = std::none_of(campi.begin(), campi.end(), [&](const QString& c) {
        return virgolette && c.startsWith(u'"');
    });
    if (tuttiSemplici)
        VERIFICA(campi.size() == interna.count(separatore) + 1, caso);
    QString senzaSpazi = riga;
    senzaSpazi.remove(u' ');
    QString unite = campi.join(separatore);
    VERIFICA(SeparaCampi(unite, separatore) == campi, caso);
    unite.remove(u' ');
    // Fields only lose the blanks at their ends.
    VERIFICA(unite == senzaSpazi, caso);
    QStringList tra;
    for (const QString& campo : campi) {
        const bool quotato = virgolette && campo.startsWith(u'"');
        if (!quotato)
            VERIFICA(!campo.contains(separatore), caso);
        VERIFICA(!campo.startsWith(u' ') && !campo.endsWith(u' '), caso);
        const std::optional<QString> tolto = TogliVirgolette(campo);
        if (!campo.startsWith(u'"'))
            VERIFICA(tolto == (campo.endsWith(u'"') ? std::nullopt : std::optional(campo)), campo);
        else if (tolto)
            VERIFICA(TogliVirgolette(Tra(*tolto)) == tolto, campo);
        // Any text written between quotes reads back as it was.
        VERIFICA(TogliVirgolette(Tra(campo)) == campo, campo);
        tra << Tra(campo);
    }
    // Each field between quotes stays one field, whatever separators it holds.
    if (virgolette && separatore != u' ')
        VERIFICA(SeparaCampi(tra.join(separatore), separatore) == tra, caso);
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
    for (const QString& riga : LeggiRighe(byte).value_or(QStringList()))
        Riga(riga, separatore);
    return 0;
}
