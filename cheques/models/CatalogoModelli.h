#pragma once

#include "archive/Schema.h"

#include <QString>
#include <optional>

class Connessione;
class QWidget;

// The model catalogue behind the main window's three model buttons. Each operation takes the
// text of the main window's model box and says what the box shows afterwards; `vista` is the
// main window's connection.

// What the main window's model box shows after an operation.
struct EsitoModelli {
    bool fuoco = false;    // the focus back into the box
    bool ricarica = false; // its list read again from the archive, its text empty
    // With the list read again: an archive with no model is reported with the stop icon.
    bool avvisaVuota = false;
    std::optional<QString> mostra; // then the box shows this model
    bool operator==(const EsitoModelli&) const = default;

    static EsitoModelli Fuoco() {
        EsitoModelli e;
        e.fuoco = true;
        return e;
    }
    static EsitoModelli Ricarica(bool avvisaVuota, std::optional<QString> mostra = std::nullopt) {
        EsitoModelli e;
        e.ricarica = true;
        e.avvisaVuota = avvisaVuota;
        e.mostra = std::move(mostra);
        return e;
    }
};

// New model in the open archive: the description dialog, then the layout editor.
EsitoModelli NuovoModello(const Connessione& archivio, QWidget* genitore);
// Rename the model named, then its layout.
EsitoModelli ModificaModello(const Connessione& vista, const QString& testo, QWidget* genitore);
// Delete the model named, after a question.
EsitoModelli CancellaModello(const Connessione& vista, const QString& testo);

// A description a model may have: at most LunghezzaDescrizione characters, trimmed.
