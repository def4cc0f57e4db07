// The archive's files: "Assegni.ini", new archives, the check of an archive to link, lookups.
#include "CartellaTemporanea.h"
#include "DialoghiScriptati.h"
#include "DiscoPiccolo.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "archive/GestioneArchivi.h"
#include "archive/NuovoArchivio.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Checks how archive files are found, opened, created and accepted, and above all what stays on
// disk after a refusal. The tests prepare a file with the small helpers here, call the program's
// function, then compare file bytes or a folder listing with what was there before. Functions that
// ask for a file get their answer from DialoghiScriptati, so the answer must be queued before the
// call. Stato() is shared by the whole program: the tests that depend on it reset it first, and
// the one that changes the language puts it back.
void ScriviFile(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    // An ASSERT returns from this helper only and needs a void function: the failure is recorded,
    // but the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(dati), dati.size());
}

QByteArray LeggiFile(const QString& percorso) {
    QFile f(percorso);
    // The marker makes a file that has vanished differ from one that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void Fifo(const QString& percorso) {
    // Opening a FIFO to read normally waits until someone opens it to write, so code that did so
    // would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(percorso).constData(), 0600), 0);
}

TEST(FileIni, OnlyTheStartOfARegularFileIsRead) {
    CartellaTemporanea cartella;
    const QString ini = cartella.Percorso("Assegni.ini");
    // None of these may block or read without end.
    const std::function<void()> speciali[] = {
        [&] { Fifo(ini); },
        [&] { QFile::link("/dev/zero", ini); },
        [&] { QDir().mkdir(ini); },
    };
    for (const auto& prepara : speciali) {
        prepara();
        EXPECT_THROW(LeggiFileIni(cartella.Percorso()), ErroreArchivio);
        // Frees the name for the next case. remove takes the FIFO and the link, rmdir the folder;
        // the call that does not fit just fails.
        QFile::remove(ini);
        QDir().rmdir(ini);
    }

    // A huge file: no more than a path's worth of it is read.
    {
        // resize sets the length to 64 MiB (64 << 20 = 67108864 bytes) without writing them, so
        // the test stays quick.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(64) << 20));
    }
    // Measured in UTF-8 bytes, because the limit is on what is read from the file and not on
    // characters.
    EXPECT_LE(LeggiFileIni(cartella.Percorso()).toUtf8().size(), LunghezzaMassimaPercorso);
    // Only the first line counts, and it is trimmed: the spaces around the path and the carriage
    // return must go.
    ScriviFile(ini, "  /archivi/Assegni.mdb \r\nseconda riga\n");
    EXPECT_EQ(LeggiFileIni(cartella.Percorso()), "/archivi/Assegni.mdb");
}

TEST(FileArchivio, WhatIsNoRegularFileIsNeverOpened) {
    CartellaTemporanea cartella;
    Fifo(cartella.Percorso("fifo.mdb"));
    // A link to a device that never ends: the check must look at what the link leads to, and
    // before anything is read.
    QFile::link("/dev/zero", cartella.Percorso("zero.mdb"));
    DialoghiScriptati dialoghi;
    for (const char* nome : {"fifo.mdb", "zero.mdb"}) {
        const QString percorso = cartella.Percorso(nome);
        EXPECT_THROW(Connessione::Apri(percorso), ErroreArchivio) << nome;
        EXPECT_THROW(Connessione::Crea(percorso), ErroreArchivio) << nome;
        // The path that the file dialog inside CollegaArchivi will return, as if the user had
        // picked it.
        dialoghi.RispondiFile(percorso);
        EXPECT_EQ(CollegaArchivi(), std::nullopt) << nome;
    }
    EXPECT_THROW(Connessione::Apri("/dev/zero"), ErroreArchivio);
    // Linking turns such a path down without any message; the empty optional is its only sign.
    EXPECT_TRUE(dialoghi.Testi().isEmpty());
}

TEST(FileArchivio, ANameThatLooksLikeAUriIsAFileName) {
    CartellaTemporanea cartella;
    // SQLite can take a name beginning with "file:" as a URI, which would create "primo.mdb"
    // instead. The name is relative, so the file lands in the current folder, which has to be the
    // temporary one.
    CreaArchivioVuoto("file:primo.mdb");
    EXPECT_TRUE(QFile::exists(cartella.Percorso("file:primo.mdb")));
    EXPECT_FALSE(QFile::exists(cartella.Percorso("primo.mdb")));
    EXPECT_TRUE(TabellaMancante(Connessione::Apri("file:primo.mdb")).isEmpty());
}

