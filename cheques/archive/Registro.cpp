/*
 * Writes and reads the RegistroStampe table, where runs, printed cheques, reprints and voids are
 * rows numbered from 1, each holding the hash of the row before it. One list of columns drives the
 * table definition, the SELECT and INSERT statements, the hash and the filling of a VoceRegistro,
 * so these agree on names and order. New rows go through AggiungiAlRegistro, which numbers, stamps
 * and chains them in a transaction; a void is a further row pointing at the print it cancels, and
 * the print's own row stays as it was. The queries therefore work out what still counts by looking
 * for later rows whose Riferimento names the print. VerificaCatena walks the table from the first
 * row and recomputes the chain to find the first break.
 */
#include "archive/Registro.h"

#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/Istantanea.h"
#include "archive/LettoreRighe.h"
#include "archive/Transazione.h"
#include "base/Testi.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSysInfo>
#include <algorithm>
#include <functional>
#include <pwd.h>
#include <unistd.h>

namespace {

// One column of the register: its field, and how a row's member goes in and comes out. A
// text's empty value and a number's absence are both Null.
struct ColonnaRegistro {
    Campo campo;
    std::function<QVariant(const VoceRegistro&)> valore;
    std::function<void(VoceRegistro&, const QVariant&)> imposta;
};

// Widens to qlonglong, so that 32-bit and 64-bit members are bound, and turned into text for the
// hash, in the same way. A present zero stays 0 and is not Null.
template <typename N> QVariant Numero(const std::optional<N>& n) {
    return n ? QVariant(qlonglong(*n)) : QVariant();
}
// Pairs with toString() on the way back, which turns Null into an empty string again. A row read
// from the table thus gives the same value, and the same hash, as the row that was written.
QVariant TestoONullo(const QString& t) {
    return t.isEmpty() ? QVariant() : QVariant(t);
}
// Tests for Null first, because toLongLong() would turn a Null into 0 and an absent number would
// come back as a real zero.
template <typename N> std::optional<N> NumeroDa(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return N(v.toLongLong());
}

Campo Intero(const QString& nome, TipoCampo tipo, bool obbligatorio = false) {
    return {.nome = nome, .tipo = tipo, .obbligatorio = obbligatorio};
}
// An optional text column also admits the empty string, a mandatory one does not:
// testoVuotoAmmesso is the reverse of obbligatorio.
Campo Testuale(const QString& nome, int dimensione, bool obbligatorio = false) {
    return {.nome = nome,
            .tipo = TipoCampo::Testo,
            .dimensione = dimensione,
            .obbligatorio = obbligatorio,
            .testoVuotoAmmesso = !obbligatorio};
}

// Puts the same member name into the getter and the setter, so that one column cannot read one
// member and write another. N is the number type that NumeroDa makes from the stored value.
#define NUMERO(nome, tipo, membro, N)                                                              \
    ColonnaRegistro {                                                                              \
        Intero(QStringLiteral(nome), tipo),                                                        \
            [](const VoceRegistro& v) { return Numero(v.membro); },                                \
            [](VoceRegistro& v, const QVariant& x) { v.membro = NumeroDa<N>(x); }                  \
    }
// The name goes through fromUtf8 because one of the columns, Città, is not plain ASCII.
#define TESTO(nome, dimensione, membro)                                                            \
    ColonnaRegistro {                                                                              \
        Testuale(QString::fromUtf8(nome), dimensione),                                             \
            [](const VoceRegistro& v) { return TestoONullo(v.membro); },                           \
            [](VoceRegistro& v, const QVariant& x) { v.membro = x.toString(); }                    \
    }

// In the order of the table and of the hash. The hash itself is last, outside what it covers.
const QList<ColonnaRegistro>& Colonne() {
    // Built on first use and then shared. The position in this list is the position in the SELECT
    // and in the INSERT values, and names and order also enter the hash: renaming, moving or
    // adding a column changes the hash computed for rows already stored, and VerificaCatena would
    // report them as modified. Some columns differ in name from their member, such as Ordinale for
    // assegno and MotivoAnnullo for motivo.
    static const QList<ColonnaRegistro> colonne = {
        ColonnaRegistro{Intero(QStringLiteral("Voce"), TipoCampo::Intero64, true),
                        [](const VoceRegistro& v) { return QVariant(qlonglong(v.voce)); },
                        [](VoceRegistro& v, const QVariant& x) { v.voce = x.toLongLong(); }},
        NUMERO("Esecuzione", TipoCampo::Intero64, esecuzione, qint64),
        ColonnaRegistro{Testuale(QStringLiteral("Evento"), 10, true),
                        [](const VoceRegistro& v) { return QVariant(NomeEvento(v.evento)); },
                        [](VoceRegistro& v, const QVariant& x) {
                            // A name that EventoDaNome does not know is read as Stampato. The
                            // recomputed hash then covers "printed" and not the stored text.
                            v.evento =
                                EventoDaNome(x.toString()).value_or(EventoRegistro::Stampato);
                        }},
        TESTO("Momento", 40, momento),
        TESTO("Utente", 100, utente),
        TESTO("Ruolo", 100, ruolo),
        TESTO("Macchina", 255, macchina),
        TESTO("Destinazione", 4096, destinazione),
        NUMERO("Elenco", TipoCampo::Intero32, elenco, qint32),
        TESTO("DescrizioneElenco", 100, descrizioneElenco),
        NUMERO("ChiaveAssegno", TipoCampo::Intero32, chiaveAssegno, qint32),
        NUMERO("Ordinale", TipoCampo::Intero32, assegno, qint32),
        TESTO("Intestazione", 50, intestazione),
        NUMERO("Importo", TipoCampo::Intero64, importo, qint64),
        TESTO("Data", 19, data),
        TESTO("Città", 30, citta),
        TESTO("Causa", 20, causa),
        NUMERO("ChiaveModello", TipoCampo::Intero32, chiaveModello, qint32),
        TESTO("Modello", 100, modello),
        NUMERO("Foglio", TipoCampo::Intero32, foglio, qint32),
        NUMERO("Seriale", TipoCampo::Intero64, seriale, qint64),
        NUMERO("Riferimento", TipoCampo::Intero64, riferimento, qint64),
        TESTO("MotivoAnnullo", 200, motivo),
        TESTO("Esito", 20, esito),
        TESTO("HashPrecedente", 64, hashPrecedente),
        TESTO("Hash", 64, hash),
    };
    return colonne;
}

#undef NUMERO
#undef TESTO

QString NomiColonne() {
    QStringList nomi;
    for (const ColonnaRegistro& c : Colonne())
        nomi << c.campo.nome;
    return nomi.join(QStringLiteral(", "));
}

// Takes the account of the effective user id, and the USER variable only when the account has no
// entry. The name is copied into a QString at once, since getpwuid may reuse its buffer at the
// next call.
QString Login() {
    if (const passwd* p = ::getpwuid(::geteuid()); p && p->pw_name)
        return QString::fromLocal8Bit(p->pw_name);
    return qEnvironmentVariable("USER");
}

// The time of the rows a transaction writes, and who writes them: on a server its clock and
// the role the connection works as.
struct Autore {
    QString momento;
    QString ruolo;
};

Autore AutoreDa(const Connessione& db) {
    const QDateTime qui = QDateTime::currentDateTime();
    // Without a server the local clock counts and there is no role. Converting to a fixed offset
    // makes the ISO text carry it, as in 14:30:00.123+01:00; a plain local QDateTime would be
    // written without one.
    if (!IndirizzoServer(db.Percorso()))
        return {qui.toOffsetFromUtc(qui.offsetFromUtc()).toString(Qt::ISODateWithMs), {}};
    // clock_timestamp() gives the actual time, where now() would give the start of the
    // transaction. It travels as milliseconds since the epoch, so no time zone setting of the
    // session can alter it.
    const Cursore c = db.Query(
        QStringLiteral("SELECT (extract(epoch FROM clock_timestamp()) * 1000)::bigint AS Ms, "
                       "current_user::text AS Ruolo"));
    const QDateTime server =
        QDateTime::fromMSecsSinceEpoch(c.Valore(QStringLiteral("Ms")).toLongLong());
    // The instant is the server's, but it is written with this machine's offset from UTC, and so
    // the day at the start of the text is the local day.
    return {server.toOffsetFromUtc(server.offsetFromUtc()).toString(Qt::ISODateWithMs),
            c.Testo(QStringLiteral("Ruolo"))};
}

// `dove` goes into the SQL as it stands, so it may hold only text built by the code, with what the
// user supplies passed as `?` in `valori`. The conditions can use the alias r. Rows come back in
// ascending Voce, which StampeDegliAssegni relies on within each block.
QList<VoceRegistro> Leggi(const Connessione& db, const QString& dove, const QVariantList& valori) {
    QList<VoceRegistro> voci;
    LettoreRighe righe(db,
                       QStringLiteral("SELECT %1 FROM RegistroStampe r WHERE %2 ORDER BY Voce")
                           .arg(NomiColonne(), dove),
                       valori);
    while (righe.Avanza())
        voci << LeggiVoceRegistro(righe);
    return voci;
}

// A printed row still on paper: no later row voids it or reprints it.
const QString SulleCarte = QStringLiteral(
    "r.Evento IN ('printed', 'reprinted') AND NOT EXISTS (SELECT 1 FROM RegistroStampe v WHERE "
    "v.Riferimento = r.Voce AND v.Evento IN ('voided', 'reprinted'))");

} // namespace

