// velquor.ini: after a key of section Main is written into any file, the key reads back as
// written, every other key of every section reads as before, and writing it again changes
// nothing.
#include "Fuzz.h"
#include "HelperSettings.h"
#include "ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace velquor;

namespace {

const QString Sezioni[] = {QStringLiteral("Main"), QStringLiteral("main"), QStringLiteral("Altra")};
const QString Chiavi[] = {QStringLiteral("Exe"), QStringLiteral("Ini"), QStringLiteral("Dde"),
                          QStringLiteral("Altro")};
const QString Assente = QStringLiteral("\x01assente");

// Every key of every section, read from one reading of the file.
QStringList Tutte(const QString& percorso) {
    QString testo;
    ReadSmallTextFile(percorso, testo);
    QStringList valori;
    for (const QString& s : Sezioni)
        for (const QString& k : Chiavi)
            valori << ProfileString(testo, s, k, Assente, 1000);
    return valori;
}

QByteArray Contenuto(const QString& percorso) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return "\x01manca";
    return f.readAll();
}

// A value the file gives back as it is: one line, no blanks at its ends, not in quotes.
bool Rileggibile(const QString& valore) {
    if (valore.contains(u'\n') || valore.contains(u'\r') || valore != valore.trimmed())
        return false;
    return !(valore.size() >= 2 && (valore.front() == u'"' || valore.front() == u'\'') &&
             valore.back() == valore.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
    static QTemporaryDir cartella;
    const QString percorso = cartella.filePath(QStringLiteral("velquor.ini"));
    LettoreFuzz lettore(dati, n);
    const QString chiave = Chiavi[lettore.Byte() % 3];
    const int lunghezza = lettore.Byte();
    QByteArray byteValore;
    for (int i = 0; i < lunghezza; ++i)
        byteValore += char(lettore.Byte());
    const QString valore = QString::fromUtf8(byteValore);
    const QByteArray file = lettore.Resto();
    {
        QFile f(percorso);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size())
            std::abort();
    }
    const QStringList prima = Tutte(percorso);

    const QString caso = QString::fromLatin1(file.toHex()) + u'\n' + chiave + u'=' + valore;
    if (!WriteProfileString(percorso, QStringLiteral("Main"), chiave, valore))
        return 0;
    const QByteArray scritto = Contenuto(percorso);
    const QString casoScritto = caso + u'\n' + QString::fromUtf8(scritto);
    if (Rileggibile(valore))
        VERIFICA(ReadProfileString(percorso, QStringLiteral("Main"), chiave, Assente, 1000) ==
                     valore,
                 casoScritto);
    const QStringList dopo = Tutte(percorso);
    int i = 0;
    for (const QString& s : Sezioni)
        for (const QString& k : Chiavi) {
            const bool toccata =
                s.compare(QStringLiteral("Main"), Qt::CaseInsensitive) == 0 && k == chiave;
            if (!toccata)
                VERIFICA(dopo[i] == prima[i], casoScritto + u'\n' + s + u'/' + k);
            ++i;
        }
    // Writing it again changes nothing any key reads.
    VERIFICA(WriteProfileString(percorso, QStringLiteral("Main"), chiave, valore), casoScritto);
    VERIFICA(Tutte(percorso) == dopo, casoScritto);

    // The helper's own reading of the file, beside a program of its own.
    if (Rileggibile(valore) && chiave == QStringLiteral("Dde")) {
        const HelperSettings letti = SettingsStore(cartella.path()).Load();
        VERIFICA(letti.dde == valore.left(kDdeNameSize - 1), casoScritto);
    }
    return 0;
}
