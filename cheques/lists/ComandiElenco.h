#pragma once

#include <QtGlobal>
#include <optional>

class Connessione;
class QLabel;
class QLineEdit;
class QWidget;

// The list buttons of the main window. `txtElencoAssegni` is its list box,
// `lblDecodElenco` the description beside it.

// The list number in the box; when there is none, its message (text 59 for a blank box, 13
// for a text that is not a whole number) and the focus back into the box.
std::optional<qint32> ElencoIndicato(QLineEdit* txtElencoAssegni);

// New list: the new-list dialog, then the compilation window of the new list.
void ComandoNuovoElenco(QWidget* finestra);
// Modify list: the description dialog, then the compilation window; the label shows the
// description the list has afterwards.
void ComandoModificaElenco(QLineEdit* txtElencoAssegni, QLabel* lblDecodElenco, QWidget* finestra);
// Copy list: the copy dialog on the list named, which must exist (text 13).
void ComandoCopiaElenco(QLineEdit* txtElencoAssegni, QWidget* finestra);
// Delete list, after a question, through the main window's connection `db`; the box and
// the label are emptied afterwards. A list that does not exist: text 13, nothing changes.
void ComandoCancellaElenco(const Connessione& db, QLineEdit* txtElencoAssegni,
                           QLabel* lblDecodElenco);