// A file carries the version of the program that made it: a new one this program's. An
// earlier one opens; a later one is refused with its reason, whatever its tables, and is left
// as it was.
TEST(FileArchivio, AFileOfALaterVersionIsRefusedAndLeftAsItWas) {
    CartellaTemporanea cartella;
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    CreaArchivioVuoto(nuovo);
    // user_version is a number SQLite keeps in the header of the file, so it can be read without
    // looking at any table.
    EXPECT_EQ(Connessione::Apri(nuovo).Query("PRAGMA user_version").Valore("user_version"),
              qlonglong(VersioneArchivio));
    const struct {
        int versione;
        bool aperto;
    } casi[] = {{0, true}, {VersioneArchivio, true}, {VersioneArchivio + 1, false}, {4096, false}};
    for (const auto& c : casi) {
        const QString percorso = cartella.Percorso(QStringLiteral("v%1.mdb").arg(c.versione));
        CreaArchivioVuoto(percorso);
        // The connection is a temporary, closed at the end of the statement, so the bytes taken
        // next already include the new version.
        Connessione::Apri(percorso).Esegui(
            QStringLiteral("PRAGMA user_version = %1").arg(c.versione));
        const QByteArray prima = LeggiFile(percorso);
        try {
            // Either the opening succeeds and the case must be one that opens, or it throws and
            // the case must be one that is refused. An error of another type is not caught and
            // fails the test.
            const Connessione db = Connessione::Apri(percorso);
            EXPECT_TRUE(c.aperto) << c.versione;
            EXPECT_TRUE(TabellaMancante(db).isEmpty()) << c.versione;
        } catch (const ErroreVersioneArchivio& e) {
            EXPECT_FALSE(c.aperto) << c.versione;
            // The message names the file's version first, then the program's, and the path on a
            // line of its own.
            EXPECT_EQ(e.Messaggio(),
                      Testo(T::ArchivioPiuRecente).arg(c.versione).arg(VersioneArchivio) + u'\n' +
                          percorso);
        }
        // Holds for the files that open too: opening an earlier version must not raise its number.
        EXPECT_EQ(LeggiFile(percorso), prima) << c.versione;
    }
}

// ---- new archives ----

class NuoviArchivi : public ::testing::Test {
protected:
    // A path or language left by an earlier test in the same process would otherwise carry over.
    void SetUp() override { Stato() = StatoProgramma{}; }
    // Hidden and System make the list complete: a leftover temporary file shows, and so does a
    // link to nowhere, which Qt lists only with System.
    QStringList Contenuto(const QString& cartella) const {
        return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot);
    }
    CartellaTemporanea cartella;
    DialoghiScriptati dialoghi;
};

TEST_F(NuoviArchivi, AFailedBuildLeavesNoFileAndTheNameFree) {
    // A disk too small for an archive makes the build fail halfway through, when something has
    // already been written.
    DiscoPiccolo disco(cartella.Percorso("disco"), "12k");
    if (!disco.Montato())
        GTEST_SKIP() << "needs root to mount a small disk";
    const QString pieno = cartella.Percorso("disco/nuovo.mdb");
    EXPECT_THROW(CreaArchivioVuoto(pieno), ErroreArchivio);
    // Empty means that neither the archive nor any working file stays behind, so the same name can
    // be tried again.
    EXPECT_EQ(disco.Contenuto(), QStringList());

    // The window's command: the archive in use, "Assegni.ini" and the disk stay as they were.
    CreaArchivioVuoto(cartella.Percorso("in uso.mdb"));
    ScriviFileIni(cartella.Percorso(), cartella.Percorso("in uso.mdb"));
    // Sets up an archive in use, both in the settings file and in the program's state, to show
    // that a failed command switches neither.
    Stato().PercorsoDatabase = cartella.Percorso("in uso.mdb");
    const QByteArray ini = LeggiFile(cartella.Percorso("Assegni.ini"));
    dialoghi.RispondiFile(pieno);
    EXPECT_THROW(CreaNuoviArchivi(cartella.Percorso("in uso.mdb")), ErroreArchivio);
    EXPECT_EQ(disco.Contenuto(), QStringList());
    EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), ini);
    EXPECT_EQ(Stato().PercorsoDatabase, cartella.Percorso("in uso.mdb"));

    // Here the folder would be new as well, and it must not stay behind either.
    EXPECT_THROW(CreaDimostrazione(cartella.Percorso("disco/demo")), ErroreArchivio);
    EXPECT_EQ(disco.Contenuto(), QStringList());
}

