#pragma once

// What the fault tests share: the archive's own check, a disk filled up, a user without
// rights.
#include "StampaQString.h"
#include "archive/Connessione.h"
#include "base/Errore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

// What PRAGMA integrity_check says: "ok" for a whole archive. Opening it rolls back what a
// killed writer left in its journal, as the program's next start would.
inline QString Integrita(const QString& archivio) {
    try {
        const Cursore c =
            Connessione::Apri(archivio).Query(QStringLiteral("PRAGMA integrity_check"));
        return c.Valore(QStringLiteral("integrity_check")).toString();
    } catch (const Errore& e) {
        return e.Messaggio();
    }
}

// Every name in the folder, hidden ones included: a file left half-written shows here.
inline QStringList Contenuto(const QString& cartella) {
    return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
}

// Fills the disk that holds the folder to its last byte with the file `nome`.
inline bool RiempiDisco(const QString& cartella, const QString& nome = QStringLiteral("pieno")) {
    QFile pieno(QDir(cartella).filePath(nome));
    if (!pieno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray blocco(1024, 'x');
    while (pieno.write(blocco) == blocco.size()) {
    }
    return true;
}

// The user a child runs as to meet the permissions a clerk without rights meets: root passes
// every permission, so a test run by root runs the program as "nobody"; anyone else runs it
// as themselves, bound by the modes like any user.
struct Utente {
    uid_t uid;
    gid_t gid;
};

inline Utente UtenteSenzaDiritti() {
    if (::geteuid() != 0)
        return {::geteuid(), ::getegid()};
    const passwd* nessuno = ::getpwnam("nobody");
    return nessuno ? Utente{nessuno->pw_uid, nessuno->pw_gid} : Utente{65534, 65534};
}

// Makes the process started next drop to that user before the program runs.
inline void ComeUtente(QProcess& p, Utente u) {
    if (u.uid == ::geteuid())
        return;
    p.setChildProcessModifier([u] {
        // Only async-signal-safe calls between fork and exec.
        if (::setgroups(0, nullptr) != 0 || ::setgid(u.gid) != 0 || ::setuid(u.uid) != 0)
            ::_exit(126);
    });
}
