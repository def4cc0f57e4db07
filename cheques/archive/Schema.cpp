/*
 * Defines the columns and keys of the three archive tables, builds the tables and checks whether
 * an archive has them. Small helpers make the single fields, and the Definizione functions put
 * them in column order. Costruisci and CosaManca both work from those definitions, so a column
 * added there is created in new tables and, from then on, required of existing archives too. The
 * check compares names only, not types or sizes, and MessaggioArchivioIncompleto turns its result
 * into text for the user.
 */
#include "archive/Schema.h"

#include "archive/Connessione.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

#include <algorithm>

namespace {

Campo Numero(const QString& nome) {
    return {.nome = nome, .tipo = TipoCampo::Intero32, .obbligatorio = true};
}
Campo Corto(const QString& nome) {
    return {.nome = nome, .tipo = TipoCampo::Intero16, .obbligatorio = true};
}
Campo AutoNumero() {
    return {.nome = QStringLiteral("Indice"), .tipo = TipoCampo::Intero32, .autoIncremento = true};
}
// A text that must be there; `vuotoAmmesso` lets it be "".
Campo CampoTesto(const QString& nome, int dimensione, bool vuotoAmmesso) {
    // In the file engine these become a check on the length: dimensione 1 with vuotoAmmesso false,
    // as for UnitàMisura, accepts exactly one character.
    return {.nome = nome,
            .tipo = TipoCampo::Testo,
            .dimensione = dimensione,
            .obbligatorio = true,
            .testoVuotoAmmesso = vuotoAmmesso};
}
// A text that may be Null or "".
Campo CampoTestoFacoltativo(const QString& nome, int dimensione) {
    return {.nome = nome,
            .tipo = TipoCampo::Testo,
            .dimensione = dimensione,
            .testoVuotoAmmesso = true};
}
// A model's or a list's description: never two alike. A server enforces it, whatever several
// programs do at once; a file's single writer lock already keeps the check and the write
// together, and an index there would be ordered by the program's own collation, which other
// tools opening the file do not have and would misread.
Campo DescrizioneUnica() {
    Campo c = CampoTesto(QStringLiteral("Descrizione"), LunghezzaDescrizione, false);
    c.unico = true;
    return c;
}
// The key must be on the column that AutoNumero makes: the file engine refuses an auto-number that
// is not the primary index.
Indice ChiavePrimaria() {
    return {QStringLiteral("PrimaryKey"), QStringLiteral("Indice"), true, true};
}

void Costruisci(Connessione& db, const DefinizioneTabella& definizione) {
    const bool esiste = db.Tabelle().contains(definizione.nome);
    if (esiste) {
        const QString domanda = Testo(T::TabellaEsistente) + QStringLiteral(" '") +
                                definizione.nome + QStringLiteral("' ") +
                                Testo(T::ConfermaSostituisciTabella);
        // Asked before the transaction begins, so that none is held open here while the user
        // decides. Any answer but yes returns quietly, and the caller is not told.
        if (Messaggio(domanda, Stile::SiNo) != Risposta::Si)
            return;
    }
    // A table that cannot be built again keeps its old rows.
    Transazione transazione(db);
    // The old table must go first, since its name has to be free for CreaTabella.
    if (esiste)
        db.EliminaTabella(definizione.nome);
    db.CreaTabella(definizione);
    // Reached only when both steps have succeeded: an exception from CreaTabella leaves the
    // removal of the old table unconfirmed.
    transazione.Conferma();
}

// Column names as SQLite matches them: ASCII letters without regard to case, others exactly.
bool StessoNomeSql(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        // Only A to Z are lowered, so "CittàX" equals "cittàx" but not "CITTÀX": À lies outside
        // that range and must match exactly.
        const auto minuscola = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
        };
        if (minuscola(x) != minuscola(y))
            return false;
    }
    return true;
}

} // namespace

DefinizioneTabella DefinizioneTipiAssegni() {
    DefinizioneTabella t{QStringLiteral("TipiAssegni"), {}, ChiavePrimaria()};
    t.campi << AutoNumero() << DescrizioneUnica() << Corto(QStringLiteral("NumeroAssegni"))
            << Corto(QStringLiteral("AltezzaAssegno")) << Corto(QStringLiteral("Pretestata"))
            << CampoTesto(QStringLiteral("UnitàMisura"), 1, false);
    const char* const gruppi[] = {"Firma", "Città", "Data", "Anno"};
    // Each group gives three columns, twelve in all, from FirmaX, FirmaY and FirmaLarghezza to
    // AnnoLarghezza. The group names pass through fromUtf8 because Città is not ASCII.
    for (const char* g : gruppi)
        for (const char* s : {"X", "Y", "Larghezza"})
            t.campi << Numero(QString::fromUtf8(g) + QLatin1String(s));
    t.campi << Corto(QStringLiteral("TipoAnno"));
    const char* const altri[] = {"Importo",         "ImportoLettere", "Intestazione", "BisData",
                                 "BisIntestazione", "BisImporto",     "BisCausa"};
    // Seven groups of three give 21 more columns, ImportoX to BisCausaLarghezza. LeggiRigaModello
    // picks them by type, so a group added here also reaches the valori of a RigaModello.
    for (const char* g : altri)
        for (const char* s : {"X", "Y", "Larghezza"})
            t.campi << Numero(QString::fromUtf8(g) + QLatin1String(s));
    return t;
}

