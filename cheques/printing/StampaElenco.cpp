#include "printing/StampaElenco.h"

#include "archive/Connessione.h"
#include "archive/LettoreRighe.h"
#include "archive/Transazione.h"
#include "archive/Valori.h"
#include "base/Programma.h"
#include "base/ValoriDigitati.h"
#include "printing/EsecuzioneStampa.h"
#include "printing/ImportoLettere.h"
#include "printing/StampaAssegno.h"
#include "printing/StampaFogli.h"

#include <QDate>
#include <QHash>
#include <limits>
#include <optional>

namespace {

// Where the fields a cheque prints stand in the rows read: found once for a whole run.
struct ColonneAssegno {
    explicit ColonneAssegno(const LettoreRighe& righe)
        : ordinale(righe.Colonna(QStringLiteral("Ordinale"))),
          importo(righe.Colonna(QStringLiteral("Importo"))),
          data(righe.Colonna(QStringLiteral("Data"))),
          citta(righe.Colonna(QString::fromUtf8("Città"))),
          intestazione(righe.Colonna(QStringLiteral("Intestazione"))),
          firma(righe.Colonna(QStringLiteral("Firma"))),
          causa(righe.Colonna(QStringLiteral("Causa"))) {}
    int ordinale, importo, data, citta, intestazione, firma, causa;
};

// A list with a cheque the words or the dates cannot state is refused before anything is
// printed; the message names the field at fault and the cheque's Ordinale.
QString MessaggioRifiuto(int testo, const LettoreRighe& riga, const ColonneAssegno& c) {
    return Testo(testo) + u' ' + QString::number(riga.Valore(c.ordinale).toLongLong());
}

// What is wrong with a cheque, or nothing. The amount must be whole ten-thousandths, as the
// archive stores it, above zero and within what the words can state; the date must be one.
std::optional<QString> Rifiuto(const LettoreRighe& riga, const ColonneAssegno& c) {
    const QVariant importo = riga.Valore(c.importo);
    if (importo.typeId() != QMetaType::LongLong)
        return MessaggioRifiuto(900, riga, c);
    if (importo.toLongLong() < 0)
        return MessaggioRifiuto(890, riga, c);
    if (ImportoNullo(importo.toLongLong()))
        return MessaggioRifiuto(397, riga, c);
    if (importo.toLongLong() > MassimoInLettere)
        return MessaggioRifiuto(901, riga, c);
    if (!DataArchivio::Leggi(riga.Valore(c.data)))
        return MessaggioRifiuto(902, riga, c);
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

// The short forms of the dates printed lately: a list's cheques mostly share a few dates.
struct DateBrevi {
    const QString& Di(const QDate& data) {
        if (const auto nota = brevi.constFind(data); nota != brevi.constEnd())
            return *nota;
        if (brevi.size() >= 64)
            brevi.clear();
        return *brevi.insert(data, MostraData(data, Stato().LinguaCorrente));
    }
    QHash<QDate, QString> brevi;
};

TestiAssegno TestiCheque(SuperficieStampa& s, const LettoreRighe& riga, const ColonneAssegno& c,
                         const LayoutAssegno& layout, int tipoAnno, bool stampaData,
                         DateBrevi& date) {
    using namespace CampoAssegno;
    auto larghezza = [&](int campo) { return double(layout.campi[campo].larghezza); };
    TestiAssegno t;
    t[Citta] = AdattaTesto(s, riga.Testo(c.citta), larghezza(Citta));

    // The zero date is what a cheque imported without a date holds: it has none.
    const QDate data = DataArchivio::Data(riga.Valore(c.data));
    if (data.isValid() && data != DataArchivio::Zero) {
        const QString& breve = date.Di(data);
        if (stampaData)
            t[Data] = breve.left(5);
        t[Anno] = u' ' + QString::number(data.year());
        t[BisData] = AdattaTesto(s, breve, larghezza(BisData));
    }
    if (tipoAnno == 2)
        t[Anno] = t[Anno].right(2);

    const qint64 importo = riga.Valore(c.importo).toLongLong();
    const QString importoTesto = Valuta::Testo(importo, SeparatoreDecimali(Stato().LinguaCorrente));
    t[Importo] = importoTesto;
    // A cut amount would be a different amount: the counterfoil states it whole, like the
    // amount in figures on the cheque.
    t[BisImporto] = importoTesto;

    const QString intestazione = riga.Testo(c.intestazione);
    t[Intestazione] = AdattaTesto(s, intestazione, larghezza(Intestazione));
    t[BisIntestazione] = AdattaTesto(s, intestazione, larghezza(BisIntestazione));
    t[ImportoLettere] = ImportoInLettere(s, Decimillesimi{importo}, larghezza(ImportoLettere),
                                         Stato().LinguaCorrente);

    const QString firma = riga.Testo(c.firma);
    if (!firma.isEmpty())
        t[Firma] = AdattaTesto(s, firma, larghezza(Firma));
    const QString causa = riga.Testo(c.causa);
    if (!causa.isEmpty())
        t[BisCausa] = AdattaTesto(s, causa, larghezza(BisCausa));
    return t;
}

// With `domande` off (a preview) no new sheet is asked for.
FuocoStampa Stampa(const RichiestaStampa& r, SuperficieStampa& s, bool domande) {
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
    ApplicaCalibrazione(layout, r.calibrazione.value_or(LeggiCalibrazione(s.NomeStampante())));
    layout.proteggiImporti = r.proteggiImporti;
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
    int assegni = 0;
    if (numero) {
        LettoreRighe controllo(db, sqlRighe, {elenco});
        const ColonneAssegno colonne(controllo);
        while (controllo.Avanza()) {
            ++assegni;
            if (const std::optional<QString> rifiuto = Rifiuto(controllo, colonne)) {
                s.Clessidra(false);
                Messaggio(*rifiuto, Stile::Avviso);
                return FuocoStampa::Nessuno;
            }
        }
    }
    if (assegni == 0) {
        s.Clessidra(false);
        MostraAvviso(62);
        return FuocoStampa::Nessuno;
    }
    // Only the sheets asked for print (a reprint after a jam), refused before anything prints
    // when the run does not fill them.
    const PianoFogli piano{capacitaPrimo, numeroAssegni};
    const std::optional<IntervalloFogli> intervallo = r.fogli ? r.fogli : s.FogliScelti();
    if (intervallo) {
        if (const std::optional<QString> rifiuto =
                RifiutoIntervallo(*intervallo, piano.Fogli(assegni))) {
            s.Clessidra(false);
            Messaggio(*rifiuto, Stile::Avviso);
            return FuocoStampa::Nessuno;
        }
    }
    const IntervalloFogli scelti = intervallo.value_or(IntervalloFogli{1, piano.Fogli(assegni)});
    // Every sheet from the first cheque's on holds one: sheets that end before it hold none
    // (the empty first sheet alone), and a run that would print nothing is refused.
    if (piano.FoglioDi(1) > scelti.ultimo) {
        s.Clessidra(false);
        Messaggio(Testo(398), Stile::Avviso);
        return FuocoStampa::Nessuno;
    }
    auto stampato = [&](int f) { return f >= scelti.primo && f <= scelti.ultimo; };

    bool primoFoglioDaApplicare = true;
    int capacita = 0;
    int foglio = 1;
    int assegno = 0;
    LettoreRighe righe(db, sqlRighe, {elenco});
    const ColonneAssegno colonne(righe);
    DateBrevi date;
    while (righe.Avanza()) {
        if (piano.FoglioDi(++assegno) > scelti.ultimo)
            break;
        TestiAssegno testi;
        if (stampato(piano.FoglioDi(assegno)))
            testi = TestiCheque(s, righe, colonne, layout, tipoAnno, r.stampaData, date);
        if (layout.posizione == 1 && primoFoglioDaApplicare) {
            capacita = capacitaPrimo;
            primoFoglioDaApplicare = false;
        }
        if (layout.posizione > capacita) {
            if (stampato(foglio)) {
                if (layout.posizione == 1) // no cheque was placed on it
                    s.FoglioVuoto();
                s.FineDocumento();
            }
            ++foglio;
            // The question comes between two sheets that print.
            if (stampato(foglio - 1) && stampato(foglio)) {
                s.Clessidra(false);
                if (domande && Messaggio(Testo(69), Stile::OKAnnulla) != Risposta::OK)
                    return FuocoStampa::Nessuno;
                s.Clessidra(true);
            }
            capacita = numeroAssegni;
            layout.posizione = 1;
            layout.pretestataAttiva = true;
        }
        if (stampato(foglio)) {
            using namespace CampoAssegno;
            testi[Importo] = FormattaImporto(testi[Importo].trimmed(), Stato().LinguaCorrente);
            testi[BisImporto] =
                FormattaImporto(testi[BisImporto].trimmed(), Stato().LinguaCorrente);
            StampaAssegno(s, layout, testi);
        }
        ++layout.posizione;
    }
    s.FineDocumento();
    s.Clessidra(false);
    return FuocoStampa::Nessuno;
}

} // namespace

FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie) {
    return EseguiComandoStampa(superficie, [&] { return Stampa(richiesta, superficie, true); });
}

FuocoStampa AnteprimaElencoAssegni(const RichiestaStampa& richiesta, SuperficieFogli& fogli) {
    return EseguiComandoStampa(fogli, [&] { return Stampa(richiesta, fogli, false); });
}
