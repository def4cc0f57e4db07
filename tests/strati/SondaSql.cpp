// Read by the SQL check, never built: each statement it must find, and texts it must let be.
// clang-format off
const char* trovate[] = {
    "SELECT 1 FROM Elenchi WHERE Indice = ?",
    "SELECT Indice, Ordinale, Città "
        "FROM DettaglioElenco",
    "SELECT count(*) AS Quanti FROM DettaglioElenco WHERE Elenco = "
    "? AND Ordinale >= ?",
    "INSERT INTO TipiAssegni (Descrizione) VALUES (?)",
    "UPDATE TipiAssegni SET Descrizione = ? WHERE Indice = ?",
    "DELETE FROM DettaglioElenco WHERE Elenco = ?",
    "CREATE TABLE Prova (Indice INTEGER)",
    "BEGIN", "BEGIN IMMEDIATE",
    "PRAGMA foreign_keys = ON",
    "SELECT \"Città\" FROM \"DettaglioElenco\"",
};
const char* lasciate[] = {
    "Select a list", "SELECT", "the cheques FROM the list", "BEGINNING",
    "UPDATE", "\"", "SET ", "Elenchi",
    '"', "SELECT", // a quote character opens no string
};
// SELECT * FROM a comment: no string.
// clang-format on
