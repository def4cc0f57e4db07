#pragma once

#include "archive/Connessione.h"

#include <QObject>
#include <functional>
#include <memory>

// Watches one open archive for the changes other programs commit to it (another clerk's
// program, or sqlite3 and psql), so that the windows showing it read it again: on a file the
// connection's PRAGMA data_version, read once a second; on a server the notifications that
// the archive's triggers send (CreaAvvisiModifiche), taken as they arrive and looked for once
// a second. A server archive without the triggers tells nothing: its windows show other
// programs' changes only when they read the archive for a command of their own.
//
// It never waits for the archive: inside a transaction, or while a statement runs, it looks
// again at the next second. A change it missed (a notification lost, a connection lost and
// made again) comes with the next one, or as one change when the connection is made again; a
// connection found lost is made again without asking the user anything, each step of it
// waiting at most a second for the server, at growing intervals up to half a minute. No
// window needs it to be right: each save checks what it writes.
//
// Every watcher of one connection shares one timer and one reading of it.
class OsservatoreArchivio : public QObject {
    Q_OBJECT
public:
    // Watches `archivio` for as long as it lives; an archive not open is not watched.
    explicit OsservatoreArchivio(const Connessione& archivio, QObject* genitore = nullptr);
    ~OsservatoreArchivio() override;

    // One line for a window: `aggiorna` runs after each change another program made to
    // `archivio`, for as long as `finestra` lives. A refresh that fails (the archive out of
    // reach) leaves the window as it was; the next command says why.
    static OsservatoreArchivio* Segui(const Connessione& archivio, QObject* finestra,
                                      std::function<void()> aggiorna);

    // Looks now, not at the next second.
    void Guarda();

signals:
    // Another program changed the archive since the last signal.
    void Cambiato();

private:
    class Nucleo;
    static std::shared_ptr<motore::Motore> MotoreDi(const Connessione& archivio);
    std::shared_ptr<Nucleo> nucleo;
};
