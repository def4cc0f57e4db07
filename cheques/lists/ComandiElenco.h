#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class Connessione;
class QWidget;

// The list buttons of the main window. Each takes the text of its list box and says what the
// box and the description beside it show afterwards.

// What the main window's list box and its description show after a command.
struct EsitoComandoElenco {
    bool fuoco = false;  // the focus back into the box
    bool svuota = false; // the box and the description emptied
    // The description beside the box, as the list has it now.
    std::optional<QString> descrizione;
    bool operator==(const EsitoComandoElenco&) const = default;

    static EsitoComandoElenco Fuoco() {
        EsitoComandoElenco e;
        e.fuoco = true;
        return e;
    }
};

// Each works on `archivio`, the main window's open archive.
// New list: the new-list dialog, then the compilation window of the new list.
EsitoComandoElenco ComandoNuovoElenco(const Connessione& archivio, QWidget* finestra);
// Modify list: the description dialog, then the compilation window; afterwards the
// description the list has.
EsitoComandoElenco ComandoModificaElenco(const Connessione& archivio, const QString& testo,
                                         QWidget* finestra);
// Copy list: the copy dialog on the list named, which must exist (T::CodiceInesistente).
EsitoComandoElenco ComandoCopiaElenco(const Connessione& archivio, const QString& testo,
                                      QWidget* finestra);
// Delete list, after a question, through the main window's connection `db`; the box and its
// description are emptied afterwards. A list that does not exist: T::CodiceInesistente, nothing
// changes.
EsitoComandoElenco ComandoCancellaElenco(const Connessione& db, const QString& testo);
