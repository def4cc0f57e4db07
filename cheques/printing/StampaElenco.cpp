#include "printing/StampaElenco.h"

#include "base/TabellaTesti.h"

#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/Interrogazioni.h"
#include "archive/Istantanea.h"
#include "archive/LettoreRighe.h"
#include "archive/Registro.h"
#include "archive/Ricerche.h"
#include "archive/RigaModello.h"
#include "archive/Valori.h"
#include "base/Programma.h"
#include "base/ValoriDigitati.h"
#include "printing/EsecuzioneStampa.h"
#include "printing/ImportoLettere.h"
#include "printing/StampaAssegno.h"
#include "printing/StampaFogli.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <variant>

namespace {

// Where the fields a cheque prints stand in the rows read: found once for a whole run.
struct ColonneAssegno {
    explicit ColonneAssegno(const LettoreRighe& righe)
        : indice(righe.Colonna(QStringLiteral("Indice"))),
          ordinale(righe.Colonna(QStringLiteral("Ordinale"))),
          importo(righe.Colonna(QStringLiteral("Importo"))),
          data(righe.Colonna(QStringLiteral("Data"))),
          citta(righe.Colonna(QString::fromUtf8("Città"))),
          intestazione(righe.Colonna(QStringLiteral("Intestazione"))),
          firma(righe.Colonna(QStringLiteral("Firma"))),
          causa(righe.Colonna(QStringLiteral("Causa"))) {}
    int indice, ordinale, importo, data, citta, intestazione, firma, causa;
};

// A cheque's row as read, every column: the run holds its list's rows once checked, so that no
// reading is open on the archive while the register is written (on a file an open reading
// would keep other programs from writing while the clerk loads a sheet).
struct RigaAssegno {
    explicit RigaAssegno(const LettoreRighe& riga) {
        valori.reserve(riga.Colonne().size());
        for (int i = 0; i < int(riga.Colonne().size()); ++i)
            valori << riga.Valore(i);
    }
    const QVariant& Valore(int colonna) const { return valori[colonna]; }
    QString Testo(int colonna) const { return valori[colonna].toString(); }
    QVariantList valori;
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

TestiAssegno TestiCheque(SuperficieStampa& s, const RigaAssegno& riga, const ColonneAssegno& c,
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
    PianoFogli fogli;         // the first sheet's cheques, then the model's per sheet
    IntervalloFogli scelti;   // the sheets that print
    QList<qint32> chiavi;     // the Indice of each cheque that prints, in print order
    QList<RigaAssegno> righe; // every cheque of the list, in print order
    std::optional<ColonneAssegno> colonne;
    // The printer takes the sheets from its tray: no new sheet asked for, one job.
    bool cassetto = false;
    bool Stampato(int foglio) const { return foglio >= scelti.primo && foglio <= scelti.ultimo; }
};

// What a run reads of the archive, taken at its start in one reading: the model's row and
// the query over the copy of the list's cheques (none for a list number that is no whole
// number: it names no list).
struct LetturaStampa {
    std::optional<RigaModello> modello;
    std::optional<QString> righe;
    QString descrizioneElenco;
};

// The first pass: every cheque of the list read and checked, before anything prints; or the
// refusal of the first one at fault.
std::optional<Avviso> ControllaAssegni(const Connessione& db, const std::optional<QString>& righe,
                                       PianoStampa& piano) {
    if (righe) {
        LettoreRighe controllo(db, *righe);
        piano.colonne.emplace(controllo);
        while (controllo.Avanza()) {
            if (const std::optional<QString> rifiuto = Rifiuto(controllo, *piano.colonne))
                return Avviso{*rifiuto, Stile::Avviso};
            piano.righe.append(RigaAssegno(controllo));
        }
    }
    if (piano.righe.isEmpty())
        return Avviso{Testo(T::NessunAssegnoDaStampare), Stile::Avviso};
    return std::nullopt;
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
    const Calibrazione calibrazione = r.calibrazione.value_or(LeggiCalibrazione(s.NomeStampante()));
    ApplicaCalibrazione(piano.layout, calibrazione);
    piano.cassetto = calibrazione.cassetto;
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

    if (const std::optional<Avviso> rifiuto = ControllaAssegni(db, lettura.righe, piano))
        return *rifiuto;
    const int fogli = piano.fogli.Fogli(int(piano.righe.size()));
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
    for (qsizetype i = 0; i < piano.righe.size(); ++i)
        if (piano.Stampato(piano.fogli.FoglioDi(int(i + 1))))
            piano.chiavi << qint32(piano.righe[i].Valore(piano.colonne->indice).toLongLong());
    return piano;
}

// Serial numbers as a clerk reads them: in order, a run of consecutive ones as "101-103".
QString Seriali(QList<qint64> seriali) {
    std::sort(seriali.begin(), seriali.end());
    seriali.erase(std::unique(seriali.begin(), seriali.end()), seriali.end());
    QStringList parti;
    for (qsizetype i = 0; i < seriali.size();) {
        qsizetype j = i;
        while (j + 1 < seriali.size() && seriali[j + 1] == seriali[j] + 1)
            ++j;
        parti << (j == i ? QString::number(seriali[i])
                         : QStringLiteral("%1-%2").arg(seriali[i]).arg(seriali[j]));
        i = j + 1;
    }
    return parti.join(QStringLiteral(", "));
}

// The time of a register row as the clerk's clock shows it: the day and the minute.
QString MomentoLocale(const QString& momento) {
    const QDateTime t = QDateTime::fromString(momento, Qt::ISODateWithMs).toLocalTime();
    if (!t.isValid())
        return momento;
    return MostraData(t.date(), Stato().LinguaCorrente) + u' ' +
           t.time().toString(QStringLiteral("HH:mm"));
}

// Which of the cheques about to print are on paper already: how many, then for each run that
// printed them how many, when, by whom and on which forms.
QString DescriviStampe(const QList<VoceRegistro>& stampe) {
    struct Gruppo {
        const VoceRegistro* prima = nullptr;
        int assegni = 0;
        QList<qint64> seriali;
    };
    QList<Gruppo> gruppi;
    QHash<qint64, qsizetype> perEsecuzione;
    for (const VoceRegistro& v : stampe) {
        const qint64 esecuzione = v.esecuzione.value_or(-v.voce);
        auto trovato = perEsecuzione.constFind(esecuzione);
        if (trovato == perEsecuzione.constEnd()) {
            trovato = perEsecuzione.insert(esecuzione, gruppi.size());
            gruppi.append(Gruppo{&v, 0, {}});
        }
        Gruppo& g = gruppi[*trovato];
        ++g.assegni;
        if (v.seriale)
            g.seriali << *v.seriale;
    }
    constexpr qsizetype Mostrati = 10;
    QString testo = Testo(T::AssegniGiaStampati).arg(stampe.size());
    int altre = 0;
    for (qsizetype i = 0; i < gruppi.size(); ++i) {
        const Gruppo& g = gruppi[i];
        if (i >= Mostrati) {
            altre += g.assegni;
            continue;
        }
        testo +=
            QStringLiteral("\n- ") +
            Testo(T::StampatiIlDa)
                .arg(QString::number(g.assegni), MomentoLocale(g.prima->momento), g.prima->utente) +
            QStringLiteral(", ") +
            (g.seriali.isEmpty() ? Testo(T::SenzaNumeroDiSerie)
                                 : Testo(T::NumeriDiSerie).arg(Seriali(g.seriali)));
    }
    if (altre > 0)
        testo += QStringLiteral("\n") + Testo(T::AltreStampe).arg(altre);
    return testo;
}

// The print register's share of a run: its start, each sheet's cheques in one transaction
// just before the sheet is handed over, its end. A write that fails raises, so that the
// sheet it was for never goes out and the run stays without an end.
class RegistroStampa {
public:
    RegistroStampa(const Connessione& db, const RichiestaStampa& r, const LetturaStampa& lettura,
                   const QString& destinazione)
        : db(db), prossimo(r.primoSeriale) {
        base.elenco = r.elenco;
        base.descrizioneElenco = lettura.descrizioneElenco;
        base.chiaveModello = r.indiceModello;
        base.modello = lettura.modello->descrizione;
        base.destinazione = destinazione;
    }

