// The model file tasks of the assegni program, run as a separate process on real archives, files
// and server databases alike.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the program as a child process and judges it from outside, by exit status, the two output
// streams, the files written and the number of models in the archive. Each body takes its engine
// from GetParam(), so the same expectations hold for a file and for a server database. A test
// usually exports the demo's models, edits the JSON and imports it again, which keeps the fields
// it does not touch valid.
class ComandiModelli : public ::testing::TestWithParam<MotoreProva> {
protected:
    // Hides the free function of the same name, so the call inside needs the leading :: to reach
    // it. The child starts from the whole system environment, and just the two settings folders
    // are replaced.
    Esito Esegui(const QStringList& argomenti) {
        // The user's own language setting stays out of it.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Both variables are set because XDG_CONFIG_HOME, where the user has it, takes precedence
        // over the .config folder under HOME. With HOME alone a developer's own settings could
        // still decide the language.
        ambiente.insert("HOME", cartella.Percorso());
        ambiente.insert("XDG_CONFIG_HOME", cartella.Percorso());
        return ::Esegui(argomenti, ambiente);
    }
    QByteArray Leggi(const QString& nome) { return LeggiFile(cartella.Percorso(nome)); }
    void Scrivi(const QString& nome, const QByteArray& dati) {
        ScriviFile(cartella.Percorso(nome), dati);
    }
    // Counts the rows over a connection opened for this one query, so the number is what the child
    // process left in the archive and not something a long-lived connection of the test had read
    // before.
    int Modelli(const QString& archivio) {
        return Connessione::Apri(archivio).Query("SELECT * FROM TipiAssegni").RecordCount();
    }
    // Google Test builds a new fixture for each test, so the JSON files and the child's settings
    // of one test are not seen by the next.
    CartellaTemporanea cartella;
};
ENTRAMBI_I_MOTORI(ComandiModelli);

// A round trip: export from the demo, import into an empty archive, export again. Two archives are
// needed because importing into the demo itself would meet descriptions already there.
TEST_P(ComandiModelli, ExportThenImportIntoAnEmptyArchive) {
    const QString demo = DimostrazioneProva(GetParam(), cartella);
    const QString vuoto = NuovoArchivioProva(GetParam(), cartella, "vuoto.mdb");
    const Esito esporta =
        Esegui({"export-models", "--database", demo, "--out", cartella.Percorso("m.json")});
    ASSERT_EQ(esporta.stato, 0) << esporta.errori.toStdString();
    const QJsonArray modelli = QJsonDocument::fromJson(Leggi("m.json")).array();
    ASSERT_FALSE(modelli.isEmpty());

    const Esito importa = Esegui(
        {"import-models", "--database", vuoto, cartella.Percorso("m.json"), "--language", "it"});
    ASSERT_EQ(importa.stato, 0) << importa.errori.toStdString();
    // The sentence checked next is in the singular, so it holds just while the demo has one model.
    // A second one there stops the test here rather than at a puzzling text difference.
    ASSERT_EQ(modelli.size(), 1);
    EXPECT_EQ(importa.uscita, QStringLiteral("1 modello aggiunto\n"));
    EXPECT_EQ(Modelli(vuoto), modelli.size());
    ASSERT_EQ(
        Esegui({"export-models", "--database", vuoto, "--out", cartella.Percorso("n.json")}).stato,
        0);
    // Compared byte for byte: a field lost or altered on the way in or out, or written in another
    // order, makes the two exports differ.
    EXPECT_EQ(Leggi("n.json"), Leggi("m.json"));

    // One model by its description.
    const QString nome = modelli[0].toObject().value("Descrizione").toString();
    // The description is given in capitals to show that --model ignores case.
    ASSERT_EQ(Esegui({"export-models", "--database", demo, "--model", nome.toUpper(), "--out",
                      cartella.Percorso("uno.json")})
                  .stato,
              0);
    EXPECT_EQ(QJsonDocument::fromJson(Leggi("uno.json")).array().size(), 1);

    // Importing the same file again: every description is already there; nothing stored.
    const Esito doppio = Esegui(
        {"import-models", "--database", vuoto, "--language", "en", cartella.Percorso("m.json")});
    // The model is numbered from 1 in the message. The file also comes last here and before
    // --language in the first import, so both orders of the arguments are exercised.
    EXPECT_EQ(doppio.stato, 1);
    EXPECT_EQ(doppio.errori, "assegni: Form no. 1 (" + nome +
                                 "), field Descrizione: description already in the archive\n");
    EXPECT_EQ(Modelli(vuoto), modelli.size());
}

