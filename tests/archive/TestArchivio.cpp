// The record store and the schema, on real SQLite files in a temporary folder.
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/InserimentoRighe.h"
#include "archive/LettoreRighe.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/Programma.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Exercises the record store end to end on real SQLite files: tables are declared, rows go in
// through cursors, block inserts or plain SQL, and a separate query then reads them back, so a
// check sees what was stored and not what the writer holds. The fixture gives each of its tests a
// new archive with the three tables, still empty. The later tests build their own files, because
// they are about a file that must not be opened or a table that is replaced, and the last one
// converts amounts without a database. A refused operation is expected to arrive as ErroreArchivio
// and to leave the earlier content in place.
class Archivio : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is new, so the three functions find no table of their name to replace and ask
        // nothing; no dialog has to be scripted for the fixture.
        db = Connessione::Crea(cartella.Percorso(QStringLiteral("prova.mdb")));
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
    }
    // Returns what Update gives for an added row, its automatic number: 1 for the first list of a
    // new archive, 2 for the next.
    qint64 NuovoElenco(const QString& descrizione) {
        Cursore c = db.ApriTabella(QStringLiteral("Elenchi"));
        c.AddNew();
        c.Imposta(QStringLiteral("Descrizione"), descrizione);
        return c.Update();
    }
    // A cheque with every required field; `cambia` alters it before the write.
    qint64 NuovoAssegno(const std::function<void(Cursore&)>& cambia = {}) {
        // Several tests call this while Elenchi is still empty, so the store has to accept a
        // cheque whose list number has no row there.
        Cursore c = db.ApriTabella(QStringLiteral("DettaglioElenco"));
        c.AddNew();
        c.Imposta(QStringLiteral("Elenco"), 1);
        c.Imposta(QStringLiteral("Ordinale"), 1);
        // Amounts are whole ten-thousandths: 12345000 stands for 1234.5, the same pair the Valuta
        // test converts.
        c.Imposta(QStringLiteral("Importo"), qint64(12345000));
        c.Imposta(QStringLiteral("Data"), QDate(2026, 12, 20));
        c.Imposta(QStringLiteral("Città"), QStringLiteral("Milano"));
        c.Imposta(QStringLiteral("Intestazione"), QStringLiteral("Rossi"));
        // Runs after the valid values, so a test overrides one field and a refusal has that single
        // cause. The check is needed because calling an empty std::function throws.
        if (cambia)
            cambia(c);
        return c.Update();
    }
    // Declared before the connection and so destroyed after it: the connection is gone before its
    // folder object is.
    CartellaTemporanea cartella;
    Connessione db;
};

TEST_F(Archivio, SchemaHasTheThreeTablesWithTheirFieldsInOrder) {
    EXPECT_EQ(db.Tabelle(), QStringList({"TipiAssegni", "Elenchi", "DettaglioElenco"}));
    Cursore campi = db.Query(QStringLiteral(
        "SELECT name, type, \"notnull\", pk FROM pragma_table_info('DettaglioElenco')"));
    const QStringList attesi = {
        "Indice|INTEGER|0|1",        "Elenco|LONG|1|0",    "Ordinale|SHORT|1|0",
        "Importo|CURRENCY|1|0",      "Data|DATETIME|1|0",  "Città|TEXT(30)|1|0",
        "Intestazione|TEXT(50)|1|0", "Firma|TEXT(30)|0|0", "Causa|TEXT(20)|0|0"};
    QStringList letti;
    for (campi.MoveFirst(); !campi.EOF_(); campi.MoveNext())
        letti << QStringList{campi.Testo("name"), campi.Testo("type"), campi.Testo("notnull"),
                             campi.Testo("pk")}
                     .join('|');
    EXPECT_EQ(letti, attesi);

    Cursore modelli = db.Query(
        QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info('TipiAssegni')"));
    // Stops the test on a wrong count, because the positions read from the list below need it to
    // be that long.
    ASSERT_EQ(modelli.RecordCount(), 40);
    modelli.MoveFirst();
    QStringList nomi;
    for (; !modelli.EOF_(); modelli.MoveNext()) {
        nomi << modelli.Testo("name");
        // The key is the one column declared without NOT NULL; the others must all be required, so
        // an INSERT into this table has to name each of them.
        if (modelli.Testo("name") != "Indice") {
            EXPECT_EQ(modelli.Testo("notnull"), "1") << modelli.Testo("name").toStdString();
        }
    }
    // Position 0 is Indice, so the slice starts at 1; by the same counting nomi[18] is the
    // nineteenth column.
    EXPECT_EQ(nomi.mid(1, 6), QStringList({"Descrizione", "NumeroAssegni", "AltezzaAssegno",
                                           "Pretestata", "UnitàMisura", "FirmaX"}));
    EXPECT_EQ(nomi[18], "TipoAnno");
    EXPECT_EQ(nomi.last(), "BisCausaLarghezza");
    EXPECT_TRUE(db.ColonnaTesto("TipiAssegni", "UnitàMisura"));
    EXPECT_FALSE(db.ColonnaTesto("TipiAssegni", "TipoAnno"));

    // The primary index is named PrimaryKey on every table, as the plain sqlite3 tool sees it.
    Cursore sql = db.Query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                          "name IN ('TipiAssegni','Elenchi','DettaglioElenco')"));
    // sqlite_master keeps the text of each CREATE TABLE. AUTOINCREMENT in it is what prevents the
    // number of a deleted row from being given again.
    for (sql.MoveFirst(); !sql.EOF_(); sql.MoveNext())
        EXPECT_TRUE(sql.Testo("sql").contains(
            "\"Indice\" INTEGER CONSTRAINT \"PrimaryKey\" PRIMARY KEY AUTOINCREMENT"));
}