// Takes its fields from Colonne(), so a table made from this definition has the columns that the
// statements here name. The key is Voce, the number AggiungiAlRegistro assigns.
DefinizioneTabella DefinizioneRegistro() {
    DefinizioneTabella t{
        TabellaRegistro, {}, {QStringLiteral("PrimaryKey"), QStringLiteral("Voce"), true, true}};
    for (const ColonnaRegistro& c : Colonne())
        t.campi << c.campo;
    return t;
}

// These words are stored in Evento, enter the hash and are spelled out in the SQL conditions of
// this file. Changing one would break the match with rows already written.
QString NomeEvento(EventoRegistro evento) {
    switch (evento) {
    case EventoRegistro::Inizio:
        return QStringLiteral("start");
    case EventoRegistro::Fine:
        return QStringLiteral("end");
    case EventoRegistro::Stampato:
        return QStringLiteral("printed");
    case EventoRegistro::Ristampato:
        return QStringLiteral("reprinted");
    case EventoRegistro::Annullato:
        return QStringLiteral("voided");
    }
    return {};
}

// Inverts NomeEvento by trying each event, with an exact, case-sensitive comparison. A new event
// has to be added to this list too, or its rows would not be recognised when read.
std::optional<EventoRegistro> EventoDaNome(const QString& nome) {
    for (EventoRegistro e : {EventoRegistro::Inizio, EventoRegistro::Fine, EventoRegistro::Stampato,
                             EventoRegistro::Ristampato, EventoRegistro::Annullato})
        if (NomeEvento(e) == nome)
            return e;
    return std::nullopt;
}

