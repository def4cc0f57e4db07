#pragma once

// A real archive with one cheque model and lists, for the print tests: a file in a temporary
// folder, or a new database on the tests' own server.

#include "ArchivioDiProva.h"
#include "CartellaTemporanea.h"
#include "ChiaviDistanti.h"
#include "archive/Connessione.h"
#include "archive/Schema.h"
#include "archive/Valori.h"
#include "printing/LayoutAssegno.h"

#include <QMap>
#include <QVariant>
#include <optional>

struct ModelloProva {
    QString descrizione = QStringLiteral("Banca d'Italia");
    int numeroAssegni = 3;
    int altezzaAssegno = 100;
    int pretestata = 30;
    QString unita = QStringLiteral("0");
    int tipoAnno = 4;
    // X, Y and width of every field, in CampoAssegno order; a realistic Italian cheque with its
    // counterfoil on the left.
    std::array<PosizioneCampo, CampoAssegno::Numero> campi{{
        {75, 20, 40},  // city
        {118, 20, 12}, // day and month
        {132, 20, 10}, // year
        {160, 20, 40}, // amount in figures
        {75, 32, 120}, // amount in words
        {75, 44, 110}, // payee
        {140, 62, 55}, // signature
        {5, 20, 50},   // counterfoil date
        {5, 32, 50},   // counterfoil amount
        {5, 44, 50},   // counterfoil payee
        {5, 56, 50},   // counterfoil reason
    }};
};

struct AssegnoProva {
    qint64 importo = 1000000; // ten-thousandths: 100
    QString data = QStringLiteral("2024-03-15 00:00:00");
    QString citta = QStringLiteral("Roma");
    QString intestazione;
    std::optional<QString> firma = QStringLiteral("Mario Rossi");
    std::optional<QString> causa = QStringLiteral("Affitto");
};

class ArchivioProva {
public:
    explicit ArchivioProva(MotoreProva motore = MotoreProva::File)
        : percorso(motore == MotoreProva::File ? cartella.Percorso(QStringLiteral("Assegni.mdb"))
                                               : ServerPostgres::Condiviso().NuovoDatabase()) {
        db = Connessione::Crea(percorso);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
        DistanziaChiavi(db);
    }

    qint32 AggiungiModello(const ModelloProva& m) {
        Cursore c = db.ApriTabella(QStringLiteral("TipiAssegni"));
        c.AddNew();
        c.Imposta(QStringLiteral("Descrizione"), m.descrizione);
        c.Imposta(QStringLiteral("NumeroAssegni"), m.numeroAssegni);
        c.Imposta(QStringLiteral("AltezzaAssegno"), m.altezzaAssegno);
        c.Imposta(QStringLiteral("Pretestata"), m.pretestata);
        c.Imposta(QString::fromUtf8("UnitàMisura"), m.unita);
        c.Imposta(QStringLiteral("TipoAnno"), m.tipoAnno);
        for (int i = 0; i < CampoAssegno::Numero; ++i) {
            const QString nome = CampoAssegno::NomeColonna(i);
            c.Imposta(nome + QLatin1Char('X'), m.campi[i].x);
            c.Imposta(nome + QLatin1Char('Y'), m.campi[i].y);
            c.Imposta(nome + QLatin1String("Larghezza"), m.campi[i].larghezza);
        }
        return qint32(c.Update());
    }

    // A list of cheques; a cheque without a payee is given "Payee n".
    qint32 AggiungiElenco(const QList<AssegnoProva>& assegni, const QString& descrizione = {}) {
        Cursore e = db.ApriTabella(QStringLiteral("Elenchi"));
        e.AddNew();
        e.Imposta(QStringLiteral("Descrizione"),
                  descrizione.isEmpty() ? QStringLiteral("Elenco %1").arg(++elenchi) : descrizione);
        const qint32 numero = qint32(e.Update());
        Cursore d = db.ApriTabella(QStringLiteral("DettaglioElenco"));
        int ordinale = 0;
        for (const AssegnoProva& a : assegni) {
            ++ordinale;
            d.AddNew();
            d.Imposta(QStringLiteral("Elenco"), numero);
            d.Imposta(QStringLiteral("Ordinale"), ordinale);
            d.Imposta(QStringLiteral("Importo"), a.importo);
            d.Imposta(QStringLiteral("Data"), a.data);
            d.Imposta(QString::fromUtf8("Città"), a.citta);
            d.Imposta(QStringLiteral("Intestazione"), a.intestazione.isEmpty()
                                                          ? QStringLiteral("Payee %1").arg(ordinale)
                                                          : a.intestazione);
            if (a.firma)
                d.Imposta(QStringLiteral("Firma"), *a.firma);
            if (a.causa)
                d.Imposta(QStringLiteral("Causa"), *a.causa);
            d.Update();
        }
        return numero;
    }

    qint32 AggiungiElenco(int quanti) { return AggiungiElenco(QList<AssegnoProva>(quanti)); }

    // Writes a value the schema forbids into one cheque, as a program that ignores the table's
    // rules could: its CHECK rules are bypassed, and for a Null the table is first rebuilt
    // without its NOT NULL rules (as an archive made elsewhere may have it), with the same
    // declared types, so that SQLite still converts values as it does in the real table.
    void Pianta(qint32 elenco, int ordinale, const QString& colonna, const QVariant& valore) {
        if (valore.isNull() && !senzaNotNull) {
            db.Esegui(QStringLiteral("ALTER TABLE DettaglioElenco RENAME TO Vecchio"));
            db.Esegui(QString::fromUtf8(
                "CREATE TABLE DettaglioElenco (Indice INTEGER PRIMARY KEY AUTOINCREMENT, "
                "Elenco LONG, Ordinale SHORT, Importo CURRENCY, Data DATETIME, "
                "\"Città\" TEXT(30), Intestazione TEXT(50), Firma TEXT(30), Causa TEXT(20))"));
            db.Esegui(QStringLiteral("INSERT INTO DettaglioElenco SELECT * FROM Vecchio"));
            db.Esegui(QStringLiteral("DROP TABLE Vecchio"));
            senzaNotNull = true;
        }
        db.Esegui(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
        const int righe =
            db.Esegui(QStringLiteral(
                          "UPDATE DettaglioElenco SET \"%1\" = ? WHERE Elenco = ? AND Ordinale = ?")
                          .arg(colonna),
                      {valore, elenco, ordinale});
        db.Esegui(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
        EXPECT_EQ(righe, 1) << colonna.toStdString();
    }

    // The storage class SQLite gives a cheque's field: "integer", "real", "text", "blob", "null".
    QString Tipo(qint32 elenco, int ordinale, const QString& colonna) const {
        return db
            .Query(QStringLiteral("SELECT typeof(\"%1\") AS t FROM DettaglioElenco WHERE Elenco "
                                  "= ? AND Ordinale = ?")
                       .arg(colonna),
                   {elenco, ordinale})
            .Testo(QStringLiteral("t"));
    }

    CartellaTemporanea cartella;
    QString percorso;
    Connessione db;

private:
    int elenchi = 0;
    bool senzaNotNull = false;
};
