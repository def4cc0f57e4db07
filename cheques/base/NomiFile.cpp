/*
 * Carries file names between the system's bytes and QString without loss, and makes the POSIX
 * calls on them. Each path is encoded by ByteNome just before a call, and what getcwd, realpath
 * and readdir return is decoded by NomeDaByte. The two conversions must stay exact inverses for
 * names read from the system, or a file listed here could not be opened again.
 */
#include "base/NomiFile.h"

#include <QDir>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length of the valid UTF-8 sequence at the start of `b`, 0 when there is none.
qsizetype Sequenza(QByteArrayView b) {
    // The cast matters where char is signed: without it bytes from 0x80 up would compare as
    // negative. `segue` checks the bounds, so a sequence cut short by the end yields 0. `b` must
    // not be empty.
    const auto u = [&](qsizetype i) { return static_cast<unsigned char>(b[i]); };
    const auto segue = [&](qsizetype i) { return i < b.size() && (u(i) & 0xC0) == 0x80; };
    const unsigned char c = u(0);
    if (c < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0.
    if (c >= 0xC2 && c <= 0xDF)
        return segue(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!segue(1) || !segue(2))
            return 0;
        // Neither an overlong form nor a surrogate.
        if ((c == 0xE0 && u(1) < 0xA0) || (c == 0xED && u(1) >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!segue(1) || !segue(2) || !segue(3))
            return 0;
        // Refuses overlong forms after 0xF0 and values above U+10FFFF after 0xF4.
        if ((c == 0xF0 && u(1) < 0x90) || (c == 0xF4 && u(1) >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

QString NomeDaByte(QByteArrayView byte) {
    if (byte.isValidUtf8())
        return QString::fromUtf8(byte);
    QString nome;
    nome.reserve(byte.size());
    for (qsizetype i = 0; i < byte.size();) {
        const qsizetype n = Sequenza(byte.sliced(i));
        if (n == 0) {
            // Only bytes from 0x80 up get here, since Sequenza accepts ASCII: 0xE9 alone becomes
            // U+DCE9.
            nome += QChar(char16_t(0xDC00 + static_cast<unsigned char>(byte[i])));
            ++i;
        } else {
            nome += QString::fromUtf8(byte.sliced(i, n));
            i += n;
        }
    }
    return nome;
}

QByteArray ByteNome(const QString& nome) {
    const auto escluso = [](QChar c) { return c.isSurrogate(); };
    if (std::none_of(nome.begin(), nome.end(), escluso))
        return nome.toUtf8();
    QByteArray byte;
    byte.reserve(nome.size() * 3);
    for (qsizetype i = 0; i < nome.size(); ++i) {
        const char16_t c = nome[i].unicode();
        // A real pair may end in this range too: U+1F480 is D83D DC80. It is taken whole at its
        // high half and the index skips the low one, which would otherwise come out as the byte
        // 0x80.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            byte += char(c - 0xDC00);
        } else if (QChar::isHighSurrogate(c) && i + 1 < nome.size() &&
                   nome[i + 1].isLowSurrogate()) {
            byte += nome.sliced(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            byte += "\xEF\xBF\xBD"; // stands for no byte: the replacement character
        } else {
            byte += nome.sliced(i, 1).toUtf8();
        }
    }
    return byte;
}

bool Esiste(const QString& percorso) {
    struct stat s {};
    return !percorso.isEmpty() && ::stat(ByteNome(percorso).constData(), &s) == 0;
}

QString PercorsoAssoluto(const QString& percorso) {
    if (percorso.startsWith(u'/'))
        return percorso;
    char qui[PATH_MAX];
    const QString cartella = ::getcwd(qui, sizeof qui) ? NomeDaByte(qui) : QDir::currentPath();
    // In the root folder the slash is already there: "a" gives "/a", not "//a".
    return cartella.endsWith(u'/') ? cartella + percorso : cartella + u'/' + percorso;
}

QString CartellaDi(const QString& percorso) {
    const QString assoluto = PercorsoAssoluto(percorso);
    const qsizetype barra = assoluto.lastIndexOf(u'/');
    // A slash at index 0 is the root itself, which must not be cut to an empty string.
    return barra <= 0 ? QStringLiteral("/") : assoluto.left(barra);
}

std::optional<QString> PercorsoReale(const QString& percorso) {
    char reale[PATH_MAX];
    if (percorso.isEmpty() || !::realpath(ByteNome(percorso).constData(), reale))
        return std::nullopt;
    return NomeDaByte(reale);
}

bool Cartella(const QString& percorso) {
    struct stat s {};
    return !percorso.isEmpty() && ::stat(ByteNome(percorso).constData(), &s) == 0 &&
           S_ISDIR(s.st_mode);
}

bool CreaCartelle(const QString& cartella) {
    const QString assoluto = PercorsoAssoluto(cartella);
    // For "/a/b/c" this makes "/a", then "/a/b"; the last folder follows the loop. Results of
    // mkdir are ignored because existing folders fail too: the final check decides.
    for (qsizetype barra = assoluto.indexOf(u'/', 1); barra > 0;
         barra = assoluto.indexOf(u'/', barra + 1))
        ::mkdir(ByteNome(assoluto.left(barra)).constData(), 0777);
    ::mkdir(ByteNome(assoluto).constData(), 0777);
    return Cartella(assoluto);
}

QStringList NomiNellaCartella(const QString& cartella) {
    QStringList nomi;
    // A folder that cannot be opened gives the same empty list as an empty one. Names keep
    // readdir's order, unsorted.
    DIR* dir = ::opendir(ByteNome(cartella).constData());
    if (!dir)
        return nomi;
    while (const dirent* voce = ::readdir(dir)) {
        const QByteArrayView nome(voce->d_name);
        if (nome != "." && nome != "..")
            nomi << NomeDaByte(nome);
    }
    ::closedir(dir);
    return nomi;
}
