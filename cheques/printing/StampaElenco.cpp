#include "printing/StampaElenco.h"

#include "base/TabellaTesti.h"

#include "archive/Connessione.h"
#include "archive/Interrogazioni.h"
#include "archive/Istantanea.h"
#include "archive/LettoreRighe.h"
#include "archive/RigaModello.h"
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
#include <variant>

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
QString MessaggioRifiuto(T testo, const LettoreRighe& riga, const ColonneAssegno& c) {
    return Testo(testo) + u' ' + QString::number(riga.Valore(c.ordinale).toLongLong());
}

// What is wrong with a cheque, or nothing. The amount must be whole ten-thousandths, as the
// archive stores it, above zero and within what the words can state; the date must be one.
std::optional<QString> Rifiuto(const LettoreRighe& riga, const ColonneAssegno& c) {
    const QVariant importo = riga.Valore(c.importo);
    if (importo.typeId() != QMetaType::LongLong)
        return MessaggioRifiuto(T::ImportoIlleggibile, riga, c);
    if (importo.toLongLong() < 0)
        return MessaggioRifiuto(T::ImportoNegativoNonStampato, riga, c);
    if (ImportoNullo(importo.toLongLong()))
        return MessaggioRifiuto(T::ImportoZeroNonStampato, riga, c);
    if (importo.toLongLong() > MassimoInLettere)
        return MessaggioRifiuto(T::ImportoTroppoGrande, riga, c);
    if (!DataArchivio::Leggi(riga.Valore(c.data)))
        return MessaggioRifiuto(T::DataIlleggibile, riga, c);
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
    // Two decimals at least, as the grid and the report show it ("385,50", "1.250,00"); an
    // amount stored with more keeps them all.
    const QString importoTesto = MostraImporto(importo, Stato().LinguaCorrente);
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

// A refusal found under the hourglass: shown once the default pointer is back.
struct Avviso {
    QString testo;
    int stile;
    FuocoStampa fuoco = FuocoStampa::Nessuno; // the box at fault, when one is
};

// What a run prints, decided before anything is drawn.
struct PianoStampa {
    LayoutAssegno layout;
    int tipoAnno = 0;
    PianoFogli fogli;       // the first sheet's cheques, then the model's per sheet
    IntervalloFogli scelti; // the sheets that print
    bool Stampato(int foglio) const { return foglio >= scelti.primo && foglio <= scelti.ultimo; }
};

// What a run reads of the archive, taken at its start in one reading: the model's row and
// the query over the copy of the list's cheques (none for a list number that is no whole
// number: it names no list).
struct LetturaStampa {
    std::optional<RigaModello> modello;
    std::optional<QString> righe;
};

// The first pass: every cheque of the list checked, before anything prints. The count of
// cheques, or the refusal of the first one at fault.
std::variant<int, Avviso> ControllaAssegni(const Connessione& db,
                                           const std::optional<QString>& righe) {
    int assegni = 0;
    if (righe) {
        LettoreRighe controllo(db, *righe);
        const ColonneAssegno colonne(controllo);
        while (controllo.Avanza()) {
            ++assegni;
            if (const std::optional<QString> rifiuto = Rifiuto(controllo, colonne))
                return Avviso{*rifiuto, Stile::Avviso};
        }
    }
    if (assegni == 0)
        return Avviso{Testo(T::NessunAssegnoDaStampare), Stile::Avviso};
    return assegni;
}

// The model's layout and the sheets of the run, or why nothing may print.
std::variant<PianoStampa, Avviso> Pianifica(const RichiestaStampa& r, SuperficieStampa& s,
                                            const Connessione& db, const LetturaStampa& lettura,
                                            std::optional<qint16> primoFoglio) {
    const std::optional<RigaModello>& modello = lettura.modello;
    if (!modello)
        return Avviso{Testo(T::ErroreParametriStampa) + Testo(T::Codice) + QStringLiteral(" = ") +
                          u' ' + QString::number(r.indiceModello),
                      Stile::Errore};
    PianoStampa piano;
    piano.layout = LeggiLayout(*modello);
    ApplicaCalibrazione(piano.layout,
                        r.calibrazione.value_or(LeggiCalibrazione(s.NomeStampante())));
    piano.layout.proteggiImporti = r.proteggiImporti;
    piano.layout.pretestataAttiva = !r.senzaPretestataPrimoFoglio;
    piano.tipoAnno = modello->tipoAnno;
    const int numeroAssegni = int(modello->Valore(QStringLiteral("NumeroAssegni")));
    // The first sheet is a sheet of the model: more cheques than a sheet holds would print
    // past its foot.
    if (primoFoglio && *primoFoglio > numeroAssegni)
        return Avviso{Testo(T::PrimoFoglioOltreModello) + u' ' + QString::number(numeroAssegni),
                      Stile::Avviso, FuocoStampa::PrimoFoglio};
    piano.fogli = PianoFogli{primoFoglio ? *primoFoglio : numeroAssegni, numeroAssegni};

    const std::variant<int, Avviso> assegni = ControllaAssegni(db, lettura.righe);
    if (const Avviso* rifiuto = std::get_if<Avviso>(&assegni))
        return *rifiuto;
    const int fogli = piano.fogli.Fogli(std::get<int>(assegni));
    // Only the sheets asked for print (a reprint after a jam), refused before anything prints
    // when the run does not fill them.
    const std::optional<IntervalloFogli> intervallo = r.fogli ? r.fogli : s.FogliScelti();
    if (intervallo) {
        if (const std::optional<QString> rifiuto = RifiutoIntervallo(*intervallo, fogli))
            return Avviso{*rifiuto, Stile::Avviso};
    }
    piano.scelti = intervallo.value_or(IntervalloFogli{1, fogli});
    // Every sheet from the first cheque's on holds one: sheets that end before it hold none
    // (the empty first sheet alone), and a run that would print nothing is refused.
    if (piano.fogli.FoglioDi(1) > piano.scelti.ultimo)
        return Avviso{Testo(T::FogliSenzaAssegni), Stile::Avviso};
    return piano;
}

// The second pass: the cheques of the sheets chosen, one job per sheet. With `domande` off (a
// preview) no new sheet is asked for.
void StampaPiano(PianoStampa piano, const RichiestaStampa& r, SuperficieStampa& s,
                 const Connessione& db, const QString& sqlRighe, ClessidraStampa& clessidra,
                 bool domande) {
    LayoutAssegno& layout = piano.layout;
    bool primoFoglioDaApplicare = true;
    int capacita = 0;
    int foglio = 1;
    int assegno = 0;
    LettoreRighe righe(db, sqlRighe);
    const ColonneAssegno colonne(righe);
    DateBrevi date;
    while (righe.Avanza()) {
        if (piano.fogli.FoglioDi(++assegno) > piano.scelti.ultimo)
            break;
        TestiAssegno testi;
        if (piano.Stampato(piano.fogli.FoglioDi(assegno)))
            testi = TestiCheque(s, righe, colonne, layout, piano.tipoAnno, r.stampaData, date);
        if (layout.posizione == 1 && primoFoglioDaApplicare) {
            capacita = piano.fogli.primoFoglio;
            primoFoglioDaApplicare = false;
        }
        if (layout.posizione > capacita) {
            if (piano.Stampato(foglio)) {
                if (layout.posizione == 1) // no cheque was placed on it
                    s.FoglioVuoto();
                s.FineDocumento();
            }
            ++foglio;
            // The question comes between two sheets that print.
            if (piano.Stampato(foglio - 1) && piano.Stampato(foglio)) {
                clessidra.Sospendi();
                if (domande &&
                    Messaggio(Testo(T::InserireNuovoFoglio), Stile::OKAnnulla) != Risposta::OK)
                    return;
                clessidra.Riprendi();
            }
            capacita = piano.fogli.perFoglio;
            layout.posizione = 1;
            layout.pretestataAttiva = true;
        }
        if (piano.Stampato(foglio))
            StampaAssegno(s, layout, testi);
        ++layout.posizione;
    }
    s.FineDocumento();
}

// Past the printer dialog and under the hourglass, plan the run and print it.
FuocoStampa Stampa(const RichiestaStampa& r, SuperficieStampa& s, bool domande) {
    s.ProteggiArchivio(r.archivio.Percorso());
    if (!s.DialogoStampante(true))
        return FuocoStampa::Nessuno;
    std::optional<Avviso> avviso;
    {
        ClessidraStampa clessidra(s);
        const Connessione& db = r.archivio;
        // The run prints the list as it stood when it began, the model included: both passes
        // read one copy of its cheques, taken in a reading that ends before the first sheet.
        // No lock is held while it prints or asks for a sheet: other programs write meanwhile.
        Istantanea istantanea(db);
        LetturaStampa lettura{LeggiRigaModello(db, r.indiceModello), std::nullopt};
        if (r.elenco)
            lettura.righe = istantanea.Copia(SqlRigheStampa(), {*r.elenco});
        istantanea.Chiudi();
        const std::variant<PianoStampa, Avviso> piano = Pianifica(r, s, db, lettura, r.primoFoglio);
        if (const PianoStampa* p = std::get_if<PianoStampa>(&piano))
            StampaPiano(*p, r, s, db, *lettura.righe, clessidra, domande);
        else
            avviso = std::get<Avviso>(piano);
    }
    if (!avviso)
        return FuocoStampa::Nessuno;
    Messaggio(avviso->testo, avviso->stile);
    return avviso->fuoco;
}

} // namespace

