#pragma once

// An empty archive with the three tables on either engine, for tests whose body is the same on
// both: a file in the test's temporary folder, or a new database on the tests' own server.
#include "CartellaTemporanea.h"
#include "ServerPostgres.h"
#include "archive/Connessione.h"
#include "archive/CopiaArchivio.h"
#include "archive/Dimostrazione.h"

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
