/*
 * Finds, reads and replaces the one-line file that names the archive in use, and runs the commands
 * that create, rebuild or link an archive. A new link is written through NuovoFileIni in two
 * steps: the constructor prepares the replacement, Conferma puts it in place, and creating or
 * rebuilding an archive happens between the two. Linking an existing file checks its tables first
 * and writes last. A refusal or a cancelled dialog gives an empty result, while a link that cannot
 * be written raises ErroreArchivio. The list of recent archives is kept apart, in the settings.
 */
#include "archive/GestioneArchivi.h"

#include "archive/Aggiornamento.h"
#include "archive/Connessione.h"
#include "archive/Dimostrazione.h"
#include "archive/ErroreArchivio.h"
#include "archive/Indirizzi.h"
#include "archive/LuogoArchivio.h"
#include "archive/Schema.h"
#include "base/Clessidra.h"
#include "base/FileSicuri.h"
#include "base/Impostazioni.h"
#include "base/NomiFile.h"
#include "base/Programma.h"
#include "base/Testi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString PercorsoFileIni(const QString& cartella) {
    // By the names' bytes: the folder's own name need not be UTF-8.
    const QString base = cartella.isEmpty() ? QStringLiteral(".") : cartella;
    // The slash is added only where it is lacking: "/" gives "/Assegni.ini", not "//Assegni.ini".
    const auto dentro = [&](const QString& nome) {
        return base.endsWith(u'/') ? base + nome : base + u'/' + nome;
    };
    QStringList tutti = NomiNellaCartella(base);
    // Only regular files compete, so a folder called "assegni.ini" cannot hide a file called
    // "ASSEGNI.INI".
    tutti.removeIf([&](const QString& nome) { return !FileRegolare(dentro(nome)); });
    // The exact spelling wins over the others; without it, the first match in the order of the
    // list is taken.
    if (tutti.contains(QLatin1String(NomeFileIni)))
        return dentro(QLatin1String(NomeFileIni));
    for (const QString& nome : tutti)
        if (nome.compare(QLatin1String(NomeFileIni), Qt::CaseInsensitive) == 0)
            return dentro(nome);
    // The result may thus name a file that does not exist: callers test it, or use it as the place
    // to create one.
    return dentro(QLatin1String(NomeFileIni));
}

QString CartellaConfigurazione() {
    QString radice = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable reads as an empty string, which is not absolute either, so one test covers
    // both cases.
    if (!QDir::isAbsolutePath(radice))
        radice = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(radice + QStringLiteral("/Assegni"));
}

QString CartellaFileIniAllAvvio(const QString& corrente) {
    return FileRegolare(PercorsoFileIni(corrente)) ? corrente : CartellaConfigurazione();
}

QString CartellaFileIni() {
    return Stato().CartellaIni.isEmpty() ? QDir::currentPath() : Stato().CartellaIni;
}

QString LeggiFileIni(const QString& cartella) {
    const QString percorso = PercorsoFileIni(cartella);
    // Only a regular file, and no more than a path can hold: a FIFO would block start-up, a
    // device or a huge file would never end its first line.
    const std::optional<QByteArray> inizio = LeggiInizioFile(percorso, LunghezzaMassimaPercorso);
    if (!inizio)
        throw ErroreArchivio(Testo(T::FileNonLeggibile).arg(percorso));
    const qsizetype fine = inizio->indexOf('\n');
    // The line is cut while still bytes and decoded afterwards. Trimming also drops the "\r" of a
    // CRLF ending, and an empty first line gives an empty string, not an error.
    return NomeDaByte(fine < 0 ? *inizio : inizio->left(fine)).trimmed();
}

NuovoFileIni::NuovoFileIni(const QString& cartella, const QString& percorso)
    : file(PercorsoFileIni(cartella)) {
    // Comes before the folder is made and the file opened, so that a refused address leaves
    // nothing on the disk.
    RifiutaPassword(percorso);
    // The configuration folder may not be there yet.
    if (!QDir().mkpath(cartella))
        throw ErroreArchivio(Testo(T::FileNonScritto) +
                             QStringLiteral(" \"%1\"").arg(file.Destinazione()));
    // A folder of that name would refuse the file only at the very end; a FIFO or a device
    // would be replaced.
    if (!UscitaAmmessa(file.Destinazione()))
        throw ErroreArchivio(Testo(T::FileNonScritto) +
                                 QStringLiteral(" \"%1\"").arg(file.Destinazione()),
                             Testo(T::NonFileNormale));
    const QByteArray riga = ByteNome(percorso + QLatin1Char('\n'));
    // Zero means success. The write is skipped when opening failed, so the code reported is that
    // of the first step that went wrong.
    int codice = file.Apri();
    if (codice == 0)
        codice = file.Scrivi(riga.constData(), riga.size());
    if (codice != 0)
        Fallisci(codice);
}

