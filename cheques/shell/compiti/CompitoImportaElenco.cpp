// import-list: the cheques of a delimited text file added to a list, as the import window
// adds them.
#include "archive/LuogoArchivio.h"
#include "base/FileSicuri.h"
#include "base/NomiFile.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "lists/ImportaElenco.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

namespace {

// The options that place a field, and where each goes.
const struct {
    const char* nome;
    const char* aiuto;
    // A pointer to member: it says which int of PosizioniCampi the option sets, so that one loop
    // can serve all the fields.
    int PosizioniCampi::*campo;
} campi[] = {
    {"city", "The position of the city (1 to 20).", &PosizioniCampi::citta},
    {"date", "The position of the date (1 to 20).", &PosizioniCampi::data},
    {"payee", "The position of the payee (1 to 20).", &PosizioniCampi::intestazione},
    {"amount", "The position of the amount (1 to 20).", &PosizioniCampi::importo},
    {"reason", "The position of the reason (1 to 20).", &PosizioniCampi::causa},
    {"signature", "The position of the signature (1 to 20).", &PosizioniCampi::firma},
};

} // namespace

void ImportaElencoOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Adds the lines of a delimited text file to a list, one cheque a non-blank line, numbered "
        "after the cheques already in it, in one transaction: a fault in any line refuses the "
        "whole file, names the line, and nothing is stored.\nA file that starts with a UTF-16 "
        "byte-order mark is read as UTF-16; in any other a line that is valid UTF-8 is read as "
        "UTF-8, another as Windows-1252.\nA field between double quotes may hold the separator; a "
        "doubled quote in it is one quote.\nDates and amounts are read by the rules of the "
        "language (Italian 15/03/2026 and 1.234,50; English 03/15/2026 and 1,234.50)."));
    l.Archivio();
    l.OpzioneElenco();
    l.Valore(QStringLiteral("file"), QStringLiteral("IN"), QStringLiteral("The text file."),
             Necessario(Completa::File));
    l.Valore(QStringLiteral("separator"), QStringLiteral("C"),
             QStringLiteral("The character between fields; the word tab for Tab."),
             TraLeParole({QStringLiteral("tab"), QStringLiteral(","), QStringLiteral(";"),
                          QStringLiteral("|")},
                         true));
    // The same table declares these options here and reads them back in the task, which keeps the
    // two in step. None is marked as needed, because the task asks for at least one of them,
    // whichever it is.
    for (const auto& c : campi)
        l.Valore(QString::fromLatin1(c.nome), QStringLiteral("K"), QString::fromLatin1(c.aiuto));
    l.Interruttore(QStringLiteral("append"),
                   QStringLiteral("Add to a list that already holds cheques."));
    l.Interruttore(QStringLiteral("skip-first-line"),
                   QStringLiteral("The first line names the columns: it is no cheque."));
    l.OpzioneLingua(QStringLiteral("The language of the messages, dates and amounts; the user's "
                                   "choice when not given."));
}

// Gathers the checked command line in a RichiestaImportazione, looks at the file and the archive,
// and leaves reading and storing to ImportaElenco. Faults in the arguments are refused before the
// archive is opened.
int ImportaElencoCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    const QString testoElenco = l.ElencoDato();
    RichiestaImportazione r;
    r.file = l.Obbligatorio(QStringLiteral("file"));
    const QString separatore = l.Obbligatorio(QStringLiteral("separator"));
    // A Tab is awkward to type in a shell, hence the word. Anything else must be a single
    // character and not a blank: a semicolon passes, two of them do not.
    if (separatore == QLatin1String("tab"))
        r.separatore = u'\t';
    else if (separatore.size() == 1 && separatore != QLatin1String(" "))
        r.separatore = separatore.front();
    else
        l.Rifiuta(Testo(T::SeparatoreUnCarattere));
    bool qualcuno = false;
    for (const auto& c : campi) {
        const QString nome = QString::fromLatin1(c.nome);
        if (!l.parser.isSet(nome))
            continue;
        bool ok = false;
        const int k = l.parser.value(nome).toInt(&ok);
        // ok is false for text such as 2a and for a number too large for an int. Positions count
        // from 1, so 0 is refused as well.
        if (!ok || k < 1 || k > CampiMassimi)
            l.Rifiuta(Testo(T::PosizioneDa1A20).arg(nome));
        // Writes through the member pointer: --payee 3 sets r.posizioni.intestazione to 3.
        r.posizioni.*c.campo = k;
        qualcuno = true;
    }
    // With no position given, nothing could be taken from any line.
    if (!qualcuno)
        l.Rifiuta(Testo(T::AlmenoUnCampo));
    r.elenco = l.NumeroElenco(testoElenco);
    if (!Esiste(r.file))
        throw ErroreComando(Testo(T::FileDaLeggereInesistente).arg(r.file));
    const Connessione db = ArchivioDelCompito(database);
    // Here the path is read, not written: an IN that names the archive would have its own bytes
    // taken for lines of cheques.
    if (SovrascriveArchivio(r.file, database))
        throw ErroreComando(Testo(T::FileEArchivio).arg(r.file));
    // The language in force also decides how the file is read: 03/04/2026 is 3 April in Italian
    // and 4 March in English.
    r.lingua = Stato().LinguaCorrente;
    r.oggi = Oggi();
    // The switch is turned round: without --append only an empty list is accepted, so the same
    // import run twice does not double the cheques.
    r.soloElencoVuoto = !l.parser.isSet(QStringLiteral("append"));
    r.saltaPrimaRiga = l.parser.isSet(QStringLiteral("skip-first-line"));
    const int aggiunti = ImportaElenco(db, r);
    Scrivi(stdout, Testo(aggiunti == 1 ? T::AssegnoAggiunto : T::AssegniAggiunti).arg(aggiunti));
    return 0;
}
