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

namespace {

// --language, read before the parser runs as well as by it.
const QString OpzioneDellaLingua = QStringLiteral("language");
// The names of the options several tasks share, declared and read by the same name.
const QString OpzioneDellArchivio = QStringLiteral("database");
const QString OpzioneDellElenco = QStringLiteral("list");
const QString OpzioneDelModello = QStringLiteral("model");
const QString OpzioneDelPdf = QStringLiteral("pdf");

std::optional<Lingua> LinguaDellOpzione(const QString& valore) {
    if (valore == QLatin1String("it"))
        return Lingua::Italiano;
    if (valore == QLatin1String("en"))
        return Lingua::Inglese;
    return std::nullopt;
}

} // namespace

const QString NomeProgramma = QStringLiteral("assegni");

// One object serves both the constructor, which declares it, and Leggi, which asks for it, so -h
// and --help are the same question.
const QCommandLineOption OpzioneAiuto({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help."));

const QString AiutoLingua =
    QStringLiteral("The language of the messages; the user's choice when not given.");

// Throws, with the path on a second line, or does nothing. It opens no file, so call it before the
// write starts.
void ControllaUscita(const QString& percorso) {
    if (!UscitaAmmessa(percorso))
        throw ErroreComando(Testo(T::ScritturaNonFileNormale) + QStringLiteral("\n") + percorso);
}

QString Ripiega(const QString& testo, int rientro, int larghezza) {
    const QString margine(rientro, u' ');
    QStringList righe;
    for (const QString& paragrafo : testo.split(u'\n')) {
        QString riga;
        for (const QString& parola : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
            if (!riga.isEmpty() && rientro + riga.size() + 1 + parola.size() > larghezza) {
                righe << margine + riga;
                riga.clear();
            }
            riga += (riga.isEmpty() ? QString() : QStringLiteral(" ")) + parola;
        }
        righe << (riga.isEmpty() ? QString() : margine + riga);
    }
    return righe.join(u'\n');
}

Lettore::Lettore(const QString& compito) : compito(compito) {
    parser.addOption(OpzioneAiuto);
}

void Lettore::Descrizione(const QString& testo) {
    descrizione = testo;
    parser.setApplicationDescription(Ripiega(testo, 0));
}

void Lettore::Valore(const QString& nome, const QString& segnaposto, const QString& aiuto,
                     const ModoValore& modo) {
    parser.addOption(QCommandLineOption(nome, aiuto, segnaposto));
    conValore << nome;
    dichiarate << Dichiarazione{nome, segnaposto, false, modo};
}

void Lettore::Interruttore(const QString& nome, const QString& aiuto) {
    parser.addOption(QCommandLineOption(nome, aiuto));
    dichiarate << Dichiarazione{nome, {}, false, {}};
}

void Lettore::Posizionale(const QString& nome, const QString& aiuto, Completa completa) {
    parser.addPositionalArgument(nome, aiuto);
    dichiarate << Dichiarazione{nome, {}, true, Necessario(completa)};
}

void Lettore::Archivio() {
    Valore(OpzioneDellArchivio, QStringLiteral("FILE|URI"),
           QStringLiteral("The archive: a file, or a postgresql:// or key=value address."),
           Necessario(Completa::File));
}

void Lettore::OpzioneLingua(const QString& aiuto) {
    Valore(OpzioneDellaLingua, QStringLiteral("it|en"), aiuto,
           TraLeParole({QStringLiteral("it"), QStringLiteral("en")}));
}

void Lettore::OpzioneElenco() {
    Valore(OpzioneDellElenco, QStringLiteral("N"), QStringLiteral("The list number."),
           Necessario());
}

void Lettore::OpzioneModello() {
    Valore(OpzioneDelModello, QStringLiteral("DESCRIPTION"),
           QStringLiteral("The cheque model, by its description (letter case ignored)."),
           Necessario());
}

void Lettore::OpzionePdf() {
    Valore(OpzioneDelPdf, QStringLiteral("OUT"),
           QStringLiteral("The PDF file to write; it may not be the archive."),
           Necessario(Completa::File));
}

QString Lettore::ArchivioDato() const {
    return Obbligatorio(OpzioneDellArchivio);
}

QString Lettore::ElencoDato() const {
    return Obbligatorio(OpzioneDellElenco);
}

QString Lettore::ModelloDato() const {
    return Obbligatorio(OpzioneDelModello);
}

QString Lettore::PdfDato() const {
    return Obbligatorio(OpzioneDelPdf);
}

QString Lettore::Sinossi(int rientro, int larghezza) const {
    QStringList necessari;
    QStringList facoltativi;
    for (const Dichiarazione& d : dichiarate) {
        QString parola = d.argomento ? d.nome : QStringLiteral("--") + d.nome;
        if (!d.segnaposto.isEmpty())
            parola += u' ' + d.segnaposto;
        if (d.modo.obbligatorio)
            necessari << parola;
        else
            facoltativi << u'[' + parola + u']';
    }
    // An option and its value stay on one line: the blank between them is no place to break.
    QStringList pezzi;
    for (const QString& p : necessari + facoltativi)
        pezzi << QString(p).replace(u' ', QChar(0x00A0));
    const QString margine(rientro, u' ');
    const qsizetype sotto = rientro + compito.size() + 1;
    const QString righe = Ripiega(pezzi.join(u' '), int(sotto), larghezza).mid(sotto);
    QString sinossi = margine + compito + u' ' + righe;
    return sinossi.replace(QChar(0x00A0), u' ');
}

bool Lettore::Leggi(const QStringList& argomenti) {
    // Whatever else is wrong, the notice of unusable settings too, is said in the language
    // asked for, when it is one.
    std::optional<Lingua> chiesta;
    for (qsizetype i = 0; i < argomenti.size() && argomenti[i] != QLatin1String("--"); ++i) {
        const QString opzione = QStringLiteral("--") + OpzioneDellaLingua;
        if (argomenti[i] == opzione)
            chiesta = LinguaDellOpzione(argomenti.value(i + 1));
        else if (argomenti[i].startsWith(opzione + u'='))
            chiesta = LinguaDellOpzione(argomenti[i].mid(opzione.size() + 1));
    }
    Stato().LinguaCorrente = chiesta ? *chiesta : LinguaDellUtente();
    for (qsizetype i = 0; i < argomenti.size(); ++i) {
        if (argomenti[i] == QLatin1String("--"))
            break;
        // Said here rather than by the parser, in the words the options are written in.
        if (i + 1 == argomenti.size() && argomenti[i].startsWith(QLatin1String("--")) &&
            conValore.contains(argomenti[i].mid(2)))
            Rifiuta(Testo(T::OpzioneSenzaValore).arg(argomenti[i]));
    }
    if (!parser.parse(QStringList{NomeProgramma} + argomenti)) {
        const QStringList ignote = parser.unknownOptionNames();
        if (ignote.isEmpty()) {
            // A value the parser found missing, or given to a switch: it names the option
            // between quotes.
            const QString errore = parser.errorText();
            const QString opzione = errore.section(u'\'', 1, 1);
            Rifiuta(Testo(errore.startsWith(QLatin1String("Missing")) ? T::OpzioneSenzaValore
                                                                      : T::OpzioneSenzaValori)
                        .arg(opzione));
        }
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
        Rifiuta(Testo(T::OpzioneSconosciuta).arg(scritta));
    }
    if (parser.isSet(OpzioneAiuto)) {
        Scrivi(stdout, Aiuto());
        return true;
    }
    for (const QString& nome : conValore)
        if (parser.values(nome).size() > 1)
            Rifiuta(Testo(T::OpzioneRipetuta).arg(QStringLiteral("--") + nome));
    ImpostaLingua();
    return false;
}

void Lettore::Rifiuta(const QString& testo) const {
    throw ErroreUso(testo + u'\n' + Uso());
}

qint32 Lettore::NumeroElenco(const QString& testo) const {
    bool numero = false;
    const qint32 elenco = testo.trimmed().toInt(&numero);
    if (!numero)
        Rifiuta(Testo(T::NumeroDiElenco));
    return elenco;
}

qint64 Lettore::NumeroPositivo(const QString& nome) const {
    static const QRegularExpression cifre(QStringLiteral("^[0-9]{1,18}$"));
    const QString testo = Obbligatorio(nome).trimmed();
    const qint64 numero = cifre.match(testo).hasMatch() ? testo.toLongLong() : 0;
    if (numero < 1)
        Rifiuta(Testo(T::NumeroDa1).arg(nome));
    return numero;
}

void Lettore::OpzioniFiltroRegistro() {
    Valore(OpzioneDellElenco, QStringLiteral("N"),
           QStringLiteral("Only the rows of this list; every list when not given."));
    Valore(QStringLiteral("from"), QStringLiteral("DATE"),
           QStringLiteral("Only the rows of this day (YYYY-MM-DD) and later."));
    Valore(QStringLiteral("to"), QStringLiteral("DATE"),
           QStringLiteral("Only the rows of this day (YYYY-MM-DD) and earlier."));
}

FiltroRegistro Lettore::FiltroRegistroDato() const {
    FiltroRegistro filtro;
    if (parser.isSet(OpzioneDellElenco))
        filtro.elenco = NumeroElenco(Obbligatorio(OpzioneDellElenco));
    const auto data = [&](const QString& nome) -> std::optional<QDate> {
        if (!parser.isSet(nome))
            return std::nullopt;
        static const QRegularExpression forma(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
        const QString testo = parser.value(nome);
        const QDate giorno = QDate::fromString(testo, Qt::ISODate);
        if (!forma.match(testo).hasMatch() || !giorno.isValid())
            Rifiuta(Testo(T::DataAAAAMMGG).arg(nome));
        return giorno;
    };
    filtro.dal = data(QStringLiteral("from"));
    filtro.al = data(QStringLiteral("to"));
    return filtro;
}

void Lettore::NessunArgomento() const {
    if (!parser.positionalArguments().isEmpty())
        Rifiuta(Testo(T::ArgomentoInatteso).arg(parser.positionalArguments().first()));
}

QString Lettore::Obbligatorio(const QString& nome) const {
    const QString v = parser.value(nome);
    if (v.isEmpty())
        Rifiuta(Testo(T::OpzioneObbligatoria).arg(QStringLiteral("--") + nome));
    return v;
}

// Rewrites the first line up to its first " [" and keeps what follows. "Usage: /usr/bin/assegni
// [options] FILE" becomes "Usage: assegni create-archive [options] FILE" for that task. If there
// is no bracket, the whole first line is replaced.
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
    // The help is written in English; its first line is said in the language of the messages.
    const QString aiuto = Aiuto();
    QString uso = aiuto.left(aiuto.indexOf(u'\n'));
    uso.replace(0, QStringLiteral("Usage:").size(), Testo(T::UsoComando));
    uso.replace(QStringLiteral("[options]"), Testo(T::OpzioniUso));
    return uso + u'\n' +
           Testo(T::VedereAiuto)
               .arg(compito.isEmpty() ? NomeProgramma : NomeProgramma + u' ' + compito);
}

void Lettore::ImpostaLingua() const {
    if (!parser.isSet(OpzioneDellaLingua)) {
        Stato().LinguaCorrente = LinguaDellUtente();
        return;
    }
    const std::optional<Lingua> lingua = LinguaDellOpzione(parser.value(OpzioneDellaLingua));
    if (!lingua)
        Rifiuta(Testo(T::LinguaItOEn));
    Stato().LinguaCorrente = *lingua;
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
        throw ErroreComando(Testo(T::ArchivioInesistente).arg(database));
    if (!FileRegolare(database))
        throw ErroreComando(Testo(T::NonFileArchivio).arg(database));
    Connessione db = Connessione::Apri(database);
    if (const std::optional<MancanzaArchivio> mancanza = CosaManca(db))
        throw ErroreComando(MessaggioArchivioIncompleto(*mancanza, database));
    return db;
}
