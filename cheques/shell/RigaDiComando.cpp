// The command line: the task named first runs, each from its own file in compiti/; without
// one, the program's own help and version.
#include "shell/RigaDiComando.h"

#include "base/Errore.h"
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

int Esegui(const QStringList& argomenti) {
    const QString compito = argomenti.value(0);
    if (compito == QLatin1String("print-cheques"))
        return StampaAssegniCompito(argomenti.mid(1));
    if (compito == QLatin1String("print-mask"))
        return StampaMascheraCompito(argomenti.mid(1));
    try {
        if (compito == QLatin1String("create-archive"))
            return CreaArchivioCompito(argomenti.mid(1));
        if (compito == QLatin1String("export-models"))
            return EsportaModelliCompito(argomenti.mid(1));
        if (compito == QLatin1String("import-models"))
            return ImportaModelliCompito(argomenti.mid(1));
        if (compito == QLatin1String("import-list"))
            return ImportaElencoCompito(argomenti.mid(1));
        if (compito == QLatin1String("print-report"))
            return StampaReportCompito(argomenti.mid(1));
        if (compito == QLatin1String("--demo"))
            return DimostrazioneCompito(argomenti.mid(1));
        if (compito.startsWith(QLatin1String("--demo=")))
            return DimostrazioneCompito(QStringList{compito.mid(7)} + argomenti.mid(1));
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