TEST_F(NuoviArchivi, ANewArchiveNeverReplacesAFile) {
    const QString nuovo = cartella.Percorso("nuovo.mdb");
    {
        // The build must leave the final name alone until Concludi claims it; that is why another
        // file can take the name meanwhile and survive.
        NuovoArchivio archivio(nuovo);
        CreaElenchi(archivio.Database());
        // Someone else takes the name while the archive is being built.
        ScriviFile(nuovo, "dati preziosi");
        EXPECT_THROW(archivio.Concludi(), ErroreArchivio);
    }
    EXPECT_EQ(LeggiFile(nuovo), "dati preziosi");
    // Leaving the block destroyed the unfinished archive, and its working file had to go with it:
    // only the other's file is listed.
    EXPECT_EQ(Contenuto(cartella.Percorso()), QStringList{"nuovo.mdb"});

    struct Caso {
        const char* nome;
        QString percorso;
    } casi[] = {
        {"empty name", QString()},
        {"existing file", nuovo},
        {"a folder", cartella.Percorso()},
        {"a link to nowhere", cartella.Percorso("collegamento.mdb")},
        {"under a missing folder", cartella.Percorso("manca/nuovo.mdb")},
    };
    // A check that follows links finds nothing at the target and would take the name as free, and
    // creating the archive would then write into "altrove".
    QFile::link(cartella.Percorso("altrove/vero.mdb"), cartella.Percorso("collegamento.mdb"));
    for (const Caso& c : casi)
        EXPECT_THROW(CreaArchivioVuoto(c.percorso), ErroreArchivio) << c.nome;
    EXPECT_EQ(LeggiFile(nuovo), "dati preziosi");
    // The link itself is still there, and no folder "manca" was made for the last case.
    EXPECT_EQ(Contenuto(cartella.Percorso()), QStringList({"collegamento.mdb", "nuovo.mdb"}));
}

TEST_F(NuoviArchivi, TheDemoRefusesAFolderThatHoldsItsFiles) {
    struct Caso {
        const char* file;
        QByteArray dati;
    } casi[] = {
        {"Dimostrazione.mdb", "il mio archivio"},
        {"Assegni.ini", "/il/mio/archivio.mdb\n"},
        {"ASSEGNI.INI", "/il/mio/archivio.mdb\n"},
    };
    for (const Caso& c : casi) {
        // Each case gets a folder named after its file, such as "Assegni.ini.dir", so no case sees
        // the files of another.
        const QString dir = cartella.Percorso(QString::fromLatin1(c.file) + ".dir");
        QDir().mkdir(dir);
        ScriviFile(dir + "/" + c.file, c.dati);
        EXPECT_THROW(CreaDimostrazione(dir), ErroreArchivio) << c.file;
        // The refusal comes before anything is written: a folder that held only the settings file
        // must not gain an archive.
        EXPECT_EQ(Contenuto(dir), QStringList{QString::fromLatin1(c.file)}) << c.file;
        EXPECT_EQ(LeggiFile(dir + "/" + c.file), c.dati) << c.file;
    }
    // This folder does not exist yet, so the function makes it. It returns the path of the
    // archive, which the settings file must then name.
    const QString archivio = CreaDimostrazione(cartella.Percorso("nuova"));
    EXPECT_EQ(Contenuto(cartella.Percorso("nuova")),
              QStringList({"Assegni.ini", "Dimostrazione.mdb"}));
    EXPECT_EQ(LeggiFileIni(cartella.Percorso("nuova")), archivio);
}

// ---- what an archive must hold ----

