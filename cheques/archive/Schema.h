#pragma once

#include "archive/DefinizioneTabella.h"

#include <optional>

class Connessione;

// The sizes of the schema's texts: what a write may store, and so what the windows and the
// import accept.
inline constexpr int LunghezzaDescrizione = 100; // of a list and of a model
inline constexpr int LunghezzaCitta = 30;
inline constexpr int LunghezzaIntestazione = 50;
inline constexpr int LunghezzaFirma = 30;
inline constexpr int LunghezzaCausa = 20;

// The three tables of an archive.
DefinizioneTabella DefinizioneTipiAssegni();
DefinizioneTabella DefinizioneElenchi();
DefinizioneTabella DefinizioneDettaglioElenco();
// The three, in the order in which a missing one is reported.
QList<DefinizioneTabella> TabelleArchivio();

// Builders: each builds its table in the archive. When a table of that name exists, the
// user is asked whether to replace it; No keeps it as it is, and so does a replacement that
// fails.
void CreaTipiAssegni(Connessione& db);
void CreaElenchi(Connessione& db);
void CreaDettaglioElenco(Connessione& db);

// What an archive lacks of what the program reads: a whole table (no field named), or a field
// of a table that is there.
struct MancanzaArchivio {
    QString tabella;
    QString campo;
};

// Whether the archive holds the three tables (names compared exactly) with every field of
// theirs. When not: the first missing table in the order Elenchi, TipiAssegni,
// DettaglioElenco, else the first missing field in the same order.
std::optional<MancanzaArchivio> CosaManca(const Connessione& db);
// The table of the above, empty when the archive is usable: a table that lacks a field counts
// as missing.
QString TabellaMancante(const Connessione& db);
// The stop-icon message that refuses such an archive.
QString MessaggioArchivioIncompleto(const MancanzaArchivio& mancanza, const QString& percorso);

// The version of the file archive this program writes (`PRAGMA user_version`), and the latest
// it opens.
inline constexpr int VersioneArchivio = 2;
