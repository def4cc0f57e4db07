#pragma once

// Running the assegni program as a separate process, as a user runs it from a shell, and the
// small file helpers those tests share. ASSEGNI_PROGRAMMA is set by the test's CMake lines.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

#ifndef ASSEGNI_PROGRAMMA
#error "ASSEGNI_PROGRAMMA must name the assegni program"
#endif

struct Esito {
    int stato;
    QString uscita;
    QString errori;
};

// `prepara` may set up the process further before it starts (the user it runs as, another
// copy of the program).
inline Esito Esegui(const QStringList& argomenti,
                    const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment(),
                    const std::function<void(QProcess&)>& prepara = {}) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProgram(QStringLiteral(ASSEGNI_PROGRAMMA));
    p.setArguments(argomenti);
    if (prepara)
        prepara(p);
    p.start();
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The file's bytes; "(missing)" when it cannot be read, so a comparison names the fault.
inline QByteArray LeggiFile(const QString& percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

inline void ScriviFile(const QString& percorso, const QByteArray& dati) {
    QFile f(percorso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(dati), dati.size());
}

// The text of a PDF as pdftotext lays it out.
inline QString TestoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}
