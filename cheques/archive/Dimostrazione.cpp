/*
 * Builds new archives, either empty or filled with sample data. Tables and rows are written inside
 * one transaction, confirmed before the archive counts as made. A file is built through
 * NuovoArchivio and takes its place with Concludi, while a server database is written directly and
 * also gets its change notices here. The demonstration then writes the ini file that names the
 * archive, and on a failure it undoes its own steps in reverse order.
 */
#include "archive/Dimostrazione.h"

#include "archive/AvvisiModifiche.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/GestioneArchivi.h"
#include "archive/Indirizzi.h"
#include "archive/NuovoArchivio.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/NomiFile.h"
#include "base/Testi.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens no transaction of its own: the callers hold one, so a failure on the second or third table
// does not leave the first behind.
void CreaTabelle(Connessione& db) {
    CreaTipiAssegni(db);
    CreaElenchi(db);
    CreaDettaglioElenco(db);
}

// lstat looks at the name itself and does not follow a link, so a link whose target is missing
// still counts as taken.
bool Occupato(const QString& percorso) {
    struct stat s {};
    return ::lstat(ByteNome(percorso).constData(), &s) == 0;
}

// Needs the three tables in place and the caller's transaction open. The key that Update returns
// for the list is what ties the cheques to it.
void Riempi(Connessione& db) {
    // Three cheques on an A4 sheet, each 99 mm tall: a 50 mm counterfoil at the left,
    // the cheque itself at its right.
    Cursore modello = db.ApriTabella(QStringLiteral("TipiAssegni"));
    modello.AddNew();
    // The numbers fit the sheet described above: 3 cheques of 99 mm make the 297 mm of an A4 page.
    // The counterfoil fields run from 6 to 6 + 38 = 44, inside its 50 mm, and the widest fields of
    // the cheque end at 72 + 130 = 202, inside the 210 mm width.
    const struct {
        const char* campo;
        int valore;
    } campi[] = {
        {"NumeroAssegni", 3},
        {"AltezzaAssegno", 99},
        {"Pretestata", 2},
        {"TipoAnno", 4},
        {"BisDataX", 6},
        {"BisDataY", 22},
        {"BisDataLarghezza", 38},
        {"BisImportoX", 6},
        {"BisImportoY", 36},
        {"BisImportoLarghezza", 38},
        {"BisIntestazioneX", 6},
        {"BisIntestazioneY", 50},
        {"BisIntestazioneLarghezza", 38},
        {"BisCausaX", 6},
        {"BisCausaY", 64},
        {"BisCausaLarghezza", 38},
        {"CittàX", 108},
        {"CittàY", 16},
        {"CittàLarghezza", 42},
        {"DataX", 153},
        {"DataY", 16},
        {"DataLarghezza", 14},
        {"AnnoX", 170},
        {"AnnoY", 16},
        {"AnnoLarghezza", 12},
        {"ImportoX", 168},
        {"ImportoY", 30},
        {"ImportoLarghezza", 34},
        {"ImportoLettereX", 72},
        {"ImportoLettereY", 43},
        {"ImportoLettereLarghezza", 130},
        {"IntestazioneX", 72},
        {"IntestazioneY", 56},
        {"IntestazioneLarghezza", 110},
        {"FirmaX", 150},
        {"FirmaY", 76},
        {"FirmaLarghezza", 52},
    };
    modello.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Banca Popolare A4"));
    modello.Imposta(QStringLiteral("UnitàMisura"), QStringLiteral("0"));
    // The names are decoded as UTF-8 because some hold an accented letter; read as Latin-1,
    // "CittàX" would become another name.
    for (const auto& c : campi)
        modello.Imposta(QString::fromUtf8(c.campo), c.valore);
    modello.Update();

    Cursore elenco = db.ApriTabella(QStringLiteral("Elenchi"));
    elenco.AddNew();
    elenco.Imposta(QStringLiteral("Descrizione"), QStringLiteral("Fornitori dicembre 2026"));
    const qint64 numero = elenco.Update();

    // Amounts are texts with a dot for the decimals, whatever the user's locale, and must be ones
    // Valuta::DaTesto accepts, since its result is used untested. An empty signature or reason is
    // written as an empty text, not left unset.
    const struct {
        const char* citta;
        QDate data;
        const char* intestazione;
        const char* importo;
        const char* causa;
        const char* firma;
    } assegni[] = {
        {"Bologna", QDate(2026, 12, 18), "Tipografia Emiliana S.n.c.", "1250", "Fatt. 812/2026",
         "Mario Bianchi"},
        {"Bologna", QDate(2026, 12, 18), "Idraulica Rossi di Rossi Luca", "385.5", "Fatt. 77",
         "Mario Bianchi"},
        {"Bologna", QDate(2026, 12, 19), "Cartoleria Dell'Archiginnasio", "96.4", "Cancelleria",
         "Mario Bianchi"},
        {"Modena", QDate(2026, 12, 20), "Autotrasporti Ferri & C. S.r.l.", "12480",
         "Trasporti nov.", ""},
        {"Modena", QDate(2026, 12, 21), "Condominio Via Emilia 12", "740", "", "Mario Bianchi"},
    };
    Cursore dettaglio = db.ApriTabella(QStringLiteral("DettaglioElenco"));
    // Numbering starts at 1, as AggiungiAssegno does for the first cheque of a list.
    int ordinale = 1;
    for (const auto& a : assegni) {
        dettaglio.AddNew();
        dettaglio.Imposta(QStringLiteral("Elenco"), numero);
        dettaglio.Imposta(QStringLiteral("Ordinale"), ordinale++);
        dettaglio.Imposta(QStringLiteral("Importo"),
                          *Valuta::DaTesto(QLatin1String(a.importo), QLatin1Char('.')));
        dettaglio.Imposta(QStringLiteral("Data"), a.data);
        dettaglio.Imposta(QStringLiteral("Città"), QString::fromUtf8(a.citta));
        dettaglio.Imposta(QStringLiteral("Intestazione"), QString::fromUtf8(a.intestazione));
        dettaglio.Imposta(QStringLiteral("Firma"), QString::fromUtf8(a.firma));
        dettaglio.Imposta(QStringLiteral("Causa"), QString::fromUtf8(a.causa));
        dettaglio.Update();
    }
}

} // namespace