// SQLite's own NOCASE and LIKE fold only ASCII letters, so matching À with à depends on the
// comparison the store puts in their place. An accent still counts: "citta" does not find "Città".
TEST_F(Archivio, TextEqualityAndLikeIgnoreCaseAccentsIncluded) {
    NuovoElenco(QStringLiteral("Città di Milano"));
    NuovoElenco(QStringLiteral("Banca d'Italia"));
    NuovoElenco(QStringLiteral("\"Quote\""));
    NuovoElenco(QStringLiteral("x'; DROP TABLE Elenchi;--"));
    // In a LIKE, _ stands for one character and % for any run: "b_nca%" finds "Banca d'Italia". A
    // lone % matches all four rows.
    struct Caso {
        const char* sql;
        QString valore;
        int righe;
    } casi[] = {
        {"SELECT * FROM Elenchi WHERE Descrizione = ?", QStringLiteral("CITTÀ DI MILANO"), 1},
        {"SELECT * FROM Elenchi WHERE Descrizione = ?", QStringLiteral("città di milano"), 1},
        {"SELECT * FROM Elenchi WHERE Descrizione = ?", QStringLiteral("citta di milano"), 0},
        {"SELECT * FROM Elenchi WHERE Descrizione LIKE ?", QStringLiteral("%TÀ%"), 1},
        {"SELECT * FROM Elenchi WHERE Descrizione LIKE ?", QStringLiteral("b_nca%"), 1},
        {"SELECT * FROM Elenchi WHERE Descrizione = ?", QStringLiteral("BANCA D'ITALIA"), 1},
        {"SELECT * FROM Elenchi WHERE Descrizione = ?", QStringLiteral("\"quote\""), 1},
        {"SELECT * FROM Elenchi WHERE Descrizione = ?", QStringLiteral("x'; drop table elenchi;--"),
         1},
        {"SELECT * FROM Elenchi WHERE Descrizione LIKE ?", QStringLiteral("%"), 4},
    };
    // The values are bound, not pasted into the statement, so quotes and semicolons in them are
    // plain data and the DROP TABLE text is just a description to be found.
    for (const Caso& c : casi)
        EXPECT_EQ(db.Query(QLatin1String(c.sql), {c.valore}).RecordCount(), c.righe)
            << c.sql << " " << c.valore.toStdString();
    EXPECT_TRUE(db.Tabelle().contains("Elenchi"));
}

