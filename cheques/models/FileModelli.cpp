#include "models/FileModelli.h"

#include "archive/Connessione.h"
#include "archive/Interrogazioni.h"
#include "archive/Ricerche.h"
#include "archive/Schema.h"
#include "archive/Transazione.h"
#include "base/CaratteriNascosti.h"
#include "base/Testi.h"
#include "models/ArchivioModelli.h"
#include "models/CatalogoModelli.h"
#include "models/RegoleModello.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <cmath>

namespace {

const QString CampoDescrizione = QStringLiteral("Descrizione");
const QString CampoUnita = QString::fromUtf8("UnitàMisura");
const QString CampoTipoAnno = QStringLiteral("TipoAnno");

// The fields of a model file, in the order of the table.
QList<Campo> CampiFile() {
    QList<Campo> campi;
    for (const Campo& c : DefinizioneTipiAssegni().campi)
        if (!c.autoIncremento)
            campi << c;
    return campi;
}

// A JSON string with its quotes, escaped as JSON wants it.
QByteArray Stringa(const QString& testo) {
    const QByteArray a = QJsonDocument(QJsonArray{testo}).toJson(QJsonDocument::Compact);
    return a.mid(1, a.size() - 2);
}

} // namespace

QByteArray EsportaModelli(const Connessione& db, const std::optional<QString>& descrizione) {
    const Cursore c = RigheModelli(db, descrizione);
    if (descrizione && c.Vuoto())
        throw ErroreFileModelli(Testo(T::ModelloInesistente));
    const QList<Campo> campi = CampiFile();
    // Written by hand to keep the fields in the table's order, one a line.
    QByteArray json = "[";
    bool primo = true;
    for (Cursore r = c; !r.EOF_(); r.MoveNext()) {
        json += primo ? "\n  {" : ",\n  {";
        primo = false;
        for (qsizetype i = 0; i < campi.size(); ++i) {
            const QVariant v = r.Valore(campi[i].nome);
            json += i ? ",\n    " : "\n    ";
            json += Stringa(campi[i].nome) + ": ";
            if (v.isNull())
                json += "null";
            else if (campi[i].tipo == TipoCampo::Testo)
                json += Stringa(v.toString());
            else
                json += QByteArray::number(v.toLongLong());
        }
        json += "\n  }";
    }
    json += c.Vuoto() ? "]\n" : "\n]\n";
    return json;
}