void CreaArchivioVuoto(const QString& percorso) {
    if (IndirizzoServer(percorso)) {
        // A server database takes the tables in one transaction: a failure leaves none.
        Connessione db = Connessione::Crea(percorso);
        Transazione transazione(db);
        CreaTabelle(db);
        CreaAvvisiModifiche(db);
        transazione.Conferma();
        return;
    }
    NuovoArchivio nuovo(percorso);
    Transazione transazione(nuovo.Database());
    CreaTabelle(nuovo.Database());
    transazione.Conferma();
    nuovo.Concludi();
}

// A failure after the checks removes what was made here: first the archive, then the folder if it
// was new.
QString CreaDimostrazione(const QString& cartella) {
    // By the name's bytes, which need not be UTF-8.
    const QString assoluta = PercorsoAssoluto(cartella);
    // Must be read before CreaCartelle, since afterwards a new folder cannot be told from one that
    // was already there.
    const bool esisteva = Cartella(assoluta);
    if (!CreaCartelle(assoluta))
        throw ErroreArchivio(Testo(T::CartellaNonCreata).arg(cartella));
    const QString percorso = assoluta + QStringLiteral("/Dimostrazione.mdb");
    const QString ini = PercorsoFileIni(assoluta);
    // Both names are checked before anything is written, and outside the try below, so a refusal
    // touches nothing in the folder.
    for (const QString& p : {percorso, ini})
        if (Occupato(p))
            throw ErroreArchivio(Testo(T::EsisteGia).arg(p));
    try {
        {
            NuovoArchivio nuovo(percorso);
            Transazione transazione(nuovo.Database());
            CreaTabelle(nuovo.Database());
            Riempi(nuovo.Database());
            transazione.Conferma();
            nuovo.Concludi();
        }
        // Only from here on is the archive finished and this function's to remove; a failure
        // inside the block above is left to NuovoArchivio. The unlink must come before the outer
        // handler, because rmdir refuses a folder that still holds a file.
        try {
            ScriviFileIni(assoluta, percorso);
        } catch (...) {
            ::unlink(ByteNome(percorso).constData());
            throw;
        }
    } catch (...) {
        if (!esisteva)
            ::rmdir(ByteNome(assoluta).constData()); // only when it is still empty
        throw;
    }
    return percorso;
}
