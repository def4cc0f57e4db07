#pragma once

#include "DialoghiScriptati.h"
#include "base/Programma.h"
#include "printing/SuperficieRegistrata.h"

// Scripted dialogs that also mark every message in the surface's log, so a test sees
// where a question came between the drawings. Declare after the scripted dialogs.
class DialoghiAnnotati : public Dialoghi {
public:
    DialoghiAnnotati(DialoghiScriptati& d, SuperficieRegistrata& s) : script(d), superficie(s) {
        ImpostaDialoghi(this);
    }
    ~DialoghiAnnotati() override { ImpostaDialoghi(&script); }
    Risposta Messaggio(const QString& testo, const QString& titolo, int stile) override {
        superficie.Nota(QStringLiteral("Messaggio ") + testo);
        // A message box is shown with the default pointer.
        if (superficie.clessidra)
            superficie.Nota(QStringLiteral("Clessidra attiva durante il messaggio"));
        return script.Messaggio(testo, titolo, stile);
    }
    std::optional<QString> FileDaSalvare(const QString& t, const QString& f) override {
        return script.FileDaSalvare(t, f);
    }
    std::optional<QString> FileDaAprire(const QString& t, const QString& f) override {
        return script.FileDaAprire(t, f);
    }
    std::optional<QString> Password(const QString& testo) override {
        return script.Password(testo);
    }

private:
    DialoghiScriptati& script;
    SuperficieRegistrata& superficie;
};
