#include "archive/CopiaArchivio.h"

#include "archive/Connessione.h"
#include "archive/Indirizzi.h"
#include "archive/InserimentoRighe.h"
#include "archive/Istantanea.h"
#include "archive/LettoreRighe.h"
#include "archive/LuogoArchivio.h"
#include "archive/NuovoArchivio.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"

#include <QDateTime>

namespace {

// A date as the store gives it, in the archive's text form with its time of day.
QByteArray TestoData(const QVariant& valore) {
    if (valore.metaType().id() == QMetaType::QDateTime)
        return valore.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    if (valore.metaType().id() == QMetaType::QDate)
        return DataArchivio::Testo(valore.toDate()).toUtf8();
    return valore.toString().toUtf8();
}

// Every row of one table, its key and every field as stored; returns the rows copied.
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
    qint64 copiate = 0;
    while (righe.Avanza()) {
        for (int i = 0; i < t.campi.size(); ++i) {
            const QVariant valore = righe.Valore(i);
            if (!valore.isValid() || valore.isNull()) {
                scrittura.Nullo();
                continue;
            }
            switch (t.campi[i].tipo) {
            case TipoCampo::Testo:
                scrittura.TestoUtf8(valore.toString().toUtf8());
                break;
            case TipoCampo::Data:
                scrittura.TestoUtf8(TestoData(valore));
                break;
            default:
                scrittura.Intero(righe.Intero(i));
                break;
            }
        }
        scrittura.FineRiga(righe.Intero(chiave));
        ++copiate;
    }
    scrittura.Completa();
    return copiate;
}

ConteggioCopia Copia(const Connessione& da, Connessione& a, const QString& destinazione) {
    const DefinizioneTabella tabelle[] = {DefinizioneTipiAssegni(), DefinizioneElenchi(),
                                          DefinizioneDettaglioElenco()};
    Transazione transazione(a);
    RifiutaDatabaseNonVuoto(a, destinazione);
    for (const DefinizioneTabella& t : tabelle)
        a.CreaTabella(t);
    ConteggioCopia conteggio;
    {
        Istantanea lettura(da);
        conteggio.modelli = CopiaTabella(da, a, tabelle[0]);
        conteggio.elenchi = CopiaTabella(da, a, tabelle[1]);
        conteggio.assegni = CopiaTabella(da, a, tabelle[2]);
        lettura.Chiudi();
    }
    for (const DefinizioneTabella& t : tabelle)
        a.ContinuaChiavi(t.nome);
    transazione.Conferma();
    return conteggio;
}

} // namespace

ConteggioCopia CopiaArchivio(const Connessione& sorgente, const QString& destinazione) {
    if (IndirizzoServer(destinazione)) {
        Connessione db = Connessione::Crea(destinazione, QLatin1String(LocaleArchivio));
        return Copia(sorgente, db, destinazione);
    }
    NuovoArchivio nuovo(destinazione);
    const ConteggioCopia conteggio = Copia(sorgente, nuovo.Database(), destinazione);
    nuovo.Concludi();
    return conteggio;
}
