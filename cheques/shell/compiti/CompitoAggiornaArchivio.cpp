// upgrade-archive FILE|URI: an archive made before the print register brought to this program's
// version, as opening it does where it can, said in so many words.
#include "archive/Aggiornamento.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "base/Testi.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

void AggiornaArchivioOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Upgrades an archive made by an earlier release to this program's version, in one "
        "transaction: it adds the print register (whose rows nobody can change or delete) and "
        "the indexes; nothing of the models, lists and cheques changes. Says what it did, or that "
        "the archive is up to date. On a server only the owner of the archive's tables may "
        "upgrade it."));
    l.Posizionale(QStringLiteral("FILE|URI"), QStringLiteral("The archive to upgrade."),
                  Completa::File);
    l.OpzioneLingua();
}

int AggiornaArchivioCompito(Lettore& l) {
    const QStringList file = l.parser.positionalArguments();
    if (file.size() != 1 || file.constFirst().isEmpty())
        l.Rifiuta(Testo(T::UnArchivioDaAggiornare));
    const Connessione db = ArchivioDelCompito(file.constFirst(), Aggiornamento::No);
    // An archive without the register is of the release before it, whatever its file says.
    const int versione = HaRegistro(db) ? VersioneDi(db) : 1;
    if (versione >= VersioneArchivio) {
        Scrivi(stdout, Testo(T::ArchivioGiaAggiornato).arg(versione));
        return 0;
    }
    AggiornaArchivio(db);
    Scrivi(stdout, Testo(T::ArchivioAggiornato).arg(versione).arg(VersioneArchivio));
    return 0;
}
