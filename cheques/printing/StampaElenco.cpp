#include "printing/StampaElenco.h"

#include "archive/Connessione.h"
#include "archive/Valori.h"
#include "base/Aiuti.h"
#include "base/Programma.h"
#include "printing/EsecuzioneStampa.h"
#include "printing/ImportoLettere.h"
#include "printing/StampaAssegno.h"

#include <QDate>
#include <limits>
#include <optional>

namespace {

// A list with a negative amount is refused before anything is printed; the message names
// the cheque's Ordinale.
QString MessaggioImportoNegativo(qint64 ordinale) {
    return Testo(890) + u' ' + QString::number(ordinale);
}

// A whole number within 16 bits, or nothing.
std::optional<qint16> Intero16(const QString& testo) {
    bool ok = false;
    const int valore = testo.toInt(&ok);
    if (!ok || valore < std::numeric_limits<qint16>::min() ||
        valore > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(valore);
}

// The short date of the language: day first in Italian, month first in English.
QString DataBreve(const QDate& data, Lingua lingua) {
    return data.toString(lingua == Lingua::Inglese ? QStringLiteral("MM/dd/yyyy")
                                                   : QStringLiteral("dd/MM/yyyy"));
}

TestiAssegno TestiCheque(SuperficieStampa& s, const Cursore& riga, const LayoutAssegno& layout,
                         int tipoAnno, bool stampaData) {
    using namespace CampoAssegno;
    auto larghezza = [&](int campo) { return double(layout.campi[campo].larghezza); };
    TestiAssegno t;
    t[Citta] = AdattaTesto(s, riga.Testo(QString::fromUtf8("Città")), larghezza(Citta));

    // The zero date is what a cheque imported without a date holds: it has none.
    const QDate data = DataArchivio::Data(riga.Valore(QStringLiteral("Data")));
    if (data.isValid() && data != DataArchivio::Zero) {
        const QString breve = DataBreve(data, Stato().LinguaCorrente);
        if (stampaData)
            t[Data] = breve.left(5);
        t[Anno] = u' ' + QString::number(data.year());
        t[BisData] = AdattaTesto(s, breve, larghezza(BisData));
    }
    if (tipoAnno == 2)
        t[Anno] = t[Anno].right(2);

    const qint64 importo = riga.Valore(QStringLiteral("Importo")).toLongLong();
    const QString importoTesto = Valuta::Testo(
        importo, Stato().LinguaCorrente == Lingua::Inglese ? QChar(u'.') : QChar(u','));
    t[Importo] = importoTesto;
    // A cut amount would be a different amount: the counterfoil states it whole, like the
    // amount in figures on the cheque.
    t[BisImporto] = importoTesto;

    const QString intestazione = riga.Testo(QStringLiteral("Intestazione"));
    t[Intestazione] = AdattaTesto(s, intestazione, larghezza(Intestazione));
    t[BisIntestazione] = AdattaTesto(s, intestazione, larghezza(BisIntestazione));
    t[ImportoLettere] = ImportoInLettere(s, Valuta::Reale(importo), larghezza(ImportoLettere),
                                         Stato().LinguaCorrente);

    const QString firma = riga.Testo(QStringLiteral("Firma"));
    if (!firma.isEmpty())
        t[Firma] = AdattaTesto(s, firma, larghezza(Firma));
    const QString causa = riga.Testo(QStringLiteral("Causa"));
    if (!causa.isEmpty())
        t[BisCausa] = AdattaTesto(s, causa, larghezza(BisCausa));
    return t;
}

FuocoStampa Stampa(const RichiestaStampa& r, SuperficieStampa& s) {
    if (r.elenco.trimmed().isEmpty()) {
        MostraAvviso(59);
        return FuocoStampa::Elenco;
    }
    if (r.modello.trimmed().isEmpty()) {
        MostraAvviso(60);
        return FuocoStampa::Modello;
    }
    // Checked with the other boxes, before the printer dialog: a typing error.
    std::optional<qint16> primoFoglio;
    if (!r.primoFoglio.trimmed().isEmpty()) {
        primoFoglio = Intero16(r.primoFoglio.trimmed());
        // A count of cheques is never negative.
        if (!primoFoglio || *primoFoglio < 0) {
            MostraAvviso(25);
            return FuocoStampa::PrimoFoglio;
        }
    }

    if (!s.DialogoStampante(true))
        return FuocoStampa::Nessuno;
    s.Clessidra(true);

    const Connessione db = Connessione::Apri(r.database);
    const Cursore modello =
        db.Query(QStringLiteral("SELECT * FROM TipiAssegni WHERE Indice = ?"), {r.indiceModello});
    if (modello.EOF_()) {
        s.Clessidra(false);
        Messaggio(Testo(61) + Testo(23) + QStringLiteral(" = ") + u' ' +
                      QString::number(r.indiceModello),
                  Stile::Errore);
        return FuocoStampa::Nessuno;
    }
    LayoutAssegno layout = LeggiLayout(modello);
    const int tipoAnno = modello.Valore(QStringLiteral("TipoAnno")).toInt();
    const int numeroAssegni = modello.Valore(QStringLiteral("NumeroAssegni")).toInt();
    const int capacitaPrimo = primoFoglio ? *primoFoglio : numeroAssegni;
    layout.pretestataAttiva = !r.senzaPretestataPrimoFoglio;

    // A list number that is no whole number names no list.
    bool numero = false;
    const qint32 elenco = r.elenco.trimmed().toInt(&numero);
    Cursore righe;
    if (numero)
        righe = db.Query(QStringLiteral("SELECT * FROM DettaglioElenco WHERE Elenco = ? "
                                        "ORDER BY Ordinale, Indice"),
                         {elenco});
    if (righe.Vuoto()) {
        s.Clessidra(false);
        MostraAvviso(62);
        return FuocoStampa::Nessuno;
    }
    for (righe.MoveFirst(); !righe.EOF_(); righe.MoveNext()) {
        if (righe.Valore(QStringLiteral("Importo")).toLongLong() < 0) {
            s.Clessidra(false);
            Messaggio(
                MessaggioImportoNegativo(righe.Valore(QStringLiteral("Ordinale")).toLongLong()),
                Stile::Avviso);
            return FuocoStampa::Nessuno;
        }
    }

    bool primoFoglioDaApplicare = true;
    int capacita = 0;
    for (righe.MoveFirst(); !righe.EOF_(); righe.MoveNext()) {
        TestiAssegno testi = TestiCheque(s, righe, layout, tipoAnno, r.stampaData);
        if (layout.posizione == 1 && primoFoglioDaApplicare) {
            capacita = capacitaPrimo;
            primoFoglioDaApplicare = false;
        }
        if (layout.posizione > capacita) {
            s.FineDocumento();
            s.Clessidra(false);
            if (Messaggio(Testo(69), Stile::OKAnnulla) != Risposta::OK)
                return FuocoStampa::Nessuno;
            s.Clessidra(true);
            capacita = numeroAssegni;
            layout.posizione = 1;
            layout.pretestataAttiva = true;
        }
        using namespace CampoAssegno;
        testi[Importo] = FormattaImporto(testi[Importo].trimmed(), Stato().LinguaCorrente);
        testi[BisImporto] = FormattaImporto(testi[BisImporto].trimmed(), Stato().LinguaCorrente);
        StampaAssegno(s, layout, testi);
        ++layout.posizione;
    }
    s.FineDocumento();
    s.Clessidra(false);
    return FuocoStampa::Nessuno;
}

} // namespace

FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie) {
    return EseguiComandoStampa(superficie, [&] { return Stampa(richiesta, superficie); });
}
