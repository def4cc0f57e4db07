#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Connessione;

// One consistent reading of the archive that locks nobody out while it is used: what is read
// between the start and Chiudi sees the archive as it stood at one moment, and the rows
// copied meanwhile stay readable, as they were, once the reading has ended, while other
// programs write. The copies live in the connection's own temporary store, never in the
// archive file, and go with this object.
class Istantanea {
public:
    // Starts the reading (within a transaction already open, that one is the reading).
    explicit Istantanea(const Connessione& db);
    ~Istantanea();
    Istantanea(const Istantanea&) = delete;
    Istantanea& operator=(const Istantanea&) = delete;

    // Copies the rows of the query (? marks take the values in order) and returns the query
    // that reads the copy: the same columns, the rows in the order the query gave them.
    // Raises ErroreArchivio.
    QString Copia(const QString& sql, const QVariantList& valori = {});
    // Ends the reading: the archive's read lock goes, the copies stay. Raises ErroreArchivio.
    void Chiudi();

private:
    const Connessione& db;
    bool propria; // the reading is this object's transaction
    bool aperta = false;
    QStringList copie; // the temporary tables, to drop
};
