#pragma once

#include <QCursor>
#include <QGuiApplication>

// The hourglass pointer for as long as the object lives.
class Clessidra {
public:
    Clessidra() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Clessidra() { Fine(); }
    void Fine() {
        if (attiva)
            QGuiApplication::restoreOverrideCursor();
        attiva = false;
    }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    bool attiva = true;
};
