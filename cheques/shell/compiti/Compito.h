#pragma once

// What every command-line task shares: its parser, its refusals, its language and the checks
// of the files it writes.
#include "archive/Connessione.h"
#include "archive/Registro.h"
#include "base/Errore.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

// A refusal of the command line: its text is printed as it is, and the program gives 1.
class ErroreComando : public Errore {
public:
    using Errore::Errore;
};

// Arguments the task cannot take (unknown, missing or malformed): the program gives 2.
class ErroreUso : public ErroreComando {
public:
    using ErroreComando::ErroreComando;
};

// The text on its own line.
void Scrivi(std::FILE* dove, const QString& testo);
// A message on standard error: every one the program writes there, a task's refusal or Qt's
// own, starts with the program's name, so that they all look alike.
void ScriviErrore(const QString& testo);

extern const QString NomeProgramma;
extern const QCommandLineOption OpzioneAiuto;

// The help of --language for the tasks whose only words are their messages.
extern const QString AiutoLingua;

// The widest a line of help may run.
constexpr int ColonneAiuto = 79;

// What a Tab offers for an option's value or a task's argument.
enum class Completa { Niente, File, Cartella, Parole };

// How an option's value is taken: whether the task needs it, and what completes it.
struct ModoValore {
    bool obbligatorio = false;
    Completa completa = Completa::Niente;
    QStringList parole; // for Completa::Parole
};

// A value the task needs, completed as `completa` says.
inline ModoValore Necessario(Completa completa = Completa::Niente) {
    ModoValore modo;
    modo.obbligatorio = true;
    modo.completa = completa;
    return modo;
}

// A value that is, as a rule, one of `parole`: a Tab offers them.
inline ModoValore TraLeParole(const QStringList& parole, bool obbligatorio = false) {
    ModoValore modo;
    modo.obbligatorio = obbligatorio;
    modo.completa = Completa::Parole;
    modo.parole = parole;
    return modo;
}

// One option or argument as a task declares it: its own help, the program's table of tasks
// and the shell's completion are all made from these.
struct Dichiarazione {
    QString nome;       // the option without its dashes, or the argument as the usage writes it
    QString segnaposto; // the value's, empty for a switch and for an argument
    bool argomento = false;
    ModoValore modo;
};

// Every task writes only a regular file or a new one: a FIFO or a device (or a link to one)
// would block the write or be replaced by the file.
void ControllaUscita(const QString& percorso);

// One task's parser: its options, --help, and what to say when they are wrong.
class Lettore {
public:
    explicit Lettore(const QString& compito);

    // What the task does: paragraphs between line breaks, each wrapped to the help's width.
    // Its first sentence is the task's line in the program's table of tasks.
    void Descrizione(const QString& testo);
    QString Descrizione() const { return descrizione; }

    void Valore(const QString& nome, const QString& segnaposto, const QString& aiuto,
                const ModoValore& modo = {});
    void Interruttore(const QString& nome, const QString& aiuto);
    void Posizionale(const QString& nome, const QString& aiuto,
                     Completa completa = Completa::Niente);

    // The options that several tasks take, each declared here once.
    // --database, the archive the task works on: a file or a server address.
    void Archivio();
    // --language it|en; `aiuto` says what else than the messages it sets.
    void OpzioneLingua(const QString& aiuto = AiutoLingua);
    // --list N, the list the task works on.
    void OpzioneElenco();
    // --model DESCRIPTION, the model a task prints with.
    void OpzioneModello();
    // --pdf OUT, the file a printing task writes.
    void OpzionePdf();
    // --list N, --from DATE and --to DATE: which rows of the print register a task takes.
    void OpzioniFiltroRegistro();
    // What they gave: a DATE that is not YYYY-MM-DD is refused.
    FiltroRegistro FiltroRegistroDato() const;
    // What those options gave, each required and not empty.
    QString ArchivioDato() const;
    QString ElencoDato() const;
    QString ModelloDato() const;
    QString PdfDato() const;

    // Every option and argument, in the order declared (--help not among them).
    const QList<Dichiarazione>& Dichiarate() const { return dichiarate; }
    // The task's synopsis: its name, what it needs, then what it may take in brackets,
    // wrapped to `larghezza` columns under the first word after its name.
    QString Sinossi(int rientro, int larghezza = ColonneAiuto) const;

    // Reads the task's arguments; true when the help was asked for (and printed). The
    // language of the messages is settled first, so that every refusal is said in it: a
    // valid --language, else the user's stored choice, else the desktop's (LinguaDelSistema).
    // A --language that is neither it nor en is refused.
    bool Leggi(const QStringList& argomenti);

    // Refuses the arguments (ErroreUso): the reason, then the task's usage line.
    [[noreturn]] void Rifiuta(const QString& testo) const;

    // The number that --list gave; a text that is no whole number is refused.
    qint32 NumeroElenco(const QString& testo) const;
    // The whole number from 1 that the option gave; any other text is refused.
    qint64 NumeroPositivo(const QString& nome) const;

    // For the tasks that take options only: a stray word is refused.
    void NessunArgomento() const;

    // A value that must be there and not be empty.
    QString Obbligatorio(const QString& nome) const;

    QString Aiuto() const;
    // The first line of the help, and where the rest is, in the language of the messages.
    QString Uso() const;

    QCommandLineParser parser;

private:
    void ImpostaLingua() const;

    QString compito;
    QString descrizione;
    QStringList conValore;
    QList<Dichiarazione> dichiarate;
};

// `testo` broken at blanks into lines of at most `larghezza` columns, each after `rientro`
// blanks; a line break in it starts a new line.
QString Ripiega(const QString& testo, int rientro, int larghezza = ColonneAiuto);

// An archive named on the command line never carries a password: the shell's history and ps
// would show it.
void RifiutaPasswordNelComando(const QString& database);

// The archive a task works on: an existing regular file, or a server database, with the three
// tables.
Connessione ArchivioDelCompito(const QString& database);
