/*
 * Detects invisible or direction-changing characters by their Unicode category, not by a list of
 * codes. The UTF-8 check decodes its bytes and hands them to the UTF-16 one, which tests each code
 * point and stops at the first match.
 */
#include "base/CaratteriNascosti.h"

#include <QChar>
#include <QString>
#include <algorithm>

bool CarattereNascosto(char32_t codice) {
    const QChar::Category categoria = QChar::category(codice);
    return categoria == QChar::Other_Format || categoria == QChar::Separator_Line ||
           categoria == QChar::Separator_Paragraph;
}

bool TestoConCaratteriNascosti(QStringView testo) {
    for (qsizetype i = 0; i < testo.size(); ++i) {
        char32_t codice = testo[i].unicode();
        // A surrogate without its partner is tested by itself.
        if (testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) {
            codice = QChar::surrogateToUcs4(testo[i], testo[i + 1]);
            ++i;
        }
        if (CarattereNascosto(codice))
            return true;
    }
    return false;
}

bool TestoConCaratteriNascosti(QByteArrayView utf8) {
    // None of them is ASCII: a plain line costs one pass over its bytes.
    if (std::all_of(utf8.begin(), utf8.end(), [](char b) { return (b & 0x80) == 0; }))
        return false;
    return TestoConCaratteriNascosti(QString::fromUtf8(utf8));
}