// Hashes a heading line followed by one line per column. An Elenco of 12 gives "Elenco=2:12" and a
// Null gives "Elenco=0:". The length counts UTF-8 bytes, not characters, so the value "Città" has
// length 6. HashPrecedente is among the covered fields, and that is what ties each row to the one
// before.
QString HashVoce(const VoceRegistro& voce) {
    // Every field as its length and its bytes, so that no two rows give the same text: a field
    // cannot borrow from its neighbour.
    QByteArray testo = QByteArrayLiteral("RegistroStampe 1\n");
    for (const ColonnaRegistro& c : Colonne()) {
        if (c.campo.nome == QLatin1String("Hash"))
            continue;
        const QVariant v = c.valore(voce);
        const QByteArray b = v.isNull() ? QByteArray() : v.toString().toUtf8();
        testo += c.campo.nome.toUtf8() + '=' + QByteArray::number(b.size()) + ':' + b + '\n';
    }
    return QString::fromLatin1(QCryptographicHash::hash(testo, QCryptographicHash::Sha256).toHex());
}

// Returns the rows as stored, with number, author and hashes filled in; whatever the caller had
// put in those fields is overwritten. An empty list writes no row and comes back empty.
QList<VoceRegistro> AggiungiAlRegistro(const Connessione& db, QList<VoceRegistro> voci) {
    RichiediRegistro(db);
    Transazione transazione(db);
    // Read inside the transaction that will write, because the new numbers and the first
    // hashPrecedente both follow from this row. In an empty register numbering starts at 1 and the
    // first hashPrecedente is empty, as VerificaCatena expects.
    const Cursore ultima = db.Query(
        QStringLiteral("SELECT Voce, Hash FROM RegistroStampe ORDER BY Voce DESC LIMIT 1"));
    qint64 voce = ultima.Vuoto() ? 0 : ultima.Valore(QStringLiteral("Voce")).toLongLong();
    QString hash = ultima.Vuoto() ? QString() : ultima.Testo(QStringLiteral("Hash"));
    // Asked once per call, so all the rows of a batch share the same moment and role. Login and
    // machine name are looked up once per process.
    const Autore autore = AutoreDa(db);
    static const QString utente = Login();
    static const QString macchina = QSysInfo::machineHostName();

    for (VoceRegistro& v : voci) {
        v.voce = ++voce;
        // A run is identified by the number of its start row. If the last row is 41, a start row
        // becomes 42 with esecuzione 42; the other rows keep the esecuzione that the caller set.
        if (v.evento == EventoRegistro::Inizio)
            v.esecuzione = v.voce;
        v.momento = autore.momento;
        v.utente = utente;
        v.ruolo = autore.ruolo;
        v.macchina = macchina;
        v.hashPrecedente = hash;
        // Has to follow all the assignments above, since the hash covers them. The result is then
        // the hashPrecedente of the next row in the batch.
        v.hash = HashVoce(v);
        hash = v.hash;
    }
    // A sheet's rows in one statement: preparing it costs more than the rows it writes. Long
    // lists of rows go in statements of a bounded number of values.
    constexpr qsizetype RighePerIstruzione = 200;
    const QString riga =
        u'(' + QStringList(Colonne().size(), QStringLiteral("?")).join(u',') + u')';
    // With 450 rows the statements carry 200, 200 and 50. At 26 columns a full one binds 5200
    // values. All of them fall within the one transaction, so the batch is stored whole or not at
    // all.
    for (qsizetype da = 0; da < voci.size(); da += RighePerIstruzione) {
        const qsizetype quante = std::min(RighePerIstruzione, voci.size() - da);
        QVariantList valori;
        valori.reserve(quante * Colonne().size());
        for (qsizetype i = da; i < da + quante; ++i)
            for (const ColonnaRegistro& c : Colonne())
                valori << c.valore(voci[i]);
        db.Esegui(QStringLiteral("INSERT INTO RegistroStampe (%1) VALUES %2")
                      .arg(NomiColonne(), QStringList(quante, riga).join(u',')),
                  valori);
    }
    transazione.Conferma();
    return voci;
}