std::optional<FuocoStampa> LeggiCaselleStampa(const CaselleStampa& caselle, RichiestaStampa& r) {
    if (caselle.elenco.trimmed().isEmpty()) {
        MostraAvviso(T::IndicareElenco);
        return FuocoStampa::Elenco;
    }
    if (caselle.modello.trimmed().isEmpty()) {
        MostraAvviso(T::IndicareModello);
        return FuocoStampa::Modello;
    }
    r.primoFoglio.reset();
    if (!caselle.primoFoglio.trimmed().isEmpty()) {
        r.primoFoglio = Intero16(caselle.primoFoglio.trimmed());
        // A count of cheques is never negative.
        if (!r.primoFoglio || *r.primoFoglio < 0) {
            MostraAvviso(T::FormatoErrato);
            return FuocoStampa::PrimoFoglio;
        }
    }
    bool numero = false;
    const qint32 elenco = caselle.elenco.trimmed().toInt(&numero);
    r.elenco = numero ? std::optional(elenco) : std::nullopt;
    return std::nullopt;
}

FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie) {
    return EseguiComandoStampa(superficie, [&] { return Stampa(richiesta, superficie, true); });
}

FuocoStampa AnteprimaElencoAssegni(const RichiestaStampa& richiesta, SuperficieFogli& fogli) {
    return EseguiComandoStampa(fogli, [&] { return Stampa(richiesta, fogli, false); });
}
