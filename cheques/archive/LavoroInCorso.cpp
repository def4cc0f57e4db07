/*
 * Runs one function on a thread of its own and brings its steps and its end back to the thread
 * this object lives on. Avvia opens the connection and starts the thread; each step passes through
 * Misura, and a changed gauge value goes to Mostra, which posts Passo and sleeps until it has been
 * delivered. A stop is only a flag, met at the next step, where an exception unwinds the work. The
 * outcome is posted last, so Finita follows each Passo.
 */
#include "archive/LavoroInCorso.h"

#include "archive/Connessione.h"
#include "base/Errore.h"
#include "base/Testi.h"

#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <exception>

LavoroInCorso::LavoroInCorso(QObject* parent) : QObject(parent) {}

LavoroInCorso::~LavoroInCorso() {
    if (!filo)
        return;
    // Annulla must come before the wait: the work may be asleep in Mostra, and no events run here
    // to wake it.
    Annulla();
    filo->wait();
}

LavoroInCorso::Misura LavoroInCorso::Proporzionale(int massimo) {
    // Only a step the gauge shows is worth a trip to the window.
    return [massimo, mostrato = -1](qint64 fatti, qint64 totale) mutable -> std::optional<int> {
        // With massimo 100, step 30 of 120 gives 25; step 31 also gives 25, so nothing is shown. A
        // total of zero gives 0, and steps beyond the total stay at massimo.
        const int v = totale <= 0 ? 0 : int(std::min(fatti, totale) * massimo / totale);
        if (v == mostrato)
            return std::nullopt;
        mostrato = v;
        return v;
    };
}

void LavoroInCorso::Avvia(const QString& archivio, Lavoro lavoro, Misura misura) {
    auto db = std::make_shared<Connessione>(Connessione::Apri(archivio));
    filo.reset(QThread::create([this, db, lavoro = std::move(lavoro), misura]() mutable {
        Fine esito = Fine::Fallita;
        QString messaggio;
        int fatto = 0;
        try {
            fatto = lavoro(*db, [&](qint64 fatti, qint64 totale) {
                if (fermata)
                    throw LavoroAnnullato();
                if (const std::optional<int> v = misura(fatti, totale)) {
                    Mostra(*v);
                    if (fermata)
                        throw LavoroAnnullato();
                }
            });
            esito = Fine::Completata;
        } catch (const LavoroAnnullato&) {
            esito = Fine::Annullata;
        } catch (const ::Errore& e) {
            messaggio = e.Messaggio();
        } catch (const std::exception& e) {
            messaggio = QString::fromLocal8Bit(e.what());
        }
        // Closed on the thread that used it.
        db->Chiudi();
        QMetaObject::invokeMethod(
            this,
            [this, esito, messaggio, fatto] {
                fine = esito;
                errore = messaggio;
                risultato = fatto;
                finita = true;
                emit Finita();
            },
            Qt::QueuedConnection);
    }));
    filo->start();
}

void LavoroInCorso::Mostra(int valore) {
    {
        // Cleared before posting, or the previous step's true would end the wait at once.
        const std::lock_guard<std::mutex> l(attesa);
        mostrato = false;
    }
    QMetaObject::invokeMethod(
        this,
        [this, valore] {
            emit Passo(valore);
            {
                const std::lock_guard<std::mutex> l(attesa);
                mostrato = true;
            }
            risveglio.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(attesa);
    risveglio.wait(l, [this] { return mostrato || fermata; });
}

void LavoroInCorso::Annulla() {
    {
        // The flag is atomic, yet set under the mutex: otherwise it could change between Mostra's
        // check and its sleep, and the wake-up would be lost.
        const std::lock_guard<std::mutex> l(attesa);
        fermata = true;
    }
    risveglio.notify_all();
}

LavoroInCorso::Fine LavoroInCorso::Attendi() {
    if (!finita) {
        QEventLoop ciclo;
        connect(this, &LavoroInCorso::Finita, &ciclo, &QEventLoop::quit);
        ciclo.exec();
    }
    return fine;
}