// For callers that write their own SELECT and pass the rows to LeggiVoceRegistro: the two share
// the same column order.
QString ColonneRegistro() {
    return NomiColonne();
}

// Reads by position and not by name, so the row must start with the columns in the order of
// ColonneRegistro(). Further columns may follow, as in ScorriRegistro.
VoceRegistro LeggiVoceRegistro(const LettoreRighe& riga) {
    VoceRegistro v;
    const QList<ColonnaRegistro>& colonne = Colonne();
    for (int i = 0; i < int(colonne.size()); ++i)
        colonne[i].imposta(v, riga.Valore(i));
    return v;
}

// Does not ask HaRegistro first, so the table must be there; AnnullaModulo makes sure with
// RichiediRegistro before calling.
std::optional<VoceRegistro> VoceDelRegistro(const Connessione& db, qint64 voce) {
    const QList<VoceRegistro> voci = Leggi(db, QStringLiteral("Voce = ?"), {voce});
    if (voci.isEmpty())
        return std::nullopt;
    return voci.first();
}

// Goes by the list number recorded in the row at printing, whereas StampeDeiSuoiAssegni goes by
// the cheques that the list holds now.
QList<VoceRegistro> AssegniStampati(const Connessione& db, qint32 elenco) {
    if (!HaRegistro(db))
        return {};
    return Leggi(db, QStringLiteral("r.Elenco = ? AND ") + SulleCarte, {elenco});
}

