#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A temporary folder that is also the current directory for the test's lifetime.
class CartellaTemporanea {
public:
    CartellaTemporanea() : precedente(QDir::currentPath()) {
        EXPECT_TRUE(dir.isValid());
        QDir::setCurrent(dir.path());
    }
    ~CartellaTemporanea() { QDir::setCurrent(precedente); }
    QString Percorso(const QString& nome = {}) const {
        return nome.isEmpty() ? dir.path() : dir.filePath(nome);
    }

private:
    QTemporaryDir dir;
    QString precedente;
};
