#include "archive/PagineRegistro.h"

#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/LettoreRighe.h"

#include <QHash>
#include <algorithm>

namespace {

// ORDER BY of the order on the alias, read forward or back. The entry, never absent, is
// ordered as the key reads: an engine walks its key for it, and for a block far down it steps
// over rows without sorting any.
QString Ordine(const QString& alias, const QString& campo, bool discendente) {
    const QString voce =
        alias + (discendente ? QStringLiteral(".Voce DESC") : QStringLiteral(".Voce ASC"));
    if (campo == QLatin1String("Voce"))
        return voce;
    return alias + u'.' + campo +
           (discendente ? QStringLiteral(" DESC NULLS LAST, ")
                        : QStringLiteral(" ASC NULLS FIRST, ")) +
           voce;
}

// How the run ended. Its end is the last row the run writes, so the run's last row (found by
// the index on Esecuzione, whatever the run's length) says it at once; only when that row is no
// end is the run looked through for one.
EsitoEsecuzione StatoDellaFine(const Connessione& db, qint64 esecuzione) {
    const Cursore ultima = db.Query(
        QStringLiteral("SELECT Evento, Esito, Foglio FROM RegistroStampe WHERE Esecuzione = ? "
                       "ORDER BY Voce DESC LIMIT 1"),
        {esecuzione});
    if (ultima.Vuoto() ||
        ultima.Testo(QStringLiteral("Evento")) != NomeEvento(EventoRegistro::Fine))
        return StatoDi(db, esecuzione);
    EsitoEsecuzione esito;
    esito.stato = ultima.Testo(QStringLiteral("Esito")) == EsitoFermata ? StatoEsecuzione::Fermata
                                                                        : StatoEsecuzione::Finita;
    if (const QVariant foglio = ultima.Valore(QStringLiteral("Foglio")); !foglio.isNull())
        esito.ultimoFoglio = qint32(foglio.toLongLong());
    return esito;
}

} // namespace

qint64 ContaRegistro(const Connessione& db, const FiltroRegistro& filtro) {
    if (!HaRegistro(db))
        return 0;
    // Every row: counted by the engine's own count of the table, without stepping through it.
    QVariantList valori;
    const QString dove = filtro == FiltroRegistro{}
                             ? QString()
                             : QStringLiteral(" WHERE ") + CondizioneRegistro(db, filtro, valori);
    const Cursore c = db.Query(
        QStringLiteral("SELECT count(*) AS Righe FROM RegistroStampe r%1").arg(dove), valori);
    return c.Valore(QStringLiteral("Righe")).toLongLong();
}

QList<RigaVistaRegistro> BloccoRegistro(const Connessione& db, const FiltroRegistro& filtro,
                                        const OrdinamentoRegistro& ordine,
                                        const PassoRegistro& passo,
                                        QHash<qint64, EsitoEsecuzione>* noti) {
    QList<RigaVistaRegistro> righe;
    if (passo.quanti <= 0 || !HaRegistro(db))
        return righe;
    // Only a field of the register reaches the SQL, by its own spelling.
    const QStringList campi = ColonneRegistro().split(QStringLiteral(", "));
    if (!campi.contains(ordine.campo))
        throw ErroreArchivio(QStringLiteral("RegistroStampe has no field %1").arg(ordine.campo));
    const bool discendente = ordine.discendente != passo.indietro;
    QVariantList valori;
    QString dove = CondizioneRegistro(db, filtro, valori);
    if (passo.oltre) {
        if (ordine.campo != QLatin1String("Voce"))
            throw ErroreArchivio(QStringLiteral("a block beyond an entry needs the entry's order"));
        dove += discendente ? QStringLiteral(" AND r.Voce < ?") : QStringLiteral(" AND r.Voce > ?");
        valori << *passo.oltre;
    }
    QStringList colonne;
    for (const QString& c : campi)
        colonne << QStringLiteral("r.") + c;
    // The block is chosen first, on the register alone; then, for its rows only, the run each
    // belongs to: a void belongs to the run of the print it cancels, found by its entry.
    const QString sql =
        QStringLiteral("SELECT q.*, COALESCE(q.Esecuzione, (SELECT p.Esecuzione FROM "
                       "RegistroStampe p WHERE p.Voce = q.Riferimento AND q.Evento = 'voided')) "
                       "AS Gruppo FROM (SELECT %1 FROM RegistroStampe r WHERE %2 ORDER BY %3 "
                       "LIMIT ? OFFSET ?) q ORDER BY %4")
            .arg(colonne.join(QStringLiteral(", ")), dove,
                 Ordine(QStringLiteral("r"), ordine.campo, discendente),
                 Ordine(QStringLiteral("q"), ordine.campo, discendente));
    valori << passo.quanti << (passo.oltre ? 0 : passo.salta);
    LettoreRighe lettore(db, sql, valori);
    const int n = int(campi.size());
    while (lettore.Avanza()) {
        RigaVistaRegistro r;
        r.voce = LeggiVoceRegistro(lettore);
        if (const QVariant gruppo = lettore.Valore(n); !gruppo.isNull())
            r.esecuzione = gruppo.toLongLong();
        righe << r;
    }
    // The state of each run once, however many of its rows the block holds.
    QHash<qint64, EsitoEsecuzione> propri;
    QHash<qint64, EsitoEsecuzione>& stati = noti ? *noti : propri;
    for (RigaVistaRegistro& r : righe) {
        if (!r.esecuzione)
            continue;
        auto s = stati.constFind(*r.esecuzione);
        if (s == stati.constEnd())
            s = stati.insert(*r.esecuzione, StatoDellaFine(db, *r.esecuzione));
        r.stato = *s;
    }
    if (passo.indietro)
        std::reverse(righe.begin(), righe.end());
    return righe;
}
