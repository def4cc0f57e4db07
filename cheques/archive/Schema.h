#pragma once

#include "archive/DefinizioneTabella.h"

class Connessione;

// The three tables of an archive.
DefinizioneTabella DefinizioneTipiAssegni();
DefinizioneTabella DefinizioneElenchi();
DefinizioneTabella DefinizioneDettaglioElenco();

// Builders: each builds its table in the archive. When a table of that name exists, the
// user is asked whether to replace it; No keeps it as it is.
void CreaTipiAssegni(Connessione& db);
void CreaElenchi(Connessione& db);
void CreaDettaglioElenco(Connessione& db);

// Whether the archive holds the three tables (names compared exactly); when not, the first
// missing one in the order Elenchi, TipiAssegni, DettaglioElenco.
QString TabellaMancante(const Connessione& db);

// The locale new archives are created with.
inline constexpr const char* LocaleArchivio = ";LANGID=0x0409;CP=1252;COUNTRY=0";
