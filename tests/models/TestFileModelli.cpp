// Model files: what export writes, what import takes and what it refuses, on real archives.
#include "CartellaTemporanea.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/FileModelli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fills the boxes with steps of 7 from the base, so that neighbouring fields differ and a value
// that lands in the wrong one shows. With base 1 the boxes from the second on hold 8, 15, 22 and
// so on.
Modello Esempio(const QString& descrizione, Unita unita, qint32 tipoAnno, int base) {
    Modello m;
    m.descrizione = descrizione;
    for (int i = 0; i < NumeroCaselle; ++i)
        m.valori[i] = base + i * 7;
    // The first box is the count of cheques on a sheet, which import refuses below 1. Without this
    // line a base of 0 would build a model that can be exported but not taken back.
    m.valori[0] = 3;
    m.unita = unita;
    m.tipoAnno = tipoAnno;
    return m;
}

// Every row of TipiAssegni, every field but Indice, in the store's order.
QList<QVariantList> Righe(const Connessione& db) {
    // Used to compare two archives, so the number each one gives its own rows is dropped. An empty
    // table gives an empty list, because the end is tested before the first row is read.
    QList<QVariantList> righe;
    for (Cursore c = db.Query("SELECT * FROM TipiAssegni"); !c.EOF_(); c.MoveNext()) {
        QVariantList riga;
        // The columns come from the cursor and not from a list kept here, so a field added to the
        // table enters the comparison without a change to this helper.
        for (const QString& colonna : c.Colonne())
            if (colonna != "Indice")
                riga << c.Valore(colonna);
        righe << riga;
    }
    return righe;
}

// Gives each test two separate, empty archives: models are added to the first and exported from
// it, and the second takes the import. What the second holds afterwards can thus have come from
// the file, or from what the test itself put there.
class FileModelli : public ::testing::Test {
protected:
    void SetUp() override {
        // The language is global and outlives a test: the last test of this fixture leaves it in
        // English. The Italian messages compared below depend on it being set again here.
        Stato().LinguaCorrente = Lingua::Italiano;
        CreaArchivioVuoto(cartella.Percorso("a.mdb"));
        CreaArchivioVuoto(cartella.Percorso("b.mdb"));
        a = Connessione::Apri(cartella.Percorso("a.mdb"));
        b = Connessione::Apri(cartella.Percorso("b.mdb"));
    }
    // Declared before the connections because members are destroyed in reverse order: both
    // connections are gone before the folder that holds their files.
    CartellaTemporanea cartella;
    Connessione a, b;
};

