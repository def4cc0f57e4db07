#pragma once

#include "archive/LavoroInCorso.h"
#include "lists/ImportaElenco.h"

#include <QString>

// An import run on a thread of its own (see LavoroInCorso): the window that starts it keeps
// drawing and answering, its Annulla above all, while the file is read; a cancelled import
// stores nothing.
class ImportazioneInCorso : public LavoroInCorso {
    Q_OBJECT
public:
    using LavoroInCorso::LavoroInCorso;

    // Opens a connection of its own on the archive `archivio` names (raising ErroreArchivio as
    // Connessione::Apri does) and starts the import on it; the steps are those of a gauge of
    // `massimo` (PassiIndicatore). Once only.
    void Avvia(const QString& archivio, const RichiestaImportazione& richiesta, int massimo);
    // The cheques a completed import added.
    int Aggiunti() const { return Risultato(); }
};
