#pragma once

#include "archive/DefinizioneTabella.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <optional>

class Connessione;
class LettoreRighe;

// The print register: one row for each event of a print run, appended and never changed. A
// printed row keeps what went on paper, not a reference that can change later; every row's
// SHA-256 covers its own fields and the previous row's hash, so a row changed, removed or put
// in behind the program's back breaks the chain.
inline const QString TabellaRegistro = QStringLiteral("RegistroStampe");
DefinizioneTabella DefinizioneRegistro();

enum class EventoRegistro { Inizio, Fine, Stampato, Ristampato, Annullato };
// The event as the register stores it and the export writes it: "start", "end", "printed",
// "reprinted", "voided".
QString NomeEvento(EventoRegistro evento);
std::optional<EventoRegistro> EventoDaNome(const QString& nome);

// How a run's end row says it ended.
inline const QString EsitoFinita = QStringLiteral("finished"); // its last sheet went out
inline const QString EsitoFermata = QStringLiteral("stopped"); // the clerk stopped it
// The reason of the voids a reprint records.
inline const QString MotivoRistampa = QStringLiteral("reprinted");

// One row of the register. An empty text and an absent number are stored as Null.
struct VoceRegistro {
    qint64 voce = 0;                  // the entry: 1, 2, 3… in the order written
    std::optional<qint64> esecuzione; // the entry of the start of the run it belongs to
    EventoRegistro evento = EventoRegistro::Stampato;
    QString momento;      // ISO 8601 with its offset; the server's clock on a server
    QString utente;       // the login name
    QString ruolo;        // on a server, the database role
    QString macchina;     // the host name
    QString destinazione; // the printer's name, or the PDF file's full path
    std::optional<qint32> elenco;
    QString descrizioneElenco;
    std::optional<qint32> chiaveAssegno; // the cheque's Indice
    std::optional<qint32> assegno;       // its Ordinale then
    QString intestazione;
    std::optional<qint64> importo; // ten-thousandths
    QString data;                  // as the archive stored it, "YYYY-MM-DD HH:MM:SS"
    QString citta;
    QString causa;
    std::optional<qint32> chiaveModello;
    QString modello;                   // the model's description then
    std::optional<qint32> foglio;      // the sheet of the run; on an end row the last that went out
    std::optional<qint64> seriale;     // the form's serial number
    std::optional<qint64> riferimento; // the entry a reprint replaces or a void cancels
    QString motivo;                    // why a form was voided
    QString esito;                     // on an end row: EsitoFinita or EsitoFermata
    QString hashPrecedente;
    QString hash;

    bool Stampa() const {
        return evento == EventoRegistro::Stampato || evento == EventoRegistro::Ristampato;
    }
};

// The hash a row must carry, given the previous row's: lowercase hex of a SHA-256.
QString HashVoce(const VoceRegistro& voce);

// Appends the rows in one writing transaction (under the archive's write lock), whole or not
// at all. Each takes the next entry, the time, the clerk, the role and the host, and its place
// in the chain; a start row is its own run, and rows without a run given join none. Returns
// the rows as written. Raises ErroreArchivio; an archive without the register raises the
// message that names the upgrade.
QList<VoceRegistro> AggiungiAlRegistro(const Connessione& db, QList<VoceRegistro> voci);

// The columns of the register in their order, as a SELECT lists them.
QString ColonneRegistro();
// The row a reader stands on, read from a query that lists ColonneRegistro().
VoceRegistro LeggiVoceRegistro(const LettoreRighe& riga);
// One row by its entry.
std::optional<VoceRegistro> VoceDelRegistro(const Connessione& db, qint64 voce);

// The printed and reprinted rows that no later row voids or replaces: what is on paper now.
// Of the cheques of a list (by the list's number, as the run printed it)…
QList<VoceRegistro> AssegniStampati(const Connessione& db, qint32 elenco);
// …or of some cheques (by their Indice)…
QList<VoceRegistro> StampeDegliAssegni(const Connessione& db, const QList<qint32>& chiavi);
// …or of the cheques list `elenco` holds now (by their Indice, whatever list printed them).
QList<VoceRegistro> StampeDeiSuoiAssegni(const Connessione& db, qint32 elenco);