TEST_F(FileModelli, ARoundTripGivesTheSameRowsFieldByField) {
    // The apostrophe, quotes, backslash, accent and angle brackets must pass unchanged through
    // both the SQL and the JSON, where several of them have a meaning of their own.
    AggiungiModello(
        a, Esempio(QString::fromUtf8("Banca d'Italia \"Città\" \\ <A4>"), Unita::Millimetri, 4, 0));
    // The base is 32767 - 245 = 32522, so the box at position 35 gets 32522 + 245 = 32767, the
    // largest value a field may hold.
    AggiungiModello(a, Esempio("Cassa Rurale", Unita::Linee, 2, 32767 - 35 * 7));
    // A hundred accented letters take two hundred bytes in UTF-8, so this passes only if the limit
    // of 100 counts characters and not bytes.
    AggiungiModello(a, Esempio(QString(100, QChar(0x00E8)), Unita::Linee, 4, 5));
    const QByteArray json = EsportaModelli(a);
    EXPECT_EQ(ImportaModelli(b, json), 3);
    EXPECT_EQ(Righe(b), Righe(a));
    // Exporting the copy must give the same bytes, which also fixes the order of the models and
    // the way the values are written.
    EXPECT_EQ(EsportaModelli(b), json);

    // The keys are the table's fields as spelled there, numbers and texts as they are.
    const QJsonArray modelli = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(modelli.size(), 3);
    const QJsonObject primo = modelli[0].toObject();
    // The exact number of keys catches a field added or lost that none of the named checks below
    // would notice.
    EXPECT_EQ(primo.size(), 39);
    EXPECT_FALSE(primo.contains("Indice"));
    // The unit travels as text, "0" for millimetres and "1" for lines, as the archive stores it.
    // Import refuses the number 0 in its place.
    EXPECT_EQ(primo.value(QString::fromUtf8("UnitàMisura")), QJsonValue("0"));
    // The default of -1 tells a missing or non-numeric field from a real value. With base 0 the
    // box at position 3 holds 3 * 7 = 21.
    EXPECT_EQ(primo.value(QString::fromUtf8("CittàX")).toInt(-1), 3 * 7);
    EXPECT_TRUE(primo.value("BisCausaLarghezza").isDouble());
    EXPECT_EQ(primo.value("TipoAnno").toInt(), 4);
    EXPECT_EQ(modelli[1].toObject().value(QString::fromUtf8("UnitàMisura")), QJsonValue("1"));

    // One model by its description, in other case; an empty archive gives an empty array.
    const QJsonArray uno =
        QJsonDocument::fromJson(EsportaModelli(a, QStringLiteral("  CASSA rurale "))).array();
    // The filter was given with spaces around it and in mixed case; the model comes back with its
    // description as stored, not as asked for.
    ASSERT_EQ(uno.size(), 1);
    EXPECT_EQ(uno[0].toObject().value("Descrizione").toString(), "Cassa Rurale");
    // Asking for a model that is not there is an error with its own message, unlike exporting a
    // whole archive that happens to be empty.
    try {
        EsportaModelli(a, QStringLiteral("Nessuno"));
        ADD_FAILURE() << "no model, no file";
    } catch (const ErroreFileModelli& e) {
        EXPECT_EQ(e.Messaggio(), Testo(T::ModelloInesistente));
    }
    CreaArchivioVuoto(cartella.Percorso("c.mdb"));
    EXPECT_EQ(QJsonDocument::fromJson(EsportaModelli(Connessione::Apri(cartella.Percorso("c.mdb"))))
                  .array()
                  .size(),
              0);
}

TEST_F(FileModelli, OptionalFieldsLeftOutAreZeroAndTheYearFourDigits) {
    // The choice of numbers matters: with base 1 no box is zero, and the year has two digits. A
    // zero or a four read back later must therefore be the default and not the value exported.
    AggiungiModello(a, Esempio("Modello", Unita::Millimetri, 2, 1));
    QJsonObject o = QJsonDocument::fromJson(EsportaModelli(a)).array()[0].toObject();
    for (const char* campo : {"FirmaX", "FirmaY", "FirmaLarghezza", "BisDataX", "BisCausaLarghezza",
                              "BisImportoY", "BisIntestazioneX", "TipoAnno"})
        o.remove(QString::fromUtf8(campo));
    o.insert("BisDataY", QJsonValue()); // null: as good as left out
    o.insert("Indice", 77);             // another archive's number: ignored
    // A single object is taken as a file of one model, so the count returned is 1.
    EXPECT_EQ(ImportaModelli(b, QJsonDocument(o).toJson()), 1) << "one object, no array";
    const std::optional<Modello> m = LeggiModello(b, 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->tipoAnno, 4);
    const Modello originale = Esempio("Modello", Unita::Millimetri, 2, 1);
    for (int i = 0; i < NumeroCaselle; ++i) {
        const QString campo = QString::fromUtf8(CaselleModello[i].campo);
        // The boxes expected to be zero are the seven removed above and BisDataY, which was given
        // as null. The others must still hold their original values, so a default that spills into
        // a neighbour shows.
        const bool tolto = QStringList{"FirmaX",      "FirmaY",          "FirmaLarghezza",
                                       "BisDataX",    "BisDataY",        "BisCausaLarghezza",
                                       "BisImportoY", "BisIntestazioneX"}
                               .contains(campo);
        EXPECT_EQ(m->valori[i], tolto ? 0 : originale.valori[i]) << campo.toStdString();
    }
}

