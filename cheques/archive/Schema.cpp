#include "archive/Schema.h"

#include "archive/Connessione.h"
#include "base/Testi.h"

namespace {

Campo Numero(const QString& nome) {
    return {nome, TipoCampo::Intero32, 0, true, false, false};
}
Campo Corto(const QString& nome) {
    return {nome, TipoCampo::Intero16, 0, true, false, false};
}
Campo AutoNumero() {
    return {QStringLiteral("Indice"), TipoCampo::Intero32, 0, false, false, true};
}
Indice ChiavePrimaria() {
    return {QStringLiteral("PrimaryKey"), QStringLiteral("Indice"), true, true};
}

void Costruisci(Connessione& db, const DefinizioneTabella& definizione) {
    if (db.Tabelle().contains(definizione.nome)) {
        const QString domanda =
            Testo(67) + QStringLiteral(" '") + definizione.nome + QStringLiteral("' ") + Testo(68);
        if (Messaggio(domanda, Stile::SiNo) != Risposta::Si)
            return;
        db.EliminaTabella(definizione.nome);
    }
    db.CreaTabella(definizione);
}

} // namespace

DefinizioneTabella DefinizioneTipiAssegni() {
    DefinizioneTabella t{QStringLiteral("TipiAssegni"), {}, ChiavePrimaria()};
    t.campi << AutoNumero()
            << Campo{QStringLiteral("Descrizione"), TipoCampo::Testo, 100, true, false, false}
            << Corto(QStringLiteral("NumeroAssegni")) << Corto(QStringLiteral("AltezzaAssegno"))
            << Corto(QStringLiteral("Pretestata"))
            << Campo{QStringLiteral("UnitàMisura"), TipoCampo::Testo, 1, true, false, false};
    const char* const gruppi[] = {"Firma", "Città", "Data", "Anno"};
    for (const char* g : gruppi)
        for (const char* s : {"X", "Y", "Larghezza"})
            t.campi << Numero(QString::fromUtf8(g) + QLatin1String(s));
    t.campi << Corto(QStringLiteral("TipoAnno"));
    const char* const altri[] = {"Importo",         "ImportoLettere", "Intestazione", "BisData",
                                 "BisIntestazione", "BisImporto",     "BisCausa"};
    for (const char* g : altri)
        for (const char* s : {"X", "Y", "Larghezza"})
            t.campi << Numero(QString::fromUtf8(g) + QLatin1String(s));
    return t;
}

DefinizioneTabella DefinizioneElenchi() {
    DefinizioneTabella t{QStringLiteral("Elenchi"), {}, ChiavePrimaria()};
    t.campi << AutoNumero()
            << Campo{QStringLiteral("Descrizione"), TipoCampo::Testo, 100, true, false, false};
    return t;
}

DefinizioneTabella DefinizioneDettaglioElenco() {
    DefinizioneTabella t{QStringLiteral("DettaglioElenco"), {}, ChiavePrimaria()};
    t.campi << AutoNumero() << Numero(QStringLiteral("Elenco")) << Corto(QStringLiteral("Ordinale"))
            << Campo{QStringLiteral("Importo"), TipoCampo::Valuta, 0, true, false, false}
            << Campo{QStringLiteral("Data"), TipoCampo::Data, 0, true, false, false}
            << Campo{QStringLiteral("Città"), TipoCampo::Testo, 30, true, true, false}
            << Campo{QStringLiteral("Intestazione"), TipoCampo::Testo, 50, true, true, false}
            << Campo{QStringLiteral("Firma"), TipoCampo::Testo, 30, false, true, false}
            << Campo{QStringLiteral("Causa"), TipoCampo::Testo, 20, false, true, false};
    return t;
}

void CreaTipiAssegni(Connessione& db) {
    Costruisci(db, DefinizioneTipiAssegni());
}
void CreaElenchi(Connessione& db) {
    Costruisci(db, DefinizioneElenchi());
}
void CreaDettaglioElenco(Connessione& db) {
    Costruisci(db, DefinizioneDettaglioElenco());
}

QString TabellaMancante(const Connessione& db) {
    const QStringList tabelle = db.Tabelle();
    for (const char* nome : {"Elenchi", "TipiAssegni", "DettaglioElenco"})
        if (!tabelle.contains(QLatin1String(nome)))
            return QLatin1String(nome);
    return {};
}
