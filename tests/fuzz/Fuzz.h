#pragma once

// What every fuzz target shares: the check that stops the run at the first broken property (so
// that libFuzzer keeps the input that broke it), a reader of the input's bytes, and the Qt
// application that text measuring and the text table need.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void ProprietaViolata(const char* condizione, const char* file, int riga,
                                          const QString& dettagli) {
    // Control characters shown as escapes: a NUL would end the line printed.
    QString leggibili;
    for (const QChar c : dettagli)
        leggibili += c.unicode() < 0x20 && c != u'\n'
                         ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                         : QString(c);
    std::fprintf(stderr, "%s:%d: property broken: %s\n%s\n", file, riga, condizione,
                 leggibili.toUtf8().constData());
    std::abort();
}

#define VERIFICA(condizione, dettagli)                                                             \
    do {                                                                                           \
        if (!(condizione))                                                                         \
            ProprietaViolata(#condizione, __FILE__, __LINE__, (dettagli));                         \
    } while (false)

// The input taken from the front: a few bytes of choices, then the rest as data.
class LettoreFuzz {
public:
    LettoreFuzz(const uint8_t* dati, size_t n) : dati(dati), n(n) {}
    uint8_t Byte() {
        if (i >= n)
            return 0;
        return dati[i++];
    }
    quint64 Intero(int byte) {
        quint64 v = 0;
        for (int k = 0; k < byte; ++k)
            v = v << 8 | Byte();
        return v;
    }
    QByteArray Resto() {
        const QByteArray r(reinterpret_cast<const char*>(dati + i), qsizetype(n - i));
        i = n;
        return r;
    }

private:
    const uint8_t* dati;
    size_t n;
    size_t i = 0;
};

// Windows-1252 from its published table, bytes 0x80 to 0x9F; the five it leaves undefined map
// to the C1 control of the same code.
inline constexpr char16_t Alti1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The lines of a text, ended by LF, CR LF or a lone CR.
template <typename Testo> QList<Testo> Righe(const Testo& testo) {
    QList<Testo> righe;
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != '\n' && testo[i] != '\r')
            continue;
        righe << testo.mid(inizio, i - inizio);
        if (testo[i] == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n')
            ++i;
        inizio = i + 1;
    }
    righe << testo.mid(inizio);
    return righe;
}
inline QStringList DividiRighe(const QString& testo) {
    return Righe(testo);
}

// One application for the whole run, on the offscreen platform: fonts measure as on a desktop.
inline void AvviaQt() {
    static int argc = 1;
    static char nome[] = "fuzz";
    static char* argv[] = {nome, nullptr};
    // Never destroyed: the run ends with exit(), after which Qt cannot be taken down in order.
    static QGuiApplication* app = nullptr;
    if (app)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(argc, argv);
}
