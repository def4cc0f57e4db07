// The print register on both engines from the same test bodies: the upgrade of an archive made
// before it, its rows and their chain, the chain broken behind the program's back, voids.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "ServerPostgres.h"
#include "StampaQString.h"
#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The tests drive one set of bodies over two storage engines, picked by the test parameter. Before
// each body the fixture builds an archive that has no register yet and keeps its address; opening
// a connection on that address is what upgrades it. The bodies then write rows through the
// program's own functions and read them back through queries, lookups and the chain check. Outside
// changes reach the same archive through a separate process or a superuser session, so they must
// come after the archive has been built.
enum class Motore { File, Server };

class Registro : public ::testing::TestWithParam<Motore> {
protected:
    void SetUp() override { Prepara(QStringLiteral("prova.mdb")); }
    // May be called again inside a test to start over on an empty archive. The file engine needs a
    // new name each time, while the server ignores the name and creates another database. A failed
    // ASSERT leaves only this method, but when SetUp made the call, GoogleTest also skips the test
    // body.
    void Prepara(const QString& file) {
        if (Server()) {
            ServerPostgres& server = ServerPostgres::Condiviso();
            ASSERT_TRUE(server.Avviato()) << server.Errore().toStdString();
            indirizzo = server.NuovoDatabase();
            ASSERT_FALSE(indirizzo.isEmpty());
        } else {
            indirizzo = cartella.Percorso(file);
        }
        ArchivioPrimaDelRegistro(indirizzo);
    }
    bool Server() const { return GetParam() == Motore::Server; }

    // SQL run behind the program's back: sqlite3 on the file, psql as the superuser.
    void DaFuori(const QString& sql) {
        if (Server()) {
            QString uscita;
            // The SQL goes to the database created last, which is the one `indirizzo` points to as
            // long as Prepara alone creates them.
            ASSERT_TRUE(ServerPostgres::Condiviso().Sql(
                ServerPostgres::Condiviso().UltimoDatabase(), sql, &uscita))
                << uscita.toStdString();
            return;
        }
        QProcess p;
        // The arguments are passed as a list without a shell, so quotes and semicolons in the SQL
        // need no escaping.
        p.start(QStringLiteral("sqlite3"), {indirizzo, sql});
        // False also when sqlite3 can't be started, so a machine without the tool fails here.
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    CartellaTemporanea cartella;
    QString indirizzo;
};

// GoogleTest accepts only letters, digits and underscores in these suffixes, and they must differ
// from each other.
std::string Nome(const ::testing::TestParamInfo<Motore>& info) {
    return info.param == Motore::File ? "File" : "Server";
}

INSTANTIATE_TEST_SUITE_P(Entrambi, Registro, ::testing::Values(Motore::File, Motore::Server), Nome);

TEST_P(Registro, AnArchiveOfTheLastReleaseIsUpgradedWhenOpenedItsRowsAsTheyWere) {
    {
        // This first opening performs the upgrade. The block closes it, so the checks below read
        // what was stored and not the state of one connection.
        const Connessione vecchio = Connessione::Apri(indirizzo);
        EXPECT_TRUE(HaRegistro(vecchio));
        EXPECT_EQ(VersioneDi(vecchio), VersioneArchivio);
    }
    const Connessione db = Connessione::Apri(indirizzo);
    const Cursore c = db.Query(QString::fromUtf8(
        "SELECT Indice, Elenco, Ordinale, Importo, Città, Firma FROM DettaglioElenco"));
    ASSERT_EQ(c.RecordCount(), 1);
    EXPECT_EQ(c.Valore("Indice").toLongLong(), 907);
    EXPECT_EQ(c.Valore("Importo").toLongLong(), 3855000);
    EXPECT_EQ(c.Testo(QString::fromUtf8("Città")), "Milano");
    // A register with no rows counts as whole, with 0 rows in the message.
    EXPECT_EQ(VerificaCatena(db).Messaggio(), Testo(T::RegistroIntegro).arg(0));
}

TEST_P(Registro, RowsKeepWhatWentOnPaperAndTheirChainIsWhole) {
    const Connessione db = Connessione::Apri(indirizzo);
    const QList<VoceRegistro> scritte = EsecuzioneDiProva(db);
    ASSERT_EQ(scritte.size(), 3);
    // The returned rows start at 2 because row 1 was already written when the run began;
    // `scritte[1]` is therefore row 3, read back below.
    EXPECT_EQ(scritte[0].voce, 2);
    EXPECT_EQ(scritte[0].esecuzione, 1);
    EXPECT_EQ(scritte[0].hashPrecedente, VoceDelRegistro(db, 1)->hash);
    const std::optional<VoceRegistro> letta = VoceDelRegistro(db, 3);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->seriale, 4000000124LL);
    EXPECT_EQ(letta->citta, QString::fromUtf8("Città di Castello"));
    EXPECT_EQ(letta->importo, 3855001);
    EXPECT_EQ(letta->hash, scritte[1].hash);
    EXPECT_FALSE(letta->momento.isEmpty());
    EXPECT_FALSE(letta->utente.isEmpty());
    // Only the server has a role to record; on a file the field stays empty.
    EXPECT_EQ(letta->ruolo.isEmpty(), !Server());
    const VerificaRegistro v = VerificaCatena(db);
    EXPECT_TRUE(v.Integro());
    // Four rows: row 1 and the three returned.
    EXPECT_EQ(v.Messaggio(), Testo(T::RegistroIntegro).arg(4));
    EXPECT_EQ(StatoDi(db, 1).stato, StatoEsecuzione::Finita);

