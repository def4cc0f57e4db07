/*
 * Answers the program's dialogs from three separate queues, one for messages, one for files and
 * one for passwords. A dialog is recorded in mostrati before its queue is looked at, so the record
 * also holds the ones the script did not foresee. An empty queue fails the running test but still
 * returns a refusal, which lets the program go on.
 */
#include "DialoghiScriptati.h"

#include "base/Programma.h"

#include <gtest/gtest.h>

DialoghiScriptati::DialoghiScriptati() {
    ImpostaDialoghi(this);
}

DialoghiScriptati::~DialoghiScriptati() {
    ImpostaDialoghi(nullptr);
}

void DialoghiScriptati::RispondiFile(std::optional<QString> file, std::function<void()> azione) {
    fileRisposte.append({std::move(file), std::move(azione)});
}

Risposta DialoghiScriptati::Messaggio(const QString& testo, const QString& titolo, int stile) {
    mostrati.append({Mostrato::MessaggioBox, testo, titolo, stile, {}});
    // The low four bits of the style choose the buttons. A style of 0x24 gives 4, so an empty
    // queue answers No; 0x21 gives 1 and answers Annulla.
    const int pulsanti = stile & 0x0F;
    if (pulsanti == 0) {
        // A lone OK needs no script.
        return Risposta::OK;
    }
    if (risposte.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << testo.toStdString();
        return pulsanti == 1 ? Risposta::Annulla : Risposta::No;
    }
    // Taken off the queue before the action runs, so a question opened by the action gets the next
    // answer.
    const RispostaMessaggio r = risposte.takeFirst();
    if (r.azione)
        r.azione();
    return r.risposta;
}

std::optional<QString> DialoghiScriptati::File(Mostrato::Tipo tipo, const QString& titolo,
                                               const QString& filtro) {
    mostrati.append({tipo, {}, titolo, 0, filtro});
    if (fileRisposte.isEmpty()) {
        ADD_FAILURE() << "unexpected file dialog: " << titolo.toStdString();
        return std::nullopt;
    }
    RispostaFile r = fileRisposte.takeFirst();
    if (r.azione)
        r.azione();
    return r.file;
}

std::optional<QString> DialoghiScriptati::FileDaSalvare(const QString& titolo,
                                                        const QString& filtro) {
    return File(Mostrato::Salva, titolo, filtro);
}

std::optional<QString> DialoghiScriptati::FileDaAprire(const QString& titolo,
                                                       const QString& filtro) {
    return File(Mostrato::Apri, titolo, filtro);
}

std::optional<QString> DialoghiScriptati::Password(const QString& testo) {
    mostrati.append({Mostrato::Password, testo, {}, 0, {}});
    if (passwordRisposte.isEmpty()) {
        ADD_FAILURE() << "unexpected password dialog: " << testo.toStdString();
        return std::nullopt;
    }
    return passwordRisposte.takeFirst();
}

void DialoghiScriptati::Attesa(const QString& testo) {
    // A new text during a wait adds no record: "A", "B", "", "C" records A and C.
    if (!testo.isEmpty() && !inAttesa)
        mostrati.append({Mostrato::Attesa, testo, {}, 0, {}});
    inAttesa = !testo.isEmpty();
}

QList<QString> DialoghiScriptati::Testi() const {
    QList<QString> testi;
    for (const auto& m : mostrati)
        if (m.tipo == Mostrato::MessaggioBox)
            testi << m.testo;
    return testi;
}
