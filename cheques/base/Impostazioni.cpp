#include "base/Impostazioni.h"

#include "base/FileSicuri.h"
#include "base/Testi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

namespace {
const QString Applicazione = QStringLiteral("Assegni");
const QString Chiave = QStringLiteral("Parametri/LinguaCorrente");
const QString ChiaveProteggi = QStringLiteral("Parametri/ProteggiImporti");
const QString GruppoCalibrazione = QStringLiteral("Calibrazione");

// The per-user files the settings are read from (the program's, then the one of its
// organisation, which has the same name), or nothing when one of them is not a regular file:
// opening a FIFO would wait for ever, a device never end. QSettings reads its files as soon
// as it is made, so their names are learned from settings of a name no file has.
std::optional<QString> FileInutilizzabile() {
    const QString sonda =
        QStringLiteral("assegni-sonda-%1").arg(QCoreApplication::applicationPid());
    const QFileInfo nome(
        QSettings(QSettings::NativeFormat, QSettings::UserScope, sonda, sonda).fileName());
    const QString radice = QFileInfo(nome.absolutePath()).absolutePath() + u'/';
    const QString estensione = nome.suffix().isEmpty() ? QString() : u'.' + nome.suffix();
    for (const QString& file : {radice + Applicazione + u'/' + Applicazione + estensione,
                                radice + Applicazione + estensione})
        if (!UscitaAmmessa(file))
            return QDir::cleanPath(file);
    return std::nullopt;
}

QString Avviso(const QString& file) {
    return Testo(T::ImpostazioniNonFileNormale) + u'\n' + file;
}

// Whether the settings' files can be used; when not, the defaults hold, said once a file on
// standard error.
bool Utilizzabili() {
    const std::optional<QString> file = FileInutilizzabile();
    if (!file)
        return true;
    static QSet<QString> detti;
    if (!detti.contains(*file)) {
        detti.insert(*file);
        std::fputs((Avviso(*file) + u'\n').toLocal8Bit().constData(), stderr);
    }
    return false;
}

// The settings, unless their file cannot be used.
std::optional<QSettings> Impostazioni() {
    if (!Utilizzabili())
        return std::nullopt;
    return std::make_optional<QSettings>(Applicazione, Applicazione);
}

// QSettings replaces its file through QSaveFile, which renames even when the sync failed. The
// values are written into a copy of the file beside it, which takes the file's place only
// once it is on the disk: a failure leaves the old file as it was and no copy behind.
bool Scrivi(const QList<std::pair<QString, QString>>& valori) {
    if (!Utilizzabili())
        return false;
    const QString file = QSettings(Applicazione, Applicazione).fileName();
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    QTemporaryFile copia(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                         QStringLiteral(".XXXXXX"));
    if (!copia.open())
        return false;
    QFile vecchio(file);
    if (vecchio.exists()) {
        if (!vecchio.open(QIODevice::ReadOnly))
            return false;
        const QByteArray dati = vecchio.readAll();
        if (vecchio.error() != QFileDevice::NoError || copia.write(dati) != dati.size() ||
            !copia.flush())
            return false;
    }
    {
        QSettings impostazioni(copia.fileName(), QSettings::IniFormat);
        for (const auto& [chiave, valore] : valori)
            impostazioni.setValue(chiave, valore);
        impostazioni.sync();
        if (impostazioni.status() != QSettings::NoError)
            return false;
    }
    // QSettings put a new file under the copy's name.
    QFile scritta(copia.fileName());
    if (!scritta.open(QIODevice::ReadWrite) || !Sincronizza(scritta))
        return false;
    // The settings read in this program are kept and read again only when the file's size or
    // time changes: the new file is made newer than the old one whatever the clock's grain.
    struct stat prima {};
    struct stat dopo {};
    if (::stat(QFile::encodeName(file).constData(), &prima) == 0 &&
        ::fstat(scritta.handle(), &dopo) == 0 &&
        dopo.st_mtim.tv_sec * 1000 + dopo.st_mtim.tv_nsec / 1000000 <=
            prima.st_mtim.tv_sec * 1000 + prima.st_mtim.tv_nsec / 1000000) {
        timespec tempi[2] = {{0, UTIME_OMIT}, prima.st_mtim};
        tempi[1].tv_nsec += 1000000;
        if (tempi[1].tv_nsec >= 1000000000) {
            tempi[1].tv_sec += 1;
            tempi[1].tv_nsec -= 1000000000;
        }
        ::futimens(scritta.handle(), tempi);
    }
    scritta.close();
    if (std::rename(QFile::encodeName(copia.fileName()).constData(),
                    QFile::encodeName(file).constData()) != 0)
        return false;
    copia.setAutoRemove(false);
    return true;
}

bool Scrivi(const QString& chiave, const QString& valore) {
    return Scrivi({{chiave, valore}});
}

// What is stored under a key; nothing when the settings cannot be used.
QString Valore(const QString& chiave) {
    const std::optional<QSettings> impostazioni = Impostazioni();
    return impostazioni ? impostazioni->value(chiave).toString() : QString();
}

// A printer's name may hold any character, "/" too, which the settings read as a section
// mark: the name is stored percent-encoded.
QString ChiaveStampante(const QString& stampante) {
    return GruppoCalibrazione + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(stampante));
}