QList<VoceRegistro> StampeDegliAssegni(const Connessione& db, const QList<qint32>& chiavi) {
    if (chiavi.isEmpty() || !HaRegistro(db))
        return {};
    // A run's list may hold more cheques than a statement takes values: a few hundred at a
    // time, each looked up by its index.
    constexpr qsizetype PerLettura = 500;
    QList<VoceRegistro> voci;
    // With 1200 keys the blocks are 500, 500 and 200, each with as many placeholders as it has
    // keys.
    for (qsizetype da = 0; da < chiavi.size(); da += PerLettura) {
        QStringList segni;
        QVariantList valori;
        for (qint32 k : chiavi.mid(da, PerLettura)) {
            segni << QStringLiteral("?");
            valori << k;
        }
        voci << Leggi(
            db, QStringLiteral("r.ChiaveAssegno IN (%1) AND ").arg(segni.join(u',')) + SulleCarte,
            valori);
    }
    // Each block arrives sorted by Voce, but blocks joined end to end are not in order. A single
    // block needs no second sort.
    if (chiavi.size() > PerLettura)
        std::sort(voci.begin(), voci.end(),
                  [](const VoceRegistro& a, const VoceRegistro& b) { return a.voce < b.voce; });
    return voci;
}

// Finds prints of the list's present cheques whatever Elenco their rows carry, by way of the keys
// in DettaglioElenco.
QList<VoceRegistro> StampeDeiSuoiAssegni(const Connessione& db, qint32 elenco) {
    if (!HaRegistro(db))
        return {};
    return Leggi(db,
                 QStringLiteral("r.ChiaveAssegno IN (SELECT Indice FROM DettaglioElenco WHERE "
                                "Elenco = ?) AND ") +
                     SulleCarte,
                 {elenco});
}

// Voided and reprinted forms count too: this is the highest serial ever printed with the model,
// not the highest still valid.
std::optional<qint64> UltimoSeriale(const Connessione& db, const QString& modello) {
    if (!HaRegistro(db))
        return std::nullopt;
    const Cursore c =
        db.Query(QStringLiteral("SELECT max(Seriale) AS Ultimo FROM RegistroStampe WHERE Evento IN "
                                "('printed', 'reprinted') AND Modello = ?"),
                 {modello});
    // max() over no rows still returns one row, holding Null. That is how a model without any
    // printed serial is told apart from one whose last serial is 0.
    const QVariant ultimo = c.Valore(QStringLiteral("Ultimo"));
    if (ultimo.isNull())
        return std::nullopt;
    return ultimo.toLongLong();
}

// Only a void frees a serial here. A print that was later reprinted still occupies its own, unlike
// in SulleCarte, where a reprint also takes the older row out.
QList<qint64> SerialiOccupati(const Connessione& db, const QString& modello, qint64 primo,
                              qint64 quanti) {
    QList<qint64> occupati;
    if (quanti <= 0 || !HaRegistro(db))
        return occupati;
    // BETWEEN includes both ends, hence the minus one: primo 100 and quanti 5 look at 100 to 104.
    // DISTINCT gives a serial once even if several rows carry it.
    LettoreRighe righe(
        db,
        QStringLiteral("SELECT DISTINCT r.Seriale FROM RegistroStampe r WHERE r.Seriale BETWEEN ? "
                       "AND ? AND r.Modello = ? AND r.Evento IN ('printed', 'reprinted') AND NOT "
                       "EXISTS (SELECT 1 FROM RegistroStampe v WHERE v.Riferimento = r.Voce AND "
                       "v.Evento = 'voided') ORDER BY r.Seriale"),
        {primo, primo + quanti - 1, modello});
    while (righe.Avanza())
        occupati << righe.Intero(0);
    return occupati;
}

// More than one row may come back, above all without `modello`, when the serial is looked for
// across all models. Voided prints are left out and reprinted ones kept, as in SerialiOccupati.
QList<VoceRegistro> StampeDelSeriale(const Connessione& db, qint64 seriale,
                                     const std::optional<QString>& modello) {
    if (!HaRegistro(db))
        return {};
    QString dove = QStringLiteral(
        "r.Seriale = ? AND r.Evento IN ('printed', 'reprinted') AND NOT EXISTS (SELECT 1 FROM "
        "RegistroStampe v WHERE v.Riferimento = r.Voce AND v.Evento = 'voided')");
    QVariantList valori{seriale};
    if (modello) {
        dove += QStringLiteral(" AND r.Modello = ?");
        valori << *modello;
    }
    return Leggi(db, dove, valori);
}

