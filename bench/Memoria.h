#pragma once

// The process's resident memory from /proc/self/status, in KiB: "VmRSS" now, "VmHWM" its
// peak.
#include <QByteArray>
#include <QFile>

inline long MemoriaKiB(const char* voce) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray cercata = QByteArray(voce) + ':';
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(cercata))
            return riga.mid(cercata.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}
