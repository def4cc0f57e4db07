#pragma once

#include "base/TabellaTesti.h"
#include "base/Testi.h"
#include "printing/StampaFogli.h"

#include <QRegularExpression>
#include <QStringList>

// The new-sheet questions a run fed by hand asks before its sheets `dal` to `al`, `al` being
// its last sheet.
inline QStringList DomandeFogli(int dal, int al) {
    QStringList domande;
    for (int foglio = dal; foglio <= al; ++foglio)
        domande << DomandaNuovoFoglio(foglio, al);
    return domande;
}

// Whether the text is a new-sheet question, for whichever sheet.
inline bool DomandaFoglio(const QString& testo) {
    QStringList parti;
    for (const QString& parte :
         Testo(T::InserireFoglioDi).split(QRegularExpression(QStringLiteral("%[12]"))))
        parti << QRegularExpression::escape(parte);
    return QRegularExpression(u'^' + parti.join(QStringLiteral("\\d+")) + u'$')
        .match(testo)
        .hasMatch();
}
