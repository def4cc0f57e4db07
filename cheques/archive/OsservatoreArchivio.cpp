#include "archive/OsservatoreArchivio.h"

#include "Motore.h"
#include "archive/ErroreArchivio.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>

namespace {

// How often the archive is looked at; and the longest wait between two attempts to make a
// lost connection again, in looks.
constexpr int IntervalloMs = 1000;
constexpr int PausaMassima = 32;

} // namespace

// The watching of one connection, shared by its watchers.
class OsservatoreArchivio::Nucleo {
public:
    explicit Nucleo(std::shared_ptr<motore::Motore> motore_) : motore(std::move(motore_)) {
        // The connection closing its socket, or opening a new one: the notifier goes with the
        // old one, before it is closed.
        motore->SeguiDescrittore([this] { TogliAvvisi(); });
        visto = motore->Cambiamenti();
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { Guarda(true); });
        timer.start(IntervalloMs);
    }
    ~Nucleo() {
        motore->SeguiDescrittore({});
        TogliAvvisi();
    }
    Nucleo(const Nucleo&) = delete;
    Nucleo& operator=(const Nucleo&) = delete;

    // The one of the engine, made at the first watcher.
    static std::shared_ptr<Nucleo> Di(const std::shared_ptr<motore::Motore>& motore) {
        std::weak_ptr<Nucleo>& voce = Nuclei()[motore.get()];
        std::shared_ptr<Nucleo> n = voce.lock();
        if (!n) {
            n = std::make_shared<Nucleo>(motore);
            voce = n;
        }
        return n;
    }
    static void Dimentica(motore::Motore* motore) {
        const auto voce = Nuclei().constFind(motore);
        if (voce != Nuclei().constEnd() && voce->expired())
            Nuclei().erase(voce);
    }

    void Aggiungi(OsservatoreArchivio* o) { osservatori << o; }
    void Togli(OsservatoreArchivio* o) { osservatori.removeAll(o); }
    motore::Motore* Motore() const { return motore.get(); }

    void Guarda(bool allaScadenza) {
        std::optional<quint64> ora = motore->Cambiamenti();
        if (!ora) {
            TogliAvvisi();
            if (!allaScadenza || --attesa > 0)
                return;
            if (!motore->Ricollega()) {
                pausa = std::min(pausa * 2, PausaMassima);
                attesa = pausa;
                return;
            }
            ora = motore->Cambiamenti();
            if (!ora)
                return;
        }
        pausa = 1;
        attesa = 0;
        if (!avvisi && motore->DescrittoreAvvisi() >= 0) {
            avvisi = new QSocketNotifier(motore->DescrittoreAvvisi(), QSocketNotifier::Read);
            QObject::connect(avvisi, &QSocketNotifier::activated, avvisi, [this] {
                // Taken now; the notifier waits while the connection is in a transaction,
                // whose notices stay unread until it ends.
                avvisi->setEnabled(false);
                Guarda(false);
                if (avvisi && !motore->InTransazione())
                    avvisi->setEnabled(true);
            });
        } else if (avvisi && allaScadenza && !motore->InTransazione()) {
            avvisi->setEnabled(true);
        }
        if (visto && *ora == *visto)
            return;
        const bool nuovo = visto.has_value();
        visto = ora;
        if (!nuovo)
            return;
        // Told from the event loop, never from the timer's or the notifier's own signal: a
        // window that closes on a refresh may take the last watcher, and this, with it. Many
        // notices before the loop comes round make one refresh.
        if (*inCoda)
            return;
        *inCoda = true;
        QList<QPointer<OsservatoreArchivio>> chi;
        for (OsservatoreArchivio* o : osservatori)
            chi << o;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [chi, coda = inCoda] {
                *coda = false;
                for (const QPointer<OsservatoreArchivio>& o : chi)
                    if (o)
                        emit o->Cambiato();
            },
            Qt::QueuedConnection);
    }

private:
    static QHash<motore::Motore*, std::weak_ptr<Nucleo>>& Nuclei() {
        static QHash<motore::Motore*, std::weak_ptr<Nucleo>> nuclei;
        return nuclei;
    }

    void TogliAvvisi() {
        if (!avvisi)
            return;
        // Perhaps from its own signal: gone once the event loop is back.
        avvisi->setEnabled(false);
        avvisi->deleteLater();
        avvisi = nullptr;
    }

    std::shared_ptr<motore::Motore> motore;
    QTimer timer;
    QSocketNotifier* avvisi = nullptr;
    std::optional<quint64> visto; // the engine's number at the last look
    int pausa = 1;                // looks between attempts to make a lost connection again
    int attesa = 0;               // looks before the next one
    QList<OsservatoreArchivio*> osservatori;
    std::shared_ptr<bool> inCoda = std::make_shared<bool>(false); // a telling is queued
};

std::shared_ptr<motore::Motore> OsservatoreArchivio::MotoreDi(const Connessione& archivio) {
    return archivio.db;
}

OsservatoreArchivio::OsservatoreArchivio(const Connessione& archivio, QObject* genitore)
    : QObject(genitore) {
    if (const std::shared_ptr<motore::Motore> motore = MotoreDi(archivio)) {
        nucleo = Nucleo::Di(motore);
        nucleo->Aggiungi(this);
    }
}

OsservatoreArchivio::~OsservatoreArchivio() {
    if (!nucleo)
        return;
    nucleo->Togli(this);
    motore::Motore* motore = nucleo->Motore();
    nucleo.reset();
    Nucleo::Dimentica(motore);
}

OsservatoreArchivio* OsservatoreArchivio::Segui(const Connessione& archivio, QObject* finestra,
                                                std::function<void()> aggiorna) {
    auto* o = new OsservatoreArchivio(archivio, finestra);
    connect(o, &OsservatoreArchivio::Cambiato, finestra, [aggiorna = std::move(aggiorna)] {
        try {
            aggiorna();
        } catch (const ErroreArchivio&) {
        }
    });
    return o;
}

void OsservatoreArchivio::Guarda() {
    if (nucleo)
        nucleo->Guarda(true);
}
