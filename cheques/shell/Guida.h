#pragma once

#include "base/Lingua.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// The user's guide: a few HTML pages in each language, compiled into the program (and
// installed beside it as files), which link to each other. Each page has the same file name in
// both languages, so that a change of language keeps the page.

// The pages in the order of the guide's contents, the contents page first.
const QStringList& PagineGuida();
// Where a page of the guide is, in the language.
QUrl IndirizzoGuida(Lingua lingua, const QString& pagina = QStringLiteral("index.html"));
// The page's text without its markup.
QString TestoPagina(Lingua lingua, const QString& pagina);
// The pages whose text holds `cercato` (letter case ignored), in the guide's order, starting
// after `dopo` and going round to it last; none for a blank search.
QStringList PagineCon(Lingua lingua, const QString& cercato, const QString& dopo = {});
