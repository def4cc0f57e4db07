#include "archive/CopiaArchivio.h"

#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/Indirizzi.h"
#include "archive/InserimentoRighe.h"
#include "archive/Istantanea.h"
#include "archive/LettoreRighe.h"
#include "archive/NuovoArchivio.h"
#include "archive/Registro.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

#include <QHash>

namespace {

// Every row of one table, its key and every field as stored; returns the rows copied. A row
// the target refuses (a description its collation takes as one already there) is named by
// its table, its key and, when it has one, its description, before the target's own words.
qint64 CopiaTabella(const Connessione& da, const Connessione& a, const DefinizioneTabella& t) {
    QStringList colonne;
    QStringList scritte;
    for (const Campo& c : t.campi) {
        colonne << c.nome;
        scritte << da.Identificatore(c.nome);
    }
    LettoreRighe righe(da, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                               .arg(scritte.join(QStringLiteral(", ")), da.Identificatore(t.nome),
                                    da.Identificatore(t.indice.campo)));
    InserimentoRighe scrittura(a, t.nome, colonne);
    const int chiave = int(colonne.indexOf(t.indice.campo));
    const int descrizione = int(colonne.indexOf(QStringLiteral("Descrizione")));
    // Only the models and the lists have one: a few rows, kept until the target has taken
    // them all, since a server tells a refusal only at the end.
    QHash<qint64, QString> descrizioni;
    qint64 copiate = 0;
    try {
        while (righe.Avanza()) {
            for (int i = 0; i < t.campi.size(); ++i) {
                const QVariant valore = righe.Valore(i);
                if (!valore.isValid() || valore.isNull()) {
                    scrittura.Nullo();
                    continue;
                }
                // Both engines give a date as the archive's text, "YYYY-MM-DD HH:MM:SS".
                if (t.campi[i].tipo == TipoCampo::Testo || t.campi[i].tipo == TipoCampo::Data)
                    scrittura.TestoUtf8(valore.toString().toUtf8());
                else
                    scrittura.Intero(righe.Intero(i));
            }
            if (descrizione >= 0)
                descrizioni.insert(righe.Intero(chiave), righe.Valore(descrizione).toString());
            scrittura.FineRiga(righe.Intero(chiave));
            ++copiate;
        }
        scrittura.Completa();
    } catch (const ErroreRigaInserita& e) {
        const QString riga = QString::number(e.etichetta);
        throw ErroreArchivio(
            descrizione >= 0
                ? Testo(T::RigaNonCopiata).arg(t.nome, riga, descrizioni.value(e.etichetta))
                : Testo(T::RigaSenzaDescrizioneNonCopiata).arg(t.nome, riga),
            e.Dettaglio());
    }
    return copiate;
}

ConteggioCopia Copia(const Connessione& da, Connessione& a) {
    const DefinizioneTabella tabelle[] = {DefinizioneTipiAssegni(), DefinizioneElenchi(),
                                          DefinizioneDettaglioElenco(), DefinizioneRegistro()};
    Transazione transazione(a);
    for (const DefinizioneTabella& t : tabelle)
        a.CreaTabella(t);
    ConteggioCopia conteggio;
    {
        Istantanea lettura(da);
        conteggio.modelli = CopiaTabella(da, a, tabelle[0]);
        conteggio.elenchi = CopiaTabella(da, a, tabelle[1]);
        conteggio.assegni = CopiaTabella(da, a, tabelle[2]);
        // The register's rows as they were written, entries and hashes included, so that its
        // chain is as whole in the copy as in the source. A source made before the register
        // gives an empty one.
        if (HaRegistro(da))
            conteggio.registro = CopiaTabella(da, a, tabelle[3]);
        lettura.Chiudi();
    }
    for (const DefinizioneTabella& t : tabelle)
        a.ContinuaChiavi(t.nome);
    // The register's triggers, the change notices, the indexes and the version, as the
    // upgrade gives them.
    AggiornaArchivio(a);
    transazione.Conferma();
    return conteggio;
}

} // namespace

ConteggioCopia CopiaArchivio(const Connessione& sorgente, const QString& destinazione) {
    if (IndirizzoServer(destinazione)) {
        Connessione db = Connessione::Crea(destinazione);
        return Copia(sorgente, db);
    }
    NuovoArchivio nuovo(destinazione);
    const ConteggioCopia conteggio = Copia(sorgente, nuovo.Database());
    nuovo.Concludi();
    return conteggio;
}
