#pragma once

#include "base/Dialoghi.h"

#include <QPointer>
#include <QStringList>

class QDialog;

// The real dialogs: QMessageBox and QFileDialog on the active window.
class DialoghiQt : public Dialoghi {
public:
    Risposta Messaggio(const QString& testo, const QString& titolo, int stile) override;
    std::optional<QString> FileDaSalvare(const QString& titolo, const QString& filtro) override;
    std::optional<QString> FileDaAprire(const QString& titolo, const QString& filtro) override;
    // A small dialog: the prompt, a masked box, OK and Cancel.
    std::optional<QString> Password(const QString& testo) override;
    // A small window with the text and a busy bar, without buttons, over the active window
    // while the wait lasts.
    void Attesa(const QString& testo) override;

    // "Desc *.mdb |*.mdb" becomes "Desc *.mdb (*.mdb)" for QFileDialog.
    static QStringList FiltriQt(const QString& filtro);

private:
    QPointer<QDialog> attesa;
};
