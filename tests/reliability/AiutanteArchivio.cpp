// A second program on the same archive, for the tests: it writes through the same code as
// the windows, as a clerk in another office would, and says what it was told succeeded.
//
//   aggiungi-assegni FILE LIST N TAG   adds N cheques to LIST, one command a cheque
//   importa-modelli FILE PREFIX N K    imports N models PREFIX-i, then K models Comune-j
//                                      that another process may be importing too
//   copia-elenco FILE LIST DESCRIPTION copies LIST under a new description
//   blocca FILE IMMEDIATE|EXCLUSIVE    holds the lock (the write lock, or every lock) until
//                                      standard input closes
//
// Prints "ok N", "refused N" (a description already used) and "failed N", one a line;
// every failure's message goes to standard error.
#include "archive/Connessione.h"
#include "archive/Elenchi.h"
#include "archive/ErroreArchivio.h"
#include "models/FileModelli.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <functional>

namespace {

struct Conti {
    int ok = 0;
    int rifiutati = 0;
    int falliti = 0;
    void Stampa() const { std::printf("ok %d\nrefused %d\nfailed %d\n", ok, rifiutati, falliti); }
};

void Tenta(Conti& conti, const std::function<void()>& scrittura) {
    try {
        scrittura();
        ++conti.ok;
    } catch (const ErroreFileModelli& e) {
        ++conti.rifiutati;
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const Errore& e) {
        ++conti.falliti;
        std::fprintf(stderr, "%s\n", e.what());
    }
}

int AggiungiAssegni(const QString& archivio, qint32 elenco, int quanti, const QString& sigla) {
    Conti conti;
    for (int i = 1; i <= quanti; ++i) {
        Tenta(conti, [&] {
            // Each cheque its own command, as the compilation window adds it.
            const Connessione db = Connessione::Apri(archivio);
            Assegno a;
            a.elenco = elenco;
            a.importo = qint64(i) * 10000;
            a.data = QDate(2026, 1, 1);
            a.citta = QStringLiteral("Bologna");
            a.intestazione = QStringLiteral("%1-%2").arg(sigla).arg(i);
            AggiungiAssegno(db, a);
        });
    }
    conti.Stampa();
    return 0;
}

int ImportaModelliRipetuto(const QString& archivio, const QString& prefisso, int propri,
                           int comuni) {
    // The archive's first model, under other names.
    QJsonObject modello =
        QJsonDocument::fromJson(EsportaModelli(Connessione::Apri(archivio))).array()[0].toObject();
    modello.remove(QStringLiteral("Indice"));
    QStringList nomi;
    for (int i = 1; i <= propri; ++i)
        nomi << QStringLiteral("%1-%2").arg(prefisso).arg(i);
    for (int j = 1; j <= comuni; ++j)
        nomi << QStringLiteral("Comune-%1").arg(j);
    Conti conti;
    for (const QString& nome : nomi) {
        modello[QStringLiteral("Descrizione")] = nome;
        Tenta(conti, [&] {
            ImportaModelli(Connessione::Apri(archivio), QJsonDocument(modello).toJson());
        });
    }
    conti.Stampa();
    return 0;
}

int CopiaElenco(const QString& archivio, qint32 elenco, const QString& descrizione) {
    Conti conti;
    Tenta(conti, [&] {
        if (DuplicaElenco(Connessione::Apri(archivio), elenco, descrizione).esito !=
            EsitoElenco::Fatto)
            throw Errore(QStringLiteral("not copied"));
    });
    conti.Stampa();
    return 0;
}

int Blocca(const QString& archivio, const QString& modo) {
    if (modo != QLatin1String("IMMEDIATE") && modo != QLatin1String("EXCLUSIVE"))
        return 2;
    const Connessione db = Connessione::Apri(archivio);
    db.Esegui(QStringLiteral("BEGIN ") + modo);
    std::printf("locked\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    db.Esegui(QStringLiteral("COMMIT"));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    const QString compito = a.value(1);
    try {
        if (compito == QLatin1String("aggiungi-assegni") && a.size() == 6)
            return AggiungiAssegni(a[2], a[3].toInt(), a[4].toInt(), a[5]);
        if (compito == QLatin1String("importa-modelli") && a.size() == 6)
            return ImportaModelliRipetuto(a[2], a[3], a[4].toInt(), a[5].toInt());
        if (compito == QLatin1String("copia-elenco") && a.size() == 5)
            return CopiaElenco(a[2], a[3].toInt(), a[4]);
        if (compito == QLatin1String("blocca") && a.size() == 4)
            return Blocca(a[2], a[3]);
    } catch (const Errore& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: see the comment at the top of AiutanteArchivio.cpp\n");
    return 2;
}
