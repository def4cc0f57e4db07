#pragma once

#include <QString>
#include <stdexcept>

// The one error type of the record store. Each command catches it at its top and shows
// the stop-icon message; what was written before the failure stays written.
class ErroreArchivio : public std::runtime_error {
public:
    explicit ErroreArchivio(const QString& messaggio)
        : std::runtime_error(messaggio.toStdString()), testo(messaggio) {}
    const QString& Testo() const { return testo; }

private:
    QString testo;
};
