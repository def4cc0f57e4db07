#pragma once

#include "archive/Schema.h"

#include <QString>

class Connessione;
class QComboBox;
class QWidget;

// The model catalogue behind the main window's three model buttons. `modelli` is the main
// window's model box: the operations read its text and rebuild its list; `vista` is the main
// window's connection.

// New model: the description dialog, then the layout editor.
void NuovoModello(QComboBox* modelli, QWidget* genitore);
// Rename the model named in the box, then its layout.
void ModificaModello(const Connessione& vista, QComboBox* modelli, QWidget* genitore);
// Delete the model named in the box, after a question.
void CancellaModello(const Connessione& vista, QComboBox* modelli);

// Rebuilds the list of the box from the archive, its text empty. `avvisaVuota`: an archive
// with no model is reported with the stop icon (text 15 and " 'TipiAssegni'").
void RicaricaModelli(QComboBox* modelli, const Connessione& db, bool avvisaVuota);
// Shows the description in the box, as its item when the list holds it.
void MostraModello(QComboBox* modelli, const QString& descrizione);

// A description a model may have: at most LunghezzaDescrizione characters, trimmed.
