/*
 * Gives the guide's pages in a fixed order, their addresses by language, their plain text, and a
 * search through them. The search reads and converts each page again on every call.
 */
#include "shell/Guida.h"

#include <QFile>
#include <QTextDocument>

const QStringList& PagineGuida() {
    static const QStringList pagine = {
        QStringLiteral("index.html"),    QStringLiteral("windows.html"),
        QStringLiteral("register.html"), QStringLiteral("tasks.html"),
        QStringLiteral("server.html"),   QStringLiteral("models.html"),
    };
    return pagine;
}

namespace {

QString Cartella(Lingua lingua) {
    return lingua == Lingua::Inglese ? QStringLiteral("en") : QStringLiteral("it");
}

} // namespace

QUrl IndirizzoGuida(Lingua lingua, const QString& pagina) {
    return QUrl(QStringLiteral("qrc:/guida/%1/%2").arg(Cartella(lingua), pagina));
}

QString TestoPagina(Lingua lingua, const QString& pagina) {
    QFile file(QStringLiteral(":/guida/%1/%2").arg(Cartella(lingua), pagina));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The HTML goes through a document so that a search cannot match tags or attributes.
    QTextDocument documento;
    documento.setHtml(QString::fromUtf8(file.readAll()));
    return documento.toPlainText();
}

QStringList PagineCon(Lingua lingua, const QString& cercato, const QString& dopo) {
    // Runs of white space shrink to one space here and in the page, so a phrase broken over two
    // lines is still found.
    const QString parola = cercato.simplified();
    if (parola.isEmpty())
        return {};
    const QStringList& pagine = PagineGuida();
    const qsizetype inizio = pagine.indexOf(dopo) + 1; // 0 when `dopo` is none of them
    QStringList trovate;
    for (qsizetype i = 0; i < pagine.size(); ++i) {
        // After the page at index 3 of six, the order is 4, 5, 0, 1, 2, 3.
        const QString& pagina = pagine[(inizio + i) % pagine.size()];
        if (TestoPagina(lingua, pagina).simplified().contains(parola, Qt::CaseInsensitive))
            trovate << pagina;
    }
    return trovate;
}
