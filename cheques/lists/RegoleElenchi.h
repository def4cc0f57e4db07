#pragma once

#include "base/TabellaTesti.h"

#include "archive/Elenchi.h"
#include "archive/Schema.h"
#include "base/Lingua.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <variant>

// The rules of the list windows, free of any widget.

// ---- list catalogue ----

// The list number typed in the main window's box.
enum class ProblemaNumero { Nessuno, Vuoto, NonIntero };
struct NumeroDigitato {
    ProblemaNumero problema = ProblemaNumero::Nessuno;
    qint32 numero = 0;
};
// Blanks around it are ignored; a whole number as the main window's lookup reads it (a sign
// allowed), within 32 bits.
NumeroDigitato LeggiNumeroElenco(const QString& testo);

// What is stored of what a description box holds (at most LunghezzaDescrizione characters):
// line breaks and other control characters become blanks, blanks around it go. Unicode's line
// and paragraph separators stay, for the dialog to refuse as it refuses every hidden character.
QString DescrizioneDigitata(const QString& testo);

class Connessione;
// A new list, as the new-list dialog makes one from what its box holds: the description as
// DescrizioneDigitata reads it, refused when it is empty (T::InserireDescrizione), longer than
// LunghezzaDescrizione (T::DescrizioneTroppoLunga) or another list's (T::DescrizioneElencoUsata).
// The new list's number, or the text of the refusal.
std::variant<qint32, T> CreaElenco(const Connessione& db, const QString& digitata);

// ---- compilation window ----

enum class StatoCompilazione { Consultazione, Aggiunta, Modifica };

struct Abilitazioni {
    bool aggiungi, modifica, elimina; // cmdAggiungi, cmdModifica, cmdElimina
    bool conferma, annulla;           // cmdConferma, cmdAnnulla
    bool griglia;
    bool caselle; // the six input boxes
    bool operator==(const Abilitazioni&) const = default;
};
// Print, exit and the menu are enabled in every state.
Abilitazioni AbilitazioniCompilazione(StatoCompilazione stato, bool grigliaVuota);

// The six input boxes, as typed.
struct TestiAssegno {
    QString citta, data, intestazione, importo, causale, firma;
    bool operator==(const TestiAssegno&) const = default;
};
enum class CampoAssegno { Citta, Data, Intestazione, Importo, Causale, Firma };

// A box the confirmation refuses, with the text of its notice.
struct RifiutoAssegno {
    CampoAssegno campo;
    T testo;
    bool operator==(const RifiutoAssegno&) const = default;
};

// The check of cmdConferma: payee (81), amount (82), city (83) and date (84) must not be
// blank, in this order; city, payee, reason and signature must hold no hidden character
// (CaratteriNascosti.h); then the amount must read (25) with at most two decimals, and the
// date must read (25). Texts are trimmed. An
// empty reason or signature is absent when adding and empty text when modifying. Elenco,
// Ordinale and Indice are left at 0.
std::variant<Assegno, RifiutoAssegno> ConvalidaAssegno(const TestiAssegno& testi, Lingua lingua,
                                                       const QDate& oggi, bool aggiunta);

// A cheque as the boxes and the grid show it.
TestiAssegno TestiAssegnoDi(const Assegno& assegno, Lingua lingua);

// The open archive a list window was handed; T::DatabaseNonAperto when none is in use.
const Connessione& ArchivioInUso(const Connessione& archivio);