// Builds the row without writing it. Cheque, sheet and serial data are copied from the print so
// that the void can be read and searched on its own; number, author and hashes are still the
// print's until AggiungiAlRegistro replaces them.
VoceRegistro VoceAnnullo(const VoceRegistro& stampa, const QString& motivo) {
    VoceRegistro annullo = stampa;
    annullo.evento = EventoRegistro::Annullato;
    // A void stands outside any run. ScorriRegistro finds the run again through riferimento.
    annullo.esecuzione.reset();
    annullo.destinazione.clear();
    // Replaces any reference copied from the print: when a reprint is voided, the void must point
    // at the reprint and not at the earlier print.
    annullo.riferimento = stampa.voce;
    annullo.motivo = motivo;
    annullo.esito.clear();
    return annullo;
}

// Throws ErroreArchivio if the entry does not exist, is not a print or has already been voided;
// nothing is written in those cases. Otherwise it returns the void as stored.
VoceRegistro AnnullaModulo(const Connessione& db, qint64 voce, const QString& motivo) {
    RichiediRegistro(db);
    // The check and the void in one writing transaction: two clerks cannot void one form twice.
    Transazione transazione(db);
    const std::optional<VoceRegistro> stampa = VoceDelRegistro(db, voce);
    if (!stampa)
        throw ErroreArchivio(Testo(T::VoceInesistente).arg(voce));
    if (!stampa->Stampa())
        throw ErroreArchivio(Testo(T::VoceNonStampa).arg(voce));
    if (!Leggi(db, QStringLiteral("r.Riferimento = ? AND r.Evento = 'voided'"), {voce}).isEmpty())
        throw ErroreArchivio(Testo(T::ModuloGiaAnnullato).arg(voce));
    // AggiungiAlRegistro opens a Transazione of its own inside this one. It returns as many rows
    // as it is given, so first() has its one row.
    const VoceRegistro scritta = AggiungiAlRegistro(db, {VoceAnnullo(*stampa, motivo)}).first();
    transazione.Conferma();
    return scritta;
}

QString NomeStato(StatoEsecuzione stato) {
    switch (stato) {
    case StatoEsecuzione::Finita:
        return QStringLiteral("finished");
    case StatoEsecuzione::Fermata:
        return QStringLiteral("stopped");
    case StatoEsecuzione::Incompiuta:
        return QStringLiteral("unfinished");
    }
    return {};
}

// Looks for the run's end row. Without one the result is a default EsitoEsecuzione; with one, any
// result other than EsitoFermata, an empty one included, counts as finished. The sheet number
// comes from the end row.
EsitoEsecuzione StatoDi(const Connessione& db, qint64 esecuzione) {
    const QList<VoceRegistro> fine =
        Leggi(db, QStringLiteral("r.Esecuzione = ? AND r.Evento = 'end'"), {esecuzione});
    if (fine.isEmpty())
        return {};
    if (fine.first().esito == EsitoFermata)
        return {StatoEsecuzione::Fermata, fine.first().foglio};
    return {StatoEsecuzione::Finita, fine.first().foglio};
}

QString TestoStato(const EsitoEsecuzione& stato) {
    switch (stato.stato) {
    case StatoEsecuzione::Finita:
        return Testo(T::EsecuzioneFinita);
    case StatoEsecuzione::Fermata:
        return Testo(T::EsecuzioneFermata).arg(stato.ultimoFoglio.value_or(0));
    case StatoEsecuzione::Incompiuta:
        return Testo(T::EsecuzioneIncompiuta);
    }
    return {};
}

QString TestoEvento(EventoRegistro evento) {
    // The message holds the event names separated by "|", in the order of the enum, and the
    // event's value picks the piece. The check stops the build if Annullato moves from 4, a sign
    // that the text must be brought into line.
    static_assert(int(EventoRegistro::Annullato) == 4);
    return Testo(T::EventiRegistro).split(u'|').value(int(evento));
}