// The highest serial printed with the model (by its description), voided or not.
std::optional<qint64> UltimoSeriale(const Connessione& db, const QString& modello);
// The serials from `primo` on, `quanti` of them, printed with the model and not voided.
QList<qint64> SerialiOccupati(const Connessione& db, const QString& modello, qint64 primo,
                              qint64 quanti);
// The printed rows with this serial and not voided, with the model when one is given.
QList<VoceRegistro> StampeDelSeriale(const Connessione& db, qint64 seriale,
                                     const std::optional<QString>& modello);

// The voided row that cancels a printed one, for the reason given: what the form held, its
// place in no run, the entry it refers to. Not yet written.
VoceRegistro VoceAnnullo(const VoceRegistro& stampa, const QString& motivo);

// Voids the form of a printed row: appends a voided row that refers to it, with the reason.
// Refuses a row that is no print, or one already voided, with a message. Returns the row
// written.
VoceRegistro AnnullaModulo(const Connessione& db, qint64 voce, const QString& motivo);

// How a run ended, as its end row says; a run without one is unfinished.
enum class StatoEsecuzione { Finita, Fermata, Incompiuta };
struct EsitoEsecuzione {
    StatoEsecuzione stato = StatoEsecuzione::Incompiuta;
    std::optional<qint32> ultimoFoglio; // the last sheet that went out, for a stopped run
};
// "finished", "stopped", "unfinished", as the export writes them.
QString NomeStato(StatoEsecuzione stato);
EsitoEsecuzione StatoDi(const Connessione& db, qint64 esecuzione);
// How the window and the report write a run's state, and an event, in the language of the
// messages: "finished", "stopped by the clerk after sheet k", "UNFINISHED: its last sheet (or
// its file) must be checked by hand"; "start", "printed"…
QString TestoStato(const EsitoEsecuzione& stato);
QString TestoEvento(EventoRegistro evento);

// What the walk of the chain found.
struct VerificaRegistro {
    enum class Guasto { Nessuno, Modificata, Mancante, FuoriPosto };
    qint64 righe = 0; // the rows read
    Guasto guasto = Guasto::Nessuno;
    qint64 voce = 0; // the first entry at fault
    bool Integro() const { return guasto == Guasto::Nessuno; }
    // "N rows, whole", or the first row at fault, in the language of the messages.
    QString Messaggio() const;
};
// Walks the register in the order of its entries, a row at a time. When `interrompi` is given
// and becomes true (a window closed while its check runs on a thread), the walk stops at the
// next row and what it returns says nothing.
VerificaRegistro VerificaCatena(const Connessione& db,
                                const std::atomic<bool>* interrompi = nullptr);

// What the register's window, its report and its export show: every row when nothing is set.
struct FiltroRegistro {
    std::optional<QDate> dal; // the day of `momento`, both ends included
    std::optional<QDate> al;
    std::optional<qint32> elenco;
    QString intestazione; // a part of the payee, letter case and accents ignored (LikeSenzaAccenti)
    std::optional<qint64> seriale;
    QString utente;                       // the login name, exactly
    std::optional<EventoRegistro> evento; // one kind of event
    bool operator==(const FiltroRegistro&) const = default;
};
// The WHERE condition of the filter on the register aliased `r` ("1 = 1" for none), its values
// appended to `valori` in order.
QString CondizioneRegistro(const Connessione& db, const FiltroRegistro& filtro,
                           QVariantList& valori);

// One row as the register's listings show it: with the run it belongs to and how that run
// ended, and whether what it printed is still on paper.
struct RigaRegistro {
    VoceRegistro voce;
    // The run the row belongs to: its own, or for a void the run of the print it cancels;
    // none for a row of no run.
    std::optional<qint64> esecuzione;
    EsitoEsecuzione stato; // of that run
    // A print that a later row voids or replaces with a reprint: no longer on paper.
    bool superata = false;
};

// The orders of a listing: by entry, as written, or run by run (each run's rows together in
// the order written, a void beside the run of the print it cancels, the runs by their start).
enum class OrdineRegistro { PerVoce, PerEsecuzione };

// Hands the rows the filter shows to `riga`, one at a time, in one consistent reading that
// locks nobody out: never more than a block of rows held, however long the register, and no
// query of its own for each row. An archive without the register has no rows. Raises
// ErroreArchivio, and whatever `riga` raises.
void ScorriRegistro(const Connessione& db, const FiltroRegistro& filtro, OrdineRegistro ordine,
                    const std::function<void(const RigaRegistro&)>& riga);
