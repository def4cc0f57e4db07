/*
 * Gathers a writer's small writes in memory, sends them to a temporary file in large steps and
 * lets it replace the destination only on confirmation. The order is Apri, writes through
 * QIODevice, then Conferma or Scarta. The first write error stays in erroreScrittura, blocks later
 * writes and is raised by Conferma.
 */
#include "printing/FileUscita.h"

#include "base/FileSicuri.h"
#include "base/Testi.h"
#include "printing/ErroreStampa.h"

#include <cerrno>

namespace {

// How much is gathered before it goes to the file.
constexpr qsizetype Raccolta = 64 * 1024;

} // namespace

FileUscita::FileUscita(const QString& destinazione) : file(destinazione) {}

FileUscita::~FileUscita() {
    Scarta();
}

void FileUscita::Fallisci(T numeroTesto, int codice) {
    Scarta();
    throw ErroreStampa(Testo(numeroTesto) + QStringLiteral(" \"%1\"").arg(Destinazione()),
                       DettaglioScrittura(codice));
}

void FileUscita::Apri() {
    Scarta();
    if (!UscitaAmmessa(Destinazione()))
        throw ErroreStampa(Testo(T::StampaSuFileNonNormale) +
                           QStringLiteral(" \"%1\"").arg(Destinazione()));
    if (const int errore = file.Apri())
        Fallisci(T::ImpossibileStampareSu, errore);
    erroreScrittura = 0;
    // The buffer is emptied only after an append reaches 65536 bytes, so it can overshoot by one
    // write. With the extra 4096, 65000 bytes plus 4000 still fit without reallocating.
    raccolti.reserve(Raccolta + 4096);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 FileUscita::writeData(const char* dati, qint64 lunghezza) {
    if (!file.Aperto() || erroreScrittura)
        return -1;
    raccolti.append(dati, qsizetype(lunghezza));
    if (raccolti.size() >= Raccolta)
        Svuota();
    return erroreScrittura ? -1 : lunghezza;
}

void FileUscita::Svuota() {
    if (!erroreScrittura)
        erroreScrittura = file.Scrivi(raccolti.constData(), raccolti.size());
    raccolti.truncate(0); // the room stays for the next ones
}

void FileUscita::Conferma() {
    // Covers a call without Apri or after Scarta; no system call has failed, so EBADF is supplied
    // as the code.
    if (!file.Aperto())
        Fallisci(T::FileNonScritto, EBADF);
    if (!erroreScrittura)
        Svuota();
    if (erroreScrittura)
        Fallisci(T::FileNonScritto, erroreScrittura);
    if (const int errore = file.Conferma())
        Fallisci(T::FileNonScritto, errore);
    QIODevice::close();
}

void FileUscita::Scarta() {
    raccolti.clear();
    file.Scarta();
    if (isOpen())
        QIODevice::close();
}
