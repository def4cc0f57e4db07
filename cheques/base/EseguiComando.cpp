/*
 * Runs a command and turns whatever it throws into an error message and a false result.
 */
#include "base/EseguiComando.h"

#include "base/Errore.h"
#include "base/Testi.h"

#include <QGuiApplication>

namespace {

void MostraErrore(const QString& testo) {
    // A command that failed under the hourglass must not leave it on.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    Messaggio(testo, Stile::Errore);
}

} // namespace

bool EseguiComando(const std::function<void()>& comando) {
    try {
        comando();
        return true;
    } catch (const Errore& e) {
        MostraErrore(e.Messaggio());
    } catch (const std::exception& e) {
        MostraErrore(Testo(T::ErroreImprevisto) + u'\n' + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        MostraErrore(Testo(T::ErroreImprevisto));
    }
    return false;
}