    EXPECT_EQ(AssegniStampati(db, 41).size(), 2);
    EXPECT_EQ(UltimoSeriale(db, QStringLiteral("BANCA D'ITALIA")), 4000000124LL);
    // The range covers 4 serials, 4000000120 to 4000000123, so the printed 4000000124 falls just
    // outside. The bank's name is in another letter case than in the call above, and both must
    // find it.
    EXPECT_EQ(SerialiOccupati(db, QStringLiteral("Banca d'Italia"), 4000000120LL, 4),
              QList<qint64>{4000000123LL});
    // A void adds a row that points back to row 2 and repeats its serial; row 2 itself isn't
    // altered, which is why the chain is still whole at the end. The serial becomes free again and
    // cheque count for 41 drops from 2 to 1.
    const VoceRegistro annullo = AnnullaModulo(db, 2, QStringLiteral("inceppato"));
    EXPECT_EQ(annullo.riferimento, 2);
    EXPECT_EQ(annullo.seriale, 4000000123LL);
    EXPECT_TRUE(SerialiOccupati(db, QStringLiteral("Banca d'Italia"), 4000000120LL, 4).isEmpty());
    EXPECT_EQ(AssegniStampati(db, 41).size(), 1);
    // A row can be voided once, and row 1 can't be voided at all.
    EXPECT_THROW(AnnullaModulo(db, 2, QStringLiteral("di nuovo")), ErroreArchivio);
    EXPECT_THROW(AnnullaModulo(db, 1, QStringLiteral("inizio")), ErroreArchivio);
    EXPECT_TRUE(VerificaCatena(db).Integro());
}

