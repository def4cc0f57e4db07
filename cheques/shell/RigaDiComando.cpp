#include "shell/RigaDiComando.h"

#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "base/Dialoghi.h"
#include "base/Errore.h"
#include "base/FileIntero.h"
#include "base/FileSicuri.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/ImportaElenco.h"
#include "lists/ReportElenco.h"
#include "models/FileModelli.h"
#include "printing/ErroreStampa.h"
#include "printing/StampaElenco.h"
#include "printing/StampaMaschera.h"
#include "printing/SuperficieQt.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <optional>

namespace {

// Answers OK to the new-sheet question and keeps every other message: on the command line
// any message is a refusal.
class DialoghiComando : public Dialoghi {
public:
    DialoghiComando() { ImpostaDialoghi(this); }
    ~DialoghiComando() override { ImpostaDialoghi(nullptr); }
    Risposta Messaggio(const QString& testo, const QString&, int stile) override {
        if (stile == Stile::OKAnnulla)
            return Risposta::OK;
        messaggi << testo;
        return Risposta::OK;
    }
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override {
        return std::nullopt;
    }
    QStringList messaggi;
};

// A refusal of the command line: its text is printed as it is.
class ErroreComando : public Errore {
public:
    using Errore::Errore;
};

void Scrivi(std::FILE* dove, const QString& testo) {
    std::fputs(testo.toLocal8Bit().constData(), dove);
    if (!testo.endsWith(u'\n'))
        std::fputc('\n', dove);
}

const QString Programma = QStringLiteral("assegni");

// Every task writes only a regular file or a new one: a FIFO or a device (or a link to one)
// would block the write or be replaced by the file.
void ControllaUscita(const QString& percorso) {
    if (!UscitaAmmessa(percorso))
        throw ErroreComando(Testo(420) + QStringLiteral("\n") + percorso);
}

QString UsoStampa() {
    return QStringLiteral(
        "usage: assegni print-cheques --database FILE --list N --model DESCRIPTION --pdf OUT "
        "[--first-sheet N] [--no-header-first-sheet] [--print-date] [--sheets K[-M]] "
        "[--protect-amounts] [--offset-x MM] [--offset-y MM] [--language it|en]\n"
        "       assegni print-mask --database FILE --model DESCRIPTION --pdf OUT [--ruler] "
        "[--offset-x MM] [--offset-y MM] [--language it|en]\n"
        "       assegni print-report --database FILE --list N --pdf OUT [--language it|en]");
}

const QCommandLineOption OpzioneAiuto({QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Show this help."));

// One task's parser: its options, --help, and what to say when they are wrong.
class Lettore {
public:
    Lettore(const QString& compito, const QString& descrizione, const QString& uso)
        : compito(compito), uso(uso) {
        parser.setApplicationDescription(descrizione);
        parser.addOption(OpzioneAiuto);
    }

    void Valore(const QString& nome, const QString& segnaposto, const QString& aiuto) {
        parser.addOption(QCommandLineOption(nome, aiuto, segnaposto));
        conValore << nome;
    }
    void Interruttore(const QString& nome, const QString& aiuto) {
        parser.addOption(QCommandLineOption(nome, aiuto));
    }
    void Posizionale(const QString& nome, const QString& aiuto, const QString& sintassi = {}) {
        parser.addPositionalArgument(nome, aiuto, sintassi);
    }

    // Reads the task's arguments; true when the help was asked for (and printed).
    bool Leggi(const QStringList& argomenti) {
        for (qsizetype i = 0; i < argomenti.size(); ++i) {
            if (argomenti[i] == QLatin1String("--"))
                break;
            // Said here rather than by the parser, in the words the options are written in.
            if (i + 1 == argomenti.size() && argomenti[i].startsWith(QLatin1String("--")) &&
                conValore.contains(argomenti[i].mid(2)))
                Rifiuta(QStringLiteral("%1 needs a value").arg(argomenti[i]));
        }
        if (!parser.parse(QStringList{Programma} + argomenti)) {
            const QStringList ignote = parser.unknownOptionNames();
            if (ignote.isEmpty())
                Rifiuta(parser.errorText());
            // The parser names it without its dashes.
            QString scritta = ignote.constFirst();
            for (const QString& a : argomenti) {
                const QString opzione = a.section(u'=', 0, 0);
                if (opzione.startsWith(u'-') && QString(opzione).remove(QRegularExpression(
                                                    QStringLiteral("^--?"))) == scritta) {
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

    [[noreturn]] void Rifiuta(const QString& testo) const {
        throw ErroreComando(QStringLiteral("assegni: ") + testo + u'\n' + uso);
    }

    // The number that --list gave; a text that is no whole number is refused.
    qint32 NumeroElenco(const QString& testo) const {
        bool numero = false;
        const qint32 elenco = testo.trimmed().toInt(&numero);
        if (!numero)
            Rifiuta(QStringLiteral("--list takes a list number"));
        return elenco;
    }

    // For the tasks that take options only: a stray word is refused like an unknown option.
    void NessunArgomento() const {
        if (!parser.positionalArguments().isEmpty())
            Rifiuta(QStringLiteral("unknown option %1").arg(parser.positionalArguments().first()));
    }

    // A value that must be there and not be empty.
    QString Obbligatorio(const QString& nome) const {
        const QString v = parser.value(nome);
        if (v.isEmpty())
            Rifiuta(QStringLiteral("--%1 is required").arg(nome));
        return v;
    }

    QString Aiuto() const {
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

    QCommandLineParser parser;

private:
    QString compito;
    QString uso;
    QStringList conValore;
};

// The language: the option, else the user's stored choice, else Italian.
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

int Stampa(const QString& compito, const QStringList& argomenti) {
    const bool assegni = compito == QLatin1String("print-cheques");
    Lettore l(compito,
              assegni ? QStringLiteral("Prints the cheques of a list with a cheque model to a PDF "
                                       "file,\none sheet a page, as the main window prints them.")
                      : QStringLiteral("Prints the test mask of a cheque model to a PDF file."),
              UsoStampa());
    l.Valore(QStringLiteral("database"), QStringLiteral("FILE"), QStringLiteral("The archive."));
    if (assegni)
        l.Valore(QStringLiteral("list"), QStringLiteral("N"), QStringLiteral("The list number."));
    l.Valore(QStringLiteral("model"), QStringLiteral("DESCRIPTION"),
             QStringLiteral("The cheque model, by its description (letter case ignored)."));
    l.Valore(QStringLiteral("pdf"), QStringLiteral("OUT"),
             QStringLiteral("The PDF file to write; it may not be the archive."));
    if (assegni) {
        l.Valore(QStringLiteral("first-sheet"), QStringLiteral("N"),
                 QStringLiteral("Cheques on the first sheet (0 to 32767); the model's number "
                                "when not given."));
        l.Interruttore(QStringLiteral("no-header-first-sheet"),
                       QStringLiteral("No pre-header on the first sheet."));
        l.Interruttore(QStringLiteral("print-date"),
                       QStringLiteral("Print the day and month on the cheques."));
        l.Valore(QStringLiteral("sheets"), QStringLiteral("K[-M]"),
                 QStringLiteral("Only sheet K, or sheets K to M, of the run (a reprint), counted "
                                "as the\npages of the whole run: with --first-sheet 0 the empty "
                                "first sheet is sheet 1;\nevery sheet when not given."));
        l.Interruttore(QStringLiteral("protect-amounts"),
                       QStringLiteral("Fill what is left of each amount's field with asterisks."));
    } else {
        l.Interruttore(QStringLiteral("ruler"),
                       QStringLiteral("Add rulers along both edges: the calibration print."));
    }
    l.Valore(QStringLiteral("offset-x"), QStringLiteral("MM"),
             QStringLiteral("Move everything printed right by MM millimetres (-30.0 to 30.0, "
                            "in tenths); 0 when not given."));
    l.Valore(QStringLiteral("offset-y"), QStringLiteral("MM"),
             QStringLiteral("Move everything printed down by MM millimetres (-30.0 to 30.0, in "
                            "tenths); 0 when not given."));
    l.Valore(QStringLiteral("language"), QStringLiteral("it|en"),
             QStringLiteral("The language of the messages and of the amounts in words; the "
                            "user's choice when not given."));
    if (l.Leggi(argomenti))
        return 0;
    l.NessunArgomento();

    const QString database = l.Obbligatorio(QStringLiteral("database"));
    const QString descrizione = l.Obbligatorio(QStringLiteral("model"));
    const QString pdf = l.Obbligatorio(QStringLiteral("pdf"));
    const QString elenco = assegni ? l.Obbligatorio(QStringLiteral("list")) : QString();
    ImpostaLingua(l);
    const QString primoFoglio = assegni ? l.parser.value(QStringLiteral("first-sheet")) : QString();
    if (assegni && l.parser.isSet(QStringLiteral("first-sheet"))) {
        bool ok = false;
        const int n = primoFoglio.toInt(&ok);
        if (!ok || n < 0 || n > std::numeric_limits<qint16>::max())
            l.Rifiuta(QStringLiteral("--first-sheet takes a number from 0 to 32767"));
    }
    std::optional<IntervalloFogli> fogli;
    if (assegni && l.parser.isSet(QStringLiteral("sheets"))) {
        static const QRegularExpression forma(QStringLiteral("^([0-9]{1,5})(?:-([0-9]{1,5}))?$"));
        const QRegularExpressionMatch m = forma.match(l.parser.value(QStringLiteral("sheets")));
        const int primo = m.captured(1).toInt();
        const int ultimo = m.hasCaptured(2) ? m.captured(2).toInt() : primo;
        if (!m.hasMatch() || primo < 1 || ultimo < primo)
            l.Rifiuta(QStringLiteral("--sheets takes a sheet K or sheets K-M, from 1"));
        fogli = IntervalloFogli{primo, ultimo};
    }
    // A PDF file has no calibration of its own: only what is given here moves the print.
    Calibrazione calibrazione;
    for (const auto& [nome, decimi] :
         {std::pair{QStringLiteral("offset-x"), &calibrazione.decimiX},
          std::pair{QStringLiteral("offset-y"), &calibrazione.decimiY}}) {
        if (!l.parser.isSet(nome))
            continue;
        const std::optional<int> valore = DecimiDiMillimetro(l.parser.value(nome));
        if (!valore)
            l.Rifiuta(
                QStringLiteral("--%1 takes millimetres from -30.0 to 30.0, in tenths").arg(nome));
        *decimi = *valore;
    }

    if (!QFileInfo::exists(database))
        throw ErroreComando(QStringLiteral("assegni: %1: no such archive").arg(database));
    if (!FileRegolare(database))
        throw ErroreComando(QStringLiteral("assegni: %1: not an archive file").arg(database));
    ControllaUscita(pdf);
    // Whatever its spelling or link, the archive is never printed over.
    if (StessoFile(pdf, database))
        throw ErroreComando(Testo(911) + QStringLiteral("\n") + pdf);
    const Connessione db = Connessione::Apri(database);
    if (const std::optional<MancanzaArchivio> mancanza = CosaManca(db))
        throw ErroreComando(MessaggioArchivioIncompleto(*mancanza, database));
    const std::optional<qint32> modello = CercaModello(db, descrizione);
    if (!modello)
        throw ErroreComando(Testo(57));
    if (assegni) {
        l.NumeroElenco(elenco);
        if (!DescrizioneElenco(db, elenco))
            throw ErroreComando(Testo(13));
    }

    Stato().PercorsoDatabase = database;
    DialoghiComando dialoghi;
    SuperficieQt superficie(pdf);
    if (assegni) {
        RichiestaStampa r;
        r.elenco = elenco;
        r.modello = descrizione;
        r.indiceModello = *modello;
        r.primoFoglio = primoFoglio;
        r.senzaPretestataPrimoFoglio = l.parser.isSet(QStringLiteral("no-header-first-sheet"));
        r.stampaData = l.parser.isSet(QStringLiteral("print-date"));
        r.database = database;
        r.calibrazione = calibrazione;
        r.proteggiImporti = l.parser.isSet(QStringLiteral("protect-amounts"));
        r.fogli = fogli;
        StampaElencoAssegni(r, superficie);
    } else {
        StampaMaschera({.modello = descrizione,
                        .indiceModello = *modello,
                        .database = database,
                        .calibrazione = calibrazione,
                        .righello = l.parser.isSet(QStringLiteral("ruler"))},
                       superficie);
    }
    // After a refusal the surface is dropped unfinished: what OUT held stays.
    if (dialoghi.messaggi.isEmpty()) {
        try {
            superficie.Chiudi();
        } catch (const ErroreStampa& e) {
            dialoghi.messaggi << e.Messaggio();
        }
    }
    // A run that wrote no file printed nothing: that is no success.
    if (dialoghi.messaggi.isEmpty() && !superficie.Iniziato())
        dialoghi.messaggi << Testo(398);
    if (!dialoghi.messaggi.isEmpty())
        throw ErroreComando(dialoghi.messaggi.join(u'\n'));
    return 0;
}

// The list report of one list, as "Stampa elenco" prints it, through the same runner.
int StampaReport(const QStringList& argomenti) {
    Lettore l(QStringLiteral("print-report"),
              QStringLiteral("Prints the list report of a list to a PDF file, as the main "
                             "window's\n\"Stampa elenco\" prints it. The report file "
                             "(ElAsse.rpt, ElAsseEN.rpt) is\nlooked for in the current "
                             "directory first, then in the program's data."),
              UsoStampa());
    l.Valore(QStringLiteral("database"), QStringLiteral("FILE"), QStringLiteral("The archive."));
    l.Valore(QStringLiteral("list"), QStringLiteral("N"), QStringLiteral("The list number."));
    l.Valore(QStringLiteral("pdf"), QStringLiteral("OUT"),
             QStringLiteral("The PDF file to write; it may not be the archive."));
    l.Valore(QStringLiteral("language"), QStringLiteral("it|en"),
             QStringLiteral("The language of the report and of the messages; the user's "
                            "choice when not given."));
    if (l.Leggi(argomenti))
        return 0;
    l.NessunArgomento();
    const QString database = l.Obbligatorio(QStringLiteral("database"));
    const QString testoElenco = l.Obbligatorio(QStringLiteral("list"));
    const QString pdf = l.Obbligatorio(QStringLiteral("pdf"));
    ImpostaLingua(l);
    const qint32 elenco = l.NumeroElenco(testoElenco);

    if (!QFileInfo::exists(database))
        throw ErroreComando(QStringLiteral("assegni: %1: no such archive").arg(database));
    if (!FileRegolare(database))
        throw ErroreComando(QStringLiteral("assegni: %1: not an archive file").arg(database));
    ControllaUscita(pdf);
    if (StessoFile(pdf, database))
        throw ErroreComando(Testo(911) + QStringLiteral("\n") + pdf);
    if (const std::optional<MancanzaArchivio> mancanza = CosaManca(Connessione::Apri(database)))
        throw ErroreComando(MessaggioArchivioIncompleto(*mancanza, database));

    Stato().PercorsoDatabase = database;
    const std::optional<ContenutoReport> contenuto =
        PreparaReportElenco(database, elenco, Stato().LinguaCorrente);
    if (!contenuto)
        throw ErroreComando(Testo(62));
    ReportSuPdf(*contenuto, pdf);
    return 0;
}

int CreaArchivio(const QStringList& argomenti) {
    Lettore l(QStringLiteral("create-archive"),
              QStringLiteral("Creates a new, empty archive with the three tables.\nAn existing "
                             "FILE is refused and left as it is."),
              QStringLiteral("usage: assegni create-archive FILE"));
    l.Posizionale(QStringLiteral("FILE"), QStringLiteral("The archive to create."));
    if (l.Leggi(argomenti))
        return 0;
    const QStringList file = l.parser.positionalArguments();
    if (file.size() != 1 || file.constFirst().isEmpty())
        l.Rifiuta(QStringLiteral("create-archive needs one FILE"));
    CreaArchivioVuoto(file.constFirst());
    return 0;
}

int Dimostrazione(const QStringList& argomenti) {
    Lettore l(QStringLiteral("--demo"),
              QStringLiteral("Creates DIR with a demo archive, Dimostrazione.mdb, and the "
                             "Assegni.ini\nthat names it; prints the archive's path. A DIR that "
                             "already holds\neither is refused and left as it is."),
              QStringLiteral("usage: assegni --demo DIR"));
    l.Posizionale(QStringLiteral("DIR"), QStringLiteral("The folder to create or fill."));
    if (l.Leggi(argomenti))
        return 0;
    const QStringList cartella = l.parser.positionalArguments();
    if (cartella.size() != 1 || cartella.constFirst().isEmpty())
        l.Rifiuta(QStringLiteral("--demo needs one DIR"));
    Scrivi(stdout, CreaDimostrazione(cartella.constFirst()));
    return 0;
}

// The archive a task works on: an existing regular file with the three tables.
Connessione ArchivioDelCompito(const QString& database) {
    if (!QFileInfo::exists(database))
        throw ErroreComando(QStringLiteral("assegni: %1: no such archive").arg(database));
    if (!FileRegolare(database))
        throw ErroreComando(QStringLiteral("assegni: %1: not an archive file").arg(database));
    Connessione db = Connessione::Apri(database);
    if (const std::optional<MancanzaArchivio> mancanza = CosaManca(db))
        throw ErroreComando(MessaggioArchivioIncompleto(*mancanza, database));
    return db;
}

void ScriviFileIntero(const QString& percorso, const QByteArray& dati) {
    FileIntero file(percorso);
    int codice = file.Apri();
    if (codice == 0)
        codice = file.Scrivi(dati.constData(), dati.size());
    if (codice == 0)
        codice = file.Conferma();
    if (codice != 0)
        throw ErroreComando(QStringLiteral("assegni: ") + Testo(895) +
                            QStringLiteral(" \"%1\"\n").arg(percorso) + DettaglioScrittura(codice));
}

const QString UsoEsporta = QStringLiteral(
    "usage: assegni export-models --database FILE [--model DESCRIPTION] --out OUT.json "
    "[--language it|en]");
const QString UsoImporta =
    QStringLiteral("usage: assegni import-models --database FILE IN.json [--language it|en]");
const QString AiutoLingua =
    QStringLiteral("The language of the messages; the user's choice when not given.");

int EsportaModelliCompito(const QStringList& argomenti) {
    Lettore l(QStringLiteral("export-models"),
              QStringLiteral("Writes the cheque models of an archive to a JSON file: an array of "
                             "objects,\none a model, keyed by the field names of TipiAssegni. "
                             "OUT is written whole\nor not at all."),
              UsoEsporta);
    l.Valore(QStringLiteral("database"), QStringLiteral("FILE"), QStringLiteral("The archive."));
    l.Valore(QStringLiteral("model"), QStringLiteral("DESCRIPTION"),
             QStringLiteral("Only the model with this description (letter case ignored); every "
                            "model when not given."));
    l.Valore(QStringLiteral("out"), QStringLiteral("OUT"),
             QStringLiteral("The JSON file to write; it may not be the archive."));
    l.Valore(QStringLiteral("language"), QStringLiteral("it|en"), AiutoLingua);
    if (l.Leggi(argomenti))
        return 0;
    l.NessunArgomento();
    const QString database = l.Obbligatorio(QStringLiteral("database"));
    const QString uscita = l.Obbligatorio(QStringLiteral("out"));
    std::optional<QString> modello;
    if (l.parser.isSet(QStringLiteral("model")))
        modello = l.Obbligatorio(QStringLiteral("model"));
    ImpostaLingua(l);
    const Connessione db = ArchivioDelCompito(database);
    if (StessoFile(uscita, database))
        throw ErroreComando(Testo(933) + QStringLiteral("\n") + uscita);
    ControllaUscita(uscita);
    ScriviFileIntero(uscita, EsportaModelli(db, modello));
    return 0;
}

int ImportaModelliCompito(const QStringList& argomenti) {
    Lettore l(QStringLiteral("import-models"),
              QStringLiteral("Adds the cheque models of a JSON file written by export-models (one "
                             "object or an\narray) to an archive, in one transaction: a fault in "
                             "any model refuses\nthe whole file and nothing is stored."),
              UsoImporta);
    l.Valore(QStringLiteral("database"), QStringLiteral("FILE"), QStringLiteral("The archive."));
    l.Valore(QStringLiteral("language"), QStringLiteral("it|en"), AiutoLingua);
    l.Posizionale(QStringLiteral("IN"), QStringLiteral("The JSON file of models."));
    if (l.Leggi(argomenti))
        return 0;
    const QStringList file = l.parser.positionalArguments();
    if (file.size() != 1 || file.constFirst().isEmpty())
        l.Rifiuta(QStringLiteral("import-models needs one IN file"));
    const QString database = l.Obbligatorio(QStringLiteral("database"));
    ImpostaLingua(l);
    const QString ingresso = file.constFirst();
    if (!QFileInfo::exists(ingresso))
        throw ErroreComando(QStringLiteral("assegni: %1: no such file").arg(ingresso));
    // A folder, a FIFO or a device could block the read or never end it.
    constexpr qint64 massimo = 16 * 1024 * 1024;
    const std::optional<QByteArray> json =
        FileRegolare(ingresso) ? LeggiInizioFile(ingresso, massimo + 1) : std::nullopt;
    if (!json)
        throw ErroreComando(QStringLiteral("assegni: %1: not a readable file").arg(ingresso));
    if (json->size() > massimo)
        throw ErroreComando(QStringLiteral("assegni: %1: larger than 16 MiB").arg(ingresso));
    const Connessione db = ArchivioDelCompito(database);
    const int aggiunti = ImportaModelli(db, *json);
    Scrivi(stdout, Testo(aggiunti == 1 ? 393 : 394).arg(aggiunti));
    return 0;
}

const QString UsoImportaElenco = QStringLiteral(
    "usage: assegni import-list --database FILE --list N --file IN --separator C [--city K] "
    "[--date K]\n       [--payee K] [--amount K] [--reason K] [--signature K] [--append] "
    "[--skip-first-line] [--language it|en]");

// The cheques of a delimited text file added to a list, as the import window adds them.
int ImportaElencoCompito(const QStringList& argomenti) {
    Lettore l(QStringLiteral("import-list"),
              QStringLiteral("Adds the lines of a delimited text file to a list, one cheque a "
                             "non-blank line,\nnumbered after the cheques already in it, in one "
                             "transaction: a fault in any\nline refuses the whole file, names "
                             "the line, and nothing is stored.\nA file that starts with a "
                             "UTF-16 byte-order mark is read as UTF-16; in any other\na line "
                             "that is valid UTF-8 is read as UTF-8, another as Windows-1252.\n"
                             "A field between double quotes may hold the separator; a doubled "
                             "quote in it\nis one quote.\nDates and amounts are "
                             "read by the rules of the language (Italian 15/03/2026\nand "
                             "1.234,50; English 03/15/2026 and 1,234.50)."),
              UsoImportaElenco);
    l.Valore(QStringLiteral("database"), QStringLiteral("FILE"), QStringLiteral("The archive."));
    l.Valore(QStringLiteral("list"), QStringLiteral("N"), QStringLiteral("The list number."));
    l.Valore(QStringLiteral("file"), QStringLiteral("IN"), QStringLiteral("The text file."));
    l.Valore(QStringLiteral("separator"), QStringLiteral("C"),
             QStringLiteral("The character between fields; the word tab for Tab."));
    const struct {
        const char* nome;
        const char* aiuto;
        int PosizioniCampi::*campo;
    } campi[] = {
        {"city", "The position of the city (1 to 20).", &PosizioniCampi::citta},
        {"date", "The position of the date (1 to 20).", &PosizioniCampi::data},
        {"payee", "The position of the payee (1 to 20).", &PosizioniCampi::intestazione},
        {"amount", "The position of the amount (1 to 20).", &PosizioniCampi::importo},
        {"reason", "The position of the reason (1 to 20).", &PosizioniCampi::causa},
        {"signature", "The position of the signature (1 to 20).", &PosizioniCampi::firma},
    };
    for (const auto& c : campi)
        l.Valore(QString::fromLatin1(c.nome), QStringLiteral("K"), QString::fromLatin1(c.aiuto));
    l.Interruttore(QStringLiteral("append"),
                   QStringLiteral("Add to a list that already holds cheques."));
    l.Interruttore(QStringLiteral("skip-first-line"),
                   QStringLiteral("The first line names the columns: it is no cheque."));
    l.Valore(QStringLiteral("language"), QStringLiteral("it|en"),
             QStringLiteral("The language of the messages, dates and amounts; the user's "
                            "choice when not given."));
    if (l.Leggi(argomenti))
        return 0;
    l.NessunArgomento();
    const QString database = l.Obbligatorio(QStringLiteral("database"));
    const QString testoElenco = l.Obbligatorio(QStringLiteral("list"));
    RichiestaImportazione r;
    r.file = l.Obbligatorio(QStringLiteral("file"));
    const QString separatore = l.Obbligatorio(QStringLiteral("separator"));
    if (separatore == QLatin1String("tab"))
        r.separatore = u'\t';
    else if (separatore.size() == 1 && separatore != QLatin1String(" "))
        r.separatore = separatore.front();
    else
        l.Rifiuta(QStringLiteral("--separator takes one character other than a blank, or tab"));
    bool qualcuno = false;
    for (const auto& c : campi) {
        const QString nome = QString::fromLatin1(c.nome);
        if (!l.parser.isSet(nome))
            continue;
        bool ok = false;
        const int k = l.parser.value(nome).toInt(&ok);
        if (!ok || k < 1 || k > CampiMassimi)
            l.Rifiuta(QStringLiteral("--%1 takes a position from 1 to 20").arg(nome));
        r.posizioni.*c.campo = k;
        qualcuno = true;
    }
    if (!qualcuno)
        l.Rifiuta(QStringLiteral("give the position of at least one field"));
    ImpostaLingua(l);
    r.elenco = l.NumeroElenco(testoElenco);
    if (!QFileInfo::exists(r.file))
        throw ErroreComando(QStringLiteral("assegni: %1: no such file").arg(r.file));
    const Connessione db = ArchivioDelCompito(database);
    if (StessoFile(r.file, database))
        throw ErroreComando(QStringLiteral("assegni: %1: is the archive").arg(r.file));
    r.lingua = Stato().LinguaCorrente;
    r.oggi = Oggi();
    r.soloElencoVuoto = !l.parser.isSet(QStringLiteral("append"));
    r.saltaPrimaRiga = l.parser.isSet(QStringLiteral("skip-first-line"));
    const int aggiunti = ImportaElenco(db, r);
    Scrivi(stdout, Testo(aggiunti == 1 ? 367 : 368).arg(aggiunti));
    return 0;
}

const char* const Descrizione =
    "Prints bank cheques from an archive of cheque models and lists.\n"
    "\n"
    "Without a task the main window opens, on the archive named by \"Assegni.ini\"\n"
    "in the current directory.\n"
    "\n"
    "Tasks (each with its own --help):\n"
    "  create-archive FILE     create a new archive with the three tables\n"
    "  --demo DIR              create DIR with a demo archive and its \"Assegni.ini\"\n"
    "  print-cheques --database FILE --list N --model DESCRIPTION --pdf OUT\n"
    "                [--first-sheet N] [--no-header-first-sheet] [--print-date]\n"
    "                [--sheets K[-M]] [--protect-amounts] [--offset-x MM]\n"
    "                [--offset-y MM]\n"
    "                [--language it|en]\n"
    "                          print the cheques of a list to a PDF file\n"
    "  print-mask --database FILE --model DESCRIPTION --pdf OUT [--ruler]\n"
    "             [--offset-x MM] [--offset-y MM] [--language it|en]\n"
    "                          print the test mask of a model to a PDF file\n"
    "  export-models --database FILE [--model DESCRIPTION] --out OUT.json\n"
    "                [--language it|en]\n"
    "                          write the cheque models to a JSON file\n"
    "  import-models --database FILE IN.json [--language it|en]\n"
    "                          add the cheque models of a JSON file, all or none\n"
    "  print-report --database FILE --list N --pdf OUT [--language it|en]\n"
    "                          print the list report of a list to a PDF file\n"
    "  import-list --database FILE --list N --file IN --separator C [--city K]\n"
    "              [--date K] [--payee K] [--amount K] [--reason K] [--signature K]\n"
    "              [--append] [--skip-first-line] [--language it|en]\n"
    "                          add the lines of a delimited text file to a list, all or "
    "none";

int ProgrammaIntero(const QStringList& argomenti) {
    Lettore l(QString(), QString::fromUtf8(Descrizione), QString());
    const QCommandLineOption versione(QStringLiteral("version"),
                                      QStringLiteral("Show the version."));
    l.parser.addOption(versione);
    l.Posizionale(QStringLiteral("task"), QStringLiteral("The task to run, with its options."),
                  QStringLiteral("[task]"));
    l.parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const auto ignoto = [&](const QString& comando) {
        return ErroreComando(
            QStringLiteral("assegni: unknown command %1 (see assegni --help)").arg(comando));
    };
    if (!l.parser.parse(QStringList{Programma} + argomenti))
        throw ignoto(argomenti.value(0));
    if (!l.parser.positionalArguments().isEmpty())
        throw ignoto(l.parser.positionalArguments().constFirst());
    if (l.parser.isSet(OpzioneAiuto)) {
        Scrivi(stdout, l.Aiuto());
        return 0;
    }
    if (l.parser.isSet(versione)) {
        Scrivi(stdout, Programma + u' ' + QCoreApplication::applicationVersion());
        return 0;
    }
    throw ignoto(argomenti.value(0));
}

int Esegui(const QStringList& argomenti) {
    const QString compito = argomenti.value(0);
    if (compito == QLatin1String("print-cheques") || compito == QLatin1String("print-mask"))
        return Stampa(compito, argomenti.mid(1));
    try {
        if (compito == QLatin1String("create-archive"))
            return CreaArchivio(argomenti.mid(1));
        if (compito == QLatin1String("export-models"))
            return EsportaModelliCompito(argomenti.mid(1));
        if (compito == QLatin1String("import-models"))
            return ImportaModelliCompito(argomenti.mid(1));
        if (compito == QLatin1String("import-list"))
            return ImportaElencoCompito(argomenti.mid(1));
        if (compito == QLatin1String("print-report"))
            return StampaReport(argomenti.mid(1));
        if (compito == QLatin1String("--demo"))
            return Dimostrazione(argomenti.mid(1));
        if (compito.startsWith(QLatin1String("--demo=")))
            return Dimostrazione(QStringList{compito.mid(7)} + argomenti.mid(1));
    } catch (const ErroreComando&) {
        throw;
    } catch (const Errore& e) {
        throw ErroreComando(QStringLiteral("assegni: ") + e.Messaggio());
    }
    return ProgrammaIntero(argomenti);
}

} // namespace

int RigaDiComando(const QStringList& argomenti) {
    try {
        return Esegui(argomenti);
    } catch (const Errore& e) {
        Scrivi(stderr, e.Messaggio());
    }
    return 1;
}
