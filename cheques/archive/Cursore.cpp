/*
 * Lets a caller walk rows already held in memory and write changes back one row at a time. AddNew
 * or Edit opens a change, Imposta fills `buffer` and marks the field in `impostati`, and Update
 * turns the marked fields into one SQL statement, then brings the rows in memory into line.
 * `modifica` tells whether a change is open and which kind. `righe` and `rowid` run in parallel on
 * a writable cursor, so a row added to or removed from one must be added to or removed from the
 * other.
 */
#include "archive/Cursore.h"

#include "Motore.h"
#include "archive/ErroreArchivio.h"

// Ignores letter case, so "indice" finds "Indice". It throws rather than return -1, which lets
// callers use the result as a subscript unchecked.
int Cursore::Colonna(const QString& nome) const {
    for (int i = 0; i < colonne.size(); ++i)
        if (colonne[i].compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    throw ErroreArchivio(QStringLiteral("%1: no such field").arg(nome));
}

QVariant Cursore::Valore(const QString& colonna) const {
    const int i = Colonna(colonna);
    // While a change is open the buffer answers, so fields of a row being added can be read though
    // `posizione` does not name it.
    if (modifica != Modifica::Nessuna)
        return buffer[i];
    if (posizione < 0 || posizione >= righe.size())
        throw ErroreArchivio(QStringLiteral("no current record"));
    return righe[posizione][i];
}

void Cursore::AddNew() {
    if (tabella.isEmpty())
        throw ErroreArchivio(QStringLiteral("the records cannot be changed"));
    buffer = QList<QVariant>(colonne.size());
    // All false: Update leaves untouched columns out of the INSERT, and the store fills them.
    impostati = QList<bool>(colonne.size(), false);
    modifica = Modifica::Nuova;
}

void Cursore::Edit() {
    if (tabella.isEmpty())
        throw ErroreArchivio(QStringLiteral("the records cannot be changed"));
    if (posizione < 0 || posizione >= righe.size())
        throw ErroreArchivio(QStringLiteral("no current record"));
    buffer = righe[posizione];
    impostati = QList<bool>(colonne.size(), false);
    modifica = Modifica::Modificata;
}

void Cursore::Imposta(const QString& colonna, const QVariant& valore) {
    if (modifica == Modifica::Nessuna)
        throw ErroreArchivio(QStringLiteral("%1: set without add or edit").arg(colonna));
    const int i = Colonna(colonna);
    // An invalid QVariant also counts as set, so Update writes Null instead of skipping the
    // column.
    buffer[i] = valore;
    impostati[i] = true;
}

void Cursore::CancelUpdate() {
    modifica = Modifica::Nessuna;
    buffer.clear();
    impostati.clear();
}

qint64 Cursore::Update() {
    if (modifica == Modifica::Nessuna)
        throw ErroreArchivio(QStringLiteral("update without add or edit"));
    QStringList nomi;
    QVariantList valori;
    for (int i = 0; i < colonne.size(); ++i) {
        if (!impostati[i])
            continue;
        // Names and values grow together, so the nth `?` gets the nth value.
        nomi << db->Identificatore(colonne[i]);
        valori << buffer[i];
    }
    const QString t = db->Identificatore(tabella);
    const QString riga = db->Riga(tabella);
    qint64 id = 0;
    // A failing write leaves the buffer as it was, so that the caller may mend it or cancel.
    if (modifica == Modifica::Nuova) {
        QString sql;
        if (nomi.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
        } else {
            // One mark per name: two fields give "?, ?".
            const QStringList segni(nomi.size(), QStringLiteral("?"));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(t, nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", ")));
        }
        id = db->Inserisci(tabella, sql, valori);
        // The added row joins the end of the cursor, as it is stored.
        const std::unique_ptr<motore::Istruzione> letta =
            db->Prepara(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t, riga));
        letta->Lega({id});
        if (letta->Passo()) {
            QList<QVariant> valoriRiga;
            for (int i = 0; i < letta->Colonne(); ++i)
                valoriRiga << letta->Valore(i);
            righe << valoriRiga;
            rowid << id;
        }
    } else {
        id = rowid[posizione];
        if (!nomi.isEmpty()) {
            QStringList assegnazioni;
            for (const QString& n : nomi)
                assegnazioni << n + QStringLiteral(" = ?");
            // The row's id goes last because the WHERE mark follows those of SET.
            valori << id;
            const std::unique_ptr<motore::Istruzione> q =
                db->Prepara(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                .arg(t, assegnazioni.join(QStringLiteral(", ")), riga));
            q->Lega(valori);
            q->Passo();
        }
        // An edited row is not read back: the cursor keeps the values as the caller gave them.
        righe[posizione] = buffer;
    }
    CancelUpdate();
    return id;
}

void Cursore::Delete() {
    if (tabella.isEmpty())
        throw ErroreArchivio(QStringLiteral("the records cannot be changed"));
    if (posizione < 0 || posizione >= righe.size())
        throw ErroreArchivio(QStringLiteral("no current record"));
    const std::unique_ptr<motore::Istruzione> q =
        db->Prepara(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                        .arg(db->Identificatore(tabella), db->Riga(tabella)));
    q->Lega({rowid[posizione]});
    q->Passo();
    // `posizione` stays, so it now names the following row; a loop that deletes must not also call
    // MoveNext. Deleting the last of three rows leaves 2 with two rows, which is EOF_.
    righe.removeAt(posizione);
    rowid.removeAt(posizione);
}

bool Cursore::Seek(qint64 chiave) {
    if (campoChiave.isEmpty())
        throw ErroreArchivio(QStringLiteral("%1 has no primary index").arg(tabella));
    const int i = Colonna(campoChiave);
    for (int r = 0; r < righe.size(); ++r) {
        // A Null would convert to 0 and wrongly match key 0, hence the isNull test first.
        if (!righe[r][i].isNull() && righe[r][i].toLongLong() == chiave) {
            posizione = r;
            return true;
        }
    }
    return false;
}