NuovoFileIni::~NuovoFileIni() = default;

void NuovoFileIni::Conferma() {
    if (const int codice = file.Conferma())
        Fallisci(codice);
}

void NuovoFileIni::Fallisci(int codice) {
    file.Scarta();
    throw ErroreArchivio(Testo(T::FileNonScritto) +
                             QStringLiteral(" \"%1\"").arg(file.Destinazione()),
                         DettaglioScrittura(codice));
}

void ScriviFileIni(const QString& cartella, const QString& percorso) {
    // The temporary object lasts until the end of the statement: for callers with nothing to do
    // between preparing the file and confirming it.
    NuovoFileIni(cartella, percorso).Conferma();
}

QString NomeNuovoArchivio(const QString& scelto) {
    if (scelto.endsWith(QLatin1String(".mdb")) || scelto.endsWith(QLatin1String(".MDB")))
        return scelto;
    QString nome = scelto;
    // Only a dot of the file name itself counts, never one of a folder in the path.
    const qsizetype inizioNome = nome.lastIndexOf(QLatin1Char('/')) + 1;
    // Two tests must hold for an ending to go. "conti.dat" has its dot at 5 of 9 characters and
    // becomes "conti.mdb"; "conti.2024" has it at 5 of 10, too far from the end, and becomes
    // "conti.2024.mdb". In "/dati.x/a" the dot stands before the name, so only ".mdb" is added.
    // With no dot the position is -1, which fails the first test.
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto >= inizioNome && punto >= nome.size() - 4)
        nome.truncate(punto);
    return nome + QLatin1String(".mdb");
}

std::optional<QString> CreaNuoviArchivi(const QString& inUso) {
    Stato().CartellaLavoro = QDir::currentPath();
    const std::optional<QString> scelto =
        Ui().FileDaSalvare(Testo(T::CreazioneDatabase), Testo(T::FiltroDatabaseAccess));
    // An answer that is still the pattern "*.mdb" names no file and counts as a cancel.
    if (!scelto || scelto->isEmpty() || QFileInfo(*scelto).fileName() == QLatin1String("*.mdb"))
        return std::nullopt;
    // The ending is settled before looking for the file: choosing "conti" must find an existing
    // "conti.mdb" and ask before replacing its tables.
    const QString percorso = QFileInfo(NomeNuovoArchivio(*scelto)).absoluteFilePath();

    Clessidra clessidra;
    const bool nuovo = !QFileInfo::exists(percorso);
    if (nuovo) {
        // Prepared before the archive is made: if the link cannot be written there is nothing to
        // undo, and if the archive cannot be made the unconfirmed link is dropped.
        NuovoFileIni ini(CartellaFileIni(), percorso);
        CreaArchivioVuoto(percorso);
        clessidra.Fine();
        try {
            ini.Conferma();
        } catch (...) {
            // The archive made here is of no use when it cannot be the one in use.
            QFile::remove(percorso);
            throw;
        }
        return percorso;
    }
    // Letter case is ignored, so a path differing from `inUso` only in case is refused too. An
    // empty `inUso` never matches an absolute path.
    if (percorso.compare(inUso, Qt::CaseInsensitive) == 0) {
        clessidra.Fine();
        Messaggio(Testo(T::DatabaseInUsoNonSovrascrivibile), Stile::Errore);
        return std::nullopt;
    }
    clessidra.Fine();
    const QString domanda = Testo(T::IlDatabase) + QLatin1Char(' ') + percorso + QLatin1Char('\n') +
                            Testo(T::GiaEsistenteSovrascrivere);
    if (Messaggio(domanda, Stile::SiNoAvviso) != Risposta::Si)
        return std::nullopt;
    // The tables of an existing file are replaced only once the file can become the one in
    // use.
    NuovoFileIni ini(CartellaFileIni(), percorso);
    {
        // The inner block ends the connection before the link is confirmed. An exception in here
        // skips Conferma, and the old link stays.
        Connessione db = Connessione::Apri(percorso);
        CreaTipiAssegni(db);
        CreaElenchi(db);
        CreaDettaglioElenco(db);
        AggiornaArchivio(db);
    }
    ini.Conferma();
    return percorso;
}