    // The rows still on paper of cheques this run prints again: each is reprinted, and its
    // form voided when it had a serial. The last row of a cheque is the one on paper.
    void Ristampa(const QList<VoceRegistro>& stampe) {
        for (const VoceRegistro& v : stampe)
            if (v.chiaveAssegno)
                precedenti.insert(*v.chiaveAssegno, v);
    }

    void Inizio() {
        VoceRegistro inizio = base;
        inizio.evento = EventoRegistro::Inizio;
        base.esecuzione = AggiungiAlRegistro(db, {inizio}).first().voce;
    }

    // A cheque drawn on the sheet: what went on paper, written with its sheet.
    void Assegno(const RigaAssegno& riga, const ColonneAssegno& c, int foglio) {
        VoceRegistro v = base;
        v.chiaveAssegno = qint32(riga.Valore(c.indice).toLongLong());
        v.assegno = qint32(riga.Valore(c.ordinale).toLongLong());
        v.intestazione = riga.Testo(c.intestazione);
        v.importo = riga.Valore(c.importo).toLongLong();
        v.data = riga.Testo(c.data);
        v.citta = riga.Testo(c.citta);
        v.causa = riga.Testo(c.causa);
        v.foglio = foglio;
        if (prossimo)
            v.seriale = (*prossimo)++;
        const auto prima = precedenti.constFind(*v.chiaveAssegno);
        if (prima == precedenti.constEnd()) {
            foglioInCorso << v;
            return;
        }
        v.evento = EventoRegistro::Ristampato;
        v.riferimento = prima->voce;
        foglioInCorso << v;
        if (prima->seriale) {
            VoceRegistro annullo = VoceAnnullo(*prima, MotivoRistampa);
            annullo.esecuzione = base.esecuzione;
            foglioInCorso << annullo;
        }
    }

