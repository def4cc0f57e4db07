#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class Connessione;
class QThread;

// What a step raises once the clerk has asked the work to stop. It is no failure: the work's
// transaction is rolled back, its file thrown away, and nothing of it is kept.
struct LavoroAnnullato {};

// Long work on the archive (an import, the copy of a list, a report) run on a thread of its
// own, so that the window that starts it keeps drawing and answering, its Cancel above all.
// The thread works on a connection of its own, opened on the caller's thread (where a server
// may ask for a password) and handed over whole: no connection is ever used by two threads at
// once. Each step of the gauge reaches the caller's thread as Passo, and the work waits until it
// has been shown there: a cancel asked for while a step is shown is met before the next step.
class LavoroInCorso : public QObject {
    Q_OBJECT
public:
    enum class Fine { Completata, Annullata, Fallita };
    // How far the work is: `fatti` of `totale`. Raises LavoroAnnullato once a stop was asked.
    using Avanzamento = std::function<void(qint64 fatti, qint64 totale)>;
    // The work, on its own connection; what it returns is Risultato's.
    using Lavoro = std::function<int(const Connessione& db, const Avanzamento& avanzamento)>;

    explicit LavoroInCorso(QObject* parent = nullptr);
    // Cancels work still running and waits for its thread.
    ~LavoroInCorso() override;

    // The gauge's value for a step, or nothing when the gauge stays as it is.
    using Misura = std::function<std::optional<int>(qint64 fatti, qint64 totale)>;
    // A gauge from 0 to `massimo`, in proportion.
    static Misura Proporzionale(int massimo);

    // Opens a connection of its own on the archive `archivio` names (raising ErroreArchivio as
    // Connessione::Apri does) and starts the work on it; `misura` turns its steps into the
    // gauge's. Once only.
    void Avvia(const QString& archivio, Lavoro lavoro, Misura misura);
    // Asks the work to stop at its next step. Work already past its last step ends as
    // completed.
    void Annulla();
    bool Annullando() const { return fermata; }
    // Runs the caller's events (its windows keep drawing and answering) until the work has
    // ended, and says how it ended.
    Fine Attendi();
    // The message of failed work.
    const QString& Errore() const { return errore; }
    // What completed work returned.
    int Risultato() const { return risultato; }

signals:
    // A new value of the gauge.
    void Passo(int valore);
    void Finita();

private:
    // On the work's thread: shows the step, waiting until it has been shown or the work is to
    // stop.
    void Mostra(int valore);

    std::unique_ptr<QThread> filo;
    std::atomic<bool> fermata = false;
    std::mutex attesa;
    std::condition_variable risveglio;
    bool mostrato = false;
    // Written by the work's thread before Finita is sent, read after it.
    bool finita = false;
    Fine fine = Fine::Fallita;
    QString errore;
    int risultato = 0;
};
