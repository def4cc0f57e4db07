#include "archive/GestioneArchivi.h"

#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Schema.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString PercorsoFileIni(const QString& cartella) {
    const QDir dir(cartella);
    const QStringList trovati = dir.entryList({QLatin1String(NomeFileIni)},
                                              QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!trovati.isEmpty())
        return dir.filePath(trovati.constFirst());
    const QStringList tutti = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& nome : tutti)
        if (nome.compare(QLatin1String(NomeFileIni), Qt::CaseInsensitive) == 0)
            return dir.filePath(nome);
    return dir.filePath(QLatin1String(NomeFileIni));
}

QString LeggiFileIni(const QString& cartella) {
    const QString percorso = PercorsoFileIni(cartella);
    // Only a regular file, and no more than a path can hold: a FIFO would block start-up, a
    // device or a huge file would never end its first line.
    const std::optional<QByteArray> inizio = LeggiInizioFile(percorso, LunghezzaMassimaPercorso);
    if (!inizio)
        throw ErroreArchivio(QStringLiteral("%1: not a readable file").arg(percorso));
    const qsizetype fine = inizio->indexOf('\n');
    return QString::fromUtf8(fine < 0 ? *inizio : inizio->left(fine)).trimmed();
}

NuovoFileIni::NuovoFileIni(const QString& cartella, const QString& percorso)
    : file(PercorsoFileIni(cartella)) {
    // A folder of that name would refuse the file only at the very end.
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile())
        Fallisci(QStringLiteral("not a regular file"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) ||
        file.write((percorso + QLatin1Char('\n')).toUtf8()) < 0 || !file.flush())
        Fallisci(file.errorString());
}

NuovoFileIni::~NuovoFileIni() = default;

void NuovoFileIni::Conferma() {
    if (!Sincronizza(file))
        Fallisci(qt_error_string(errno));
    if (!file.commit())
        Fallisci(file.errorString());
}

void NuovoFileIni::Fallisci(const QString& perche) {
    file.cancelWriting();
    throw ErroreArchivio(Testo(895) + QStringLiteral(" \"%1\"").arg(file.fileName()), perche);
}

void ScriviFileIni(const QString& cartella, const QString& percorso) {
    NuovoFileIni(cartella, percorso).Conferma();
}

QString NomeNuovoArchivio(const QString& scelto) {
    if (scelto.endsWith(QLatin1String(".mdb")) || scelto.endsWith(QLatin1String(".MDB")))
        return scelto;
    QString nome = scelto;
    // Only a dot of the file name itself counts, never one of a folder in the path.
    const qsizetype inizioNome = nome.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto >= inizioNome && punto >= nome.size() - 4)
        nome.truncate(punto);
    return nome + QLatin1String(".mdb");
}

std::optional<QString> CollegaArchivi() {
    const QString cartella = QDir::currentPath();
    const std::optional<QString> scelto = Ui().FileDaAprire(Testo(18), Testo(19));
    if (!scelto || scelto->isEmpty())
        return std::nullopt;
    const QString percorso = QFileInfo(*scelto).absoluteFilePath();
    std::optional<MancanzaArchivio> mancanza;
    try {
        mancanza = CosaManca(Connessione::Apri(percorso));
    } catch (const ErroreArchivio&) {
        // A file that is no archive is simply not linked.
        return std::nullopt;
    }
    if (mancanza) {
        Messaggio(MessaggioArchivioIncompleto(*mancanza, percorso), Stile::Errore);
        return std::nullopt;
    }
    QDir::setCurrent(cartella);
    ScriviFileIni(cartella, percorso);
    return percorso;
}
