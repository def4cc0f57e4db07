#include "lists/ImportazioneInCorso.h"

#include "archive/Connessione.h"
#include "base/Testi.h"

#include <QEventLoop>
#include <QThread>
#include <exception>

ImportazioneAnnullata::ImportazioneAnnullata()
    : ErroreImportazione(::Testo(T::ImportazioneAnnullata)) {}

ImportazioneInCorso::ImportazioneInCorso(QObject* parent) : QObject(parent) {}

ImportazioneInCorso::~ImportazioneInCorso() {
    if (!filo)
        return;
    Annulla();
    filo->wait();
}

void ImportazioneInCorso::Avvia(const QString& archivio, const RichiestaImportazione& richiesta,
                                int massimo) {
    auto db = std::make_shared<Connessione>(Connessione::Apri(archivio));
    filo.reset(QThread::create([this, db, richiesta, massimo] {
        PassiIndicatore passi(massimo);
        Fine esito = Fine::Fallita;
        QString messaggio;
        int righe = 0;
        try {
            righe = ImportaElenco(*db, richiesta, [&](qint64 letti, qint64 totale) {
                if (fermata)
                    throw ImportazioneAnnullata();
                if (const std::optional<int> v = passi.Passo(letti, totale)) {
                    Mostra(*v);
                    if (fermata)
                        throw ImportazioneAnnullata();
                }
            });
            esito = Fine::Completata;
        } catch (const ImportazioneAnnullata&) {
            esito = Fine::Annullata;
        } catch (const ::Errore& e) {
            messaggio = e.Messaggio();
        } catch (const std::exception& e) {
            messaggio = Testo(T::ErroreImportazione) + u'\n' + QString::fromLocal8Bit(e.what());
        }
        // Closed on the thread that used it.
        db->Chiudi();
        QMetaObject::invokeMethod(
            this,
            [this, esito, messaggio, righe] {
                fine = esito;
                errore = messaggio;
                aggiunti = righe;
                finita = true;
                emit Finita();
            },
            Qt::QueuedConnection);
    }));
    filo->start();
}

void ImportazioneInCorso::Mostra(int valore) {
    {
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

void ImportazioneInCorso::Annulla() {
    {
        const std::lock_guard<std::mutex> l(attesa);
        fermata = true;
    }
    risveglio.notify_all();
}

ImportazioneInCorso::Fine ImportazioneInCorso::Attendi() {
    if (!finita) {
        QEventLoop ciclo;
        connect(this, &ImportazioneInCorso::Finita, &ciclo, &QEventLoop::quit);
        ciclo.exec();
    }
    return fine;
}
