#include "printing/ComandoStampa.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "base/Dialoghi.h"
#include "base/Impostazioni.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/StampaElenco.h"
#include "printing/StampaMaschera.h"
#include "printing/SuperficieQt.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace {

// Answers OK to the new-sheet question and keeps every other message: on the command line
// any message is a refusal.
class DialoghiComando : public Dialoghi {
public:
    // The handler is registered for exactly the life of the object, so it must be alive while
    // print code runs. The destructor sets it to null, not back to an earlier handler.
    DialoghiComando() { ImpostaDialoghi(this); }
    ~DialoghiComando() override { ImpostaDialoghi(nullptr); }
    Risposta Messaggio(const QString& testo, const QString&, int stile) override {
        if (stile == Stile::OKAnnulla)
            return Risposta::OK;
        // The caller still gets OK and carries on; Esegui learns of the refusal afterwards, from
        // this list not being empty.
        messaggi << testo;
        return Risposta::OK;
    }
    // No value stands for no file chosen, since nobody is there to pick one.
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override {
        return std::nullopt;
    }
    QStringList messaggi;
};

// A refusal of the command line: wrong options, or what the print run said.
class ErroreComando : public Errore {
public:
    using Errore::Errore;
};

void ScriviErrore(const QString& testo) {
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while fputs reads it.
    std::fputs(testo.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

QString Uso() {
    return QStringLiteral(
        "usage: assegni print-cheques --database FILE --list N --model DESCRIPTION --pdf OUT "
        "[--first-sheet N] [--no-header-first-sheet] [--print-date] [--language it|en]\n"
        "       assegni print-mask --database FILE --model DESCRIPTION --pdf OUT [--language "
        "it|en]");
}

struct Opzioni {
    QHash<QString, QString> valori;
    QStringList interruttori;
};

// Sorts the arguments into valued options and switches. "--list 5" and "--list=5" both end up as
// "--list" with value "5". Counting starts at 1 because element 0 is the sub-command.
Opzioni Leggi(const QStringList& argomenti, const QStringList& conValore,
              const QStringList& senzaValore) {
    Opzioni o;
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        QString nome = argomenti[i];
        std::optional<QString> valore;
        const qsizetype uguale = nome.indexOf(u'=');
        // Only the first "=" splits, so "--pdf=a=b.pdf" gives the value "a=b.pdf".
        if (nome.startsWith(QLatin1String("--")) && uguale > 0) {
            valore = nome.mid(uguale + 1);
            nome = nome.left(uguale);
        }
        if (conValore.contains(nome)) {
            if (!valore) {
                if (i + 1 >= argomenti.size())
                    throw ErroreComando(QStringLiteral("assegni: %1 needs a value\n").arg(nome) +
                                        Uso());
                // Advancing i consumes the next argument whatever it looks like, so a value may
                // itself begin with dashes.
                valore = argomenti[++i];
            }
            // A repeated value would be ambiguous and is refused; a repeated switch does no harm,
            // since switches are only tested for presence.
            if (o.valori.contains(nome))
                throw ErroreComando(QStringLiteral("assegni: %1 given twice\n").arg(nome) + Uso());
            o.valori.insert(nome, *valore);
        } else if (senzaValore.contains(nome) && !valore) {
            o.interruttori << nome;
        } else {
            // A switch written with "=" also lands here, because it takes no value. The message
            // quotes the whole argument as typed.
            throw ErroreComando(QStringLiteral("assegni: unknown option %1\n").arg(argomenti[i]) +
                                Uso());
        }
    }
    return o;
}

// A missing key reads as an empty string, so an option left out and one given as "--pdf=" are
// refused alike.
QString Obbligatorio(const Opzioni& o, const QString& nome) {
    const QString v = o.valori.value(nome);
    if (v.isEmpty())
        throw ErroreComando(QStringLiteral("assegni: %1 is required\n").arg(nome) + Uso());
    return v;
}

// The language: the option, else the user's stored choice, else Italian.
void ImpostaLingua(const Opzioni& o) {
    if (o.valori.contains(QStringLiteral("--language"))) {
        const QString l = o.valori.value(QStringLiteral("--language"));
        if (l == QLatin1String("it"))
            Stato().LinguaCorrente = Lingua::Italiano;
        else if (l == QLatin1String("en"))
            Stato().LinguaCorrente = Lingua::Inglese;
        else
            throw ErroreComando(QStringLiteral("assegni: --language takes it or en\n") + Uso());
        return;
    }
    // Reached only without the option: a stored choice never overrides an explicit one.
    Stato().LinguaCorrente = LeggiLinguaCorrente().value_or(Lingua::Italiano);
}

// The model as the main window finds it: trimmed, letter case ignored by the store.
qint32 IndiceModello(const Connessione& db, const QString& descrizione) {
    const Cursore c =
        db.Query(QStringLiteral("SELECT Indice FROM TipiAssegni WHERE Descrizione = ?"),
                 {descrizione.trimmed()});
    if (c.EOF_())
        throw ErroreComando(Testo(57));
    return c.Valore(QStringLiteral("Indice")).toInt();
}

// Checks the list and hands nothing back: the print request later carries the text as typed.
// Blanks around the number are accepted here, so " 12 " is looked up as 12.
void ControllaElenco(const Connessione& db, const QString& testo) {
    bool ok = false;
    const qint32 numero = testo.trimmed().toInt(&ok);
    if (!ok)
        throw ErroreComando(QStringLiteral("assegni: --list takes a list number\n") + Uso());
    if (db.Query(QStringLiteral("SELECT Indice FROM Elenchi WHERE Indice = ?"), {numero}).EOF_())
        throw ErroreComando(Testo(13));
}

int Esegui(const QStringList& argomenti) {
    // value(0) gives an empty string for an empty list, so a call without arguments ends in the
    // unknown-command refusal instead of an out-of-range access.
    const QString comando = argomenti.value(0);
    const bool assegni = comando == QLatin1String("print-cheques");
    if (!assegni && comando != QLatin1String("print-mask"))
        throw ErroreComando(QStringLiteral("assegni: unknown command %1\n").arg(comando) + Uso());

    QStringList conValore{QStringLiteral("--database"), QStringLiteral("--model"),
                          QStringLiteral("--pdf"), QStringLiteral("--language")};
    QStringList senzaValore;
    // These options are known to print-cheques alone; print-mask refuses them as unknown.
    if (assegni) {
        conValore << QStringLiteral("--list") << QStringLiteral("--first-sheet");
        senzaValore << QStringLiteral("--no-header-first-sheet") << QStringLiteral("--print-date");
    }
    const Opzioni o = Leggi(argomenti, conValore, senzaValore);
    const QString database = Obbligatorio(o, QStringLiteral("--database"));
    const QString descrizione = Obbligatorio(o, QStringLiteral("--model"));
    const QString pdf = Obbligatorio(o, QStringLiteral("--pdf"));
    const QString elenco = assegni ? Obbligatorio(o, QStringLiteral("--list")) : QString();
    // Set before the archive is opened, so it is in force before the lookups below raise any
    // program text.
    ImpostaLingua(o);
    if (assegni && o.valori.contains(QStringLiteral("--first-sheet"))) {
        bool ok = false;
        const int n = o.valori.value(QStringLiteral("--first-sheet")).toInt(&ok);
        // 40000 parses as an int but is above 32767 and is refused. Only the check happens here;
        // the request below takes the option's text, which is empty when the option is absent.
        if (!ok || n < 0 || n > std::numeric_limits<qint16>::max())
            throw ErroreComando(
                QStringLiteral("assegni: --first-sheet takes a number from 0 to 32767\n") + Uso());
    }

    if (!QFileInfo::exists(database))
        throw ErroreComando(QStringLiteral("assegni: %1: no such archive").arg(database));
    const Connessione db = Connessione::Apri(database);
    // Both lookups come before the surface is built, so a wrong model or list is refused without
    // touching the output path.
    const qint32 modello = IndiceModello(db, descrizione);
    if (assegni)
        ControllaElenco(db, elenco);

    // Must exist before printing starts, to catch its messages. Declared ahead of the surface, it
    // is also destroyed after it, so it is still registered while the surface is torn down.
    DialoghiComando dialoghi;
    SuperficieQt superficie(pdf);
    if (assegni) {
        RichiestaStampa r;
        r.elenco = elenco;
        r.modello = descrizione;
        r.indiceModello = modello;
        r.primoFoglio = o.valori.value(QStringLiteral("--first-sheet"));
        r.senzaPretestataPrimoFoglio =
            o.interruttori.contains(QStringLiteral("--no-header-first-sheet"));
        r.stampaData = o.interruttori.contains(QStringLiteral("--print-date"));
        r.database = database;
        StampaElencoAssegni(r, superficie);
    } else {
        StampaMaschera(RichiestaMaschera{descrizione, modello, database}, superficie);
    }
    try {
        // Closing can fail too. Its error joins the gathered messages, so it goes through the same
        // clean-up and report as a refusal during drawing.
        superficie.Chiudi();
    } catch (const ErroreStampa& e) {
        dialoghi.messaggi << e.Messaggio();
    }
    // The messages decide between success and failure, as the print calls' results are not used
    // here. The output is removed only if the surface had begun, so an earlier refusal leaves
    // alone a file already at that path.
    if (!dialoghi.messaggi.isEmpty()) {
        // A half-printed file is no use to anyone.
        if (superficie.Iniziato())
            QFile::remove(pdf);
        throw ErroreComando(dialoghi.messaggi.join(u'\n'));
    }
    return 0;
}

} // namespace

int ComandoStampa(const QStringList& argomenti) {
    // Declared outside the try so that it outlives everything Esegui builds, fonts and painting
    // included.
    std::unique_ptr<QGuiApplication> app;
    // An application that already exists is used as it is and stays with its owner. The platform
    // variable has to be set before construction, and a value the user has set wins.
    if (!QCoreApplication::instance()) {
        // Printing needs fonts, and so a GUI application; no display is needed for a PDF.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // QGuiApplication keeps references to argc and argv for its whole life, hence the static
        // storage; argv ends with a null pointer as in main.
        static int argc = 1;
        static char nome[] = "assegni";
        static char* argv[] = {nome, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    try {
        // Only Errore and its subclasses become a message and exit code 1; any other exception
        // passes on to the caller.
        return Esegui(argomenti);
    } catch (const Errore& e) {
        ScriviErrore(e.Messaggio());
    }
    return 1;
}