// What import-models says, in the language chosen: the count in the singular or the plural,
// and a refused model named so that the whole message reaches the user.
TEST_P(ComandiModelli, ImportSpeaksTheChosenLanguage) {
    const QString demo = DimostrazioneProva(GetParam(), cartella);
    ASSERT_EQ(
        Esegui({"export-models", "--database", demo, "--out", cartella.Percorso("m.json")}).stato,
        0);
    // The demo's first model serves as a pattern: the cases below change its description and at
    // most one other field, so a refusal can be laid to that change.
    const QJsonObject modello = QJsonDocument::fromJson(Leggi("m.json")).array()[0].toObject();
    // Writes a model file with one copy of the pattern for each description and returns its path.
    // cambiaUltimo, if given, alters the last copy after its description is set, so it may replace
    // that too; it needs at least one description.
    const auto file = [&](const QString& nome, const QStringList& descrizioni,
                          const std::function<void(QJsonObject&)>& cambiaUltimo = {}) {
        QJsonArray modelli;
        for (const QString& d : descrizioni) {
            QJsonObject o = modello;
            o["Descrizione"] = d;
            modelli.append(o);
        }
        if (cambiaUltimo) {
            // toObject() gives a copy, so the changed object has to be put back into the array
            // below.
            QJsonObject o = modelli.last().toObject();
            cambiaUltimo(o);
            modelli.replace(modelli.size() - 1, o);
        }
        Scrivi(nome, QJsonDocument(modelli).toJson());
        return cartella.Percorso(nome);
    };
    // The archive is not emptied between cases and a description already there is refused, so
    // every case brings new ones. Together they add 1 + 2 + 1 + 2 = 6 models.
    const struct {
        const char* lingua;
        QStringList descrizioni;
        const char* uscita;
    } conti[] = {
        {"it", {"Uno"}, "1 modello aggiunto\n"},
        {"it", {"Due", "Tre"}, "2 modelli aggiunti\n"},
        {"en", {"Four"}, "1 form added\n"},
        {"en", {"Five", "Six"}, "2 forms added\n"},
    };
    for (const auto& c : conti) {
        const Esito e = Esegui({"import-models", "--database", demo, "--language", c.lingua,
                                file(QStringLiteral("conto.json"), c.descrizioni)});
        EXPECT_EQ(e.stato, 0) << e.errori.toStdString();
        EXPECT_EQ(e.uscita, QString::fromUtf8(c.uscita));
    }

    // Counted after the imports that succeed, so that the refusals are measured against an archive
    // already holding them.
    const int prima = Modelli(demo);
    // Each file holds a good model, Primo, followed by a bad one. The message must name no. 2, and
    // the unchanged count shows that Primo was not stored either: a file goes in whole or not at
    // all.
    const struct {
        const char* nome;
        // The NUL case passes the length 10 (5 + 1 + 4), without which the text would end at
        // Banca. Where the description itself is at fault the message gives the number alone; for
        // the year it can add the name, (Ultimo).
        std::function<void(QJsonObject&)> cambia;
        const char* errore;
    } rifiuti[] = {
        {"a year the editor never writes", [](QJsonObject& o) { o["TipoAnno"] = 3; },
         "assegni: Modello n. 2 (Ultimo), campo TipoAnno: deve essere 2 (anno di due cifre) o 4 "
         "(anno di quattro cifre)\n"},
        {"a NUL in the description",
         [](QJsonObject& o) { o["Descrizione"] = QString::fromUtf8("Banca\0Roma", 10); },
         "assegni: Modello n. 2, campo Descrizione: contiene un a capo o un altro carattere di "
         "controllo\n"},
        {"a line break in the description",
         [](QJsonObject& o) { o["Descrizione"] = "Banca\nRoma"; },
         "assegni: Modello n. 2, campo Descrizione: contiene un a capo o un altro carattere di "
         "controllo\n"},
    };
    for (const auto& r : rifiuti) {
        const Esito e =
            Esegui({"import-models", "--database", demo, "--language", "it",
                    file(QStringLiteral("rifiuto.json"), {"Primo", "Ultimo"}, r.cambia)});
        EXPECT_EQ(e.stato, 1) << r.nome;
        EXPECT_EQ(e.errori, QString::fromUtf8(r.errore)) << r.nome;
        EXPECT_EQ(e.uscita, QString()) << r.nome;
        EXPECT_EQ(Modelli(demo), prima) << r.nome;
    }
}