QString VerificaRegistro::Messaggio() const {
    switch (guasto) {
    case Guasto::Nessuno:
        return Testo(T::RegistroIntegro).arg(righe);
    case Guasto::Modificata:
        return Testo(T::VoceModificata).arg(voce);
    case Guasto::Mancante:
        return Testo(T::VoceMancante).arg(voce);
    case Guasto::FuoriPosto:
        return Testo(T::VoceFuoriPosto).arg(voce);
    }
    return {};
}

// Stops at the first fault, so at most one is reported, and `righe` counts the rows read up to and
// including it. `interrompi` may be null; when it becomes true the result holds the count so far
// and no fault has been set.
VerificaRegistro VerificaCatena(const Connessione& db, const std::atomic<bool>* interrompi) {
    VerificaRegistro esito;
    if (!HaRegistro(db))
        return esito;
    LettoreRighe righe(
        db, QStringLiteral("SELECT %1 FROM RegistroStampe ORDER BY Voce").arg(NomiColonne()));
    // Empty at the start, because the first row of the register is written with an empty
    // hashPrecedente.
    QString precedente;
    qint64 attesa = 1;
    while (righe.Avanza()) {
        if (interrompi && interrompi->load())
            return esito;
        const VoceRegistro v = LeggiVoceRegistro(righe);
        // With rows 1, 2 and 4, the third row read finds attesa at 3 and the result is Mancante
        // for entry 3, the missing number and not the one found.
        ++esito.righe;
        // The entries go 1, 2, 3…: a gap is a row taken away.
        if (v.voce > attesa) {
            esito.guasto = VerificaRegistro::Guasto::Mancante;
            esito.voce = attesa;
            return esito;
        }
        // The link is checked before the row's own hash. If a row was altered and its hash
        // recomputed to match, that row passes, but the next one still holds the old hash and is
        // reported here.
        if (v.voce < attesa || v.hashPrecedente != precedente) {
            esito.guasto = VerificaRegistro::Guasto::FuoriPosto;
            esito.voce = v.voce;
            return esito;
        }
        if (HashVoce(v) != v.hash) {
            esito.guasto = VerificaRegistro::Guasto::Modificata;
            esito.voce = v.voce;
            return esito;
        }
        precedente = v.hash;
        ++attesa;
    }
    return esito;
}

// Returns a condition on the alias r and appends its values to `valori` in the order of the
// placeholders. Each part must add text and value together, or the later values would shift to the
// wrong `?`.
QString CondizioneRegistro(const Connessione& db, const FiltroRegistro& filtro,
                           QVariantList& valori) {
    // Keeps the condition valid when no filter is set, and lets the other parts simply be joined
    // with AND.
    QStringList parti{QStringLiteral("1 = 1")};
    // `momento` starts with its day, as the clock that wrote it saw it.
    if (filtro.dal) {
        // Both sides are year, month and day with leading zeros, so comparing them as text gives
        // the order of the days. Both limits are inclusive.
        parti << QStringLiteral("substr(r.Momento, 1, 10) >= ?");
        valori << filtro.dal->toString(Qt::ISODate);
    }
    if (filtro.al) {
        parti << QStringLiteral("substr(r.Momento, 1, 10) <= ?");
        valori << filtro.al->toString(Qt::ISODate);
    }
    if (filtro.elenco) {
        parti << QStringLiteral("r.Elenco = ?");
        valori << *filtro.elenco;
    }
    if (!filtro.intestazione.isEmpty()) {
        // As a person types a name: "citta" finds "Città".
        parti << db.LikeSenzaAccenti(QStringLiteral("r.Intestazione"));
        QString radice = filtro.intestazione;
        // The backslash is doubled first; done last, it would also double the ones just put before
        // % and _. A typed "5%_a" becomes "5\%\_a", so those signs are looked for literally.
        radice.replace(u'\\', QStringLiteral("\\\\"))
            .replace(u'%', QStringLiteral("\\%"))
            .replace(u'_', QStringLiteral("\\_"));
        valori << u'%' + radice + u'%';
    }
    if (filtro.seriale) {
        parti << QStringLiteral("r.Seriale = ?");
        valori << *filtro.seriale;
    }
    if (!filtro.utente.isEmpty()) {
        parti << QStringLiteral("r.Utente = ?");
        valori << filtro.utente;
    }
    if (filtro.evento) {
        parti << QStringLiteral("r.Evento = ?");
        valori << NomeEvento(*filtro.evento);
    }
    return parti.join(QStringLiteral(" AND "));
}

