// void-cheque: a printed form voided in the print register, by its serial or by its entry.
#include "archive/Registro.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"
#include "shell/compiti/Compiti.h"
#include "shell/compiti/Compito.h"

// Voids one printed form in the print register and reports what was voided. The options function
// declares what the command line may hold; the task function checks it, opens the archive, settles
// on one register entry and hands that to AnnullaModulo. An entry number is used as it stands,
// while a serial is first looked up with StampeDelSeriale. Faults in the arguments are refused
// before the archive is opened, those that depend on its contents after.
void AnnullaAssegnoOpzioni(Lettore& l) {
    l.Descrizione(QStringLiteral(
        "Voids a printed cheque form in the print register, with the reason: the form named by "
        "its serial (and its model, when the serial was printed with more than one), or the "
        "register's entry that printed it. The form stays in the register, voided."));
    l.Archivio();
    l.Valore(QStringLiteral("serial"), QStringLiteral("N"), QStringLiteral("The form's serial."));
    l.Valore(QStringLiteral("model"), QStringLiteral("DESCRIPTION"),
             QStringLiteral("With --serial: the model the form was printed with (its description "
                            "then)."));
    l.Valore(QStringLiteral("entry"), QStringLiteral("K"),
             QStringLiteral("The register's entry that printed the form, instead of --serial."));
    l.Valore(QStringLiteral("reason"), QStringLiteral("TEXT"),
             QStringLiteral("Why the form is voided."), Necessario());
    l.OpzioneLingua();
}

int AnnullaAssegnoCompito(Lettore& l) {
    l.NessunArgomento();
    const QString database = l.ArchivioDato();
    const QString motivo = l.Obbligatorio(QStringLiteral("reason"));
    const bool perSeriale = l.parser.isSet(QStringLiteral("serial"));
    const bool perVoce = l.parser.isSet(QStringLiteral("entry"));
    // Equal flags mean both options or neither. Exactly one must name the form, so --serial 120
    // --entry 7 is refused just as a line with neither is.
    if (perSeriale == perVoce)
        l.Rifiuta(Testo(T::OpzioneObbligatoria).arg(QStringLiteral("--serial | --entry")));
    const qint64 numero =
        l.NumeroPositivo(perSeriale ? QStringLiteral("serial") : QStringLiteral("entry"));
    // Left unset, the serial alone has to name the form; given but empty, it is refused by
    // Obbligatorio.
    std::optional<QString> modello;
    if (l.parser.isSet(QStringLiteral("model")))
        modello = l.Obbligatorio(QStringLiteral("model"));
    const Connessione db = ArchivioDelCompito(database);

    // With --entry the number already is the register's entry; with --serial it is replaced below
    // by the entry found.
    qint64 voce = numero;
    if (perSeriale) {
        const QList<VoceRegistro> stampe = StampeDelSeriale(db, numero, modello);
        if (stampe.isEmpty())
            throw ErroreComando(Testo(T::SerialeNonStampato).arg(numero));
        QStringList modelli;
        for (const VoceRegistro& s : stampe)
            if (!modelli.contains(s.modello))
                modelli << s.modello;
        // Forms of different models may carry one serial: which one is the clerk's to say.
        if (stampe.size() > 1) {
            QStringList nomi;
            for (const QString& m : modelli)
                nomi << u'"' + m + u'"';
            throw ErroreComando(Testo(T::SerialeSuPiuModelli)
                                    .arg(QString::number(numero), nomi.join(QStringLiteral(", "))));
        }
        // Exactly one print is left here, since an empty result and a longer one have both thrown.
        voce = stampe.first().voce;
    }
    const VoceRegistro annullo = AnnullaModulo(db, voce, motivo);
    // One arg call with all the texts fills the placeholders in a single pass, so a payee or model
    // that holds %1 is not taken for a placeholder. The number that comes first is the entry
    // voided, the last one the entry of the row AnnullaModulo returned.
    Scrivi(stdout,
           Testo(T::ModuloAnnullato)
               .arg(QString::number(voce),
                    annullo.seriale ? QString::number(*annullo.seriale) : QStringLiteral("-"),
                    annullo.modello,
                    annullo.assegno ? QString::number(*annullo.assegno) : QStringLiteral("-"),
                    annullo.elenco ? QString::number(*annullo.elenco) : QStringLiteral("-"),
                    annullo.intestazione,
                    annullo.importo ? MostraImporto(*annullo.importo, Stato().LinguaCorrente)
                                    : QString(),
                    QString::number(annullo.voce)));
    return 0;
}
