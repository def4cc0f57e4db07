#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace motore {
class Motore;
}

// The rows of one query, read whole when it runs. A cursor opened on a table can also
// write: add or edit a row, set its fields by name, update.
class Cursore {
public:
    Cursore() = default;

    bool BOF() const { return posizione < 0 || righe.isEmpty(); } // before the first row
    bool EOF_() const { return posizione >= righe.size() || righe.isEmpty(); } // after the last
    bool Vuoto() const { return righe.isEmpty(); }
    void MoveFirst() { posizione = 0; }
    void MoveNext() {
        if (posizione < righe.size())
            ++posizione;
    }
    void MoveLast() { posizione = righe.isEmpty() ? 0 : int(righe.size()) - 1; }
    int RecordCount() const { return int(righe.size()); }
    const QStringList& Colonne() const { return colonne; }

    // Value of a column of the current row; a Null value is an invalid (null) QVariant.
    // An unknown column or a cursor past its rows raises ErroreArchivio.
    QVariant Valore(const QString& colonna) const;
    QString Testo(const QString& colonna) const { return Valore(colonna).toString(); }
    bool Null(const QString& colonna) const { return Valore(colonna).isNull(); }

    // Writing (cursors opened with Connessione::ApriTabella only).
    void AddNew();
    void Edit();
    void Imposta(const QString& colonna, const QVariant& valore);
    // Writes the new or edited row; a required value missing, an empty text where none is
    // allowed, a text over its size or a number out of its range fails with ErroreArchivio.
    // Returns the row's Indice.
    qint64 Update();
    void CancelUpdate();
    // Deletes the current row.
    void Delete();

    // Key search on the table's PrimaryKey: positions on the row and returns true, or
    // returns false (NoMatch) and leaves the position where it was.
    bool Seek(qint64 chiave);

private:
    friend class Connessione;
    int Colonna(const QString& nome) const;

    std::shared_ptr<motore::Motore> db;
    QString tabella;     // set when the cursor can write
    QString campoChiave; // the field of PrimaryKey
    QStringList colonne;
    QList<QList<QVariant>> righe;
    QList<qint64> rowid; // one per row when the cursor can write: what names it to the store
    int posizione = 0;

    enum class Modifica { Nessuna, Nuova, Modificata } modifica = Modifica::Nessuna;
    QList<QVariant> buffer;
    QList<bool> impostati;
};
