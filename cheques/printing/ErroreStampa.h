#pragma once

#include <QString>
#include <stdexcept>

// A failure of the printer or of the output file. Caught at the top of each print command
// like ErroreArchivio.
class ErroreStampa : public std::runtime_error {
public:
    explicit ErroreStampa(const QString& messaggio)
        : std::runtime_error(messaggio.toStdString()), testo(messaggio) {}
    const QString& Testo() const { return testo; }

private:
    QString testo;
};
