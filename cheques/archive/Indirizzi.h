#pragma once

#include <QString>
#include <functional>
#include <optional>

// Where an archive is: a file's path, or a libpq connection string that names a database on a
// server, as a URI ("postgresql://…" or "postgres://…") or as libpq's "key=value" pairs
// ("host=… dbname=…").

// Whether the text names an archive on a server rather than a file.
bool IndirizzoServer(const QString& testo);

// Whether a server address carries a password (in its user part or as a parameter): such an
// address is never written anywhere by the program.
bool IndirizzoConPassword(const QString& indirizzo);

// Whether libpq reads the text as a connection URI; the reason in `errore` when not.
bool IndirizzoValido(const QString& indirizzo, QString* errore = nullptr);

// What libpq reads from a server address, among its parameters; nothing (and libpq's reason in
// `errore`) when it cannot read the text.
struct ParametriIndirizzo {
    QString dbname, host, user, password;
};
std::optional<ParametriIndirizzo> LeggiIndirizzo(const QString& indirizzo,
                                                 QString* errore = nullptr);

// Asked for the password when the server wants one and neither the address, libpq's password
// file nor its environment gives it: `server` says which server and user, for the question.
// Nothing is Cancel.
using RichiestaPassword = std::function<std::optional<QString>(const QString& server)>;
void ImpostaRichiestaPassword(RichiestaPassword richiesta);
const RichiestaPassword& RichiestaPasswordAttuale();
