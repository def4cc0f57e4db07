#pragma once

#include "base/Errore.h"
#include "base/Lingua.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <functional>
#include <optional>

class Connessione;

// The import of a delimited text file into a list, shared by the import window and the
// command line. Each non-blank line becomes one cheque, numbered after those already in the
// list; the whole file goes in one transaction, so a fault in any line stores nothing. The file
// is read and checked first, holding no lock of the archive; only its write takes the write
// lock, so other clerks keep working while a long file is read.

// The most fields a line may hold, and so the highest position of a field.
inline constexpr int CampiMassimi = 20;

// Whether `tabella` of the open archive `db` holds a row whose key (Indice) equals `chiave`.
// False for a key that is not a whole number or an archive that cannot be read.
bool EsisteChiave(const Connessione& db, const QString& tabella, const QString& chiave);

// The fields of one line split at `separatore`: the line and each field without blanks (the
// space character only) at their ends. A field whose first character is a double quote runs
// to its closing quote, the one that is not doubled and is followed, past blanks, by a
// separator or the end of the line: a separator inside the quotes belongs to the field. A
// quote that opens and never closes takes the rest of the line. A separator in the last place
// closes the last field and opens an empty one. An empty line gives no field.
QStringList SeparaCampi(QStringView riga, QChar separatore);

// The value of a field as SeparaCampi gives it: one written between double quotes loses them
// and each doubled quote inside becomes one; any other field stays as it is. Nothing when the
// quotes do not pair: only one end has one.
std::optional<QString> TogliVirgolette(const QString& campo);

// The lines of a file's bytes as the import reads them: UTF-16 (little or big endian) when the
// file starts with its byte-order mark; else each line on its own UTF-8 when it is valid UTF-8
// (the byte-order marks at its start dropped), Windows-1252 when it is not. Nothing when the
// UTF-16 is not valid or a line is longer than the import reads (64 KiB).
std::optional<QStringList> LeggiRighe(const QByteArray& byte);

// Where each field comes from: its position on the line (1 to CampiMassimi), or 0 when the
// file does not hold it.
struct PosizioniCampi {
    int importo = 0;
    int data = 0;
    int citta = 0;
    int intestazione = 0;
    int firma = 0;
    int causa = 0;
};

struct RichiestaImportazione {
    QString file;
    qint32 elenco = 0;
    QChar separatore = u',';
    PosizioniCampi posizioni;
    Lingua lingua = Lingua::Italiano;
    QDate oggi; // two-digit years take the century nearest to it
    // Refuses (T::ElencoNonVuoto) a list that already holds cheques.
    bool soloElencoVuoto = false;
    // The file's first line names its columns: it is no cheque.
    bool saltaPrimaRiga = false;
};

// A refusal of the import: the text says the line and what is wrong with it.
class ErroreImportazione : public Errore {
public:
    using Errore::Errore;
};

// Reports the bytes read so far out of the file's length, once a line; an exception it raises
// stops the import, storing nothing.
using AvanzamentoImportazione = std::function<void(qint64 letti, qint64 totale)>;

// Imports the file into the list; returns the number of cheques the list holds after the
// write beyond those it held before, which must be the number of lines written. Raises
// ErroreImportazione (or ErroreArchivio when the store fails), storing nothing; so too when the
// file changes while it is read.
int ImportaElenco(const Connessione& db, const RichiestaImportazione& richiesta,
                  const AvanzamentoImportazione& avanzamento = {});

// The steps of the import gauge: it starts at 5 and then shows 10, 20, ... up to the
// maximum, at most one step a line.
class PassiIndicatore {
public:
    explicit PassiIndicatore(int massimo) : massimo(massimo) {}
    int Iniziale() const { return 5; }
    // The value to show after reading `letti` of `totale` bytes; nothing when it stays.
    std::optional<int> Passo(qint64 letti, qint64 totale);

private:
    int massimo;
    int soglia = 5;
};
