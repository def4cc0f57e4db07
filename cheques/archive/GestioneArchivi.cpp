#include "archive/GestioneArchivi.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Schema.h"
#include "base/Clessidra.h"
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
    QFile file(PercorsoFileIni(cartella));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ErroreArchivio(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    return QString::fromUtf8(file.readLine()).trimmed();
}

void ScriviFileIni(const QString& cartella, const QString& percorso) {
    QSaveFile file(PercorsoFileIni(cartella));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) ||
        file.write((percorso + QLatin1Char('\n')).toUtf8()) < 0 || !file.commit())
        throw ErroreArchivio(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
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

std::optional<QString> CreaNuoviArchivi() {
    Stato().CartellaLavoro = QDir::currentPath();
    const QString inUso = Stato().PercorsoDatabase;
    const std::optional<QString> scelto = Ui().FileDaSalvare(Testo(29), Testo(19));
    if (!scelto || scelto->isEmpty() || QFileInfo(*scelto).fileName() == QLatin1String("*.mdb"))
        return std::nullopt;
    const QString percorso = QFileInfo(NomeNuovoArchivio(*scelto)).absoluteFilePath();

    Clessidra clessidra;
    Connessione db;
    if (!QFileInfo::exists(percorso)) {
        db = Connessione::Crea(percorso, QLatin1String(LocaleArchivio));
    } else {
        if (percorso.compare(inUso, Qt::CaseInsensitive) == 0) {
            clessidra.Fine();
            Messaggio(Testo(802), Stile::Errore);
            return std::nullopt;
        }
        clessidra.Fine();
        const QString domanda =
            Testo(800) + QLatin1Char(' ') + percorso + QLatin1Char('\n') + Testo(801);
        if (Messaggio(domanda, Stile::SiNoAvviso) != Risposta::Si)
            return std::nullopt;
        db = Connessione::Apri(percorso);
    }
    CreaTipiAssegni(db);
    CreaElenchi(db);
    CreaDettaglioElenco(db);
    db.Chiudi();
    clessidra.Fine();
    ScriviFileIni(Stato().CartellaLavoro, percorso);
    return percorso;
}

std::optional<QString> CollegaArchivi() {
    const QString cartella = QDir::currentPath();
    const std::optional<QString> scelto = Ui().FileDaAprire(Testo(18), Testo(19));
    if (!scelto || scelto->isEmpty())
        return std::nullopt;
    const QString percorso = QFileInfo(*scelto).absoluteFilePath();
    QString mancante;
    try {
        mancante = TabellaMancante(Connessione::Apri(percorso));
    } catch (const ErroreArchivio&) {
        // A file that is no archive is simply not linked.
        return std::nullopt;
    }
    if (!mancante.isEmpty()) {
        Messaggio(Testo(20) + QStringLiteral(" '") + mancante + QStringLiteral("'.\n") + Testo(21) +
                      QStringLiteral(" (") + percorso + QStringLiteral(")."),
                  Stile::Errore);
        return std::nullopt;
    }
    QDir::setCurrent(cartella);
    ScriviFileIni(cartella, percorso);
    return percorso;
}