TEST(ControlloArchivio, EveryTableWithItsExactNameAndEveryFieldTheProgramReads) {
    CartellaTemporanea cartella;
    // An archive whose table is built from the schema less one field.
    const auto senzaCampo = [](DefinizioneTabella t, const QString& campo) {
        // The definition is captured by value, so it outlives the call that made it; mutable lets
        // the lambda take the field out of its own copy.
        return [t, campo](Connessione& db) mutable {
            // The archive already has the full table, so it must go before the reduced one can be
            // built under the same name.
            db.EliminaTabella(t.nome);
            t.campi.removeIf([&](const Campo& c) { return c.nome == campo; });
            db.CreaTabella(t);
        };
    };
    struct Caso {
        const char* nome;
        std::function<void(Connessione&)> cambia;
        // No value means that nothing is missing; a value with an empty field name means that the
        // whole table is.
        std::optional<MancanzaArchivio> atteso;
    } casi[] = {
        {"complete", [](Connessione&) {}, std::nullopt},
        {"model without DataX", senzaCampo(DefinizioneTipiAssegni(), "DataX"),
         MancanzaArchivio{"TipiAssegni", "DataX"}},
        {"model without UnitàMisura", senzaCampo(DefinizioneTipiAssegni(), "UnitàMisura"),
         MancanzaArchivio{"TipiAssegni", "UnitàMisura"}},
        {"cheque without Causa", senzaCampo(DefinizioneDettaglioElenco(), "Causa"),
         MancanzaArchivio{"DettaglioElenco", "Causa"}},
        {"list without Descrizione", senzaCampo(DefinizioneElenchi(), "Descrizione"),
         MancanzaArchivio{"Elenchi", "Descrizione"}},
        {"table name in other case",
         [](Connessione& db) {
             // SQLite treats table names as equal whatever their case, so renaming straight to
             // "tipiassegni" would clash with the table itself. The step through "tmp" avoids
             // that.
             db.Esegui("ALTER TABLE TipiAssegni RENAME TO tmp");
             db.Esegui("ALTER TABLE tmp RENAME TO tipiassegni");
         },
         MancanzaArchivio{"TipiAssegni", ""}},
        {"a missing table comes before a missing field",
         [&](Connessione& db) {
             // Two gaps at once. Elenchi lacks a field and DettaglioElenco is gone; the missing
             // table must be the one reported, so all tables are looked for before any field.
             senzaCampo(DefinizioneElenchi(), "Descrizione")(db);
             db.EliminaTabella("DettaglioElenco");
         },
         MancanzaArchivio{"DettaglioElenco", ""}},
        {"field names in other ASCII case are the same to SQLite",
         [](Connessione& db) {
             db.Esegui("ALTER TABLE Elenchi RENAME Descrizione TO DESCRIZIONE");
         },
         std::nullopt},
    };
    int n = 0;
    for (const Caso& c : casi) {
        const QString percorso = cartella.Percorso(QStringLiteral("a%1.mdb").arg(++n));
        CreaArchivioVuoto(percorso);
        Connessione db = Connessione::Apri(percorso);
        c.cambia(db);
        const std::optional<MancanzaArchivio> trovata = CosaManca(db);
        // Stops here if just one side has a value, because the lines below read both.
        ASSERT_EQ(trovata.has_value(), c.atteso.has_value()) << c.nome;
        if (trovata) {
            EXPECT_EQ(trovata->tabella, c.atteso->tabella) << c.nome;
            EXPECT_EQ(trovata->campo, c.atteso->campo) << c.nome;
        }
        // Start-up takes a table that lacks a field for a missing table.
        EXPECT_EQ(TabellaMancante(db), c.atteso ? c.atteso->tabella : QString()) << c.nome;
    }
}

TEST(ControlloArchivio, LinkingRefusesAnArchiveThatLacksAFieldAndChangesNothing) {
    CartellaTemporanea cartella;
    Stato() = StatoProgramma{};
    DialoghiScriptati dialoghi;
    const QString buono = cartella.Percorso("buono.mdb");
    CreaArchivioVuoto(buono);
    // The settings file names a good archive, and its bytes are the measure of "changes nothing"
    // for each refusal below.
    ScriviFileIni(cartella.Percorso(), buono);
    const QByteArray ini = LeggiFile(cartella.Percorso("Assegni.ini"));

    const QString incompleto = cartella.Percorso("incompleto.mdb");
    CreaArchivioVuoto(incompleto);
    {
        Connessione db = Connessione::Apri(incompleto);
        DefinizioneTabella t = DefinizioneTipiAssegni();
        // The last field of the table, so the check has to reach the end of the definition to
        // notice.
        t.campi.removeIf([](const Campo& c) { return c.nome == "BisCausaLarghezza"; });
        db.EliminaTabella(t.nome);
        db.CreaTabella(t);
    }
    const QString minuscole = cartella.Percorso("minuscole.mdb");
    CreaArchivioVuoto(minuscole);
    Connessione::Apri(minuscole).Esegui("ALTER TABLE Elenchi RENAME TO tmp");
    Connessione::Apri(minuscole).Esegui("ALTER TABLE tmp RENAME TO elenchi");

    for (Lingua lingua : {Lingua::Italiano, Lingua::Inglese}) {
        // Set before the cases are built, because Testo gives its words in the current language
        // and the expected messages must match it.
        Stato().LinguaCorrente = lingua;
        const struct {
            QString percorso;
            QString messaggio;
        } casi[] = {
            {incompleto, Testo(T::CampoMancante) + " 'TipiAssegni.BisCausaLarghezza'.\n" +
                             Testo(T::DatabaseNonSelezionabile) + " (" + incompleto + ")."},
            {minuscole, Testo(T::TabellaMancante) + " 'Elenchi'.\n" +
                            Testo(T::DatabaseNonSelezionabile) + " (" + minuscole + ")."},
        };
        for (const auto& c : casi) {
            // The record of dialogs grows with each call; without clearing it, the list of texts
            // would hold the messages of earlier cases too.
            dialoghi.mostrati.clear();
            dialoghi.RispondiFile(c.percorso);
            EXPECT_EQ(CollegaArchivi(), std::nullopt);
            EXPECT_EQ(dialoghi.Testi(), QList<QString>{c.messaggio});
            // The file choice is entry 0 and the message entry 1. value gives a default instead of
            // reading past the end if no message came.
            EXPECT_EQ(dialoghi.mostrati.value(1).stile, 16);
            EXPECT_EQ(LeggiFile(cartella.Percorso("Assegni.ini")), ini);
        }
    }
    // The state outlives this test, and later ones expect the language it started with.
    Stato().LinguaCorrente = Lingua::Italiano;
}

