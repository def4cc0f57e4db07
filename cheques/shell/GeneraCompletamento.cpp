// Writes the bash completion of the tasks to the file named: the build makes it from the
// tasks' own parsers, so that it offers what the program takes.
#include "shell/RigaDiComando.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: genera_completamento FILE\n", stderr);
        return 2;
    }
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    const QByteArray testo = CompletamentoBash().toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        std::fprintf(stderr, "genera_completamento: %s: %s\n", argv[1],
                     file.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