QString Millimetri(int decimi) {
    return QString::number(decimi / 10.0, 'f', 1);
}
} // namespace

std::optional<QString> AvvisoImpostazioni() {
    const std::optional<QString> file = FileInutilizzabile();
    if (!file)
        return std::nullopt;
    return Avviso(*file);
}

std::optional<Lingua> LeggiLinguaCorrente() {
    const QString valore = Valore(Chiave);
    if (valore == QLatin1String("0"))
        return Lingua::Italiano;
    if (valore == QLatin1String("1000"))
        return Lingua::Inglese;
    return std::nullopt;
}

bool ScriviLinguaCorrente(Lingua lingua) {
    return Scrivi(Chiave, QString::number(BaseTesti(lingua)));
}

Lingua LinguaDelSistema() {
    for (const char* variabile : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString locale = qEnvironmentVariable(variabile);
        if (locale.isEmpty())
            continue;
        const QString lingua = locale.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0);
        return lingua == QLatin1String("it") ? Lingua::Italiano : Lingua::Inglese;
    }
    return Lingua::Inglese;
}

Lingua LinguaDellUtente() {
    return LeggiLinguaCorrente().value_or(LinguaDelSistema());
}

std::optional<int> DecimiDiMillimetro(const QString& testo) {
    static const QRegularExpression forma(QStringLiteral("^([+-]?)([0-9]{1,2})(?:[.,]([0-9]))?$"));
    const QRegularExpressionMatch m = forma.match(testo.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int decimi = m.captured(2).toInt() * 10 + (m.hasCaptured(3) ? m.captured(3).toInt() : 0);
    if (decimi > Calibrazione::Massimo)
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -decimi : decimi;
}

QString MostraDecimiDiMillimetro(int decimi, Lingua lingua) {
    QString testo = Millimetri(decimi);
    if (lingua == Lingua::Italiano)
        testo.replace(u'.', u',');
    return testo;
}

Calibrazione LeggiCalibrazione(const QString& stampante) {
    if (stampante.isEmpty())
        return {};
    const QString chiave = ChiaveStampante(stampante);
    const std::optional<int> x = DecimiDiMillimetro(Valore(chiave + QStringLiteral("/X")));
    const std::optional<int> y = DecimiDiMillimetro(Valore(chiave + QStringLiteral("/Y")));
    // Half a calibration would move the print one way only: both or none.
    if (!x || !y)
        return {};
    return {*x, *y};
}

bool ScriviCalibrazione(const QString& stampante, const Calibrazione& c) {
    if (stampante.isEmpty() || std::abs(c.decimiX) > Calibrazione::Massimo ||
        std::abs(c.decimiY) > Calibrazione::Massimo)
        return false;
    const QString chiave = ChiaveStampante(stampante);
    return Scrivi({{chiave + QStringLiteral("/X"), Millimetri(c.decimiX)},
                   {chiave + QStringLiteral("/Y"), Millimetri(c.decimiY)}});
}

QStringList StampantiCalibrate() {
    std::optional<QSettings> impostazioni = Impostazioni();
    if (!impostazioni)
        return {};
    impostazioni->beginGroup(GruppoCalibrazione);
    QStringList nomi;
    for (const QString& gruppo : impostazioni->childGroups())
        nomi << QUrl::fromPercentEncoding(gruppo.toLatin1());
    nomi.sort();
    return nomi;
}

bool LeggiProteggiImporti() {
    return Valore(ChiaveProteggi) == QLatin1String("1");
}

bool ScriviProteggiImporti(bool proteggi) {
    return Scrivi(ChiaveProteggi, proteggi ? QStringLiteral("1") : QStringLiteral("0"));
}

namespace {
const QString GruppoFinestre = QStringLiteral("Finestre");

QString ChiaveFinestra(const QString& finestra, const char* misura) {
    return GruppoFinestre + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(finestra)) + u'/' +
           QLatin1String(misura);
}
} // namespace

std::optional<QSize> LeggiDimensioneFinestra(const QString& finestra) {
    bool larghezzaLetta = false, altezzaLetta = false;
    const int larghezza = Valore(ChiaveFinestra(finestra, "Larghezza")).toInt(&larghezzaLetta);
    const int altezza = Valore(ChiaveFinestra(finestra, "Altezza")).toInt(&altezzaLetta);
    // A size no screen has is a file written by hand: the window opens as it always does.
    constexpr int massimo = 100000;
    if (!larghezzaLetta || !altezzaLetta || larghezza <= 0 || altezza <= 0 || larghezza > massimo ||
        altezza > massimo)
        return std::nullopt;
    return QSize(larghezza, altezza);
}

bool ScriviDimensioneFinestra(const QString& finestra, const QSize& dimensione) {
    if (finestra.isEmpty() || dimensione.isEmpty())
        return false;
    return Scrivi({{ChiaveFinestra(finestra, "Larghezza"), QString::number(dimensione.width())},
                   {ChiaveFinestra(finestra, "Altezza"), QString::number(dimensione.height())}});
}