// Each end of what a field of a model file may hold, and one past each: an end is stored as it
// is, one past refuses the file.
TEST_F(FileModelli, EachEndOfAFieldIsStoredAndOnePastIsRefused) {
    AggiungiModello(a, Esempio("Banca", Unita::Millimetri, 4, 1));
    const QJsonObject buono = QJsonDocument::fromJson(EsportaModelli(a)).array()[0].toObject();
    // Measures run from 0 to 32767, while the count of cheques starts at 1. The year takes just 2
    // or 4, so 1 and 5 stand on either side of it.
    const struct {
        const char* campo;
        QJsonValue valore;
        T motivo; // T{}: stored
    } casi[] = {
        {"FirmaY", 0, T{}},
        {"FirmaY", 32767, T{}},
        {"FirmaY", -1, T::NonInteroDa0A32767},
        {"FirmaY", 32768, T::NonInteroDa0A32767},
        {"Pretestata", 0, T{}},
        {"Pretestata", 32767, T{}},
        {"Pretestata", 32768, T::NonInteroDa0A32767},
        {"AltezzaAssegno", 32767, T{}},
        {"AltezzaAssegno", 32768, T::NonInteroDa0A32767},
        {"NumeroAssegni", 1, T{}},
        {"NumeroAssegni", 32767, T{}},
        {"NumeroAssegni", 0, T::AlmenoUno},
        {"NumeroAssegni", 32768, T::NonInteroDa0A32767},
        {"TipoAnno", 2, T{}},
        {"TipoAnno", 4, T{}},
        {"TipoAnno", 1, T::TipoAnnoDueOQuattro},
        {"TipoAnno", 5, T::TipoAnnoDueOQuattro},
        {"Descrizione", "D", T{}},
        {"Descrizione", QString(100, u'è'), T{}},
        {"Descrizione", QString(101, u'è'), T::Oltre100Caratteri},
        {"Descrizione", "", T::MancaOVuoto},
    };
    for (const auto& c : casi) {
        // The name shown on a failure. The value is wrapped in an array because a JSON document
        // here is made from an array or an object, so a case reads like: FirmaY [32768].
        const std::string nome =
            c.campo + std::string(" ") +
            QJsonDocument(QJsonArray{c.valore}).toJson(QJsonDocument::Compact).toStdString();
        QJsonObject modello = buono;
        // The description is set before the field under test, so that a case about Descrizione
        // replaces it. In the other order this line would undo the case.
        modello.insert("Descrizione", "Nuovo");
        modello.insert(QString::fromUtf8(c.campo), c.valore);
        const QByteArray json = QJsonDocument(QJsonArray{modello}).toJson();
        // Counted before the import, so that a refusal can be shown to have left the number of
        // rows as it was.
        const qsizetype prima = Righe(b).size();
        try {
            EXPECT_EQ(ImportaModelli(b, json), 1) << nome;
            // Reached only when the import did not throw: a case that should have been refused
            // fails here.
            EXPECT_EQ(c.motivo, T{}) << nome << ": stored";
            // The row just stored is taken as the one with the highest Indice, since the table may
            // give its rows in any order.
            const Cursore r = b.Query("SELECT * FROM TipiAssegni WHERE Indice = (SELECT "
                                      "max(Indice) FROM TipiAssegni)");
            // Compared as JSON values, so that one table of cases can hold both numbers and texts.
            EXPECT_EQ(r.Valore(QString::fromUtf8(c.campo)).toJsonValue(), c.valore) << nome;
            // The stored cases share the description Nuovo, and a second one would be refused as
            // already present. Emptying the table keeps the cases independent.
            b.Esegui("DELETE FROM TipiAssegni");
        } catch (const ErroreFileModelli& e) {
            // A case that should have been stored but threw fails here, with the message that
            // explains the refusal.
            EXPECT_NE(c.motivo, T{}) << nome << ": " << e.Messaggio().toStdString();
            // Only the end of the message is compared, because its start names the model and the
            // field.
            EXPECT_TRUE(e.Messaggio().endsWith(Testo(c.motivo)))
                << nome << ": " << e.Messaggio().toStdString();
            EXPECT_EQ(Righe(b).size(), prima) << nome;
        }
    }
}

