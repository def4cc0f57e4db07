// The print register's tasks run as a separate process, on a file and on a server database from
// the same bodies: export-register, print-register, verify-register, void-cheque.
#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ProcessoAssegni.h"
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "archive/Registro.h"
#include "archive/RegistroCsv.h"
#include "base/Testi.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The records of an RFC 4180 text: quoted fields may hold commas, doubled quotes and line
// breaks; every record ends with CR LF.
QList<QStringList> LeggiCsv(const QByteArray& dati, bool* conforme) {
    *conforme = true;
    // One pass over the bytes, with the two flags as its state. Fields are gathered as bytes and
    // decoded when they end, so a letter of several UTF-8 bytes is not split; commas, quotes and
    // line ends are ASCII and cannot occur inside such a letter.
    QList<QStringList> righe;
    QStringList riga;
    QByteArray campo;
    // True between the opening and the closing quote, where commas and line ends are plain
    // content.
    bool virgolette = false;
    // Set when a field opens with a quote and cleared when the field ends. A quote counts as an
    // opening one just while this is false and the field is still empty.
    bool citato = false;
    for (qsizetype i = 0; i < dati.size(); ++i) {
        const char c = dati[i];
        if (virgolette) {
            // Looked for before the closing quote, since both begin with the same byte. In "a
            // ""b""" the first two pairs give one quote each and the last quote closes, leaving a
            // "b".
            if (c == '"' && i + 1 < dati.size() && dati[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (c == '"') {
                virgolette = false;
            } else {
                campo += c;
            }
        } else if (c == '"' && campo.isEmpty() && !citato) {
            virgolette = citato = true;
        } else if (c == ',') {
            // The field is added even when empty, so a,,b gives three fields and the columns keep
            // their places.
            riga << QString::fromUtf8(campo);
            campo.clear();
            citato = false;
        } else if (c == '\r' && i + 1 < dati.size() && dati[i + 1] == '\n') {
            // A line end closes the last field and then the record. One inside quotes does not get
            // here, because the branch for quoted text comes first.
            riga << QString::fromUtf8(campo);
            righe << riga;
            riga.clear();
            campo.clear();
            citato = false;
            ++i;
        } else if (c == '"' || c == '\n' || c == '\r') {
            *conforme = false; // a quote, or a bare line end, outside quotes
            // The byte is kept and reading goes on, so the caller still gets the rows to show
            // beside the failed check.
            campo += c;
        } else {
            campo += c;
        }
    }
    if (virgolette || !campo.isEmpty() || !riga.isEmpty())
        *conforme = false; // the last record without its end
    // Holds the records that were ended; a last one left open is reported through conforme and not
    // returned.
    return righe;
}

// A comma, quotes and a line break in one name, so the export has to quote the field and double
// its quotes for it to come back unchanged.
const QString Intestatario = QString::fromUtf8("Rossi, \"Figli\" & C.\nS.p.A.");
// The accented letter shows whether the text is still UTF-8 after the archive and the CSV.
const QString Citta = QString::fromUtf8("Città di Castello");

// Starts every test from the same register of eleven entries, written through the archive's own
// functions, and then runs the program on it as a separate process. A run is known by the number
// of its start entry, so the three runs are 1 (entries 1 to 4), 5 (entries 5 to 8) and 9 (entries
// 9 and 10); entry 11 voids entry 2. The tests spell these numbers out, so a change in SetUp moves
// their expected values too.
class ComandiRegistro : public ::testing::TestWithParam<MotoreProva> {
protected:
    void SetUp() override {
        archivio = NuovoArchivioProva(GetParam(), cartella);
        // A fatal failure in SetUp makes Google Test skip the test's body, so nothing runs on an
        // archive that was not made.
        ASSERT_FALSE(archivio.isEmpty());
        const Connessione db = Connessione::Apri(archivio);
        // Run 1, finished, on list 41: two cheques, the second with an amount finer than a cent
        // (as an older program stored it).
        VoceRegistro inizio;
        // This start entry is also the pattern for the rest: the cheques and the end are copies of
        // it and inherit its list, model and destination.
        inizio.evento = EventoRegistro::Inizio;
        inizio.elenco = 41;
        inizio.descrizioneElenco = QString::fromUtf8("Paghe, «dicembre»");
        inizio.chiaveModello = 12;
        inizio.modello = QStringLiteral("Banca d'Italia");
        inizio.destinazione = cartella.Percorso("paghe.pdf");
        // Amounts are whole ten-thousandths: 38550000 is 3855.00, and the 12345678 of the next
        // cheque is 1234.5678.
        VoceRegistro stampa = Stampa(inizio, 907, 3, Intestatario, 38550000, 1, 4000000123LL);
        // Writes entries 1 to 4: the start, the two cheques and the end, which records sheet 2 as
        // the last.
        Esecuzione(db, inizio,
                   {stampa, Stampa(inizio, 908, 4, "Bianchi", 12345678, 2, 4000000124LL)},
                   EsitoFinita, 2);
        // Run 2, stopped by the clerk after sheet 1, on list 52 with another model: one of its
        // serials is also one of run 1's.
        VoceRegistro altro = inizio;
        altro.elenco = 52;
        altro.descrizioneElenco = QStringLiteral("Affitti");
        altro.chiaveModello = 14;
        altro.modello = QStringLiteral("Unicredit");
        altro.destinazione = QStringLiteral("Ufficio-HP");
        // Writes entries 5 to 8. Serial 4000000124 is now on entry 3 and on entry 7, under
        // different models, which the void-cheque test depends on.
        Esecuzione(db, altro,
                   {Stampa(altro, 1201, 1, "Verdi", 10000000, 1, 77),
                    Stampa(altro, 1202, 2, "Neri", 50000, 1, 4000000124LL)},
                   EsitoFermata, 1);
        // Run 3 reprints the first cheque after a jam and never ends; the jammed form is voided.
        stampa.evento = EventoRegistro::Ristampato;
        // Refers to entry 2, the first print of the same cheque. The other fields are still those
        // of that print, apart from the event, the serial and the sheet.
        stampa.riferimento = 2;
        stampa.seriale = 4000000125LL;
        stampa.foglio = 1;
        // The empty outcome leaves out the end entry, so the run stays unfinished and the 0 for
        // the last sheet is not used. These are entries 9 and 10.
        Esecuzione(db, inizio, {stampa}, {}, 0);
        // Voiding changes no earlier row: it adds entry 11, which refers to entry 2.
        AnnullaModulo(db, 2, Motivo);
        // Reads entries from 1 up to the first number that is missing, so scritte[i] is entry i +
        // 1. A gap in the numbering would end the loop early and show in the count below.
        for (qint64 v = 1;; ++v) {
            const std::optional<VoceRegistro> voce = VoceDelRegistro(db, v);
            if (!voce)
                break;
            scritte << *voce;
        }
        ASSERT_EQ(scritte.size(), 11);
    }

    // Takes the run's start by value and turns that copy into a cheque entry. The run number is
    // not set here; Esecuzione fills it in once the start has been stored.
    static VoceRegistro Stampa(VoceRegistro v, qint32 chiave, qint32 numero, const QString& a,
                               qint64 importo, qint32 foglio, qint64 seriale) {
        v.evento = EventoRegistro::Stampato;
        v.chiaveAssegno = chiave;
        v.assegno = numero;
        v.intestazione = a;
        v.importo = importo;
        // Stored with a time of day, while the export is expected to show just 2026-12-20.
        v.data = QStringLiteral("2026-12-20 00:00:00");
        v.citta = Citta;
        v.causa = QStringLiteral("Fatt. 12");
        v.foglio = foglio;
        v.seriale = seriale;
        return v;
    }
    // A run: its start, its cheques, and its end unless `esito` is empty.
    static void Esecuzione(const Connessione& db, const VoceRegistro& inizio,
                           QList<VoceRegistro> stampe, const QString& esito, qint32 ultimo) {
        // The start has to be stored first, because the number it is given becomes the run number
        // of the entries that follow.
        const qint64 run = AggiungiAlRegistro(db, {inizio}).first().voce;
        for (VoceRegistro& v : stampe)
            v.esecuzione = run;
        AggiungiAlRegistro(db, stampe);
        // Returning before the end entry is written is what makes a run unfinished; the register
        // holds no other mark of it.
        if (esito.isEmpty())
            return;
        VoceRegistro fine = inizio;
        fine.evento = EventoRegistro::Fine;
        fine.esecuzione = run;
        fine.esito = esito;
        // In an end entry the sheet is the last one printed, not the sheet of a cheque.
        fine.foglio = ultimo;
        AggiungiAlRegistro(db, {fine});
    }

    bool Server() const { return GetParam() == MotoreProva::Server; }

    // Runs export-register with the given filters and returns the rows without the header, after
    // checking that the text is well formed and the header is the expected one. If another status
    // than 0 is expected, it checks that status and returns no rows.
    QList<QStringList> Esporta(const QStringList& filtri, int atteso = 0) {
        const QString csv = cartella.Percorso("registro.csv");
        // Several calls in one test use the same path; removing the file first keeps an earlier
        // export from being read as the result of this one.
        QFile::remove(csv);
        const Esito e =
            Esegui(QStringList{"export-register", "--database", archivio, "--csv", csv} + filtri);
        EXPECT_EQ(e.stato, atteso) << e.errori.toStdString();
        EXPECT_EQ(e.uscita, "");
        if (atteso != 0)
            return {};
        bool conforme = false;
        const QList<QStringList> righe = LeggiCsv(LeggiFile(csv), &conforme);
        EXPECT_TRUE(conforme);
        EXPECT_FALSE(righe.isEmpty());
        // first() may not be called on an empty list, and the expectation above does not stop the
        // function.
        if (!righe.isEmpty()) {
            EXPECT_EQ(righe.first().join(u',').toUtf8(), IntestazioneCsvRegistro);
        }
        return righe.mid(1);
    }

    // The comma and the quotes send the reason through CSV quoting as well.
    static inline const QString Motivo = QStringLiteral("inceppato, \"foglio\" 2");
    CartellaTemporanea cartella;
    QString archivio;
    // The entries as read back from the archive. They supply the expected time, user, machine and
    // role, which SetUp does not set and the test cannot know beforehand.
    QList<VoceRegistro> scritte;
};
ENTRAMBI_I_MOTORI(ComandiRegistro);

// Every row of the register with every field, each where the header names it.
TEST_P(ComandiRegistro, ExportRegisterWritesEveryFieldWhereTheHeaderNamesIt) {
    const QList<QStringList> righe = Esporta({});
    ASSERT_EQ(righe.size(), 11);
    for (const QStringList& r : righe)
        ASSERT_EQ(r.size(), 22) << r.join(u'|').toStdString();
    // Entry 2, the first cheque, which the export writes as righe[1] once the header is taken off.
    const VoceRegistro& v = scritte[1];
    // The clerk's login, and on a server the role the program worked as.
    const QString utente = v.ruolo.isEmpty() ? v.utente : v.utente + " (" + v.ruolo + ")";
    // The role is filled on a server and empty on a file, so the user column reads as login (role)
    // on the one and as the login alone on the other.
    EXPECT_EQ(v.ruolo.isEmpty(), !Server());
    EXPECT_FALSE(v.utente.isEmpty());
    // The run state finished is not in this entry itself: it follows from the end entry of run 1.
    EXPECT_EQ(righe[1], (QStringList{"2",          "1",
                                     "finished",   "printed",
                                     v.momento,    utente,
                                     v.macchina,   cartella.Percorso("paghe.pdf"),
                                     "41",         QString::fromUtf8("Paghe, «dicembre»"),
                                     "907",        "3",
                                     Intestatario, "3855.00",
                                     "2026-12-20", Citta,
                                     "Fatt. 12",   "Banca d'Italia",
                                     "1",          "4000000123",
                                     "",           ""}));
    // The time with its offset, as the clock that wrote it gave it.
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?(Z|[+-]\\d\\d:"
                           "\\d\\d)$")
            .match(righe[1][4])
            .hasMatch())
        << righe[1][4].toStdString();
    // Column by column down the register: the entry, its run and state, its event, the amount,
    // the serial, what it refers to and why it was voided.
    const struct {
        // Counted from 0, so row 10 is entry 11. That voiding belongs to no run, yet repeats the
        // amount and serial of entry 2, to which it refers. Amounts have at least two decimals and
        // more where needed: 50000 gives 5.00, 12345678 gives 1234.5678.
        int riga;
        QStringList atteso; // entry, run, run_state, event, amount, serial, refers_to, void_reason
    } casi[] = {
        {0, {"1", "1", "finished", "start", "", "", "", ""}},
        {2, {"3", "1", "finished", "printed", "1234.5678", "4000000124", "", ""}},
        {3, {"4", "1", "finished", "end", "", "", "", ""}},
        {5, {"6", "5", "stopped", "printed", "1000.00", "77", "", ""}},
        {6, {"7", "5", "stopped", "printed", "5.00", "4000000124", "", ""}},
        {7, {"8", "5", "stopped", "end", "", "", "", ""}},
        {8, {"9", "9", "unfinished", "start", "", "", "", ""}},
        {9, {"10", "9", "unfinished", "reprinted", "3855.00", "4000000125", "2", ""}},
        {10, {"11", "", "", "voided", "3855.00", "4000000123", "2", Motivo}},
    };
    for (const auto& c : casi) {
        const QStringList& r = righe[c.riga];
        // Picks the columns in the order of the expected list: 0 to 3, then 13 for the amount, 19
        // for the serial, 20 for the reference and 21 for the reason.
        EXPECT_EQ((QStringList{r[0], r[1], r[2], r[3], r[13], r[19], r[20], r[21]}), c.atteso)
            << "row " << c.riga;
    }
    // A run's start and end say no cheque; the end says its last sheet.
    EXPECT_EQ(righe[0][12], "");
    EXPECT_EQ(righe[0][14], "");
    // Row 7 is entry 8, the end of the run stopped after sheet 1.
    EXPECT_EQ(righe[7][18], "1");
    EXPECT_EQ(righe[6][17], "Unicredit");
    EXPECT_EQ(righe[5][7], "Ufficio-HP");
}

// Filters narrow the rows and may be combined. A filter that matches nothing is no error: the file
// is still written, with its header alone.
TEST_P(ComandiRegistro, ExportRegisterTakesAListAndDaysAndRefusesAMalformedDate) {
    // The day comes from the first entry's own time, in the offset written with it, and not from
    // the clock at this point, which may already be past midnight.
    const QDate oggi = QDateTime::fromString(scritte[0].momento, Qt::ISODateWithMs).date();
    const QString giorno = oggi.toString(Qt::ISODate);
    const QString ieri = oggi.addDays(-1).toString(Qt::ISODate);
    const QString domani = oggi.addDays(1).toString(Qt::ISODate);
    const struct {
        QStringList filtri;
        // The entries expected, by number. List 41 gives runs 1 and 9 and also entry 11, since the
        // voiding of a cheque is shown with the list of that cheque.
        QStringList voci;
    } casi[] = {
        {{"--list", "52"}, {"5", "6", "7", "8"}},
        {{"--from", giorno, "--to", giorno, "--list", "41"}, {"1", "2", "3", "4", "9", "10", "11"}},
        {{"--from", domani}, {}},
        {{"--to", ieri}, {}},
        {{"--from", ieri, "--list", "7"}, {}},
    };
    for (const auto& c : casi) {
        QStringList voci;
        for (const QStringList& r : Esporta(c.filtri))
            voci << r.value(0);
        EXPECT_EQ(voci, c.voci) << c.filtri.join(u' ').toStdString();
    }
    // In turn: a month of one digit, a day that does not exist, another order of the parts, and a
    // valid date with a time after it.
    for (const QString& data : {QStringLiteral("2027-1-04"), QStringLiteral("2027-02-30"),
                                QStringLiteral("04/01/2027"), QStringLiteral("2027-01-04T00:00")}) {
        const QString csv = cartella.Percorso("rifiutato.csv");
        const Esito e = Esegui({"export-register", "--database", archivio, "--from", data, "--csv",
                                csv, "--language", "en"});
        EXPECT_EQ(e.stato, 2) << data.toStdString();
        EXPECT_TRUE(
            e.errori.startsWith("assegni: " + Testo(T::DataAAAAMMGG, Lingua::Inglese).arg("from") +
                                "\nUsage: assegni export-register"))
            << e.errori.toStdString();
        // The date is refused before the output file is created.
        EXPECT_FALSE(QFile::exists(csv));
    }
}

// OUT is written whole or not at all: the archive and what is no regular file are refused, an
// existing file is replaced, and nothing is left beside it.
TEST_P(ComandiRegistro, ExportRegisterReplacesOutWholeAndNeverWritesTheArchive) {
    // A folder of its own, so that the listing below shows what the export left and nothing of the
    // archive.
    const QString csv = cartella.Percorso("uscite/registro.csv");
    QDir().mkpath(cartella.Percorso("uscite"));
    ScriviFile(csv, "vecchio");
    ASSERT_EQ(Esegui({"export-register", "--database", archivio, "--csv", csv}).stato, 0);
    EXPECT_TRUE(LeggiFile(csv).startsWith(IntestazioneCsvRegistro + "\r\n1,1,finished,start,"));
    // Hidden files are listed too, so a temporary file left under a name with a leading dot would
    // be found.
    EXPECT_EQ(QDir(cartella.Percorso("uscite")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"registro.csv"});
    const Esito cartellaComeFile =
        Esegui({"export-register", "--database", archivio, "--csv", cartella.Percorso("uscite")});
    EXPECT_EQ(cartellaComeFile.stato, 1);
    // Just an archive that is a file can be named as the output.
    if (!Server()) {
        const QByteArray prima = LeggiFile(archivio);
        const Esito suArchivio = Esegui({"export-register", "--database", archivio, "--csv",
                                         "./" + QFileInfo(archivio).fileName()});
        EXPECT_EQ(suArchivio.stato, 1);
        EXPECT_TRUE(suArchivio.errori.contains(QFileInfo(archivio).fileName()));
        // The whole content is compared, so a single byte written to the archive before the
        // refusal would show.
        EXPECT_EQ(LeggiFile(archivio), prima);
    }
}

// Checks the untouched register, then alters one amount directly in the database and expects the
// check to name that entry.
TEST_P(ComandiRegistro, VerifyRegisterSaysWholeOrNamesTheRowChanged) {
    const Esito integro = Esegui({"verify-register", "--database", archivio, "--language", "en"});
    EXPECT_EQ(integro.stato, 0) << integro.errori.toStdString();
    // The eleven rows of SetUp, voiding included.
    EXPECT_EQ(integro.uscita, "11 rows, whole\n");
    // Changed behind the program's back, past the engine's refusal.
    if (Server()) {
        // In PostgreSQL the replica role keeps ordinary triggers from firing for the session, so
        // the update gets through. It is set in the same call as the update because it lasts just
        // for that session.
        ServerPostgres& server = ServerPostgres::Condiviso();
        ASSERT_TRUE(server.Sql(
            server.UltimoDatabase(),
            "SET session_replication_role = replica;\nUPDATE RegistroStampe SET Importo = 1 WHERE "
            "Voce = 6;"));
    } else {
        QProcess p;
        // The trigger has to be dropped first, as it would refuse the update. This needs the
        // sqlite3 command on the machine running the tests.
        p.start("sqlite3", {archivio, "DROP TRIGGER RegistroStampe_update; UPDATE RegistroStampe "
                                      "SET Importo = 1 WHERE Voce = 6"});
        // Also false when the command could not be started, so the exit code is looked at just for
        // a process that ran.
        ASSERT_TRUE(p.waitForFinished());
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    const Esito cambiato = Esegui({"verify-register", "--database", archivio, "--language", "it"});
    EXPECT_EQ(cambiato.stato, 1);
    // The result of a failed check goes to standard error alone, so a script reading standard
    // output cannot take it for a count.
    EXPECT_EQ(cambiato.uscita, "");
    EXPECT_EQ(cambiato.errori,
              "assegni: " + Testo(T::VoceModificata, Lingua::Italiano).arg(6) + "\n");
}

// The steps build on each other: the two voidings that succeed add entries 12 and 13, and the
// refusals after them count on entries 2 and 3 being void by then.
TEST_P(ComandiRegistro, VoidChequeVoidsOneFormAndRefusesASerialOfTwoModels) {
    // Adds the task, the archive and the language in front, leaving each call with just the
    // options it is about.
    const auto annulla = [&](const QStringList& argomenti) {
        return Esegui(QStringList{"void-cheque", "--database", archivio, "--language", "en"} +
                      argomenti);
    };
    // Serial 4000000124 went out on a form of each model: which one is the clerk's to say.
    const Esito doppio = annulla({"--serial", "4000000124", "--reason", "rotto"});
    EXPECT_EQ(doppio.stato, 1);
    EXPECT_EQ(doppio.errori, "assegni: " +
                                 Testo(T::SerialeSuPiuModelli, Lingua::Inglese)
                                     .arg("4000000124", "\"Banca d'Italia\", \"Unicredit\"") +
                                 "\n");
    // The model is written in lower case and still finds Unicredit, so the name is matched without
    // regard to case.
    const Esito perModello =
        annulla({"--serial", "4000000124", "--model", "unicredit", "--reason", "rotto"});
    EXPECT_EQ(perModello.stato, 0) << perModello.errori.toStdString();
    // Reading the values in order: entry 7, its serial and model, cheque 2 of list 52, the payee,
    // the amount, and 12 as the number of the new entry.
    EXPECT_EQ(perModello.uscita,
              Testo(T::ModuloAnnullato, Lingua::Inglese)
                      .arg("7", "4000000124", "Unicredit", "2", "52", "Neri", "5.00", "12") +
                  "\n");
    // An entry number points to one form, so no model is needed, although entry 3 carries the same
    // serial that was ambiguous above.
    const Esito perVoce = annulla({"--entry", "3", "--reason", "macchiato"});
    EXPECT_EQ(perVoce.stato, 0) << perVoce.errori.toStdString();
    EXPECT_TRUE(perVoce.uscita.contains("entry 13 of the register"));
    // What is voided stays voided, once.
    const struct {
        // Entry 4 is the end of run 1 and so no printed form; entry 99 lies past the last one.
        // Serial 4000000123 was voided in SetUp and is answered as not printed, while the same
        // state asked for by entry is answered as already voided.
        QStringList argomenti;
        // 1 where the register does not allow the voiding, 2 where the options are wrong: no
        // reason, both a serial and an entry, or a serial that is no number.
        int stato;
        QString errori;
    } rifiuti[] = {
        {{"--entry", "3", "--reason", "x"},
         1,
         Testo(T::ModuloGiaAnnullato, Lingua::Inglese).arg(3)},
        {{"--serial", "4000000123", "--reason", "x"},
         1,
         Testo(T::SerialeNonStampato, Lingua::Inglese).arg(4000000123LL)},
        {{"--entry", "4", "--reason", "x"}, 1, Testo(T::VoceNonStampa, Lingua::Inglese).arg(4)},
        {{"--entry", "99", "--reason", "x"}, 1, Testo(T::VoceInesistente, Lingua::Inglese).arg(99)},
        {{"--serial", "77"}, 2, Testo(T::OpzioneObbligatoria, Lingua::Inglese).arg("--reason")},
        {{"--serial", "77", "--entry", "6", "--reason", "x"},
         2,
         Testo(T::OpzioneObbligatoria, Lingua::Inglese).arg("--serial | --entry")},
        {{"--serial", "7x", "--reason", "x"},
         2,
         Testo(T::NumeroDa1, Lingua::Inglese).arg("serial")},
    };
    for (const auto& r : rifiuti) {
        const Esito e = annulla(r.argomenti);
        EXPECT_EQ(e.stato, r.stato) << r.argomenti.join(u' ').toStdString();
        // Just the beginning is compared, which leaves room for a usage text after the message.
        EXPECT_TRUE(e.errori.startsWith("assegni: " + r.errori + "\n")) << e.errori.toStdString();
    }
    const QList<QStringList> righe = Esporta({});
    // 11 entries from SetUp and the 2 voidings: none of the refusals added a row.
    ASSERT_EQ(righe.size(), 13);
    EXPECT_EQ((QStringList{righe[11][3], righe[11][20], righe[11][21]}),
              (QStringList{"voided", "7", "rotto"}));
    EXPECT_EQ((QStringList{righe[12][3], righe[12][20], righe[12][21]}),
              (QStringList{"voided", "3", "macchiato"}));
}

// The report of what the filters show, in either language: each run's state, the unfinished
// run's warning, the count and the total of the amounts printed and not voided.
TEST_P(ComandiRegistro, PrintRegisterWritesTheReportInEitherLanguage) {
    const struct {
        const char* lingua;
        Lingua l;
        // Four forms count: entries 3, 6, 7 and 10, that is 1234.5678 + 1000.00 + 5.00 + 3855.00 =
        // 6094.5678. Entry 2 is left out because it was voided. The separators follow the
        // language.
        const char* totale;
    } casi[] = {{"it", Lingua::Italiano, "6.094,5678"}, {"en", Lingua::Inglese, "6,094.5678"}};
    for (const auto& c : casi) {
        const QString pdf = cartella.Percorso(QStringLiteral("registro-%1.pdf").arg(c.lingua));
        const Esito e = Esegui(
            {"print-register", "--database", archivio, "--pdf", pdf, "--language", c.lingua}, [] {
                QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
                // The offscreen platform lets the child lay out the PDF on a machine without a
                // display.
                a.insert("QT_QPA_PLATFORM", "offscreen");
                return a;
            }());
        ASSERT_EQ(e.stato, 0) << e.errori.toStdString();
        // Text taken from a PDF breaks where the page does. Reducing every run of white space to
        // one blank, here and in the expected text, keeps a wrapped sentence from being missed.
        const QString testo = TestoPdf(pdf).simplified();
        for (const QString& atteso :
             {Testo(T::TitoloRegistro, c.l), Testo(T::EsecuzioneFinita, c.l),
              Testo(T::EsecuzioneFermata, c.l).arg(1), Testo(T::EsecuzioneIncompiuta, c.l),
              Testo(T::StampatiNonAnnullati, c.l).arg("4", c.totale), QStringLiteral("4000000125"),
              Testo(T::PaginaDi, c.l).arg(1).arg(1)})
            EXPECT_TRUE(testo.contains(atteso.simplified()))
                << c.lingua << ": " << atteso.toStdString() << "\n"
                << testo.toStdString();
        // Looked at as a page.
        QProcess p;
        // chopped(4) takes off .pdf, and with -singlefile the tool adds just .png, without a page
        // number, so the name of the image is known.
        p.start("pdftoppm", {"-png", "-r", "100", "-singlefile", pdf, pdf.chopped(4)});
        ASSERT_TRUE(p.waitForFinished(30000));
        // An image that is missing or cannot be decoded loads as null, so this covers both.
        EXPECT_FALSE(QImage(pdf.chopped(4) + ".png").isNull());
        // Optional: when the variable names a folder, the page is copied there to be looked at.
        // The copy does not replace an existing file, and its result does not affect the test.
        if (const QByteArray dove = qgetenv("ASSEGNI_SCHERMATE"); !dove.isEmpty())
            QFile::copy(pdf.chopped(4) + ".png",
                        QString::fromLocal8Bit(dove) +
                            QStringLiteral("/registro-%1-%2.png")
                                .arg(c.lingua, Server() ? "server" : "file"));
    }
    // A filter shows only its rows, and counts only theirs.
    const QString pdf = cartella.Percorso("affitti.pdf");
    ASSERT_EQ(Esegui({"print-register", "--database", archivio, "--list", "52", "--pdf", pdf,
                      "--language", "en"})
                  .stato,
              0);
    const QString testo = TestoPdf(pdf).simplified();
    // List 52 has two cheques, 1000.00 + 5.00 = 1,005.00.
    EXPECT_TRUE(
        testo.contains(Testo(T::StampatiNonAnnullati, Lingua::Inglese).arg("2", "1,005.00")))
        << testo.toStdString();
    // This serial belongs to the reprint on list 41, so finding it would mean that the filter let
    // other rows in.
    EXPECT_FALSE(testo.contains("4000000125"));

    // A run longer than a page: every page says again which run it is and that it never ended.
    {
        // The inner block ends the connection's life before the program is started on the same
        // archive.
        const Connessione db = Connessione::Apri(archivio);
        VoceRegistro inizio;
        inizio.evento = EventoRegistro::Inizio;
        inizio.elenco = 63;
        inizio.modello = QStringLiteral("Lungo");
        QList<VoceRegistro> stampe;
        // 150 cheques of 10000 ten-thousandths, 1.00 each, give the total of 150.00 expected below
        // and enough rows for three pages.
        for (int i = 1; i <= 150; ++i)
            stampe << Stampa(inizio, 2000 + i, i, QStringLiteral("Payee %1").arg(i), 10000, i, i);
        // SetUp left eleven entries, so this start becomes entry 12 and the report calls it Run
        // 12. With no outcome it has no end entry.
        Esecuzione(db, inizio, stampe, {}, 0);
    }
    const QString lungo = cartella.Percorso("lungo.pdf");
    ASSERT_EQ(Esegui({"print-register", "--database", archivio, "--list", "63", "--pdf", lungo,
                      "--language", "en"})
                  .stato,
              0);
    const QString pagine = TestoPdf(lungo);
    // Three pages and three headings: the heading and the warning are each expected once on every
    // page, not just where the run begins.
    EXPECT_EQ(pagine.count("Run 12, model Lungo"), 3) << pagine.toStdString();
    EXPECT_EQ(pagine.count(Testo(T::EsecuzioneIncompiuta, Lingua::Inglese)), 3);
    EXPECT_TRUE(pagine.contains("Page 3 of 3"));
    EXPECT_TRUE(
        pagine.contains(Testo(T::StampatiNonAnnullati, Lingua::Inglese).arg("150", "150.00")));
}

} // namespace
