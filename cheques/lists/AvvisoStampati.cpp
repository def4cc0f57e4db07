/*
 * Builds the question a clerk must answer before a printed cheque, or a list holding one, is
 * changed. The two question functions read the print register's rows and give nothing when there
 * are none, so a caller can fall back on its plain question. Otherwise RigheStampe writes the
 * rows, one a line, into the question's text.
 */
#include "lists/AvvisoStampati.h"

#include "archive/Elenchi.h"
#include "archive/Registro.h"
#include "base/Testi.h"
#include "base/ValoriDigitati.h"

#include <QDateTime>
#include <QSet>

namespace {

// The moment of a row on this machine's clock: the date as the language writes it, and the time.
QString Momento(const QString& iso, Lingua lingua) {
    // The stored moment is turned to this machine's clock; MostraMomento instead keeps the clock
    // that wrote it.
    const QDateTime quando = QDateTime::fromString(iso, Qt::ISODateWithMs).toLocalTime();
    if (!quando.isValid())
        return iso;
    return MostraData(quando.date(), lingua) + u' ' +
           quando.time().toString(QStringLiteral("HH:mm"));
}

} // namespace

QString RigheStampe(const QList<VoceRegistro>& stampe, Lingua lingua, int massimo) {
    QStringList righe;
    for (const VoceRegistro& v : stampe) {
        // Tested before a row is added: 12 prints with a `massimo` of 10 give ten lines and one
        // saying 2 more, while exactly 10 prints give no extra line.
        if (righe.size() == massimo) {
            righe << Testo(T::AltreStampe, lingua).arg(stampe.size() - massimo);
            break;
        }
        const QString numero = v.assegno ? QString::number(*v.assegno) : QString();
        righe
            << (v.seriale
                    ? Testo(T::StampaConSeriale, lingua)
                          .arg(numero, Momento(v.momento, lingua), QString::number(*v.seriale))
                    : Testo(T::StampaSenzaSeriale, lingua).arg(numero, Momento(v.momento, lingua)));
    }
    return righe.join(u'\n');
}

std::optional<QString> DomandaAssegnoStampato(const Connessione& db, const Assegno& assegno,
                                              T domanda, Lingua lingua) {
    const QList<VoceRegistro> stampe = StampeDegliAssegni(db, {assegno.indice});
    if (stampe.isEmpty())
        return std::nullopt;
    return Testo(domanda, lingua).arg(assegno.intestazione, RigheStampe(stampe, lingua));
}

std::optional<QString> DomandaElencoStampato(const Connessione& db, qint32 elenco,
                                             const QString& descrizione, Lingua lingua) {
    const QList<VoceRegistro> stampe = StampeDeiSuoiAssegni(db, elenco);
    if (stampe.isEmpty())
        return std::nullopt;
    // A cheque printed twice has two rows but counts once here, since the question states cheques,
    // not prints.
    QSet<qint32> assegni;
    for (const VoceRegistro& v : stampe)
        if (v.chiaveAssegno)
            assegni.insert(*v.chiaveAssegno);
    return Testo(T::StampatiElencoElimina, lingua)
        .arg(descrizione, QString::number(assegni.size()), RigheStampe(stampe, lingua));
}