std::optional<QString> CollegaArchivi() {
    // Saved because CartellaFileIni falls back on the current directory: a move made by the dialog
    // would change where the link is written.
    const QString cartella = QDir::currentPath();
    const std::optional<QString> scelto =
        Ui().FileDaAprire(Testo(T::SelezioneDatabase), Testo(T::FiltroDatabaseAccess));
    // The dialog may have moved the current directory.
    QDir::setCurrent(cartella);
    if (!scelto || scelto->isEmpty())
        return std::nullopt;
    return CollegaArchivio(*scelto);
}

std::optional<QString>
CollegaArchivio(const QString& archivio,
                const std::function<std::optional<QString>(const QString&)>& prova) {
    // Server addresses must leave here, since the existence test below is for files. A text from
    // `prova` is the reason for refusal.
    if (IndirizzoServer(archivio)) {
        if (const std::optional<QString> errore = prova(archivio)) {
            Messaggio(*errore, Stile::Errore);
            return std::nullopt;
        }
        CollegaArchivioServer(archivio);
        return LuogoArchivio(archivio);
    }
    const QString percorso = LuogoArchivio(archivio);
    if (!QFileInfo::exists(percorso)) {
        Messaggio(Testo(T::ArchivioInesistente).arg(percorso), Stile::Errore);
        return std::nullopt;
    }
    std::optional<MancanzaArchivio> mancanza;
    // ErroreVersioneArchivio derives from ErroreArchivio, so its handler must stay first;
    // otherwise an archive of a later version would be passed over without a word.
    try {
        mancanza = CosaManca(Connessione::Apri(percorso));
    } catch (const ErroreVersioneArchivio& e) {
        Messaggio(e.Messaggio(), Stile::Errore);
        return std::nullopt;
    } catch (const ErroreArchivio&) {
        // A file that is no archive is simply not linked.
        return std::nullopt;
    }
    if (mancanza) {
        Messaggio(MessaggioArchivioIncompleto(*mancanza, percorso), Stile::Errore);
        return std::nullopt;
    }
    ScriviFileIni(CartellaFileIni(), percorso);
    return percorso;
}

std::optional<QString> ProvaArchivioServer(const QString& indirizzo) {
    if (!IndirizzoServer(indirizzo))
        return Testo(T::IndicareIndirizzoServer);
    // Tested before validity, so a text libpq cannot read but which contains "@" gets the password
    // message, not libpq's reason.
    if (IndirizzoConPassword(indirizzo))
        return Testo(T::IndirizzoConPassword);
    QString errore;
    if (!IndirizzoValido(indirizzo, &errore))
        return Testo(T::IndicareIndirizzoServer) + QLatin1Char('\n') + errore;
    try {
        if (const std::optional<MancanzaArchivio> mancanza =
                CosaManca(Connessione::Apri(indirizzo.trimmed())))
            return MessaggioArchivioIncompleto(*mancanza, ArchivioMostrato(indirizzo.trimmed()));
    } catch (const ErroreArchivio& e) {
        // Unlike the linking of a file, every ErroreArchivio becomes text for the user here, the
        // later-version one included.
        return e.Messaggio();
    }
    return std::nullopt;
}

void CollegaArchivioServer(const QString& indirizzo) {
    ScriviFileIni(CartellaFileIni(), LuogoArchivio(indirizzo));
}

QStringList ArchiviRecenti() {
    // The filter works on the copy in memory; the stored list loses such addresses when
    // RicordaArchivio or DimenticaArchivio next writes it.
    QStringList archivi = LeggiArchiviRecenti();
    // Put in the file by hand: an address with a password is never offered.
    archivi.removeIf([](const QString& a) { return IndirizzoConPassword(a); });
    return archivi;
}

bool RicordaArchivio(const QString& archivio) {
    if (archivio.isEmpty() || IndirizzoConPassword(archivio))
        return true;
    QStringList archivi = ArchiviRecenti();
    // On an empty list value(0) gives an empty string, which cannot equal `archivio` here. An
    // archive already first needs no write.
    if (archivi.value(0) == archivio)
        return true;
    // Removing before prepending keeps entries unique: C added to A, B, C gives C, A, B. The cut
    // then drops the oldest.
    archivi.removeAll(archivio);
    archivi.prepend(archivio);
    return ScriviArchiviRecenti(archivi.mid(0, ArchiviRecentiMassimi));
}

bool DimenticaArchivio(const QString& archivio) {
    QStringList archivi = ArchiviRecenti();
    // Zero removed means nothing to write, which counts as success.
    if (!archivi.removeAll(archivio))
        return true;
    return ScriviArchiviRecenti(archivi);
}
