#pragma once

// An empty archive with the three tables on either engine, for tests whose body is the same on
// both: a file in the test's temporary folder, or a new database on the tests' own server.
#include "CartellaTemporanea.h"
#include "ServerPostgres.h"
#include "archive/Connessione.h"
#include "archive/CopiaArchivio.h"
#include "archive/Dimostrazione.h"
#include "archive/Indirizzi.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

enum class MotoreProva { File, Server };

inline void PrintTo(MotoreProva m, std::ostream* os) {
    *os << (m == MotoreProva::File ? "File" : "Server");
}

// Test names read .../File and .../Server.
inline std::string NomeMotore(const ::testing::TestParamInfo<MotoreProva>& info) {
    return info.param == MotoreProva::File ? "File" : "Server";
}

#define ENTRAMBI_I_MOTORI(suite)                                                                   \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Entrambi, suite, ::testing::Values(MotoreProva::File, MotoreProva::Server), NomeMotore)

// Where a new empty archive is: a path named `nome` in `cartella`, or a server URI. Empty (with
// a failure recorded) when the server could not start.
inline QString NuovoArchivioProva(MotoreProva motore, const CartellaTemporanea& cartella,
                                  const QString& nome = QStringLiteral("archivio.mdb")) {
    QString indirizzo = cartella.Percorso(nome);
    if (motore == MotoreProva::Server) {
        ServerPostgres& server = ServerPostgres::Condiviso();
        if (!server.Avviato()) {
            ADD_FAILURE() << "no test server: " << server.Errore().toStdString();
            return {};
        }
        indirizzo = server.NuovoDatabase();
    }
    CreaArchivioVuoto(indirizzo);
    return indirizzo;
}

// The demo archive made in `cartella`'s folder `sotto` ("" for the folder itself); on the server,
// copied whole into a new database, whose URI is returned (the demo's files stay in the folder).
inline QString DimostrazioneProva(MotoreProva motore, const CartellaTemporanea& cartella,
                                  const QString& sotto = QStringLiteral("demo")) {
    const QString demo = CreaDimostrazione(cartella.Percorso(sotto));
    if (motore == MotoreProva::File)
        return demo;
    ServerPostgres& server = ServerPostgres::Condiviso();
    if (!server.Avviato()) {
        ADD_FAILURE() << "no test server: " << server.Errore().toStdString();
        return {};
    }
    const QString uri = server.NuovoDatabase();
    CopiaArchivio(Connessione::Apri(demo), uri);
    return uri;
}

// An archive as the release before the print register made it, at `indirizzo` (a new file, or
// an empty server database): the three tables, version 1, list 41 "Paghe" holding cheque 907,
// number 3.
inline void ArchivioPrimaDelRegistro(const QString& indirizzo) {
    Connessione db = Connessione::Crea(indirizzo);
    Transazione t(db);
    CreaTipiAssegni(db);
    CreaElenchi(db);
    CreaDettaglioElenco(db);
    if (!IndirizzoServer(indirizzo))
        db.Esegui(QStringLiteral("PRAGMA user_version = 1"));
    db.Esegui(QStringLiteral("INSERT INTO Elenchi (Indice, Descrizione) VALUES (41, 'Paghe')"));
    db.Esegui(QString::fromUtf8(
        "INSERT INTO DettaglioElenco (Indice, Elenco, Ordinale, Importo, Data, Città, "
        "Intestazione, Firma, Causa) VALUES (907, 41, 3, 3855000, '2026-12-20 00:00:00', "
        "'Milano', 'Rossi & Figli', 'M. Bianchi', 'Fatt. 12')"));
    t.Conferma();
}

// A day's run in the register: its start, two cheques of list 41 with serials on sheet 1, its
// end. Returns the rows written after the start.
inline QList<VoceRegistro> EsecuzioneDiProva(const Connessione& db) {
    VoceRegistro inizio;
    inizio.evento = EventoRegistro::Inizio;
    inizio.elenco = 41;
    inizio.descrizioneElenco = QStringLiteral("Paghe");
    inizio.modello = QStringLiteral("Banca d'Italia");
    inizio.chiaveModello = 12;
    inizio.destinazione = QStringLiteral("/tmp/paghe.pdf");
    const qint64 run = AggiungiAlRegistro(db, {inizio}).first().voce;
    QList<VoceRegistro> foglio;
    for (int i = 0; i < 2; ++i) {
        VoceRegistro v = inizio;
        v.evento = EventoRegistro::Stampato;
        v.esecuzione = run;
        v.chiaveAssegno = 907 + i;
        v.assegno = 3 + i;
        v.intestazione = QStringLiteral("Rossi & Figli");
        v.importo = 3855000 + i;
        v.data = QStringLiteral("2026-12-20 00:00:00");
        v.citta = QString::fromUtf8("Città di Castello");
        v.causa = QStringLiteral("Fatt. 12");
        v.foglio = 1;
        v.seriale = 4000000123LL + i;
        foglio << v;
    }
    QList<VoceRegistro> scritte = AggiungiAlRegistro(db, foglio);
    VoceRegistro fine = inizio;
    fine.evento = EventoRegistro::Fine;
    fine.esecuzione = run;
    fine.foglio = 1;
    fine.esito = EsitoFinita;
    scritte << AggiungiAlRegistro(db, {fine});
    return scritte;
}
