/*
 * Turns what the user types about lists and cheques into checked values, and a cheque back into
 * the texts of its boxes. A refusal is returned as a value naming the problem or its message, and
 * for a cheque the box as well, so the caller decides how to show it; ArchivioInUso raises
 * instead. No state is kept between calls, and CreaElenco is the one function here that adds to
 * the archive.
 */
#include "lists/RegoleElenchi.h"

#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Valori.h"
#include "base/CaratteriNascosti.h"
#include "base/Programma.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"

NumeroDigitato LeggiNumeroElenco(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {ProblemaNumero::Vuoto};
    bool intero = false;
    // The conversion also fails beyond 32 bits, so "3000000000" gives NonIntero just as "12a"
    // does.
    const qint32 numero = t.toInt(&intero);
    if (!intero)
        return {ProblemaNumero::NonIntero};
    return {ProblemaNumero::Nessuno, numero};
}

QString DescrizioneDigitata(const QString& testo) {
    QString d = testo;
    // Characters are replaced one for one, so a CR LF pair inside the text leaves two blanks.
    // Trimming comes last, to remove the blanks this makes at the ends.
    for (QChar& c : d)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return d.trimmed();
}

std::variant<qint32, T> CreaElenco(const Connessione& db, const QString& digitata) {
    const QString descrizione = DescrizioneDigitata(digitata);
    if (descrizione.isEmpty())
        return T::InserireDescrizione;
    // Measured on the cleaned text, so blanks around it do not count.
    if (descrizione.size() > LunghezzaDescrizione)
        return T::DescrizioneTroppoLunga;
    // Two lists never share a description, whoever stored the other one.
    if (const std::optional<qint32> nuovo = InserisciElencoNuovo(db, descrizione))
        return *nuovo;
    return T::DescrizioneElencoUsata;
}

Abilitazioni AbilitazioniCompilazione(StatoCompilazione stato, bool grigliaVuota) {
    const bool consultazione = stato == StatoCompilazione::Consultazione;
    // The values follow the member order of Abilitazioni; all are bool, so a swapped pair would
    // still compile. While adding or modifying, only conferma, annulla and caselle are true.
    return {consultazione,  consultazione,  consultazione,
            !consultazione, !consultazione, consultazione && !grigliaVuota,
            !consultazione};
}

std::variant<Assegno, RifiutoAssegno> ConvalidaAssegno(const TestiAssegno& testi, Lingua lingua,
                                                       const QDate& oggi, bool aggiunta) {
    const struct {
        const QString& testo;
        CampoAssegno campo;
        T messaggio;
    } obbligatori[] = {
        {testi.intestazione, CampoAssegno::Intestazione, T::IntestazioneObbligatoria},
        {testi.importo, CampoAssegno::Importo, T::ImportoObbligatorio},
        {testi.citta, CampoAssegno::Citta, T::CittaObbligatoria},
        {testi.data, CampoAssegno::Data, T::DataObbligatoria},
    };
    // The first blank box ends the check: with payee and date both blank, the payee is reported.
    for (const auto& o : obbligatori)
        if (o.testo.trimmed().isEmpty())
            return RifiutoAssegno{o.campo, o.messaggio};
    // The texts that are stored as typed, in the order of the boxes.
    const struct {
        const QString& testo;
        CampoAssegno campo;
    } testiMemorizzati[] = {
        {testi.citta, CampoAssegno::Citta},
        {testi.intestazione, CampoAssegno::Intestazione},
        {testi.causale, CampoAssegno::Causale},
        {testi.firma, CampoAssegno::Firma},
    };
    // Amount and date are not in this table because they are stored as parsed values, not as
    // typed.
    for (const auto& t : testiMemorizzati)
        if (TestoConCaratteriNascosti(t.testo))
            return RifiutoAssegno{t.campo, T::CarattereNascostoNelTesto};
    const std::optional<qint64> importo = LeggiImporto(testi.importo, lingua);
    if (!importo)
        return RifiutoAssegno{CampoAssegno::Importo, T::FormatoErrato};
    // Comes after the reading, so a text that is no amount gets FormatoErrato instead.
    if (OltreCentesimi(testi.importo, lingua))
        return RifiutoAssegno{CampoAssegno::Importo, T::ImportoOltreCentesimi};
    if (ImportoNullo(*importo))
        return RifiutoAssegno{CampoAssegno::Importo, T::ImportoZero};
    const std::optional<QDate> data = LeggiData(testi.data.trimmed(), lingua, oggi);
    if (!data)
        return RifiutoAssegno{CampoAssegno::Data, T::FormatoErrato};

    auto facoltativo = [aggiunta](const QString& testo) -> std::optional<QString> {
        const QString t = testo.trimmed();
        if (t.isEmpty() && aggiunta)
            return std::nullopt;
        return t;
    };
    Assegno a;
    a.citta = testi.citta.trimmed();
    a.data = *data;
    a.intestazione = testi.intestazione.trimmed();
    a.importo = *importo;
    a.causa = facoltativo(testi.causale);
    a.firma = facoltativo(testi.firma);
    return a;
}

// An absent reason or signature and an empty one give the same empty text, so the difference
// cannot be recovered from the result.
TestiAssegno TestiAssegnoDi(const Assegno& a, Lingua lingua) {
    // The zero date is what a cheque imported without a date holds: it has none.
    return {a.citta,
            a.data == DataArchivio::Zero ? QString() : MostraData(a.data, lingua),
            a.intestazione,
            MostraImporto(a.importo, lingua),
            a.causa.value_or(QString()),
            a.firma.value_or(QString())};
}

// Returns the same object it was given, so the call can stand wherever the connection is needed.
const Connessione& ArchivioInUso(const Connessione& archivio) {
    if (!archivio.Aperta())
        throw ErroreArchivio(Testo(T::DatabaseNonAperto));
    return archivio;
}