// Each change made with sqlite3 or psql is named by the walk of the chain.
TEST_P(Registro, TheChainNamesTheFirstRowChangedRemovedOrPutIn) {
    struct Caso {
        const char* sql;
        VerificaRegistro::Guasto guasto;
        qint64 voce;
    };
    // The run leaves rows 1 to 4. A removed row is reported by its own number, 2, not by that of
    // the row after it. The inserted row 5 has the next free number, yet its hashes don't continue
    // the chain.
    const Caso casi[] = {
        {"UPDATE RegistroStampe SET Importo = 9999999 WHERE Voce = 3",
         VerificaRegistro::Guasto::Modificata, 3},
        {"DELETE FROM RegistroStampe WHERE Voce = 2", VerificaRegistro::Guasto::Mancante, 2},
        {"INSERT INTO RegistroStampe (Voce, Evento, HashPrecedente, Hash) VALUES (5, 'printed', "
         "'00', '00')",
         VerificaRegistro::Guasto::FuoriPosto, 5},
    };
    int n = 0;
    for (const Caso& caso : casi) {
        // Each case gets its own archive, caso1 to caso3 on the file engine, so the damage of one
        // can't be what the next one reports.
        Prepara(QStringLiteral("caso%1.mdb").arg(++n));
        const Connessione db = Connessione::Apri(indirizzo);
        // The table must hold rows before the refusals are tried: SQLite triggers fire per row, so
        // on an empty table nothing would be refused.
        EsecuzioneDiProva(db);
        // The engine refuses the change first, for every role.
        EXPECT_THROW(db.Esegui(QStringLiteral("UPDATE RegistroStampe SET Importo = 1")),
                     ErroreArchivio);
        EXPECT_THROW(db.Esegui(QStringLiteral("DELETE FROM RegistroStampe")), ErroreArchivio);
        // Someone who goes round it…
        if (Server())
            DaFuori(QStringLiteral("SET session_replication_role = replica;\n") +
                    QString::fromUtf8(caso.sql) + u';');
        else
            DaFuori(QStringLiteral("DROP TRIGGER RegistroStampe_update; DROP TRIGGER "
                                   "RegistroStampe_delete; ") +
                    QString::fromUtf8(caso.sql));
        // The change got in because replica mode silences ordinary PostgreSQL triggers for that
        // session, and on the file the triggers were dropped. The check runs on the connection
        // opened before the change and must still see it.
        const VerificaRegistro v = VerificaCatena(db);
        EXPECT_EQ(v.guasto, caso.guasto) << caso.sql;
        EXPECT_EQ(v.voce, caso.voce) << caso.sql;
    }
}

// The payee filter of the window, the export and the report ignores letter case and accents
// on both engines, the pattern's as well as the stored text's, whichever way an accent was
// written (composed, or a letter followed by its mark).
TEST_P(Registro, ThePayeeFilterIgnoresCaseAndAccents) {
    const Connessione db = Connessione::Apri(indirizzo);
    // The third name spells its accent as a plain letter plus the combining grave, U+0300, in
    // UTF-8 bytes. The space after \x80 also ends the escape; a hex digit there would be read as
    // part of it.
    const char* intestazioni[] = {"Città Nuova Srl", "CITTÀ DEL SOLE", "Citta\xcc\x80 Alta",
                                  "Bianchi Mario",   "Perché 100% Sì", "Çelik Ünal"};
    QList<VoceRegistro> righe;
    for (const char* i : intestazioni) {
        VoceRegistro v;
        v.evento = EventoRegistro::Stampato;
        v.intestazione = QString::fromUtf8(i);
        righe << v;
    }
    AggiungiAlRegistro(db, righe);
    struct Caso {
        const char* cerca;
        int trovate;
    };
    // "citta" finds the three spellings of the word. "100_" must find nothing: taken as a LIKE
    // wildcard, the underscore would match the "100%" in the fifth name.
    const Caso casi[] = {{"citta", 3},     {"CITTÀ", 3},      {"città alta", 1}, {"perche 100%", 1},
                         {"100_", 0},      {"celik unal", 1}, {"ÇELİK", 1},      {"bianchi", 1},
                         {"nuova srl", 1}, {"si", 1}};
    for (const Caso& c : casi) {
        FiltroRegistro f;
        f.intestazione = QString::fromUtf8(c.cerca);
        QVariantList valori;
        // Fills `valori` with the values to bind, so it has to run before the query; the list is
        // new for each case so that values don't pile up.
        const QString dove = CondizioneRegistro(db, f, valori);
        const Cursore n = db.Query(
            QStringLiteral("SELECT count(*) AS N FROM RegistroStampe r WHERE ") + dove, valori);
        EXPECT_EQ(n.Valore(QStringLiteral("N")).toInt(), c.trovate) << c.cerca;
    }
}

} // namespace