TEST_F(Archivio, LikeWithAWildcardAtEitherEndIgnoresCaseAccentsIncluded) {
    NuovoElenco(QStringLiteral("CITTÀ"));
    NuovoElenco(QStringLiteral("Perù e Città"));
    // Both rows end in "città", so "%ttà" gives 2, while "città%" gives 1 because the other row
    // starts with "Perù". Without a wildcard the pattern must cover the whole text, so "ttà" gives
    // 0.
    struct Caso {
        QString modello;
        int righe;
    } casi[] = {
        {QStringLiteral("%ttà"), 2},    {QStringLiteral("%TTÀ"), 2},
        {QStringLiteral("città%"), 1},  {QStringLiteral("PERÙ%"), 1},
        {QStringLiteral("%ù e c%"), 1}, {QStringLiteral("ttà"), 0},
        {QStringLiteral("%ttá"), 0}, // another accent is another letter
        {QStringLiteral("%citta"), 0},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(
            db.Query(QStringLiteral("SELECT * FROM Elenchi WHERE Descrizione LIKE ?"), {c.modello})
                .RecordCount(),
            c.righe)
            << c.modello.toStdString();
}

TEST_F(Archivio, AnEditToNullIsRefusedForRequiredFieldsAndStoredForOthers) {
    // Both optional fields start with a text, so finding them Null later proves that the edit was
    // stored.
    NuovoAssegno([](Cursore& c) {
        c.Imposta("Firma", QStringLiteral("Rossi"));
        c.Imposta("Causa", QStringLiteral("Affitto"));
    });
    const char* const obbligatori[] = {"Elenco", "Ordinale", "Importo",
                                       "Data",   "Città",    "Intestazione"};
    for (const char* campo : obbligatori) {
        // A new cursor for each field: the edit refused in the previous round is still pending on
        // the old one and must not mix with this one.
        Cursore c = db.ApriTabella(QStringLiteral("DettaglioElenco"));
        c.MoveFirst();
        c.Edit();
        // Setting the Null must succeed, as a throw here would fail the test; the refusal is due
        // from Update.
        c.Imposta(QString::fromUtf8(campo), QVariant());
        EXPECT_THROW(c.Update(), ErroreArchivio) << campo;
        // Read without MoveFirst, since a query that has rows already stands on one. The old value
        // must still be there after the refusal.
        EXPECT_FALSE(db.Query("SELECT * FROM DettaglioElenco").Null(QString::fromUtf8(campo)))
            << campo;
    }
    Cursore c = db.ApriTabella(QStringLiteral("DettaglioElenco"));
    c.MoveFirst();
    c.Edit();
    c.Imposta("Firma", QVariant());
    c.Imposta("Causa", QVariant());
    c.Update();
    // The cursor that wrote shows the Null at once; the query after it shows that the table holds
    // it too.
    EXPECT_TRUE(c.Null("Firma"));
    Cursore letto = db.Query("SELECT * FROM DettaglioElenco");
    EXPECT_TRUE(letto.Null("Firma"));
    EXPECT_TRUE(letto.Null("Causa"));
    EXPECT_EQ(letto.Testo("Intestazione"), "Rossi");

    NuovoElenco(QStringLiteral("uno"));
    Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
    e.MoveFirst();
    e.Edit();
    e.Imposta("Descrizione", QVariant());
    EXPECT_THROW(e.Update(), ErroreArchivio);
    EXPECT_EQ(db.Query("SELECT Descrizione FROM Elenchi").Testo("Descrizione"), "uno");
}

TEST_F(Archivio, AutoNumbersKeepGrowingAfterDeletes) {
    EXPECT_EQ(NuovoElenco("a"), 1);
    EXPECT_EQ(NuovoElenco("b"), 2);
    // With the table empty, an ordinary rowid would start again at 1. AUTOINCREMENT remembers the
    // highest number given, so the next row gets 3.
    db.Esegui(QStringLiteral("DELETE FROM Elenchi"));
    EXPECT_EQ(NuovoElenco("c"), 3);
    // Reopening the file does not reset the numbering.
    Connessione altra = Connessione::Apri(db.Percorso());
    Cursore c = altra.ApriTabella(QStringLiteral("Elenchi"));
    c.AddNew();
    c.Imposta("Descrizione", "d");
    EXPECT_EQ(c.Update(), 4);
    EXPECT_EQ(c.RecordCount(), 2); // the added row joins the cursor
}

TEST_F(Archivio, FailingWritesAreRefusedAndStoreNothing) {
    // Each change sits just past a limit: Causa holds 20 characters and gets 21, Ordinale goes
    // from -32768 to 32767, Elenco ends at 2147483647. The list number is passed as qint64 because
    // it does not fit an int.
    struct Caso {
        const char* nome;
        std::function<void(Cursore&)> cambia;
    } casi[] = {
        {"missing required city", [](Cursore& c) { c.Imposta("Città", QVariant()); }},
        {"text over its size", [](Cursore& c) { c.Imposta("Causa", QString(21, 'x')); }},
        {"16-bit number over range", [](Cursore& c) { c.Imposta("Ordinale", 32768); }},
        {"16-bit number under range", [](Cursore& c) { c.Imposta("Ordinale", -32769); }},
        {"32-bit number over range", [](Cursore& c) { c.Imposta("Elenco", qint64(2147483648LL)); }},
        {"text where a number goes",
         [](Cursore& c) { c.Imposta("Elenco", QStringLiteral("uno")); }},
    };
    // The whole helper is inside the check, so it does not matter whether Imposta or Update
    // refuses.
    for (const Caso& caso : casi)
        EXPECT_THROW(NuovoAssegno(caso.cambia), ErroreArchivio) << caso.nome;
    EXPECT_EQ(db.Query("SELECT * FROM DettaglioElenco").RecordCount(), 0);

    // Descrizione allows no empty text; the cheque's city and payee do, its signature may be Null.
    Cursore elenchi = db.ApriTabella("Elenchi");
    elenchi.AddNew();
    // Qt tells a null string, QString(), from an empty one, QString(""); this field has to refuse
    // both.
    elenchi.Imposta("Descrizione", QString());
    EXPECT_THROW(elenchi.Update(), ErroreArchivio);
    // No new AddNew: after a refused Update the added row is still open, and a corrected value
    // could be set and written.
    elenchi.Imposta("Descrizione", QString(""));
    EXPECT_THROW(elenchi.Update(), ErroreArchivio);
    NuovoAssegno([](Cursore& c) {
        c.Imposta("Città", QString(""));
        c.Imposta("Intestazione", QString(""));
        c.Imposta("Firma", QString(""));
        // Exactly the 20 characters Causa may hold, the accepted side of the limit tried above.
        c.Imposta("Causa", QString(20, 'x'));
    });
    Cursore letto = db.Query("SELECT * FROM DettaglioElenco");
    letto.MoveFirst();
    EXPECT_EQ(letto.Testo("Città"), "");
    // Empty text and Null are two different stored states, so the empty city and signature must
    // not come back as Null.
    EXPECT_FALSE(letto.Null("Città"));
    EXPECT_FALSE(letto.Null("Firma"));
    EXPECT_EQ(letto.Valore("Importo").toLongLong(), 12345000);
    // A date is stored as text with a time of midnight added, the same form the block insert below
    // is given.
    EXPECT_EQ(letto.Testo("Data"), "2026-12-20 00:00:00");
    // This cheque leaves Firma unset, which stores Null. The one before holds an empty text there,
    // so IS NULL counts 1 and not 2.
    NuovoAssegno();
    EXPECT_TRUE(db.Query("SELECT * FROM DettaglioElenco WHERE Firma IS NULL").RecordCount() == 1);
}

// Rows written many to a statement: a refused row is named by its own label whether it falls
// in a full block or in the last one, and the caller's transaction then keeps none of them.
TEST_F(Archivio, RowsWrittenInBlocksKeepTheirOrderAndARefusalNamesItsRow) {
    // Writes the rows in one transaction and returns the label of the refused row, or 0 when all
    // were stored. `rifiutata` is a row number counted from 1, so 0 refuses none.
    auto Scrivi = [&](int righe, int rifiutata) -> qint64 {
        // Leaving the lambda without Conferma undoes whatever blocks were already written, which
        // is why the table is empty after each refusal.
        Transazione t(db);
        InserimentoRighe ins(
            db, "DettaglioElenco",
            {"Elenco", "Ordinale", "Importo", "Data", "Città", "Intestazione", "Firma"});
        try {
            for (int k = 1; k <= righe; ++k) {
                // Values go in by position, in the order of the columns named above: one call for
                // each column, then FineRiga.
                ins.Intero(1);
                ins.Intero(k);
                // Ten-thousandths again, so row k carries an amount of k whole units.
                ins.Intero(k * 10000);
                ins.TestoUtf8("2026-12-20 00:00:00");
                // Città holds 30 characters; 31 make this row the one that is refused.
                ins.TestoUtf8(k == rifiutata ? QByteArray(31, 'x') : QByteArray("Città"));
                ins.TestoUtf8(QByteArray::number(k));
                // Odd rows get a Null signature and even ones an empty text, so the reading below
                // can tell whether the two are kept apart within a block.
                if (k % 2)
                    ins.Nullo();
                else
                    ins.TestoUtf8("");
                // The label differs from the row number, so a returned 1065 can only be the label
                // given to row 65 and not a position counted by the writer.
                ins.FineRiga(1000 + k);
            }
            // Writes the rows still waiting in a block that did not fill. It belongs before
            // Conferma, and inside the try because the refusal of a late row may surface here.
            ins.Completa();
        } catch (const ErroreRigaInserita& e) {
            return e.etichetta;
        }
        t.Conferma();
        return 0;
    };
    // The refused row is the first, the last and several between. Each round must leave the table
    // empty, or the count of the next would be wrong.
    for (const int rifiutata : {1, 40, 64, 65, 150, 200}) {
        EXPECT_EQ(Scrivi(200, rifiutata), 1000 + rifiutata) << rifiutata;
        EXPECT_EQ(db.Query("SELECT * FROM DettaglioElenco").RecordCount(), 0) << rifiutata;
    }
    EXPECT_EQ(Scrivi(200, 0), 0);
    Cursore righe = db.Query("SELECT * FROM DettaglioElenco ORDER BY Indice");
    ASSERT_EQ(righe.RecordCount(), 200);
    int k = 0;
    for (righe.MoveFirst(); !righe.EOF_(); righe.MoveNext()) {
        ++k;
        // Stops at the first row out of order, as the rows after it would then fail as well.
        ASSERT_EQ(righe.Valore("Ordinale").toInt(), k);
        EXPECT_EQ(righe.Testo("Città"), QString::fromUtf8("Città"));
        EXPECT_EQ(righe.Testo("Intestazione"), QString::number(k));
        EXPECT_EQ(righe.Null("Firma"), k % 2 == 1) << k;
    }
}

TEST_F(Archivio, CursorFlagsEditDeleteAndKeySearch) {
    Cursore vuoto = db.Query("SELECT * FROM Elenchi");
    // With no rows a cursor is before the first and past the last at once, and reading a value
    // throws.
    EXPECT_TRUE(vuoto.BOF());
    EXPECT_TRUE(vuoto.EOF_());
    EXPECT_THROW(vuoto.Valore("Descrizione"), ErroreArchivio);

    for (const char* d : {"uno", "due", "tre"})
        NuovoElenco(d);
    // The second argument is the tail of the query. Sorted by falling number, the last row added,
    // "tre", comes first.
    Cursore c = db.ApriTabella("Elenchi", "ORDER BY Indice DESC");
    c.MoveFirst();
    EXPECT_EQ(c.Testo("Descrizione"), "tre");
    c.MoveLast();
    EXPECT_EQ(c.Testo("Descrizione"), "uno");
    c.MoveNext();
    EXPECT_TRUE(c.EOF_());

    // Seek looks a row up by its key and works from past the end too, where the cursor stands now.
    ASSERT_TRUE(c.Seek(2));
    EXPECT_EQ(c.Testo("Descrizione"), "due");
    c.Edit();
    c.Imposta("Descrizione", "DUE");
    c.Update();
    EXPECT_FALSE(c.Seek(99));
    EXPECT_EQ(c.Testo("Descrizione"), "DUE"); // NoMatch leaves the position
    // Deletes the row the cursor was left on, number 2, so numbers 1 and 3 remain.
    c.Delete();
    EXPECT_EQ(db.Query("SELECT Descrizione FROM Elenchi ORDER BY Indice").RecordCount(), 2);
    EXPECT_EQ(db.Query("SELECT * FROM Elenchi WHERE Descrizione = ?", {"due"}).RecordCount(), 0);

    // Statements: UPDATE with arithmetic on a column, both forms of DELETE.
    EXPECT_EQ(db.Esegui("UPDATE Elenchi SET Indice = Indice + 10 WHERE Indice > ?", {0}), 2);
    // The update moved rows 1 and 3 to 11 and 13. Esegui returns the number of rows it changed,
    // hence 2 there and 1 here.
    EXPECT_EQ(db.Esegui("DELETE FROM Elenchi WHERE Indice = ?", {11}), 1);
}

// The forward reader gives the rows and values a cursor over the same query gives, one row at
// a time, as values or appended as texts, and holds the store's read lock only while rows
// remain: a writer on another connection waits for it and goes through once the last row is
// read.
TEST_F(Archivio, TheForwardReaderGivesTheCursorsRowsAndLetsGoOfTheStoreAtTheEnd) {
    NuovoElenco(QStringLiteral("Elenco"));
    for (int i = 1; i <= 3; ++i)
        NuovoAssegno([&](Cursore& c) {
            // Ordinale runs 3, 2, 1, against the order of writing, so rows come out right only if
            // the sort is applied. The row with the accented payee is read first.
            c.Imposta(QStringLiteral("Ordinale"), 4 - i);
            c.Imposta(QStringLiteral("Firma"), i == 2 ? QVariant() : QVariant(u"Bianchi"_qs));
            if (i == 3)
                c.Imposta(QStringLiteral("Intestazione"), u"Società Ferrè"_qs);
        });
    const QString sql =
        QStringLiteral("SELECT * FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale");
    Cursore cursore = db.Query(sql, {1});
    LettoreRighe lettore(db, sql, {1});
    EXPECT_EQ(lettore.Colonne(), cursore.Colonne());
    EXPECT_THROW(lettore.Valore(QStringLiteral("Importo")), ErroreArchivio); // before the first

    Connessione altra = Connessione::Apri(db.Percorso());
    altra.Esegui(QStringLiteral("PRAGMA busy_timeout = 0")); // refused at once, not after a wait
    int righe = 0;
    for (cursore.MoveFirst(); !cursore.EOF_(); cursore.MoveNext()) {
        // One step of the reader for each step of the cursor keeps both on the same row while
        // their values are compared.
        ASSERT_TRUE(lettore.Avanza());
        ++righe;
        QString testi;
        for (const QString& colonna : cursore.Colonne()) {
            EXPECT_EQ(lettore.Valore(colonna), cursore.Valore(colonna)) << colonna.toStdString();
            // Types are compared apart, because two QVariants of different types can compare equal
            // after a conversion.
            EXPECT_EQ(lettore.Valore(colonna).typeId(), cursore.Valore(colonna).typeId());
            // AggiungiTesto takes a column's position, not its name, and appends to the string
            // without clearing it.
            lettore.AggiungiTesto(lettore.Colonna(colonna), testi);
            testi += u'|';
        }
        QStringList attesi;
        for (const QString& colonna : cursore.Colonne())
            attesi << cursore.Testo(colonna);
        // The loop puts a bar after every column and join only between them, hence the one added
        // at the end.
        EXPECT_EQ(testi, attesi.join(u'|') + u'|');
        // The column is declared "Città": the reader finds it whatever the case of the name,
        // accents included.
        EXPECT_EQ(lettore.Testo(QStringLiteral("città")), QStringLiteral("Milano"));
        if (righe == 1) { // a row is being read: the other connection cannot write
            EXPECT_THROW(altra.Esegui(QStringLiteral("DELETE FROM Elenchi")), ErroreArchivio);
        }
    }
    EXPECT_EQ(righe, 3);
    // Three steps have been taken, so the reader still stands on the last row and the throw can
    // only come from the unknown column name.
    EXPECT_THROW(lettore.Valore(QStringLiteral("Nessuno")), ErroreArchivio);
    // The first false ends the reading and lets go of the lock; asking again must simply give
    // false once more.
    EXPECT_FALSE(lettore.Avanza());
    EXPECT_FALSE(lettore.Avanza());
    EXPECT_THROW(lettore.Valore(QStringLiteral("Importo")), ErroreArchivio); // past the last
    QString testo;
    EXPECT_THROW(lettore.AggiungiTesto(0, testo), ErroreArchivio);
    // The statement refused during the reading now goes through. It removes the one list, and the
    // three cheques that name it do not hold it back.
    EXPECT_EQ(altra.Esegui(QStringLiteral("DELETE FROM Elenchi")), 1);
}

TEST(ArchivioFile, APlainTextFileIsNoDatabaseAndStaysUnchanged) {
    CartellaTemporanea cartella;
    const QString percorso = cartella.Percorso("note.mdb");
    const QByteArray contenuto = "Questo non e' un archivio.\nSeconda riga.\n";
    {
        // The inner block closes the file, so its text is written out before Connessione tries to
        // open it.
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    EXPECT_THROW(Connessione::Apri(percorso), ErroreArchivio);
    EXPECT_THROW(Connessione::Apri(cartella.Percorso("manca.mdb")), ErroreArchivio);
    // Crea refuses a name already taken as well; if it emptied the file first, the final
    // comparison would show it.
    EXPECT_THROW(Connessione::Crea(percorso), ErroreArchivio);
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), contenuto);
}

