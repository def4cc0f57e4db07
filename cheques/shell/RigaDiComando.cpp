// The command line: the task named first runs, each from its own file in compiti/; without
// one, the program's own help and version.
#include "shell/RigaDiComando.h"

#include "base/Errore.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

#include <QCoreApplication>

namespace {

const char* const Descrizione =
    "Prints bank cheques from an archive of cheque models and lists.\n"
    "\n"
    "Without a task the main window opens, on the archive named by \"Assegni.ini\"\n"
    "in the current directory.\n"
    "\n"
    "Tasks (each with its own --help):\n"
    "  create-archive FILE|URI create a new archive with the three tables, in a file\n"
    "                          or in an empty server database\n"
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
    "none\n"
    "  copy-archive --from SOURCE --to TARGET [--language it|en]\n"
    "                          copy an archive whole, keys included, to a new file or\n"
    "                          an empty server database\n"
    "  create-list --database FILE --description TEXT [--language it|en]\n"
    "                          add a new, empty list and print its number\n"
    "\n"
    "Wherever an archive is named (FILE, SOURCE, TARGET, \"Assegni.ini\"), a libpq\n"
    "URI postgresql://... (or postgres://...), or libpq's \"host=... dbname=...\" form,\n"
    "names a database on a server. It never carries a password: keep it in libpq's\n"
    "password file (~/.pgpass), or the program asks for it.";

int ProgrammaIntero(const QStringList& argomenti) {
    Stato().LinguaCorrente = LinguaDellUtente();
    Lettore l(QString(), QString::fromUtf8(Descrizione));
    const QCommandLineOption versione(QStringLiteral("version"),
                                      QStringLiteral("Show the version."));
    l.parser.addOption(versione);
    l.Posizionale(QStringLiteral("task"), QStringLiteral("The task to run, with its options."),
                  QStringLiteral("[task]"));
    l.parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const auto ignoto = [&](const QString& comando) {
        return ErroreUso(Testo(T::ComandoSconosciuto).arg(comando));
    };
    if (!l.parser.parse(QStringList{NomeProgramma} + argomenti))
        throw ignoto(argomenti.value(0));
    if (!l.parser.positionalArguments().isEmpty())
        throw ignoto(l.parser.positionalArguments().constFirst());
    if (l.parser.isSet(OpzioneAiuto)) {
        Scrivi(stdout, l.Aiuto());
        return 0;
    }
    if (l.parser.isSet(versione)) {
        Scrivi(stdout, NomeProgramma + u' ' + QCoreApplication::applicationVersion());
        return 0;
    }
    throw ignoto(argomenti.value(0));
}

// The tasks by name; the printing ones need a GUI application.
const struct {
    const char* nome;
    int (*esegui)(const QStringList&);
    bool stampa;
} Compiti[] = {
    {"create-archive", CreaArchivioCompito, false},
    {"--demo", DimostrazioneCompito, false},
    {"print-cheques", StampaAssegniCompito, true},
    {"print-mask", StampaMascheraCompito, true},
    {"print-report", StampaReportCompito, true},
    {"export-models", EsportaModelliCompito, false},
    {"import-models", ImportaModelliCompito, false},
    {"import-list", ImportaElencoCompito, false},
    {"copy-archive", CopiaArchivioCompito, false},
    {"create-list", CreaElencoCompito, false},
};

int Esegui(const QStringList& argomenti) {
    const QString compito = argomenti.value(0);
    for (const auto& c : Compiti)
        if (compito == QLatin1String(c.nome))
            return c.esegui(argomenti.mid(1));
    if (compito.startsWith(QLatin1String("--demo=")))
        return DimostrazioneCompito(QStringList{compito.mid(7)} + argomenti.mid(1));
    return ProgrammaIntero(argomenti);
}

} // namespace

bool CompitoCheStampa(const QString& compito) {
    for (const auto& c : Compiti)
        if (c.stampa && compito == QLatin1String(c.nome))
            return true;
    return false;
}

int RigaDiComando(const QStringList& argomenti) {
    try {
        return Esegui(argomenti);
    } catch (const ErroreUso& e) {
        ScriviErrore(e.Messaggio());
        return 2;
    } catch (const Errore& e) {
        ScriviErrore(e.Messaggio());
    }
    return 1;
}
