/*
 * Reads one TipiAssegni row by its Indice into a RigaModello, taking the list of whole-number
 * columns from the schema definition rather than naming them here.
 */
#include "archive/RigaModello.h"

#include "archive/Connessione.h"
#include "archive/Cursore.h"
#include "archive/Schema.h"

std::optional<RigaModello> LeggiRigaModello(const Connessione& db, qint32 indice) {
    const Cursore c =
        db.Query(QStringLiteral("SELECT * FROM TipiAssegni WHERE Indice = ?"), {indice});
    if (c.Vuoto())
        return std::nullopt;
    static const QString unita = QString::fromUtf8("UnitàMisura");
    RigaModello riga;
    riga.descrizione = c.Testo(QStringLiteral("Descrizione"));
    riga.tipoAnno = qint32(c.Valore(QStringLiteral("TipoAnno")).toLongLong());
    riga.inLinee = c.Testo(unita).trimmed() != QLatin1String("0");
    for (const Campo& campo : DefinizioneTipiAssegni().campi) {
        const bool numero = campo.tipo == TipoCampo::Intero32 || campo.tipo == TipoCampo::Intero16;
        // TipoAnno has a member of its own and Indice is the auto-number, so neither enters
        // valori; NumeroAssegni (16 bits) and FirmaX (32 bits) both go in as qint64.
        if (numero && !campo.autoIncremento && campo.nome != QLatin1String("TipoAnno"))
            riga.valori.insert(campo.nome, c.Valore(campo.nome).toLongLong());
    }
    return riga;
}
