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
#include <QRegularExpression>

namespace {

// The tasks by name, in the order the help lists them; the printing ones need a GUI
// application.
const struct {
    const char* nome;
    void (*opzioni)(Lettore&);
    int (*esegui)(Lettore&);
    bool stampa;
} Compiti[] = {
    {"create-archive", CreaArchivioOpzioni, CreaArchivioCompito, false},
    {"--demo", DimostrazioneOpzioni, DimostrazioneCompito, false},
    {"print-cheques", StampaAssegniOpzioni, StampaAssegniCompito, true},
    {"print-mask", StampaMascheraOpzioni, StampaMascheraCompito, true},
    {"export-models", EsportaModelliOpzioni, EsportaModelliCompito, false},
    {"import-models", ImportaModelliOpzioni, ImportaModelliCompito, false},
    {"print-report", StampaReportOpzioni, StampaReportCompito, true},
    {"import-list", ImportaElencoOpzioni, ImportaElencoCompito, false},
    {"copy-archive", CopiaArchivioOpzioni, CopiaArchivioCompito, false},
    {"create-list", CreaElencoOpzioni, CreaElencoCompito, false},
    {"export-register", EsportaRegistroOpzioni, EsportaRegistroCompito, false},
    {"print-register", StampaRegistroOpzioni, StampaRegistroCompito, true},
    {"verify-register", VerificaRegistroOpzioni, VerificaRegistroCompito, false},
    {"void-cheque", AnnullaAssegnoOpzioni, AnnullaAssegnoCompito, false},
};

// A task's line in the table: the first sentence of its description.
QString PrimaFrase(const QString& descrizione) {
    const QString testo = QString(descrizione).replace(u'\n', u' ');
    const qsizetype fine = testo.indexOf(QLatin1String(". "));
    return fine < 0 ? testo : testo.left(fine + 1);
}

// Each task's synopsis, made from its parser, and under it what it does.
QString TabellaCompiti() {
    QStringList righe;
    for (const auto& c : Compiti) {
        Lettore l(QString::fromLatin1(c.nome));
        c.opzioni(l);
        righe << l.Sinossi(2) << Ripiega(PrimaFrase(l.Descrizione()), 6);
    }
    return righe.join(u'\n');
}

int ProgrammaIntero(const QStringList& argomenti) {
    Stato().LinguaCorrente = LinguaDellUtente();
    Lettore l{QString()};
    // The table is laid out already; the paragraphs around it are wrapped.
    l.parser.setApplicationDescription(
        Ripiega(QStringLiteral("Prints bank cheques from an archive of cheque models and lists.\n\n"
                               "Without a task the main window opens, on the archive named by "
                               "\"Assegni.ini\" in the current directory.\n\n"
                               "Tasks (each with its own --help):"),
                0) +
        u'\n' + TabellaCompiti() + QStringLiteral("\n\n") +
        Ripiega(QStringLiteral(
                    "Wherever an archive is named (FILE, SOURCE, TARGET, "
                    "\"Assegni.ini\"), a libpq URI postgresql://... (or postgres://...), or "
                    "libpq's \"host=... dbname=...\" form, names a database on a server. It "
                    "never carries a password: keep it in libpq's password file (~/.pgpass), "
                    "or the program asks for it."),
                0));
    const QCommandLineOption versione(QStringLiteral("version"),
                                      QStringLiteral("Show the version."));
    l.parser.addOption(versione);
    l.parser.addPositionalArgument(QStringLiteral("task"),
                                   QStringLiteral("The task to run, with its options."),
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

int EseguiCompito(const QString& nome, void (*opzioni)(Lettore&), int (*esegui)(Lettore&),
                  const QStringList& argomenti) {
    Lettore l(nome);
    opzioni(l);
    if (l.Leggi(argomenti))
        return 0;
    return esegui(l);
}

int Esegui(const QStringList& argomenti) {
    const QString compito = argomenti.value(0);
    for (const auto& c : Compiti)
        if (compito == QLatin1String(c.nome))
            return EseguiCompito(compito, c.opzioni, c.esegui, argomenti.mid(1));
    if (compito.startsWith(QLatin1String("--demo=")))
        return EseguiCompito(QStringLiteral("--demo"), DimostrazioneOpzioni, DimostrazioneCompito,
                             QStringList{compito.mid(7)} + argomenti.mid(1));
    return ProgrammaIntero(argomenti);
}

// A word as the shell must read it back: every character that is not plainly a word's
// behind a backslash, and the whole between single quotes for the completion's code.
QString ParolaPerShell(const QString& parola) {
    static const QRegularExpression semplice(QStringLiteral("^[A-Za-z0-9,._+:@%/=-]$"));
    QString letta;
    for (const QChar c : parola)
        letta += (semplice.match(QString(c)).hasMatch() ? QString() : QStringLiteral("\\")) + c;
    return u'\'' + letta.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

} // namespace

// Uses nothing but the table, so it can be asked before any application object exists, when the
// kind to create is still to be chosen. Unknown names and the "--demo=" form give false.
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

QString CompletamentoBash() {
    QStringList nomi;
    QStringList rami;
    for (const auto& c : Compiti) {
        Lettore l(QString::fromLatin1(c.nome));
        c.opzioni(l);
        nomi << QString::fromLatin1(c.nome);
        QStringList opzioni{QStringLiteral("--help")};
        QStringList file;
        QStringList cartelle;
        QStringList libere;
        QStringList parole;
        QString argomento = QStringLiteral("''");
        for (const Dichiarazione& d : l.Dichiarate()) {
            if (d.argomento) {
                if (d.modo.completa == Completa::File)
                    argomento = QStringLiteral("file");
                else if (d.modo.completa == Completa::Cartella)
                    argomento = QStringLiteral("cartella");
                continue;
            }
            const QString opzione = QStringLiteral("--") + d.nome;
            opzioni << opzione;
            if (d.segnaposto.isEmpty())
                continue;
            switch (d.modo.completa) {
            case Completa::File:
                file << opzione;
                break;
            case Completa::Cartella:
                cartelle << opzione;
                break;
            case Completa::Parole: {
                QStringList lette;
                for (const QString& p : d.modo.parole)
                    lette << ParolaPerShell(p);
                parole
                    << QStringLiteral("        %1) valori=(%2) ;;").arg(opzione, lette.join(u' '));
                break;
            }
            case Completa::Niente:
                libere << opzione;
                break;
            }
        }
        QString ramo = QStringLiteral("    %1)\n      case $prev in\n").arg(nomi.constLast());
        if (!file.isEmpty())
            ramo += QStringLiteral("        %1) _filedir; return ;;\n").arg(file.join(" | "));
        if (!cartelle.isEmpty())
            ramo +=
                QStringLiteral("        %1) _filedir -d; return ;;\n").arg(cartelle.join(" | "));
        for (const QString& p : parole)
            ramo += p + u'\n';
        if (!libere.isEmpty())
            ramo += QStringLiteral("        %1) return ;;\n").arg(libere.join(" | "));
        ramo += QStringLiteral("      esac\n      opzioni='%1' argomento=%2 ;;")
                    .arg(opzioni.join(u' '), argomento);
        rami << ramo;
    }
    return QStringLiteral(
               "# bash completion for assegni, made by the build from the tasks' own parsers: "
               "the\n# tasks, each task's options, and files, folders or words for their "
               "values.\n"
               "_assegni() {\n"
               "  local cur prev words cword\n"
               "  _init_completion || return\n"
               "  if [[ $cword -eq 1 ]]; then\n"
               "    COMPREPLY=($(compgen -W '%1 --help --version' -- \"$cur\"))\n"
               "    return\n"
               "  fi\n"
               "  local opzioni argomento q valori=()\n"
               "  case ${words[1]} in\n"
               "%2\n"
               "    *) return ;;\n"
               "  esac\n"
               "  if [[ ${#valori[@]} -gt 0 ]]; then\n"
               "    # Offered as the shell must read them back: a bare ; or | would end the\n"
               "    # command instead of being the value.\n"
               "    for q in \"${valori[@]}\"; do\n"
               "      [[ $q == \"$cur\"* || ${q#\\\\} == \"$cur\"* ]] && COMPREPLY+=(\"$q\")\n"
               "    done\n"
               "  elif [[ $cur == -* || -z $argomento ]]; then\n"
               "    COMPREPLY=($(compgen -W \"$opzioni\" -- \"$cur\"))\n"
               "  elif [[ $argomento == cartella ]]; then\n"
               "    _filedir -d\n"
               "  else\n"
               "    _filedir\n"
               "  fi\n"
               "} && complete -F _assegni assegni\n")
        .arg(nomi.join(u' '), rami.join(u'\n'));
}
