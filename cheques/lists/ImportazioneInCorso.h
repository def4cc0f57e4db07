#pragma once

#include "lists/ImportaElenco.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

class QThread;

// The import stopped at the clerk's request: nothing of it is stored.
class ImportazioneAnnullata : public ErroreImportazione {
public:
    ImportazioneAnnullata();
};

// An import run on a thread of its own, so that the window that starts it keeps drawing and
// answering (its Annulla above all) while the file is read. The thread works on a connection
// of its own, opened on the caller's thread (where a server may ask for a password) and
// handed over whole: no connection is ever used by two threads at once. Each step of the
// gauge reaches the caller's thread as Passo, and the import waits until it has been shown
// there: a cancel asked for while a step is shown is met before another line is read.
class ImportazioneInCorso : public QObject {
    Q_OBJECT
public:
    enum class Fine { Completata, Annullata, Fallita };

    explicit ImportazioneInCorso(QObject* parent = nullptr);
    // Cancels an import still running and waits for its thread.
    ~ImportazioneInCorso() override;

    // Opens a connection of its own on the archive `archivio` names (raising ErroreArchivio as
    // Connessione::Apri does) and starts the import on it; the steps are those of a gauge of
    // `massimo` (PassiIndicatore). Once only.
    void Avvia(const QString& archivio, const RichiestaImportazione& richiesta, int massimo);
    // Asks the import to stop before its next line; it then stores nothing. One whose rows are
    // being confirmed already ends as completed.
    void Annulla();
    bool Annullando() const { return fermata; }
    // Runs the caller's events (its windows keep drawing and answering) until the import has
    // ended, and says how it ended.
    Fine Attendi();
    // The message of a failed import.
    const QString& Errore() const { return errore; }
    // The cheques a completed import added.
    int Aggiunti() const { return aggiunti; }

signals:
    // A new value of the gauge.
    void Passo(int valore);
    void Finita();

private:
    // On the import's thread: shows the step, waiting until it has been shown or the import is
    // to stop.
    void Mostra(int valore);

    std::unique_ptr<QThread> filo;
    std::atomic<bool> fermata = false;
    std::mutex attesa;
    std::condition_variable risveglio;
    bool mostrato = false;
    // Written by the import's thread before Finita is sent, read after it.
    bool finita = false;
    Fine fine = Fine::Fallita;
    QString errore;
    int aggiunti = 0;
};