// A model file is read up to 16 MiB: one of exactly that size is imported, one a byte longer
// is refused unread and changes nothing.
TEST_P(ComandiModelli, AModelFileOf16MiBIsReadAndOneByteMoreIsRefused) {
    const QString demo = DimostrazioneProva(GetParam(), cartella);
    ASSERT_EQ(Esegui({"export-models", "--database", demo, "--out", cartella.Percorso("demo.json")})
                  .stato,
              0);
    QJsonObject modello = QJsonDocument::fromJson(Leggi("demo.json")).array()[0].toObject();
    constexpr qint64 Massimo = 16 * 1024 * 1024;
    const struct {
        qint64 byte;
        bool letto;
    } casi[] = {{Massimo, true}, {Massimo + 1, false}};
    for (const auto& c : casi) {
        // The description differs between the two sizes, so the second file cannot be refused as a
        // duplicate of the first.
        modello["Descrizione"] = QStringLiteral("Di %1 byte").arg(c.byte);
        QByteArray json = QJsonDocument(QJsonArray{modello}).toJson();
        // JSON allows blanks after the value, so trailing spaces bring the file to the exact size
        // without changing the model. Had the JSON already been longer, no space would be added
        // and the check below would stop the test.
        json += QByteArray(c.byte - json.size(), ' ');
        ASSERT_EQ(json.size(), c.byte);
        Scrivi("grande.json", json);
        // Taken again for each case, since the file of exactly 16 MiB adds a model.
        const int prima = Modelli(demo);
        const Esito e = Esegui({"import-models", "--database", demo, "--language", "it",
                                cartella.Percorso("grande.json")});
        EXPECT_EQ(e.stato, c.letto ? 0 : 1) << c.byte << ": " << e.errori.toStdString();
        EXPECT_EQ(Modelli(demo), prima + (c.letto ? 1 : 0)) << c.byte;
        if (!c.letto) {
            // Testo is called without a language, so its default has to agree with the --language
            // it passed to the process.
            EXPECT_TRUE(
                e.errori.contains(Testo(T::FileOltre16MiB).arg(cartella.Percorso("grande.json"))))
                << e.errori.toStdString();
        }
    }
}