    // The sheet is about to be handed over: its rows first, whole or not at all.
    void FineFoglio() {
        if (!foglioInCorso.isEmpty())
            AggiungiAlRegistro(db, std::exchange(foglioInCorso, {}));
    }

    // The end, once every sheet ended is where it goes (the surface says when): `foglio` the
    // last sheet that went out.
    void Fine(SuperficieStampa& s, const QString& esito, int foglio) {
        VoceRegistro fine = base;
        fine.evento = EventoRegistro::Fine;
        fine.esito = esito;
        fine.foglio = foglio;
        // The run may be over by then: the row and the archive go with the action.
        s.QuandoConsegnati([archivio = db, fine] { AggiungiAlRegistro(archivio, {fine}); });
    }

private:
    Connessione db;
    VoceRegistro base; // what every row of the run holds
    std::optional<qint64> prossimo;
    QHash<qint32, VoceRegistro> precedenti;
    QList<VoceRegistro> foglioInCorso;
};

// Before anything prints, what the register says of the run: serials printed before with
// the model are refused; cheques still on paper are asked about, refused or taken as
// reprints. Nothing to show and true to go on; false when the clerk said not to print.
std::pair<std::optional<Avviso>, bool>
ControllaRegistro(const RichiestaStampa& r, const Connessione& db, const PianoStampa& piano,
                  const QString& modello, RegistroStampa& registro, ClessidraStampa& clessidra) {
    if (r.primoSeriale) {
        const QList<qint64> occupati =
            SerialiOccupati(db, modello, *r.primoSeriale, piano.chiavi.size());
        if (!occupati.isEmpty())
            return {Avviso{Testo(T::SerialiGiaStampati).arg(modello, Seriali(occupati)),
                           Stile::Avviso, FuocoStampa::PrimoSeriale},
                    false};
    }
    const QList<VoceRegistro> stampe = StampeDegliAssegni(db, piano.chiavi);
    if (stampe.isEmpty())
        return {std::nullopt, true};
    switch (r.ristampe) {
    case Ristampe::Chiedi: {
        clessidra.Sospendi();
        const Risposta risposta = Messaggio(DescriviStampe(stampe) + QStringLiteral("\n\n") +
                                                Testo(T::StampareComeRistampe),
                                            Stile::SiNoAvviso);
        if (risposta != Risposta::Si)
            return {std::nullopt, false};
        clessidra.Riprendi();
        break;
    }
    case Ristampe::Rifiuta:
        return {Avviso{DescriviStampe(stampe) + QStringLiteral("\n") + Testo(T::RistampaConOpzione),
                       Stile::Avviso},
                false};
    case Ristampe::Ammesse:
        break;
    }
    registro.Ristampa(stampe);
    return {std::nullopt, true};
}

// The second pass: the cheques of the sheets chosen, one job per sheet. With `domande` off (a
// preview) no new sheet is asked for.
void StampaPiano(PianoStampa piano, const RichiestaStampa& r, SuperficieStampa& s,
                 ClessidraStampa& clessidra, bool domande, RegistroStampa* registro) {
    LayoutAssegno& layout = piano.layout;
    bool primoFoglioDaApplicare = true;
    int capacita = 0;
    int foglio = 1;
    int assegno = 0;
    const ColonneAssegno& colonne = *piano.colonne;
    DateBrevi date;
    // Fed from its tray, the printer takes the whole run as one job.
    if (domande && r.avanzamento && !r.avanzamento(piano.scelti.primo, piano.scelti.ultimo))
        return; // stopped before anything was drawn
    const bool unLavoro = domande && piano.cassetto;
    if (unLavoro)
        s.LavoroUnico();
    if (registro)
        registro->Inizio();
    for (const RigaAssegno& riga : piano.righe) {
        if (piano.fogli.FoglioDi(++assegno) > piano.scelti.ultimo)
            break;
        TestiAssegno testi;
        if (piano.Stampato(piano.fogli.FoglioDi(assegno)))
            testi = TestiCheque(s, riga, colonne, layout, piano.tipoAnno, r.stampaData, date);
        if (layout.posizione == 1 && primoFoglioDaApplicare) {
            capacita = piano.fogli.primoFoglio;
            primoFoglioDaApplicare = false;
        }
        if (layout.posizione > capacita) {
            if (piano.Stampato(foglio)) {
                if (layout.posizione == 1) // no cheque was placed on it
                    s.FoglioVuoto();
                if (registro)
                    registro->FineFoglio();
                s.FineDocumento();
            }
            ++foglio;
            // The gauge moves on; a Cancel stops the run with the sheets that went out.
            if (domande && r.avanzamento && piano.Stampato(foglio) && foglio > piano.scelti.primo &&
                !r.avanzamento(foglio, piano.scelti.ultimo)) {
                if (registro)
                    registro->Fine(s, EsitoFermata, foglio - 1);
                if (unLavoro)
                    s.ChiudiLavoroUnico();
                return;
            }
            // The question comes between two sheets that print, unless the printer feeds
            // itself.
            if (!unLavoro && piano.Stampato(foglio - 1) && piano.Stampato(foglio)) {
                clessidra.Sospendi();
                if (domande && Messaggio(DomandaNuovoFoglio(foglio, piano.scelti.ultimo),
                                         Stile::OKAnnulla) != Risposta::OK) {
                    if (registro)
                        registro->Fine(s, EsitoFermata, foglio - 1);
                    return;
                }
                clessidra.Riprendi();
            }
            capacita = piano.fogli.perFoglio;
            layout.posizione = 1;
            layout.pretestataAttiva = true;
        }
        if (piano.Stampato(foglio)) {
            StampaAssegno(s, layout, testi);
            if (registro)
                registro->Assegno(riga, colonne, foglio);
        }
        ++layout.posizione;
    }
    if (registro)
        registro->FineFoglio();
    s.FineDocumento();
    if (registro)
        registro->Fine(s, EsitoFinita, foglio);
    // The one job goes to the printer only now; the run's end is recorded once it has.
    if (unLavoro)
        s.ChiudiLavoroUnico();
}

// Past the printer dialog and under the hourglass, plan the run and print it.
FuocoStampa Stampa(const RichiestaStampa& r, SuperficieStampa& s, bool domande) {
    s.ProteggiArchivio(r.archivio.Percorso());
    if (!r.stampanteScelta && !s.DialogoStampante(true))
        return FuocoStampa::Nessuno;
    std::optional<Avviso> avviso;
    {
        ClessidraStampa clessidra(s);
        const Connessione& db = r.archivio;
        // The run prints the list as it stood when it began, the model included: both passes
        // read one copy of its cheques, taken in a reading that ends before the first sheet.
        // No lock is held while it prints or asks for a sheet: other programs write meanwhile.
        Istantanea istantanea(db);
        LetturaStampa lettura{LeggiRigaModello(db, r.indiceModello), std::nullopt, {}};
        if (r.elenco) {
            lettura.righe = istantanea.Copia(SqlRigheStampa(), {*r.elenco});
            lettura.descrizioneElenco =
                DescrizioneElenco(db, QString::number(*r.elenco)).value_or(QString());
        }
        istantanea.Chiudi();
        const std::variant<PianoStampa, Avviso> piano = Pianifica(r, s, db, lettura, r.primoFoglio);
        if (const PianoStampa* p = std::get_if<PianoStampa>(&piano)) {
            // A preview records nothing; an archive without the register prints as it did.
            std::optional<RegistroStampa> registro;
            bool avanti = true;
            if (domande && HaRegistro(db)) {
                registro.emplace(db, r, lettura, s.Destinazione());
                std::tie(avviso, avanti) = ControllaRegistro(
                    r, db, *p, lettura.modello->descrizione, *registro, clessidra);
            }
            if (avanti)
                StampaPiano(*p, r, s, clessidra, domande, registro ? &*registro : nullptr);
        } else {
            avviso = std::get<Avviso>(piano);
        }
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
    r.primoSeriale.reset();
    if (!caselle.primoSeriale.trimmed().isEmpty()) {
        bool ok = false;
        const qint64 seriale = caselle.primoSeriale.trimmed().toLongLong(&ok);
        if (!ok || seriale < 1 || seriale > MassimoSeriale) {
            MostraAvviso(T::FormatoErrato);
            return FuocoStampa::PrimoSeriale;
        }
        r.primoSeriale = seriale;
    }
    bool numero = false;
    const qint32 elenco = caselle.elenco.trimmed().toInt(&numero);
    r.elenco = numero ? std::optional(elenco) : std::nullopt;
    return std::nullopt;
}

std::optional<qint64> SerialeProposto(const Connessione& db, qint32 indiceModello) {
    const std::optional<QString> modello = DescrizioneModello(db, indiceModello);
    if (!modello)
        return std::nullopt;
    const std::optional<qint64> ultimo = UltimoSeriale(db, *modello);
    if (!ultimo || *ultimo >= MassimoSeriale)
        return std::nullopt;
    return *ultimo + 1;
}

FuocoStampa StampaElencoAssegni(const RichiestaStampa& richiesta, SuperficieStampa& superficie) {
    return EseguiComandoStampa(superficie, [&] { return Stampa(richiesta, superficie, true); });
}

FuocoStampa AnteprimaElencoAssegni(const RichiestaStampa& richiesta, SuperficieFogli& fogli) {
    return EseguiComandoStampa(fogli, [&] { return Stampa(richiesta, fogli, false); });
}
