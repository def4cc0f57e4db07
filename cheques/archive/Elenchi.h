#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

class Connessione;

// The lists and their cheques as the list windows change them. Each operation that writes
// more than one statement runs in one transaction: all of it or nothing. Raises
// ErroreArchivio when the store fails; the archive is then as it was.

// One cheque of a list, one row of DettaglioElenco.
struct Assegno {
    qint32 indice = 0;
    qint32 elenco = 0;
    qint32 ordinale = 0;
    qint64 importo = 0; // ten-thousandths
    QDate data;         // invalid when the stored value cannot be read
    QString citta;
    QString intestazione;
    std::optional<QString> firma; // absent: Null
    std::optional<QString> causa;
};

enum class EsitoElenco { Fatto, Inesistente, DescrizioneUsata };

bool EsisteElenco(const Connessione& db, qint32 elenco);

// Adds a list; its number is the key the store gave the row just inserted.
qint32 InserisciElenco(const Connessione& db, const QString& descrizione);

// Whether a list other than `proprio` has this description (the store's text equality).
bool DescrizioneUsata(const Connessione& db, const QString& descrizione,
                      std::optional<qint32> proprio = std::nullopt);

// A new description for a list; refused when another list has it.
EsitoElenco RinominaElenco(const Connessione& db, qint32 elenco, const QString& descrizione);

// A new list with this description holding a copy of every cheque of `origine`, Nulls kept.
// Refused, changing nothing, when `origine` names no list or the description is taken.
struct Duplicato {
    EsitoElenco esito = EsitoElenco::Fatto;
    qint32 elenco = 0; // the new list's number
};
Duplicato DuplicaElenco(const Connessione& db, qint32 origine, const QString& descrizione);

// Deletes a list and its cheques; false, changing nothing, when it names no list.
bool EliminaElenco(const Connessione& db, qint32 elenco);

// The cheques of a list in their order.
QList<Assegno> AssegniElenco(const Connessione& db, qint32 elenco);

// Adds a cheque at the end of its list: `ordinale` and `indice` (the key the store gave it)
// are set. Raises ErroreArchivio when the list no longer exists (T::CodiceInesistente) or already
// holds 32767 cheques (T::ElencoPieno).
void AggiungiAssegno(const Connessione& db, Assegno& assegno);

// Writes the fields of cheque `indice` of list `elenco` (Elenco, Ordinale and Indice stay);
// false when the row is no longer there.
bool ModificaAssegno(const Connessione& db, const Assegno& assegno);

// Deletes a cheque of the list and closes the gap: the cheques after it move up by one.
// Returns the Ordinale it had; nothing when it is not a cheque of that list.
std::optional<qint32> EliminaAssegno(const Connessione& db, qint32 elenco, qint32 indice);
