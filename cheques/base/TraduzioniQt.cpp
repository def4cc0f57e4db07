#include "base/TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

bool CaricaTraduzioniQt(Lingua lingua) {
    // Owned by the application, so that it goes with it.
    static QPointer<QTranslator> installata;
    if (installata) {
        QCoreApplication::removeTranslator(installata);
        delete installata;
    }
    if (lingua == Lingua::Inglese)
        return true; // Qt's own words are English
    auto* traduzione = new QTranslator(QCoreApplication::instance());
    if (!traduzione->load(QStringLiteral("qtbase_it"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traduzione)) {
        delete traduzione;
        return false;
    }
    installata = traduzione;
    return true;
}
