#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <unistd.h>

// A small tmpfs mounted on a new folder for the test's lifetime: a disk that fills up. Only
// root can mount it; a test that needs it skips when Montato() is false.
class DiscoPiccolo {
public:
    DiscoPiccolo(const QString& cartella, const QString& dimensione) : cartella(cartella) {
        QDir().mkpath(cartella);
        montato = ::geteuid() == 0 &&
                  QProcess::execute(QStringLiteral("mount"),
                                    {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                     QStringLiteral("-o"), QStringLiteral("size=") + dimensione,
                                     QStringLiteral("tmpfs"), cartella}) == 0;
    }
    ~DiscoPiccolo() {
        if (montato && QProcess::execute(QStringLiteral("umount"), {cartella}) != 0)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), cartella});
    }
    DiscoPiccolo(const DiscoPiccolo&) = delete;
    DiscoPiccolo& operator=(const DiscoPiccolo&) = delete;

    bool Montato() const { return montato; }
    // What the folder holds, hidden files included.
    QStringList Contenuto() const {
        return QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot);
    }

private:
    QString cartella;
    bool montato = false;
};
