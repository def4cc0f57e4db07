/*
 * Maps cheques to sheets, checks a range of sheets against a run's total, and prints sheets that
 * were drawn ahead. Printing settles the range first, so a refused one leaves the surface undrawn.
 * Each chosen sheet is then replayed on the surface and ended as its own document, with a question
 * before every sheet but the first.
 */
#include "printing/StampaFogli.h"

#include "base/Testi.h"
#include "printing/EsecuzioneStampa.h"

#include <algorithm>

int PianoFogli::FoglioDi(int assegno) const {
    const int primo = std::max(primoFoglio, 0);
    if (assegno <= primo)
        return 1;
    // With 2 cheques on the first sheet and 3 on later ones, cheque 3 gives 2 + 0 / 3 = sheet 2
    // and cheque 6 gives 2 + 3 / 3 = sheet 3. The lower bound of 1 prevents a division by zero.
    return 2 + (assegno - primo - 1) / std::max(perFoglio, 1);
}

int PianoFogli::Fogli(int assegni) const {
    return assegni < 1 ? 1 : FoglioDi(assegni);
}

std::optional<QString> RifiutoIntervallo(const IntervalloFogli& intervallo, int fogli) {
    if (intervallo.primo >= 1 && intervallo.primo <= intervallo.ultimo &&
        intervallo.ultimo <= fogli)
        return std::nullopt;
    return Testo(T::FogliInesistenti) + u' ' + QString::number(fogli);
}

QString DomandaNuovoFoglio(int foglio, int fogli) {
    return Testo(T::InserireFoglioDi).arg(foglio).arg(fogli);
}

void StampaFogli(const QList<SuperficieFogli::Foglio>& fogli, SuperficieStampa& s,
                 std::optional<IntervalloFogli> intervallo) {
    EseguiComandoStampa(s, [&] {
        // With no sheets this is 1 to 0, which the check refuses, so the indexing below stays in
        // bounds.
        const IntervalloFogli tutti{1, int(fogli.size())};
        if (const std::optional<QString> rifiuto =
                RifiutoIntervallo(intervallo.value_or(tutti), int(fogli.size()))) {
            Messaggio(*rifiuto, Stile::Avviso);
            return FuocoStampa::Nessuno;
        }
        const IntervalloFogli scelti = intervallo.value_or(tutti);
        // The printer these sheets go to, whatever printer they were drawn for.
        const Calibrazione calibrazione = LeggiCalibrazione(s.NomeStampante());
        ClessidraStampa clessidra(s);
        for (int foglio = scelti.primo; foglio <= scelti.ultimo; ++foglio) {
            if (foglio > scelti.primo) {
                clessidra.Sospendi();
                if (Messaggio(DomandaNuovoFoglio(foglio, scelti.ultimo), Stile::OKAnnulla) !=
                    Risposta::OK)
                    return FuocoStampa::Nessuno;
                clessidra.Riprendi();
            }
            SuperficieFogli::Ridisegna(fogli[foglio - 1], s, calibrazione);
            s.FineDocumento();
        }
        return FuocoStampa::Nessuno;
    });
}