// A table of refusals run on one archive. Status 2 stands for arguments the task cannot take, 1
// for a task that was understood and could not be done.
TEST_P(ComandiModelli, RefusalsSayWhyAndChangeNothing) {
    const QString demo = DimostrazioneProva(GetParam(), cartella);
    // This is no JSON and is never imported: it stands as an existing output file, to show that a
    // failed export leaves it as it was.
    Scrivi("vecchio.json", "vecchio");
    // Cut off before the closing brace and bracket, so it does not parse.
    Scrivi("rotto.json", "[{\"Descrizione\": \"x\"");
    // The demo's models, the first one's description written backwards behind a direction mark.
    ASSERT_EQ(Esegui({"export-models", "--database", demo, "--out", cartella.Percorso("demo.json")})
                  .stato,
              0);
    QJsonArray voltati = QJsonDocument::fromJson(Leggi("demo.json")).array();
    QJsonObject primo = voltati[0].toObject();
    QString descrizione = primo["Descrizione"].toString();
    std::reverse(descrizione.begin(), descrizione.end());
    // U+202E makes what follows display from right to left, so the reversed letters look like the
    // real name on screen. A description abc is stored as the mark followed by cbax.
    primo["Descrizione"] = QChar(0x202E) + descrizione + "x";
    voltati[0] = primo;
    Scrivi("voltato.json", QJsonDocument(voltati).toJson());
    const int prima = Modelli(demo);
    struct Caso {
        const char* nome;
        QStringList argomenti;
        QString errore;        // part of the message on standard error
        bool soloFile = false; // on a server the demo's file is no archive in use
        int stato = 1;         // 2: arguments the task cannot take
    } casi[] = {
        {"no --out", {"export-models", "--database", demo}, "--out is required", false, 2},
        {"no such model",
         {"export-models", "--database", demo, "--model", "Nessuno", "--out",
          cartella.Percorso("vecchio.json"), "--language", "it"},
         Testo(T::ModelloInesistente)},
        {"the archive as output",
         {"export-models", "--database", demo, "--out",
          cartella.Percorso("demo/Dimostrazione.mdb")},
         "database",
         true},
        {"no such archive",
         {"export-models", "--database", cartella.Percorso("no.mdb"), "--out",
          cartella.Percorso("vecchio.json")},
         "no such archive"},
        {"no input", {"import-models", "--database", demo}, "needs one IN file", false, 2},
        {"no such input",
         {"import-models", "--database", demo, cartella.Percorso("no.json")},
         "no such file"},
        {"a folder as input",
         {"import-models", "--database", demo, cartella.Percorso("demo")},
         "not a readable file"},
        {"not JSON",
         {"import-models", "--database", demo, "--language", "it", cartella.Percorso("rotto.json")},
         "Il file non contiene modelli"},
        {"a direction mark in a description",
         {"import-models", "--database", demo, "--language", "en",
          cartella.Percorso("voltato.json")},
         "Form no. 1, field Descrizione: holds an invisible character or one that turns the "
         "direction of writing"},
    };
    for (const Caso& c : casi) {
        // On a server the output path of that case is an ordinary path, and the export has no
        // reason to refuse it.
        if (c.soloFile && GetParam() == MotoreProva::Server)
            continue;
        const Esito e = Esegui(c.argomenti);
        EXPECT_EQ(e.stato, c.stato) << c.nome;
        EXPECT_TRUE(e.errori.contains(c.errore)) << c.nome << ": " << e.errori.toStdString();
        EXPECT_TRUE(e.uscita.isEmpty()) << c.nome;
        // Checked after every case, though just the missing model and the missing archive name
        // this file as their output.
        EXPECT_EQ(Leggi("vecchio.json"), "vecchio") << c.nome;
        EXPECT_EQ(Modelli(demo), prima) << c.nome;
    }
    for (const char* compito : {"export-models", "import-models"}) {
        // Help is asked for without --database, so it has to be answered before the required
        // options are looked for, on standard output and with status 0.
        const Esito aiuto = Esegui({compito, "--help"});
        EXPECT_EQ(aiuto.stato, 0);
        EXPECT_TRUE(aiuto.uscita.startsWith(QStringLiteral("Usage: assegni ") + compito));
    }
    EXPECT_TRUE(Esegui({"--help"}).uscita.contains("import-models --database FILE|URI IN"));
}

} // namespace
