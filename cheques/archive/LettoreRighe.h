#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class Connessione;
namespace motore {
class Motore;
class Istruzione;
} // namespace motore

// The rows of one query read forward, one at a time, as the store steps through them: only
// the current row is held, however many the query gives (on a server, a block of rows inside
// a transaction, the whole result outside one). For long runs over a list (printing,
// the report, the code lookup); a cursor serves where rows are read again, moved through or
// written.
class LettoreRighe {
public:
    // Runs the query; ? marks take the values in order. Stands before the first row.
    LettoreRighe(const Connessione& db, const QString& sql, const QVariantList& valori = {});
    ~LettoreRighe();
    LettoreRighe(LettoreRighe&&) noexcept;
    LettoreRighe& operator=(LettoreRighe&&) noexcept;

    // Moves to the next row; false once past the last. Raises ErroreArchivio.
    bool Avanza();
    const QStringList& Colonne() const { return colonne; }
    // The position of a column, letter case ignored; an unknown one raises ErroreArchivio.
    int Colonna(const QString& nome) const;

    // Values of the current row, as a cursor gives them (a Null is an invalid QVariant). No
    // current row raises ErroreArchivio.
    QVariant Valore(int colonna) const;
    QVariant Valore(const QString& colonna) const { return Valore(Colonna(colonna)); }
    QString Testo(int colonna) const { return Valore(colonna).toString(); }
    QString Testo(const QString& colonna) const { return Testo(Colonna(colonna)); }
    // Appends the value of a column of the current row to `testo` as its text (a Null as
    // nothing): a long listing gathers its cells in one text, with no variant and no text of
    // each cell on the way. Raises as Valore does.
    void AggiungiTesto(int colonna, QString& testo) const;
    // The value as a whole number, as the store converts it (a Null or a text that is no
    // number as 0). Raises as Valore does.
    qint64 Intero(int colonna) const;

private:
    // Raises ErroreArchivio unless there is a current row and it has this column.
    void Controlla(int colonna) const;
    std::shared_ptr<motore::Motore> db; // kept open while the statement lives
    std::unique_ptr<motore::Istruzione> istruzione;
    QStringList colonne;
    bool suRiga = false;
};