DefinizioneTabella DefinizioneElenchi() {
    DefinizioneTabella t{QStringLiteral("Elenchi"), {}, ChiavePrimaria()};
    t.campi << AutoNumero() << DescrizioneUnica();
    return t;
}

DefinizioneTabella DefinizioneDettaglioElenco() {
    DefinizioneTabella t{QStringLiteral("DettaglioElenco"), {}, ChiavePrimaria()};
    // Città and Intestazione may be empty but not Null, while Firma and Causa may be either.
    t.campi << AutoNumero() << Numero(QStringLiteral("Elenco")) << Corto(QStringLiteral("Ordinale"))
            << Campo{.nome = QStringLiteral("Importo"),
                     .tipo = TipoCampo::Valuta,
                     .obbligatorio = true}
            << Campo{.nome = QStringLiteral("Data"), .tipo = TipoCampo::Data, .obbligatorio = true}
            << CampoTesto(QStringLiteral("Città"), LunghezzaCitta, true)
            << CampoTesto(QStringLiteral("Intestazione"), LunghezzaIntestazione, true)
            << CampoTestoFacoltativo(QStringLiteral("Firma"), LunghezzaFirma)
            << CampoTestoFacoltativo(QStringLiteral("Causa"), LunghezzaCausa);
    return t;
}

QList<DefinizioneTabella> TabelleArchivio() {
    return {DefinizioneElenchi(), DefinizioneTipiAssegni(), DefinizioneDettaglioElenco()};
}

void CreaTipiAssegni(Connessione& db) {
    Costruisci(db, DefinizioneTipiAssegni());
}
void CreaElenchi(Connessione& db) {
    Costruisci(db, DefinizioneElenchi());
}
void CreaDettaglioElenco(Connessione& db) {
    Costruisci(db, DefinizioneDettaglioElenco());
}

std::optional<MancanzaArchivio> CosaManca(const Connessione& db) {
    const QStringList tabelle = db.Tabelle();
    const QList<DefinizioneTabella> attese = TabelleArchivio();
    // All the tables are checked before any field: with Elenchi lacking Descrizione and
    // DettaglioElenco absent, it is DettaglioElenco that is reported.
    for (const DefinizioneTabella& t : attese)
        if (!tabelle.contains(t.nome))
            return MancanzaArchivio{t.nome, {}};
    for (const DefinizioneTabella& t : attese) {
        const QStringList colonne = db.Colonne(t.nome);
        for (const Campo& c : t.campi) {
            // A plain contains would refuse a column that differs only in the case of its ASCII
            // letters, though SQLite finds it under either spelling.
            const bool trovata = std::any_of(colonne.begin(), colonne.end(), [&](const QString& n) {
                return StessoNomeSql(n, c.nome);
            });
            if (!trovata)
                return MancanzaArchivio{t.nome, c.nome};
        }
    }
    return std::nullopt;
}

QString TabellaMancante(const Connessione& db) {
    const std::optional<MancanzaArchivio> mancanza = CosaManca(db);
    // The table is named also when only one of its fields is missing.
    return mancanza ? mancanza->tabella : QString();
}

QString MessaggioArchivioIncompleto(const MancanzaArchivio& mancanza, const QString& percorso) {
    // An empty campo means that the whole table is missing; otherwise the two names are joined, as
    // in 'Elenchi.Descrizione'.
    const QString cosa = mancanza.campo.isEmpty()
                             ? Testo(T::TabellaMancante) + QStringLiteral(" '") + mancanza.tabella +
                                   QStringLiteral("'.")
                             : Testo(T::CampoMancante) + QStringLiteral(" '") + mancanza.tabella +
                                   QLatin1Char('.') + mancanza.campo + QStringLiteral("'.");
    return cosa + QLatin1Char('\n') + Testo(T::DatabaseNonSelezionabile) + QStringLiteral(" (") +
           percorso + QStringLiteral(").");
}
