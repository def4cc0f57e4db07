#include "archive/RegistroCsv.h"

#include "archive/ErroreArchivio.h"
#include "base/FileIntero.h"
#include "base/Testi.h"

namespace {

// A field as RFC 4180 writes it.
void CampoCsv(QByteArray& riga, const QString& testo) {
    if (!riga.isEmpty())
        riga += ',';
    const QByteArray b = testo.toUtf8();
    if (!b.contains(',') && !b.contains('"') && !b.contains('\n') && !b.contains('\r')) {
        riga += b;
        return;
    }
    riga += '"';
    for (const char c : b) {
        if (c == '"')
            riga += '"';
        riga += c;
    }
    riga += '"';
}

template <typename N> QString Numero(const std::optional<N>& n) {
    return n ? QString::number(*n) : QString();
}

// The cheque's date as the archive stored it, without its time; none for the zero date of a
// cheque that never had one.
QString Giorno(const QString& data) {
    const QString giorno = data.left(10);
    return giorno == QLatin1String("1899-12-30") ? QString() : giorno;
}

} // namespace

QString ImportoCsv(qint64 decimillesimi) {
    const bool negativo = decimillesimi < 0;
    // As unsigned, so that the smallest number has its opposite.
    const quint64 valore = negativo ? 0 - quint64(decimillesimi) : quint64(decimillesimi);
    QString decimali = QStringLiteral("%1").arg(valore % 10000, 4, 10, QLatin1Char('0'));
    while (decimali.size() > 2 && decimali.endsWith(u'0'))
        decimali.chop(1);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(valore / 10000) + u'.' +
           decimali;
}

QByteArray RigaCsvRegistro(const RigaRegistro& riga) {
    const VoceRegistro& v = riga.voce;
    QByteArray r;
    r.reserve(256);
    CampoCsv(r, QString::number(v.voce));
    CampoCsv(r, Numero(v.esecuzione));
    // The state of the row's own run: a void belongs to none.
    CampoCsv(r, v.esecuzione ? NomeStato(riga.stato.stato) : QString());
    CampoCsv(r, NomeEvento(v.evento));
    CampoCsv(r, v.momento);
    CampoCsv(r, v.ruolo.isEmpty() ? v.utente : QStringLiteral("%1 (%2)").arg(v.utente, v.ruolo));
    CampoCsv(r, v.macchina);
    CampoCsv(r, v.destinazione);
    CampoCsv(r, Numero(v.elenco));
    CampoCsv(r, v.descrizioneElenco);
    CampoCsv(r, Numero(v.chiaveAssegno));
    CampoCsv(r, Numero(v.assegno));
    CampoCsv(r, v.intestazione);
    CampoCsv(r, v.importo ? ImportoCsv(*v.importo) : QString());
    CampoCsv(r, Giorno(v.data));
    CampoCsv(r, v.citta);
    CampoCsv(r, v.causa);
    CampoCsv(r, v.modello);
    CampoCsv(r, Numero(v.foglio));
    CampoCsv(r, Numero(v.seriale));
    CampoCsv(r, Numero(v.riferimento));
    CampoCsv(r, v.motivo);
    return r;
}

void EsportaRegistro(const Connessione& db, const FiltroRegistro& filtro, const QString& csv) {
    FileIntero file(csv);
    const auto controlla = [&](int codice) {
        if (codice == 0)
            return;
        file.Scarta();
        throw ErroreArchivio(Testo(T::FileNonScritto) + QStringLiteral(" \"%1\"").arg(csv),
                             DettaglioScrittura(codice));
    };
    controlla(file.Apri());
    // The lines go to the file some tens of kilobytes at a time.
    constexpr qsizetype Blocco = 64 * 1024;
    QByteArray raccolti = IntestazioneCsvRegistro + "\r\n";
    raccolti.reserve(Blocco + 4096);
    ScorriRegistro(db, filtro, OrdineRegistro::PerVoce, [&](const RigaRegistro& riga) {
        raccolti += RigaCsvRegistro(riga);
        raccolti += "\r\n";
        if (raccolti.size() >= Blocco) {
            controlla(file.Scrivi(raccolti.constData(), raccolti.size()));
            raccolti.resize(0);
        }
    });
    controlla(file.Scrivi(raccolti.constData(), raccolti.size()));
    controlla(file.Conferma());
}
