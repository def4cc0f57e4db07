#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the program; the record store, the printer and the command line
// derive theirs from it. It carries the program's own words, in the user's language, and the
// words of the engine that failed (SQLite, the printer, the file system), when there are any.
// Each command catches it at its top and shows the stop-icon message; what was written before
// the failure stays written.
class Errore : public std::runtime_error {
public:
    explicit Errore(const QString& testo, const QString& dettaglio = {})
        : std::runtime_error(Unisci(testo, dettaglio).toStdString()), testo(testo),
          dettaglio(dettaglio) {}

    // What the user reads: the program's words, then the engine's on a second line.
    QString Messaggio() const { return Unisci(testo, dettaglio); }
    const QString& Testo() const { return testo; }
    const QString& Dettaglio() const { return dettaglio; }

private:
    static QString Unisci(const QString& testo, const QString& dettaglio) {
        if (dettaglio.isEmpty())
            return testo;
        if (testo.isEmpty())
            return dettaglio;
        return testo + u'\n' + dettaglio;
    }

    QString testo;
    QString dettaglio;
};