// Passes the rows to `riga` one at a time instead of collecting them, so a long register need not
// fit in memory.
void ScorriRegistro(const Connessione& db, const FiltroRegistro& filtro, OrdineRegistro ordine,
                    const std::function<void(const RigaRegistro&)>& riga) {
    if (!HaRegistro(db))
        return;
    QStringList colonne;
    for (const ColonnaRegistro& c : Colonne())
        colonne << QStringLiteral("r.") + c.campo.nome;
    QVariantList valori;
    const QString dove = CondizioneRegistro(db, filtro, valori);
    // Each row's run and its end are looked up by the indexes on Esecuzione and Riferimento,
    // within the one query: a void belongs to the run of the print it cancels. A run's end is
    // its last row, found in one step of the index; only a run whose last row is no end (an
    // unfinished one, as a rule) is searched row by row for an end.
    const QString sql =
        QStringLiteral(
            "SELECT q.*, COALESCE((SELECT CASE WHEN f.Evento = 'end' THEN COALESCE(f.Esito, "
            "'%1') END FROM RegistroStampe f WHERE f.Esecuzione = q.Gruppo ORDER BY f.Voce DESC "
            "LIMIT 1), (SELECT COALESCE(f.Esito, '%1') FROM RegistroStampe f WHERE f.Esecuzione = "
            "q.Gruppo AND f.Evento = 'end' ORDER BY f.Voce LIMIT 1)) AS EsitoFine, "
            "COALESCE((SELECT CASE WHEN f.Evento = 'end' THEN f.Foglio END FROM RegistroStampe f "
            "WHERE f.Esecuzione = q.Gruppo ORDER BY f.Voce DESC LIMIT 1), (SELECT f.Foglio FROM "
            "RegistroStampe f WHERE f.Esecuzione = q.Gruppo AND f.Evento = 'end' ORDER BY f.Voce "
            "LIMIT 1)) AS FoglioFine, CASE WHEN q.Evento IN ('printed', "
            "'reprinted') AND EXISTS (SELECT 1 FROM RegistroStampe v WHERE v.Riferimento = q.Voce "
            "AND v.Evento IN ('voided', 'reprinted')) THEN 1 ELSE 0 END AS Superata FROM (SELECT "
            "%2, COALESCE(r.Esecuzione, (SELECT p.Esecuzione FROM RegistroStampe p WHERE p.Voce = "
            "r.Riferimento AND r.Evento = 'voided')) AS Gruppo FROM RegistroStampe r WHERE %3) q "
            "ORDER BY %4")
            .arg(EsitoFinita, colonne.join(QStringLiteral(", ")), dove,
                 ordine == OrdineRegistro::PerVoce ? QStringLiteral("q.Voce")
                                                   : QStringLiteral("COALESCE(q.Gruppo, q.Voce), "
                                                                    "q.Voce"));
    // A reading of its own, or the caller's: a server hands the rows over in blocks only
    // within a transaction.
    Istantanea lettura(db);
    LettoreRighe righe(db, sql, valori);
    // The register's columns take positions 0 to n - 1; then come Gruppo at n, EsitoFine at n + 1,
    // FoglioFine at n + 2 and Superata at n + 3.
    const int n = int(Colonne().size());
    // One object is reused for all the rows, so the callback has to copy what it wants to keep.
    RigaRegistro r;
    while (righe.Avanza()) {
        r.voce = LeggiVoceRegistro(righe);
        const QVariant gruppo = righe.Valore(n);
        // Here a void gets the run of its print, while r.voce.esecuzione keeps what is stored in
        // the row, which is empty for a void.
        r.esecuzione = NumeroDa<qint64>(gruppo);
        // Cleared for each row, or a row without an ended run would keep the state of the row
        // before.
        r.stato = {};
        const QVariant esito = righe.Valore(n + 1);
        if (r.esecuzione && !esito.isNull())
            r.stato = {esito.toString() == EsitoFermata ? StatoEsecuzione::Fermata
                                                        : StatoEsecuzione::Finita,
                       NumeroDa<qint32>(righe.Valore(n + 2))};
        r.superata = righe.Intero(n + 3) != 0;
        riga(r);
    }
    lettura.Chiudi();
}
