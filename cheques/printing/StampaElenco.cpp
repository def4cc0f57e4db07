#include "printing/StampaElenco.h"

#include "archive/Connessione.h"
#include "archive/LettoreRighe.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/Aiuti.h"
#include "base/Programma.h"
#include "printing/EsecuzioneStampa.h"
#include "printing/ImportoLettere.h"
#include "printing/StampaAssegno.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <limits>
#include <optional>

namespace {

// A list with a cheque the words or the dates cannot state is refused before anything is
// printed; the message names the field at fault and the cheque's Ordinale.
QString MessaggioRifiuto(int testo, const LettoreRighe& riga) {
    return Testo(testo) + u' ' +
           QString::number(riga.Valore(QStringLiteral("Ordinale")).toLongLong());
}

// The date of a stored "YYYY-MM-DD HH:MM:SS" text; nothing for any other value.
std::optional<QDate> DataLeggibile(const QVariant& valore) {
    if (valore.typeId() != QMetaType::QString)
        return std::nullopt;
    static const QRegularExpression forma(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = forma.match(valore.toString());
    if (!m.hasMatch())
        return std::nullopt;
    auto n = [&](int i) { return m.captured(i).toInt(); };
    const QDate data(n(1), n(2), n(3));
    if (!data.isValid() || !QTime::isValid(n(4), n(5), n(6)))
        return std::nullopt;
    return data;
}

// What is wrong with a cheque, or nothing. The amount must be whole ten-thousandths, as the
// archive stores it, not negative and within what the words can state; the date must be one.
std::optional<QString> Rifiuto(const LettoreRighe& riga) {
    const QVariant importo = riga.Valore(QStringLiteral("Importo"));
    if (importo.typeId() != QMetaType::LongLong)
        return MessaggioRifiuto(900, riga);
    if (importo.toLongLong() < 0)
        return MessaggioRifiuto(890, riga);
    if (importo.toLongLong() > MassimoInLettere)
        return MessaggioRifiuto(901, riga);
    if (!DataLeggibile(riga.Valore(QStringLiteral("Data"))))
        return MessaggioRifiuto(902, riga);
    return std::nullopt;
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

TestiAssegno TestiCheque(SuperficieStampa& s, const LettoreRighe& riga, const LayoutAssegno& layout,
                         int tipoAnno, bool stampaData) {
    using namespace CampoAssegno;
    auto larghezza = [&](int campo) { return double(layout.campi[campo].larghezza); };
    TestiAssegno t;
    t[Citta] = AdattaTesto(s, riga.Testo(QString::fromUtf8("Città")), larghezza(Citta));

    // The zero date is what a cheque imported without a date holds: it has none.
    const QDate data = DataLeggibile(riga.Valore(QStringLiteral("Data"))).value_or(QDate());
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
    t[ImportoLettere] = ImportoInLettere(s, Decimillesimi{importo}, larghezza(ImportoLettere),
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
    // The rows are read as they are used, by two passes: the first checks every cheque, the
    // second prints. One read transaction makes both see the same rows.
    const Transazione lettura(db);
    const QString sqlRighe =
        QStringLiteral("SELECT * FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale, Indice");
    bool vuoto = true;
    if (numero) {
        for (LettoreRighe controllo(db, sqlRighe, {elenco}); controllo.Avanza();) {
            vuoto = false;
            if (const std::optional<QString> rifiuto = Rifiuto(controllo)) {
                s.Clessidra(false);
                Messaggio(*rifiuto, Stile::Avviso);
                return FuocoStampa::Nessuno;
            }
        }
    }
    if (vuoto) {
        s.Clessidra(false);
        MostraAvviso(62);
        return FuocoStampa::Nessuno;
    }

    bool primoFoglioDaApplicare = true;
    int capacita = 0;
    for (LettoreRighe righe(db, sqlRighe, {elenco}); righe.Avanza();) {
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