TEST(ArchivioFile, ReplacingATableAsksAndNoKeepsIt) {
    CartellaTemporanea cartella;
    Connessione db = Connessione::Crea(cartella.Percorso("a.mdb"));
    CreaElenchi(db);
    db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES (?)", {"tenuto"});
    DialoghiScriptati dialoghi;
    // Answers are queued ahead of the call that asks. The first CreaElenchi needed none, as there
    // was no table to replace.
    dialoghi.Rispondi(Risposta::No);
    CreaElenchi(db);
    EXPECT_EQ(db.Query("SELECT * FROM Elenchi").RecordCount(), 1);
    dialoghi.Rispondi(Risposta::Si);
    CreaElenchi(db);
    EXPECT_EQ(db.Query("SELECT * FROM Elenchi").RecordCount(), 0);
    // One question for each of the two replacements; the check also guards the indexing below.
    ASSERT_EQ(dialoghi.mostrati.size(), 2);
    EXPECT_EQ(dialoghi.mostrati[0].stile, 4);
    EXPECT_TRUE(dialoghi.mostrati[0].testo.contains(" 'Elenchi' "));
}

TEST(ArchivioFile, ATableThatCannotBeBuiltAgainKeepsItsRows) {
    CartellaTemporanea cartella;
    Connessione db = Connessione::Crea(cartella.Percorso("a.mdb"));
    // A table with the right name and a single short column, so the new declaration needs more
    // room than this one gives back.
    db.Esegui("CREATE TABLE TipiAssegni (Descrizione TEXT)");
    db.Esegui("INSERT INTO TipiAssegni VALUES ('tenuto')");
    // The file may not grow: the new table, with its long declaration, does not fit in the
    // page the old one leaves free.
    const qint64 pagine = db.Query("PRAGMA page_count").Valore("page_count").toLongLong();
    // The limit belongs to this connection and is not stored in the file, so the second connection
    // at the end opens without it.
    db.Esegui(QStringLiteral("PRAGMA max_page_count = %1").arg(pagine));
    DialoghiScriptati dialoghi;
    // Yes lets the old table be dropped, and only then does building the new one fail; dropping
    // and building must therefore be undone together.
    dialoghi.Rispondi(Risposta::Si);
    EXPECT_THROW(CreaTipiAssegni(db), ErroreArchivio);
    EXPECT_EQ(db.Query("SELECT * FROM TipiAssegni").Testo("Descrizione"), "tenuto");
    // Read through another connection, which sees only what is committed in the file.
    EXPECT_EQ(Connessione::Apri(db.Percorso()).Query("SELECT * FROM TipiAssegni").RecordCount(), 1);
}

