/*
 * Prints a test mask of a cheque model, each field filled with a run of "x" as wide as the field
 * allows, and draws millimetre rulers over it on request. The command checks that a model is
 * named, shows the printer dialog, and only then reads the layout and calibration, because the
 * calibration depends on the printer chosen. Mask and rulers share one layout and one document, so
 * both shift by the same offsets.
 */
#include "printing/StampaMaschera.h"

#include "base/TabellaTesti.h"

#include "archive/Connessione.h"
#include "archive/RigaModello.h"
#include "printing/EsecuzioneStampa.h"
#include "printing/StampaAssegno.h"

#include <algorithm>

QString RigaDiX(SuperficieStampa& s, double larghezza) {
    return RigaDi(s, u'x', larghezza);
}

void StampaRighello(SuperficieStampa& s, const LayoutAssegno& layout) {
    // The rulers reach past the farthest field, in whole centimetres.
    int finoX = 100;
    int finoY = 50;
    for (int c = 0; c < CampoAssegno::Numero; ++c) {
        const PosizioneCampo& campo = layout.campi[c];
        // An optional field at 0, 0 counts as not placed, so its width must not lengthen the
        // rulers.
        if (c >= CampoAssegno::PrimoFacoltativo && campo.x == 0 && campo.y == 0)
            continue;
        finoX = std::max(finoX, campo.x + campo.larghezza);
        finoY = std::max(finoY, campo.y + layout.pretestata + 10);
    }
    // Rounds up to a whole centimetre so that the ruler ends on a numbered tick: 183 becomes 192 /
    // 10 * 10 = 190, while 180 stays 180. The cap keeps a layout with huge positions from drawing
    // more than a metre of ticks.
    finoX = std::min((finoX + 9) / 10 * 10, 1000);
    finoY = std::min((finoY + 9) / 10 * 10, 1000);

    constexpr int PuntiNumeri = 6;
    const double dx = layout.scostamentoX;
    const double dy = layout.scostamentoY;
    // Tick length in millimetres: 20 gets 4.0, 15 gets 2.5 and 13 gets 1.5. Tens are tested first
    // because they are multiples of 5 too.
    auto tacca = [](int mm) { return mm % 10 == 0 ? 4.0 : mm % 5 == 0 ? 2.5 : 1.5; };
    s.UnitaMillimetri();
    s.DimensioneCarattere(PuntiNumeri);
    s.TracciaLinea(dx, dy, dx + finoX, dy);
    s.TracciaLinea(dx, dy, dx, dy + finoY);
    for (int mm = 0; mm <= finoX; ++mm)
        s.TracciaLinea(dx + mm, dy, dx + mm, dy + tacca(mm));
    for (int mm = 0; mm <= finoY; ++mm)
        s.TracciaLinea(dx, dy + mm, dx + tacca(mm), dy + mm);
    // The numbers beside the long ticks, clear of the short ones.
    for (int mm = 10; mm <= finoX; mm += 10) {
        s.PennaX(dx + mm + 0.5);
        s.PennaY(dy + 1.8);
        s.StampaRiga(QString::number(mm));
    }
    for (int mm = 10; mm <= finoY; mm += 10) {
        s.PennaX(dx + 1.8);
        s.PennaY(dy + mm + 0.3);
        s.StampaRiga(QString::number(mm));
    }
}

namespace {

constexpr int PuntiMisuraMaschera = 10;

// The mask drawn and ended; the message for a model that is not there, and nothing drawn.
std::optional<QString> DisegnaMaschera(const RichiestaMaschera& r, SuperficieStampa& s) {
    const Connessione& db = r.archivio;
    // Looked up before the surface is touched, so an unknown model leaves no half-drawn sheet.
    const std::optional<RigaModello> modello = LeggiRigaModello(db, r.indiceModello);
    if (!modello)
        return Testo(T::ErroreParametriStampa) + u' ' + Testo(T::Codice) + QStringLiteral(" = ") +
               u' ' + QString::number(r.indiceModello);
    LayoutAssegno layout = LeggiLayout(*modello, false);
    layout.pretestataAttiva = true;
    // The argument of value_or is evaluated in any case, so the stored calibration is read even
    // when the request brings its own, which then wins.
    ApplicaCalibrazione(layout, r.calibrazione.value_or(LeggiCalibrazione(s.NomeStampante())));

    // Measured at 10 points and printed at 8, so each run ends short of its field.
    s.DimensioneCarattere(PuntiMisuraMaschera);
    TestiAssegno testi;
    for (int c = 0; c < CampoAssegno::Numero; ++c)
        testi[c] = RigaDiX(s, layout.campi[c].larghezza);

    layout.posizione = 1;
    StampaAssegno(s, layout, testi);
    // Drawn before the document ends, so that the rulers land on the same sheet as the mask.
    if (r.righello)
        StampaRighello(s, layout);
    s.FineDocumento();
    return std::nullopt;
}

FuocoStampa Maschera(const RichiestaMaschera& r, SuperficieStampa& s) {
    if (r.modello.trimmed().isEmpty()) {
        MostraAvviso(T::IndicareModello);
        return FuocoStampa::Modello;
    }
    s.ProteggiArchivio(r.archivio.Percorso());
    // Passing true makes a cancelled dialog come back as false; with false the Qt surface would
    // report success even then.
    if (!s.DialogoStampante(true))
        return FuocoStampa::Nessuno;
    std::optional<QString> mancante;
    {
        // The inner block ends the hourglass before a message can open, which is why the text is
        // carried out of it.
        const ClessidraStampa clessidra(s);
        mancante = DisegnaMaschera(r, s);
    }
    // Shown with the default pointer.
    if (mancante)
        Messaggio(*mancante, Stile::Errore);
    return FuocoStampa::Nessuno;
}

} // namespace

FuocoStampa StampaMaschera(const RichiestaMaschera& richiesta, SuperficieStampa& superficie) {
    return EseguiComandoStampa(superficie, [&] { return Maschera(richiesta, superficie); });
}