namespace {

// Reads one object of a model file into a model; refuses with the first fault, in the order
// of the table's fields.
Modello LeggiOggetto(const QJsonObject& o, int numero) {
    const QString nome = o.value(CampoDescrizione).isString()
                             ? o.value(CampoDescrizione).toString().trimmed()
                             : QString();
    // A description that a NUL would cut short, a line break split or a direction mark turn
    // around cannot name its model: its place in the file does.
    const bool controlli = DescrizioneConControlli(nome);
    const bool nascosti = TestoConCaratteriNascosti(nome);
    const bool nomeLeggibile = !controlli && !nascosti;
    const auto rifiuta = [&](const QString& campo, T motivo) {
        if (!nomeLeggibile)
            return ErroreFileModelli(Testo(T::ModelloCampo).arg(numero).arg(campo, Testo(motivo)));
        return ErroreFileModelli(
            Testo(T::ModelloDescrizioneCampo)
                .arg(numero)
                .arg(nome.isEmpty() ? Testo(T::SenzaDescrizione) : nome, campo, Testo(motivo)));
    };
    QSet<QString> noti{QStringLiteral("Indice")}; // a number of another archive: ignored
    for (const Campo& c : CampiFile())
        noti << c.nome;
    for (auto i = o.begin(); i != o.end(); ++i)
        if (!noti.contains(i.key()))
            throw rifiuta(i.key(), T::CampoSconosciuto);

    const auto vuoto = [](const QJsonValue& v) {
        return v.isUndefined() || v.isNull() || (v.isString() && v.toString().trimmed().isEmpty());
    };
    Modello m;
    for (const Campo& c : CampiFile()) {
        const QJsonValue v = o.value(c.nome);
        if (c.nome == CampoDescrizione) {
            if (vuoto(v))
                throw rifiuta(c.nome, T::MancaOVuoto);
            if (!v.isString())
                throw rifiuta(c.nome, T::DeveEssereTesto);
            // The editor's box never holds one; the archive would end a text at a NUL.
            if (controlli)
                throw rifiuta(c.nome, T::ContieneCaratteriControllo);
            if (nascosti)
                throw rifiuta(c.nome, T::ContieneCaratteriNascosti);
            if (nome.size() > LunghezzaDescrizione)
                throw rifiuta(c.nome, T::Oltre100Caratteri);
            m.descrizione = nome;
        } else if (c.nome == CampoUnita) {
            if (vuoto(v))
                throw rifiuta(c.nome, T::MancaOVuoto);
            if (v != QJsonValue(QStringLiteral("0")) && v != QJsonValue(QStringLiteral("1")))
                throw rifiuta(c.nome, T::UnitaZeroOUno);
            m.unita = v.toString() == QLatin1String("0") ? Unita::Millimetri : Unita::Linee;
        } else {
            int casella = -1;
            for (int k = 0; k < NumeroCaselle; ++k)
                if (QString::fromUtf8(CaselleModello[k].campo) == c.nome)
                    casella = k;
            const bool necessario = casella >= 0 && CaselleModello[casella].messaggioVuota != T{};
            qint32 valore = c.nome == CampoTipoAnno ? 4 : 0;
            if (vuoto(v)) {
                if (necessario)
                    throw rifiuta(c.nome, T::MancaOVuoto);
            } else {
                const double d = v.toDouble(-1);
                if (!v.isDouble() || d != std::floor(d) || d < 0 || d > ValoreMassimo)
                    throw rifiuta(c.nome, T::NonInteroDa0A32767);
                valore = qint32(d);
            }
            if (casella == CasellaNumeroAssegni && valore == 0)
                throw rifiuta(c.nome, T::AlmenoUno);
            // The editor writes a year of two digits or four, nothing else.
            if (c.nome == CampoTipoAnno && !TipoAnnoValido(valore))
                throw rifiuta(c.nome, T::TipoAnnoDueOQuattro);
            if (casella >= 0)
                m.valori[casella] = valore;
            else
                m.tipoAnno = valore;
        }
    }
    return m;
}

// A key given twice in one object of a JSON text that parses: the number of the model it is
// in (its place in the file, the top object being 1) and the key. A JSON reader keeps one of
// the two values without a word, so the file is looked at as written.
struct ChiaveRipetuta {
    int modello;
    QString chiave;
};
std::optional<ChiaveRipetuta> PrimaChiaveRipetuta(const QByteArray& json) {
    struct Livello {
        bool oggetto;
        bool attendeChiave;
        QSet<QString> chiavi;
    };
    QList<Livello> pila;
    int modello = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '{' || c == '[') {
            // A model is an object at the top, or in the array at the top.
            if (c == '{' && (pila.isEmpty() || (pila.size() == 1 && !pila[0].oggetto)))
                ++modello;
            pila.append({c == '{', c == '{', {}});
        } else if (c == '}' || c == ']') {
            pila.removeLast();
        } else if (c == ',') {
            if (!pila.isEmpty() && pila.last().oggetto)
                pila.last().attendeChiave = true;
        } else if (c == '"') {
            qsizetype fine = i + 1;
            bool fughe = false;
            for (; json[fine] != '"'; ++fine)
                if (json[fine] == '\\')
                    ++fine, fughe = true;
            if (!pila.isEmpty() && pila.last().attendeChiave) {
                const QByteArray testo = json.sliced(i, fine + 1 - i);
                // Escapes read as JSON reads them: "\u0044" is the key "D".
                const QString chiave =
                    fughe ? QJsonDocument::fromJson('[' + testo + ']').array().at(0).toString()
                          : QString::fromUtf8(testo.sliced(1, testo.size() - 2));
                pila.last().attendeChiave = false;
                if (pila.last().chiavi.contains(chiave))
                    return ChiaveRipetuta{modello, chiave};
                pila.last().chiavi.insert(chiave);
            }
            i = fine;
        }
    }
    return std::nullopt;
}

} // namespace

int ImportaModelli(const Connessione& db, const QByteArray& json) {
    QJsonParseError errore;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &errore);
    if (documento.isNull())
        throw ErroreFileModelli(Testo(T::FileSenzaModelliJson), errore.errorString());
    QJsonArray oggetti;
    if (documento.isObject())
        oggetti.append(documento.object());
    else
        oggetti = documento.array();
    for (const QJsonValue& v : oggetti)
        if (!v.isObject())
            throw ErroreFileModelli(Testo(T::FileSenzaModelliJson));
    if (const std::optional<ChiaveRipetuta> r = PrimaChiaveRipetuta(json))
        throw ErroreFileModelli(Testo(T::ModelloCampo)
                                    .arg(r->modello)
                                    .arg(r->chiave, Testo(T::CampoRipetutoNelModello)));

    Transazione transazione(db);
    // The archive's descriptions, read once: a lookup a model would cost what the archive
    // holds, and the file's own models with it. Compared as the archive compares texts, letter
    // case ignored; on a server the engine's own rule still refuses a description it holds.
    QSet<QString> presenti;
    for (const QString& d : DescrizioniModelli(db))
        presenti.insert(d.trimmed().toCaseFolded());
    QSet<QString> nelFile;
    int numero = 0;
    for (const QJsonValue& v : oggetti) {
        const Modello m = LeggiOggetto(v.toObject(), ++numero);
        const QString chiave = m.descrizione.trimmed().toCaseFolded();
        if (presenti.contains(chiave) || nelFile.contains(chiave))
            throw ErroreFileModelli(
                Testo(T::ModelloDescrizioneCampo)
                    .arg(numero)
                    .arg(m.descrizione, CampoDescrizione,
                         Testo(nelFile.contains(chiave) ? T::DescrizioneRipetuta
                                                        : T::DescrizioneGiaPresente)));
        AggiungiModello(db, m);
        nelFile.insert(chiave);
    }
    transazione.Conferma();
    return numero;
}
