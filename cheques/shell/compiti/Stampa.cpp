/*
 * Gives the printing tasks their offset options, the opening and checking of the archive and the
 * PDF path, and the run of a drawing function on a PDF surface. A task calls ArchivioDaStampare
 * first and hands the connection to its drawing function, which StampaSuPdf runs. While it runs, a
 * DialoghiComando collects the messages raised instead of showing them, and they leave together as
 * one ErroreComando.
 */
#include "shell/compiti/Stampa.h"

#include "archive/LuogoArchivio.h"
#include "archive/Schema.h"
#include "base/Dialoghi.h"
#include "base/FileSicuri.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"
#include "printing/SuperficieQt.h"
#include "shell/compiti/Compito.h"

#include <QFileInfo>
#include <optional>

namespace {

// Answers OK to the new-sheet question and keeps every other message: on the command line
// any message is a refusal.
class DialoghiComando : public Dialoghi {
public:
    // The object registers itself for its lifetime. The destructor leaves no dialogs registered
    // rather than restoring earlier ones, so two of these must not overlap.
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

} // namespace

void OpzioniSpostamento(Lettore& l) {
    l.Valore(QStringLiteral("offset-x"), QStringLiteral("MM"),
             QStringLiteral("Move everything printed right by MM millimetres (-30.0 to 30.0, "
                            "in tenths); 0 when not given."));
    l.Valore(QStringLiteral("offset-y"), QStringLiteral("MM"),
             QStringLiteral("Move everything printed down by MM millimetres (-30.0 to 30.0, in "
                            "tenths); 0 when not given."));
    l.OpzioneLingua(QStringLiteral("The language of the messages and of the amounts in words; the "
                                   "user's choice when not given."));
}

Calibrazione Spostamento(const Lettore& l) {
    Calibrazione calibrazione;
    // Each option name is paired with the address of the field it fills, so both go through the
    // same parsing; an option not given leaves its field as Calibrazione initialises it.
    for (const auto& [nome, decimi] :
         {std::pair{QStringLiteral("offset-x"), &calibrazione.decimiX},
          std::pair{QStringLiteral("offset-y"), &calibrazione.decimiY}}) {
        if (!l.parser.isSet(nome))
            continue;
        // Rifiuta has to leave the function when there is no value, since valore is dereferenced
        // right after.
        const std::optional<int> valore = DecimiDiMillimetro(l.parser.value(nome));
        if (!valore)
            l.Rifiuta(Testo(T::SpostamentoInDecimi).arg(nome));
        *decimi = *valore;
    }
    return calibrazione;
}

Connessione ArchivioDaStampare(const QString& database, const QString& pdf) {
    Connessione db = ArchivioDelCompito(database);
    ControllaUscita(pdf);
    // Whatever its spelling or link, the archive is never printed over.
    if (SovrascriveArchivio(pdf, database))
        throw ErroreComando(Testo(T::FileStampaEDatabase) + QStringLiteral("\n") + pdf);
    return db;
}

void StampaSuPdf(const QString& pdf, const std::function<void(SuperficieQt&)>& stampa) {
    // Declared before the surface, so it is still registered while the surface is destroyed. An
    // exception thrown by stampa is not caught here: both objects are unwound and it reaches the
    // caller.
    DialoghiComando dialoghi;
    SuperficieQt superficie(pdf);
    stampa(superficie);
    // After a refusal the surface is dropped unfinished: what OUT held stays.
    if (dialoghi.messaggi.isEmpty()) {
        // A failure to finish the file joins the messages, and so leaves by the same ErroreComando
        // below.
        try {
            superficie.Chiudi();
        } catch (const ErroreStampa& e) {
            dialoghi.messaggi << e.Messaggio();
        }
    }
    // A run that wrote no file printed nothing: that is no success.
    if (dialoghi.messaggi.isEmpty() && !superficie.Iniziato())
        dialoghi.messaggi << Testo(T::FogliSenzaAssegni);
    if (!dialoghi.messaggi.isEmpty())
        throw ErroreComando(dialoghi.messaggi.join(u'\n'));
}