// ---- lookups ----

TEST(Ricerche, AModelByItsDescriptionAndAListByItsNumber) {
    CartellaTemporanea cartella;
    CreaArchivioVuoto(cartella.Percorso("a.mdb"));
    Connessione db = Connessione::Apri(cartella.Percorso("a.mdb"));
    for (const char* d : {"Banca d'Italia", "Città Nuova"}) {
        QStringList campi{"Descrizione", "UnitàMisura"};
        QVariantList valori{QString::fromUtf8(d), "0"};
        // Every column but the key is required, so the insert must fill them all. The two texts
        // are given above, and the loop gives 1 to the rest.
        for (const Campo& c : DefinizioneTipiAssegni().campi)
            if (c.tipo != TipoCampo::Testo && !c.autoIncremento) {
                campi << c.nome;
                valori << 1;
            }
        // Names cannot be bound as parameters, so they are quoted and joined: the separator closes
        // one quote and opens the next. One ? stands for each value.
        db.Esegui(QStringLiteral("INSERT INTO TipiAssegni (\"%1\") VALUES (%2)")
                      .arg(campi.join("\",\""), QStringList(campi.size(), "?").join(',')),
                  valori);
        // Both tables are filled in the same order from empty, so the first description has number
        // 1 and the second number 2; the expected results below rest on that.
        db.Esegui("INSERT INTO Elenchi (Descrizione) VALUES (?)",
                  {QStringLiteral("Elenco ") + QString::fromUtf8(d)});
    }
    EXPECT_EQ(DescrizioniModelli(db), QStringList({"Banca d'Italia", "Città Nuova"}));
    // The text is trimmed and compared without regard to case, accented letters included, but an
    // accent left out does not match. "Banca%" finds nothing, so the lookup is an equality and not
    // a LIKE.
    struct Modello {
        const char* testo;
        std::optional<qint32> indice;
    } modelli[] = {
        {"Banca d'Italia", 1}, {"  BANCA D'ITALIA \t", 1}, {"città nuova", 2},
        {"CITTÀ NUOVA", 2},    {"Citta Nuova", {}},        {"", {}},
        {"   ", {}},           {"x' OR '1'='1", {}},       {"Banca%", {}},
    };
    for (const Modello& m : modelli)
        EXPECT_EQ(CercaModello(db, QString::fromUtf8(m.testo)), m.indice) << m.testo;

    // The number arrives as typed text. Spaces around it are allowed, but "1.5" must not be cut to
    // 1, and 99999999999, beyond 32 bits, must find no list instead of wrapping round to some
    // other number.
    struct Elenco {
        const char* numero;
        std::optional<QString> descrizione;
    } elenchi[] = {
        {"1", QStringLiteral("Elenco Banca d'Italia")},
        {" 2 ", QStringLiteral("Elenco Città Nuova")},
        {"3", {}},
        {"", {}},
        {"uno", {}},
        {"1.5", {}},
        {"1 OR 1=1", {}},
        {"99999999999", {}},
    };
    for (const Elenco& e : elenchi)
        EXPECT_EQ(DescrizioneElenco(db, QString::fromUtf8(e.numero)), e.descrizione) << e.numero;
}

} // namespace
