#pragma once

// What every command-line task shares: its parser, its refusals, its language and the checks
// of the files it writes.
#include "archive/Connessione.h"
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

// Every task writes only a regular file or a new one: a FIFO or a device (or a link to one)
// would block the write or be replaced by the file.
void ControllaUscita(const QString& percorso);

// One task's parser: its options, --help, and what to say when they are wrong.
class Lettore {
public:
    Lettore(const QString& compito, const QString& descrizione);

    void Valore(const QString& nome, const QString& segnaposto, const QString& aiuto);
    // --database, the archive the task works on: a file or a server address.
    void Archivio();
    void Interruttore(const QString& nome, const QString& aiuto);
    void Posizionale(const QString& nome, const QString& aiuto, const QString& sintassi = {});

    // Reads the task's arguments; true when the help was asked for (and printed). The
    // language of the messages is settled first, so that every refusal is said in it: a
    // valid --language, else the user's stored choice, else the desktop's (LinguaDelSistema).
    // A --language that is neither it nor en is refused.
    bool Leggi(const QStringList& argomenti);

    // Refuses the arguments (ErroreUso): the reason, then the task's usage line.
    [[noreturn]] void Rifiuta(const QString& testo) const;

    // The number that --list gave; a text that is no whole number is refused.
    qint32 NumeroElenco(const QString& testo) const;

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
    QStringList conValore;
};

// An archive named on the command line never carries a password: the shell's history and ps
// would show it.
void RifiutaPasswordNelComando(const QString& database);

// The archive a task works on: an existing regular file, or a server database, with the three
// tables.
Connessione ArchivioDelCompito(const QString& database);
