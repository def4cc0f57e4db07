#include "shell/compiti/Compito.h"

#include "archive/Indirizzi.h"
#include "archive/Schema.h"
#include "base/FileSicuri.h"
#include "base/Impostazioni.h"
#include "base/NomiFile.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QRegularExpression>

void Scrivi(std::FILE* dove, const QString& testo) {
    // A file name goes out with the bytes it came in with.
    std::fputs(ByteNome(testo).constData(), dove);
    if (!testo.endsWith(u'\n'))
        std::fputc('\n', dove);
}

void ScriviErrore(const QString& testo) {
    Scrivi(stderr, NomeProgramma + QStringLiteral(": ") + testo);
}

const QString NomeProgramma = QStringLiteral("assegni");

const QCommandLineOption OpzioneAiuto({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help."));

const QString AiutoLingua =
    QStringLiteral("The language of the messages; the user's choice when not given.");

void ControllaUscita(const QString& percorso) {
    if (!UscitaAmmessa(percorso))
        throw ErroreComando(Testo(T::ScritturaNonFileNormale) + QStringLiteral("\n") + percorso);
}

Lettore::Lettore(const QString& compito, const QString& descrizione) : compito(compito) {
    parser.setApplicationDescription(descrizione);
    parser.addOption(OpzioneAiuto);
}

void Lettore::Valore(const QString& nome, const QString& segnaposto, const QString& aiuto) {
    parser.addOption(QCommandLineOption(nome, aiuto, segnaposto));
    conValore << nome;
}

void Lettore::Archivio() {
    Valore(QStringLiteral("database"), QStringLiteral("FILE|URI"),
           QStringLiteral("The archive: a file, or a postgresql:// address."));
}

void Lettore::Interruttore(const QString& nome, const QString& aiuto) {
    parser.addOption(QCommandLineOption(nome, aiuto));
}

void Lettore::Posizionale(const QString& nome, const QString& aiuto, const QString& sintassi) {
    parser.addPositionalArgument(nome, aiuto, sintassi);
}

bool Lettore::Leggi(const QStringList& argomenti) {
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        if (argomenti[i] == QLatin1String("--"))
            break;
        // Said here rather than by the parser, in the words the options are written in.
        if (i + 1 == argomenti.size() && argomenti[i].startsWith(QLatin1String("--")) &&
            conValore.contains(argomenti[i].mid(2)))
            Rifiuta(QStringLiteral("%1 needs a value").arg(argomenti[i]));
    }
    if (!parser.parse(QStringList{NomeProgramma} + argomenti)) {
        const QStringList ignote = parser.unknownOptionNames();
        if (ignote.isEmpty())
            Rifiuta(parser.errorText());
        // The parser names it without its dashes.
        QString scritta = ignote.constFirst();
        for (const QString& a : argomenti) {
            const QString opzione = a.section(u'=', 0, 0);
            if (opzione.startsWith(u'-') &&
                QString(opzione).remove(QRegularExpression(QStringLiteral("^--?"))) == scritta) {
                scritta = opzione;
                break;
            }
        }
        Rifiuta(QStringLiteral("unknown option %1").arg(scritta));
    }
    if (parser.isSet(OpzioneAiuto)) {
        Scrivi(stdout, Aiuto());
        return true;
    }
    for (const QString& nome : conValore)
        if (parser.values(nome).size() > 1)
            Rifiuta(QStringLiteral("--%1 given twice").arg(nome));
    return false;
}

void Lettore::Rifiuta(const QString& testo) const {
    throw ErroreComando(testo + u'\n' + Uso());
}

qint32 Lettore::NumeroElenco(const QString& testo) const {
    bool numero = false;
    const qint32 elenco = testo.trimmed().toInt(&numero);
    if (!numero)
        Rifiuta(QStringLiteral("--list takes a list number"));
    return elenco;
}

void Lettore::NessunArgomento() const {
    if (!parser.positionalArguments().isEmpty())
        Rifiuta(QStringLiteral("unknown option %1").arg(parser.positionalArguments().first()));
}

QString Lettore::Obbligatorio(const QString& nome) const {
    const QString v = parser.value(nome);
    if (v.isEmpty())
        Rifiuta(QStringLiteral("--%1 is required").arg(nome));
    return v;
}

QString Lettore::Aiuto() const {
    // The parser names the program by its path; the task's name belongs there too.
    QString testo = parser.helpText();
    const qsizetype finePrimaRiga = testo.indexOf(u'\n');
    const QString primaRiga = testo.left(finePrimaRiga);
    const qsizetype opzioni = primaRiga.indexOf(QLatin1String(" ["));
    testo.replace(0, opzioni < 0 ? finePrimaRiga : opzioni,
                  compito.isEmpty() ? QStringLiteral("Usage: assegni")
                                    : QStringLiteral("Usage: assegni ") + compito);
    return testo;
}

QString Lettore::Uso() const {
    const QString aiuto = Aiuto();
    return aiuto.left(aiuto.indexOf(u'\n')) +
           QStringLiteral("\n(see %1 --help)")
               .arg(compito.isEmpty() ? NomeProgramma : NomeProgramma + u' ' + compito);
}

void ImpostaLingua(const Lettore& l) {
    if (l.parser.isSet(QStringLiteral("language"))) {
        const QString lingua = l.parser.value(QStringLiteral("language"));
        if (lingua == QLatin1String("it"))
            Stato().LinguaCorrente = Lingua::Italiano;
        else if (lingua == QLatin1String("en"))
            Stato().LinguaCorrente = Lingua::Inglese;
        else
            l.Rifiuta(QStringLiteral("--language takes it or en"));
        return;
    }
    Stato().LinguaCorrente = LeggiLinguaCorrente().value_or(Lingua::Italiano);
}

void RifiutaPasswordNelComando(const QString& database) {
    if (IndirizzoConPassword(database))
        throw ErroreComando(Testo(T::PasswordSullaRigaDiComando));
}

Connessione ArchivioDelCompito(const QString& database) {
    RifiutaPasswordNelComando(database);
    if (IndirizzoServer(database)) {
        Connessione db = Connessione::Apri(database);
        if (const std::optional<MancanzaArchivio> mancanza = CosaManca(db))
            throw ErroreComando(MessaggioArchivioIncompleto(*mancanza, database));
        return db;
    }
    if (!Esiste(database))
        throw ErroreComando(QStringLiteral("%1: no such archive").arg(database));
    if (!FileRegolare(database))
        throw ErroreComando(QStringLiteral("%1: not an archive file").arg(database));
    Connessione db = Connessione::Apri(database);
    if (const std::optional<MancanzaArchivio> mancanza = CosaManca(db))
        throw ErroreComando(MessaggioArchivioIncompleto(*mancanza, database));
    return db;
}
