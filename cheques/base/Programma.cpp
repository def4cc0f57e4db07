#include "base/Programma.h"

#include "base/Dialoghi.h"

#include <QTextStream>

StatoProgramma& Stato() {
    static StatoProgramma stato;
    return stato;
}

namespace {
Dialoghi* dialoghiInstallati = nullptr;
QDate oggiFisso;

// Until the program installs its Qt dialogs (or a test its script) a message goes to standard
// error and every question is answered the cautious way: Cancel, No, no file.
class DialoghiAssenti : public Dialoghi {
public:
    Risposta Messaggio(const QString& testo, const QString& titolo, int stile) override {
        QTextStream(stderr) << titolo << ": " << testo << Qt::endl;
        switch (stile & 0x0F) {
        case Stile::OKAnnulla:
            return Risposta::Annulla;
        case Stile::SiNo:
            return Risposta::No;
        default:
            return Risposta::OK;
        }
    }
    std::optional<QString> FileDaSalvare(const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> FileDaAprire(const QString&, const QString&) override {
        return std::nullopt;
    }
};
} // namespace

Dialoghi& Ui() {
    static DialoghiAssenti predefiniti;
    return dialoghiInstallati ? *dialoghiInstallati : predefiniti;
}

void ImpostaDialoghi(Dialoghi* dialoghi) {
    dialoghiInstallati = dialoghi;
}

QDate Oggi() {
    return oggiFisso.isValid() ? oggiFisso : QDate::currentDate();
}

void ImpostaOggi(const QDate& data) {
    oggiFisso = data;
}
