#include "printing/StampaMaschera.h"

#include "archive/Connessione.h"
#include "printing/EsecuzioneStampa.h"
#include "printing/StampaAssegno.h"

QString RigaDiX(SuperficieStampa& s, double larghezza) {
    s.UnitaMillimetri();
    // The run grows one "x" at a time while it fits; the answer is the last run that fit.
    // Doubling then halving finds the same length without measuring every run.
    auto entra = [&](qsizetype n) { return s.LarghezzaTesto(QString(n, u'x')) <= larghezza; };
    if (!entra(1))
        return {};
    // No sheet is wider than this many letters; a larger width is a typing slip.
    constexpr qsizetype MassimoX = 4096;
    qsizetype si = 1;
    qsizetype no = 2;
    while (no <= MassimoX && entra(no)) {
        si = no;
        no *= 2;
    }
    if (no > MassimoX)
        return QString(si, u'x');
    while (no - si > 1) {
        const qsizetype meta = si + (no - si) / 2;
        if (entra(meta))
            si = meta;
        else
            no = meta;
    }
    return QString(si, u'x');
}

namespace {

constexpr int PuntiMisuraMaschera = 10;

FuocoStampa Maschera(const RichiestaMaschera& r, SuperficieStampa& s) {
    if (r.modello.trimmed().isEmpty()) {
        MostraAvviso(60);
        return FuocoStampa::Modello;
    }
    if (!s.DialogoStampante(true))
        return FuocoStampa::Nessuno;
    s.Clessidra(true);

    const Connessione db = Connessione::Apri(r.database);
    const Cursore modello =
        db.Query(QStringLiteral("SELECT * FROM TipiAssegni WHERE Indice = ?"), {r.indiceModello});
    if (modello.EOF_()) {
        s.Clessidra(false);
        Messaggio(Testo(61) + u' ' + Testo(23) + QStringLiteral(" = ") + u' ' +
                      QString::number(r.indiceModello),
                  Stile::Errore);
        return FuocoStampa::Nessuno;
    }
    LayoutAssegno layout = LeggiLayout(modello, false);
    layout.pretestataAttiva = true;

    // Measured at 10 points and printed at 8, so each run ends short of its field.
    s.DimensioneCarattere(PuntiMisuraMaschera);
    TestiAssegno testi;
    for (int c = 0; c < CampoAssegno::Numero; ++c)
        testi[c] = RigaDiX(s, layout.campi[c].larghezza);

    layout.posizione = 1;
    StampaAssegno(s, layout, testi);
    s.FineDocumento();
    s.Clessidra(false);
    return FuocoStampa::Nessuno;
}

} // namespace

FuocoStampa StampaMaschera(const RichiestaMaschera& richiesta, SuperficieStampa& superficie) {
    return EseguiComandoStampa(superficie, [&] { return Maschera(richiesta, superficie); });
}