TEST_F(FileModelli, AnyFaultRefusesTheWholeFileNamingTheModelAndTheField) {
    AggiungiModello(a, Esempio("Banca", Unita::Millimetri, 4, 1));
    // One model is in the receiving archive from the start. It gives the duplicate case something
    // to clash with, and a count of 1 after each refusal shows that it survived and nothing joined
    // it.
    AggiungiModello(b, Esempio(QString::fromUtf8("Già qui"), Unita::Millimetri, 4, 1));
    const QJsonObject buono = QJsonDocument::fromJson(EsportaModelli(a)).array()[0].toObject();
    const QString citta = QString::fromUtf8("CittàX");
    const QString unita = QString::fromUtf8("UnitàMisura");
    using Cambia = std::function<void(QJsonObject&)>;
    // The fault goes in the middle model, between two good ones: import must not keep the first
    // because it was read before the fault, nor go on to the third. The accented capitals in one
    // case show that duplicates are matched beyond ASCII, and CittaX without its accent is a
    // different, unknown field.
    struct Caso {
        const char* nome;
        Cambia cambia; // applied to the second model of a file of three
        QString campo; // named in the message
        T motivo;
    } casi[] = {
        {"needed field left out", [&](QJsonObject& o) { o.remove(citta); }, citta, T::MancaOVuoto},
        {"needed field null", [&](QJsonObject& o) { o.insert(citta, QJsonValue()); }, citta,
         T::MancaOVuoto},
        {"needed field empty text", [&](QJsonObject& o) { o.insert("DataY", " "); }, "DataY",
         T::MancaOVuoto},
        {"negative", [&](QJsonObject& o) { o.insert("AnnoX", -1); }, "AnnoX",
         T::NonInteroDa0A32767},
        {"too large", [&](QJsonObject& o) { o.insert("FirmaY", 32768); }, "FirmaY",
         T::NonInteroDa0A32767},
        {"not whole", [&](QJsonObject& o) { o.insert("ImportoX", 12.5); }, "ImportoX",
         T::NonInteroDa0A32767},
        {"a number as text", [&](QJsonObject& o) { o.insert("Pretestata", "12"); }, "Pretestata",
         T::NonInteroDa0A32767},
        {"a year past 32767", [&](QJsonObject& o) { o.insert("TipoAnno", 40000); }, "TipoAnno",
         T::NonInteroDa0A32767},
        {"a year of three digits", [&](QJsonObject& o) { o.insert("TipoAnno", 3); }, "TipoAnno",
         T::TipoAnnoDueOQuattro},
        {"a year of none", [&](QJsonObject& o) { o.insert("TipoAnno", 0); }, "TipoAnno",
         T::TipoAnnoDueOQuattro},
        {"zero cheques a sheet", [&](QJsonObject& o) { o.insert("NumeroAssegni", 0); },
         "NumeroAssegni", T::AlmenoUno},
        {"unit 2", [&](QJsonObject& o) { o.insert(unita, "2"); }, unita, T::UnitaZeroOUno},
        {"unit as a number", [&](QJsonObject& o) { o.insert(unita, 0); }, unita, T::UnitaZeroOUno},
        {"unit left out", [&](QJsonObject& o) { o.remove(unita); }, unita, T::MancaOVuoto},
        {"no description", [&](QJsonObject& o) { o.remove("Descrizione"); }, "Descrizione",
         T::MancaOVuoto},
        {"blank description", [&](QJsonObject& o) { o.insert("Descrizione", "   "); },
         "Descrizione", T::MancaOVuoto},
        {"description a number", [&](QJsonObject& o) { o.insert("Descrizione", 5); }, "Descrizione",
         T::DeveEssereTesto},
        {"description of 101", [&](QJsonObject& o) { o.insert("Descrizione", QString(101, 'd')); },
         "Descrizione", T::Oltre100Caratteri},
        {"already in the archive, other case",
         [&](QJsonObject& o) { o.insert("Descrizione", QString::fromUtf8(" GIÀ QUI ")); },
         "Descrizione", T::DescrizioneGiaPresente},
        {"twice in the file", [&](QJsonObject& o) { o.insert("Descrizione", "PRIMO"); },
         "Descrizione", T::DescrizioneRipetuta},
        {"unknown field", [&](QJsonObject& o) { o.insert("CittaX", 1); }, "CittaX",
         T::CampoSconosciuto},
    };
    for (const Caso& c : casi) {
        QJsonObject primo = buono, secondo = buono, terzo = buono;
        // The three start as copies of one model and need different descriptions, or the repeated
        // description would be refused instead of the fault under test.
        primo.insert("Descrizione", "Primo");
        secondo.insert("Descrizione", "Secondo");
        terzo.insert("Descrizione", "Terzo");
        c.cambia(secondo);
        const QByteArray json = QJsonDocument(QJsonArray{primo, secondo, terzo}).toJson();
        try {
            ImportaModelli(b, json);
            ADD_FAILURE() << c.nome << ": accepted";
        } catch (const ErroreFileModelli& e) {
            // Models are counted from 1, so the middle one is number 2. The opening bracket is
            // expected even in the cases where the description is missing or blank.
            EXPECT_TRUE(e.Messaggio().startsWith("Modello n. 2 ("))
                << c.nome << ": " << e.Messaggio().toStdString();
            EXPECT_TRUE(e.Messaggio().endsWith(", campo " + c.campo + ": " + Testo(c.motivo)))
                << c.nome << ": " << e.Messaggio().toStdString();
        }
        // Still just the model that was there before the import.
        EXPECT_EQ(Righe(b).size(), 1) << c.nome << ": nothing stored";
    }

    // A description the editor's box could never hold: a NUL would cut the message short and a
    // line break split it, so the model is named by its place in the file alone.
    const struct {
        const char* nome;
        // A text that holds a NUL is built with its length given, or the conversion would stop at
        // the NUL. Two NULs and Banca make 7; Banca, a NUL and Roma make 10.
        QString descrizione;
        const char* altroCampo; // a field also wrong, met before the description
        QString campo;
        T motivo;
    } controlli[] = {
        {"a NUL", QString::fromUtf8("\0\0Banca", 7), nullptr, "Descrizione",
         T::ContieneCaratteriControllo},
        {"a line break", "Banca\nRoma", nullptr, "Descrizione", T::ContieneCaratteriControllo},
        {"a Tab", "Banca\tRoma", nullptr, "Descrizione", T::ContieneCaratteriControllo},
        {"a carriage return", "Banca\rRoma", nullptr, "Descrizione", T::ContieneCaratteriControllo},
        {"a line separator", QString::fromUtf8("Banca\u2028Roma"), nullptr, "Descrizione",
         T::ContieneCaratteriControllo},
        // One that turns the text around or prints as nothing would show as another name.
        {"a direction mark", QString::fromUtf8("\u202Eamor acnaB"), nullptr, "Descrizione",
         T::ContieneCaratteriNascosti},
        {"a zero-width space", QString::fromUtf8("Banca\u200BRoma"), nullptr, "Descrizione",
         T::ContieneCaratteriNascosti},
        {"a byte-order mark inside", QString::fromUtf8("Banca\uFEFFRoma"), nullptr, "Descrizione",
         T::ContieneCaratteriNascosti},
        {"a direction mark beside an unknown field", QString::fromUtf8("\u2067Banca"), "CittaX",
         "CittaX", T::CampoSconosciuto},
        {"a NUL beside an unknown field", QString::fromUtf8("Banca\0Roma", 10), "CittaX", "CittaX",
         T::CampoSconosciuto},
    };
    for (const auto& c : controlli) {
        QJsonObject primo = buono, secondo = buono;
        primo.insert("Descrizione", "Primo");
        secondo.insert("Descrizione", c.descrizione);
        // The extra field makes import refuse the model for another reason. The message about that
        // field must leave out the unprintable description too.
        if (c.altroCampo)
            secondo.insert(c.altroCampo, 1);
        try {
            ImportaModelli(b, QJsonDocument(QJsonArray{primo, secondo}).toJson());
            ADD_FAILURE() << c.nome << ": accepted";
        } catch (const ErroreFileModelli& e) {
            // The whole message is compared here, so a bracket with the description after the
            // number would fail.
            EXPECT_EQ(e.Messaggio(), "Modello n. 2, campo " + c.campo + ": " + Testo(c.motivo))
                << c.nome;
        }
        EXPECT_EQ(Righe(b).size(), 1) << c.nome << ": nothing stored";
    }

    // Files that hold no models at all.
    for (const char* testo : {"", "not json", "[1, 2]", "42", "[{}, \"x\"]", "{\"a\": "}) {
        // These are refused as files, with no model number. An array that mixes an object and a
        // text belongs here as well: it is not reported as a first model with its fields missing.
        try {
            ImportaModelli(b, QByteArray(testo));
            ADD_FAILURE() << testo << ": accepted";
        } catch (const ErroreFileModelli& e) {
            EXPECT_TRUE(e.Messaggio().startsWith(Testo(T::FileSenzaModelliJson))) << testo;
        }
    }
    EXPECT_EQ(Righe(b).size(), 1);

    // A key given twice in one model, however it is spelt: a JSON reader would keep one of the
    // two values without a word. The same key in two models is what every file holds.
    QJsonObject primo = buono, secondo = buono;
    primo.insert("Descrizione", "Primo");
    secondo.insert("Descrizione", "Secondo");
    // The compact form begins with the opening brace directly followed by the first key. The
    // splice below relies on that when it drops one character.
    const QByteArray testoPrimo = QJsonDocument(primo).toJson(QJsonDocument::Compact);
    const QByteArray testoSecondo = QJsonDocument(secondo).toJson(QJsonDocument::Compact);
    // The JSON is joined as text because a QJsonObject cannot hold the same key twice. The escaped
    // spelling of DataX shows that keys are compared after their escapes are read.
    const struct {
        const char* nome;
        QByteArray aggiunta; // put first in the second model
        QString campo;
    } ripetute[] = {
        {"a number", "\"FirmaX\": 7, ", "FirmaX"},
        {"the description", "\"Descrizione\": \"Terzo\", ", "Descrizione"},
        {"spelt with an escape", "\"\\u0044ataX\": 1, ", "DataX"},
        {"with accents", QString("\"CittàY\": 2, ").toUtf8(), citta.chopped(1) + "Y"},
    };
    for (const auto& c : ripetute) {
        // The brace of the second model is replaced by a new brace and the added pair. For the
        // first case this gives an object that starts with FirmaX at 7 and has its own FirmaX
        // further on.
        const QByteArray json = "[" + testoPrimo + ",\n{" + c.aggiunta + testoSecondo.mid(1) + "]";
        // Qt's own reader must accept the text. This proves that the refusal comes from the
        // repeated key and not from JSON broken by the splice.
        ASSERT_FALSE(QJsonDocument::fromJson(json).isNull()) << c.nome;
        try {
            ImportaModelli(b, json);
            ADD_FAILURE() << c.nome << ": accepted";
        } catch (const ErroreFileModelli& e) {
            EXPECT_EQ(e.Messaggio(),
                      "Modello n. 2, campo " + c.campo + ": " + Testo(T::CampoRipetutoNelModello))
                << c.nome;
        }
        EXPECT_EQ(Righe(b).size(), 1) << c.nome << ": nothing stored";
    }
    // The same two models without the added pair are both stored, so the repeated key was the one
    // fault.
    EXPECT_EQ(ImportaModelli(b, "[" + testoPrimo + ",\n" + testoSecondo + "]"), 2);

    // In English, the same words.
    Stato().LinguaCorrente = Lingua::Inglese;
    // A lone object counts as model 1 and keeps the description Banca, which the receiving archive
    // does not hold, so the missing field is its one fault.
    QJsonObject o = buono;
    o.remove("IntestazioneY");
    try {
        ImportaModelli(b, QJsonDocument(o).toJson());
        ADD_FAILURE();
    } catch (const ErroreFileModelli& e) {
        // Written out in full and not built from the text table, so the English wording itself is
        // checked.
        EXPECT_EQ(e.Messaggio(), "Form no. 1 (Banca), field IntestazioneY: is missing or empty");
    }
}

} // namespace
