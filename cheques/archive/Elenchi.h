#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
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

enum class EsitoElenco { Fatto, Inesistente, DescrizioneUsata, Cambiato };

bool EsisteElenco(const Connessione& db, qint32 elenco);

// Adds a list; its number is the next after the highest, taken under the write lock (the
// caller's transaction, or one of its own).
qint32 InserisciElenco(const Connessione& db, const QString& descrizione);

// The same, unless another list has the description (the store's text equality): the look and
// the add are one transaction, so that two programs cannot both store it. Nothing when refused.
std::optional<qint32> InserisciElencoNuovo(const Connessione& db, const QString& descrizione);

// Whether a list other than `proprio` has this description (the store's text equality).
bool DescrizioneUsata(const Connessione& db, const QString& descrizione,
                      std::optional<qint32> proprio = std::nullopt);

// A new description for a list whose description was `letta` when the window read it; refused
// when another list has the new one (DescrizioneUsata), when the list's description is no
// longer exactly `letta` (Cambiato: another program renamed it) or when it is gone.
EsitoElenco RinominaElenco(const Connessione& db, qint32 elenco, const QString& letta,
                           const QString& descrizione);

// A new list with this description holding a copy of every cheque of `origine`, Nulls kept.
// Refused, changing nothing, when `origine` names no list or the description is taken.
struct Duplicato {
    EsitoElenco esito = EsitoElenco::Fatto;
    qint32 elenco = 0; // the new list's number
};
// `avanzamento`, when given, hears how many of the cheques are copied, a block at a time; what
// it raises undoes the copy.
Duplicato DuplicaElenco(const Connessione& db, qint32 origine, const QString& descrizione,
                        const std::function<void(qint64 fatti, qint64 totale)>& avanzamento = {});

// Deletes a list and its cheques; false, changing nothing, when it names no list.
bool EliminaElenco(const Connessione& db, qint32 elenco);
// The same, refused (Cambiato) when the list's description is no longer exactly `letta`.
EsitoElenco EliminaElenco(const Connessione& db, qint32 elenco, const QString& letta);

// The cheques of a list in their order.
QList<Assegno> AssegniElenco(const Connessione& db, qint32 elenco);

// Adds a cheque at the end of its list: `ordinale` and `indice` (the key the store gave it)
// are set. Raises ErroreArchivio when the list no longer exists (T::CodiceInesistente) or already
// holds 32767 cheques (T::ElencoPieno).
void AggiungiAssegno(const Connessione& db, Assegno& assegno);

// What a change or a deletion of a cheque found: done, or refused because another program
// changed the row (any stored field, Ordinale included, letter case counting) or removed it
// since the window read it as `primo` / `atteso`.
enum class EsitoAssegno { Fatto, Cambiato, Eliminato };

// Writes the fields of `nuovo` into the cheque read as `primo` (Elenco, Ordinale and Indice
// stay), unless the row is no longer exactly `primo`.
EsitoAssegno ModificaAssegno(const Connessione& db, const Assegno& primo, const Assegno& nuovo);

// Deletes the cheque read as `atteso` and closes the gap: the cheques after it move up by
// one. Refused unless the row is still exactly `atteso`.
EsitoAssegno EliminaAssegno(const Connessione& db, const Assegno& atteso);