TEST(Valuta, TextAndTenThousandthsRoundTrip) {
    // An amount has at most four decimals: "0.0001" is 1, while "0.00001" is refused instead of
    // rounded. Only the given separator counts, so "1,5" with a point is refused.
    struct Caso {
        const char* testo;
        QChar sep;
        std::optional<qint64> valore;
        const char* ritorno;
    } casi[] = {
        {"1234.5", '.', 12345000, "1234.5"},
        {"1234,5", ',', 12345000, "1234,5"},
        {"1000", '.', 10000000, "1000"},
        {"0.0001", '.', 1, "0.0001"},
        {"-12", '.', -120000, "-12"},
        {"1.2.3", '.', std::nullopt, nullptr},
        {"", '.', std::nullopt, nullptr},
        {"1,5", '.', std::nullopt, nullptr},
        {"0.00001", '.', std::nullopt, nullptr},
    };
    for (const Caso& c : casi) {
        EXPECT_EQ(Valuta::DaTesto(QLatin1String(c.testo), c.sep), c.valore) << c.testo;
        // Refused texts have no `ritorno`, which is a null pointer there and must not be read.
        if (c.valore) {
            EXPECT_EQ(Valuta::Testo(*c.valore, c.sep), QLatin1String(c.ritorno)) << c.testo;
        }
    }
}

} // namespace
