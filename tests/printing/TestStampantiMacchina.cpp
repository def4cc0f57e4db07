// The tests that print through the real printer dialog, run on a machine whose printing
// system has printers and a default one: they give what they give on a machine without any,
// and no job of theirs reaches a printer of the machine.
//
// The machine's printing system is a fake one of this test, on a local socket: it speaks the
// printing protocol over HTTP as far as Qt's printer support asks (the printers, the default
// one, a printer's attributes) and counts every job it is sent.
#include "CartellaTemporanea.h"

#include <QByteArray>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef ASSEGNI_SUPERFICIE_QT
#error "the test programs to run must be named"
#endif

namespace {

// One attribute of a printing-protocol message: its tag, its name and its value.
void Attributo(std::string& messaggio, unsigned char tag, const std::string& nome,
               const std::string& valore) {
    // Lengths go out as two bytes, high byte first: the 12 letters of "printer-name" give 00 0c.
    // Name and value each carry their own length, so a value may hold zero bytes.
    auto lunghezza = [&](size_t n) {
        messaggio += char(n >> 8);
        messaggio += char(n & 0xff);
    };
    messaggio += char(tag);
    lunghezza(nome.size());
    messaggio += nome;
    lunghezza(valore.size());
    messaggio += valore;
}

// The number as four bytes, high byte first, whatever the machine's own order: 0x0004 | 0x0008 is
// 12 and gives 00 00 00 0c. The braces build the string from the four characters, so the zero ones
// are kept.
std::string Intero(int valore) {
    return {char(valore >> 24), char((valore >> 16) & 0xff), char((valore >> 8) & 0xff),
            char(valore & 0xff)};
}

// The attributes of one printer, a group of its own.
std::string Stampante(const std::string& nome) {
    // A group starts with this bare tag, without a length, and has no end mark: the next group's
    // tag, or the 03 that closes the message, ends it. Groups can therefore simply be joined.
    std::string g(1, '\x04');
    Attributo(g, 0x42, "printer-name", nome);
    Attributo(g, 0x45, "printer-uri-supported", "ipp://localhost/printers/" + nome);
    Attributo(g, 0x23, "printer-type", Intero(0x0004 | 0x0008)); // a local colour printer
    Attributo(g, 0x23, "printer-state", Intero(3));              // idle
    Attributo(g, 0x22, "printer-is-accepting-jobs", std::string(1, '\x01'));
    Attributo(g, 0x41, "printer-info", nome);
    Attributo(g, 0x41, "printer-make-and-model", "Generic PDF");
    Attributo(g, 0x45, "device-uri", "file:/dev/null");
    return g;
}

// Answers on a local socket from its own threads: one accepts connections, and each connection
// gets another that reads requests and replies until the client leaves. The counters can be read
// from the test's thread meanwhile. Destroying the object ends and joins all the threads.
class SistemaStampaFinto {
public:
    explicit SistemaStampaFinto(const QString& percorso) {
        ascolto = socket(AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first, because the path is copied without its terminator; the strict comparison
        // below keeps at least one zero byte after it.
        sockaddr_un indirizzo{};
        indirizzo.sun_family = AF_UNIX;
        const QByteArray nome = QFile::encodeName(percorso);
        EXPECT_LT(size_t(nome.size()), sizeof(indirizzo.sun_path));
        std::memcpy(indirizzo.sun_path, nome.constData(), size_t(nome.size()));
        EXPECT_EQ(bind(ascolto, reinterpret_cast<sockaddr*>(&indirizzo), sizeof(indirizzo)), 0);
        EXPECT_EQ(listen(ascolto, 16), 0);
        // Started last, when the socket is already listening: a client may connect as soon as the
        // constructor returns.
        servitore = std::thread([this] { Servi(); });
    }
    ~SistemaStampaFinto() {
        fine = true;
        // The accepting thread is joined before the mutex is taken, since it locks the same mutex
        // to record a connection. Once it has ended, neither list can grow.
        servitore.join();
        std::lock_guard<std::mutex> blocco(mutex);
        // A conversation may be blocked in a read; the shutdown makes that read return, so the
        // joins below can finish. The descriptors are closed only after the joins, so no thread
        // uses a number that has been given away again.
        for (int c : connessioni)
            shutdown(c, SHUT_RDWR);
        for (std::thread& t : clienti)
            t.join();
        for (int c : connessioni)
            close(c);
        close(ascolto);
    }

    int Richieste() const { return richieste; }
    int Lavori() const { return lavori; }

private:
    void Servi() {
        while (!fine) {
            pollfd p{ascolto, POLLIN, 0};
            // Waits at most 50 ms at a time, so that the end flag is looked at again; a plain
            // accept with no client would hold up the destructor's join.
            if (poll(&p, 1, 50) <= 0)
                continue;
            const int c = accept(ascolto, nullptr, nullptr);
            if (c < 0)
                continue;
            std::lock_guard<std::mutex> blocco(mutex);
            connessioni.push_back(c);
            clienti.emplace_back([this, c] { Conversa(c); });
        }
    }

    // Requests on one connection, kept alive, until the client closes it.
    void Conversa(int c) {
        // Bytes received but not yet used. What follows one request stays here as the start of the
        // next.
        std::string letto;
        auto leggi = [&]() {
            char buffer[4096];
            const ssize_t n = read(c, buffer, sizeof(buffer));
            if (n <= 0)
                return false;
            letto.append(buffer, size_t(n));
            return true;
        };
        for (;;) {
            size_t fineTesta;
            while ((fineTesta = letto.find("\r\n\r\n")) == std::string::npos)
                if (!leggi())
                    return;
            const std::string testa = letto.substr(0, fineTesta);
            letto.erase(0, fineTesta + 4);
            // Header names may come in any case, so they are sought in a lowercase copy; the
            // method is checked on the head as received.
            std::string minuscola = testa;
            for (char& ch : minuscola)
                ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // Such a client may hold its body back until it gets this interim answer.
            if (minuscola.find("expect: 100-continue") != std::string::npos)
                Scrivi(c, "HTTP/1.1 100 Continue\r\n\r\n");
            std::string corpo;
            if (const size_t l = minuscola.find("content-length:"); l != std::string::npos) {
                // 15 is the length of "content-length:"; the conversion skips the space after it
                // and stops at the end of the line.
                const size_t n = std::stoul(minuscola.substr(l + 15));
                while (letto.size() < n)
                    if (!leggi())
                        return;
                corpo = letto.substr(0, n);
                letto.erase(0, n);
            } else if (minuscola.find("transfer-encoding: chunked") != std::string::npos) {
                for (;;) {
                    size_t rigo;
                    while ((rigo = letto.find("\r\n")) == std::string::npos)
                        if (!leggi())
                            return;
                    const size_t n = std::stoul(letto.substr(0, rigo), nullptr, 16);
                    // A chunk is its size in hexadecimal, a line end, the data and another line
                    // end. For "1f", rigo is 2 and n is 31, so 2 + 2 + 31 + 2 = 37 bytes must be
                    // in. The chunk of size 0 ends the body, after its own line ends are removed
                    // too.
                    while (letto.size() < rigo + 2 + n + 2)
                        if (!leggi())
                            return;
                    corpo += letto.substr(rigo + 2, n);
                    letto.erase(0, rigo + 2 + n + 2);
                    if (n == 0)
                        break;
                }
            }
            ++richieste;
            // Rispondi reads the first eight bytes: two of version, two of operation, four of
            // request number.
            if (testa.rfind("POST", 0) == 0 && corpo.size() >= 8)
                Rispondi(c, corpo);
            else
                Scrivi(c, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        }
    }

    void Rispondi(int c, const std::string& richiesta) {
        // Unsigned, so that a byte from 0x80 up does not turn negative: 40 and 02 give 0x4002.
        const int operazione = (static_cast<unsigned char>(richiesta[2]) << 8) |
                               static_cast<unsigned char>(richiesta[3]);
        std::string stampanti;
        int stato = 0; // successful-ok
        switch (operazione) {
        case 0x4002: // the printers
            stampanti = Stampante("Ufficio") + Stampante("Magazzino");
            break;
        case 0x4001: // the default printer
        case 0x000b: // a printer's attributes
            stampanti = Stampante("Ufficio");
            break;
        case 0x0002: // a job, whole or begun
        case 0x0005:
            // A job begun in one request and filled by later ones counts once, at its beginning.
            ++lavori;
            break;
        default:
            stato = 0x0406; // not found
        }
        std::string messaggio = "\x02";
        // Added as a character of its own: within the literal above, a zero would end the string.
        messaggio += '\0';
        messaggio += char(stato >> 8);
        messaggio += char(stato & 0xff);
        messaggio += richiesta.substr(4, 4); // the request's number
        messaggio += '\x01';
        Attributo(messaggio, 0x47, "attributes-charset", "utf-8");
        Attributo(messaggio, 0x48, "attributes-natural-language", "en");
        messaggio += stampanti;
        messaggio += '\x03';
        Scrivi(c, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                      std::to_string(messaggio.size()) + "\r\n\r\n" + messaggio);
    }

    // A write may take only part of the data, so it goes on from where the last one stopped. On
    // failure the rest is dropped without a report.
    static void Scrivi(int c, const std::string& dati) {
        size_t scritti = 0;
        while (scritti < dati.size()) {
            const ssize_t n = write(c, dati.data() + scritti, dati.size() - scritti);
            if (n <= 0)
                return;
            scritti += size_t(n);
        }
    }

    int ascolto = -1;
    std::thread servitore;
    // Guards the two lists below; the flag and the counters are atomic and are read without it.
    std::mutex mutex;
    std::vector<int> connessioni;
    std::vector<std::thread> clienti;
    std::atomic<bool> fine = false;
    std::atomic<int> richieste = 0;
    std::atomic<int> lavori = 0;
};

TEST(StampantiMacchina, TestsRunTheSameWhateverPrintersTheMachineHas) {
    CartellaTemporanea cartella;
    const QString presa = cartella.Percorso(QStringLiteral("cups.sock"));
    SistemaStampaFinto sistema(presa);

    // The fake is a printing system as Qt sees one: two printers, Ufficio the default.
    qputenv("CUPS_SERVER", QFile::encodeName(presa));
    QStringList stampanti = QPrinterInfo::availablePrinterNames();
    stampanti.sort();
    // Shows that Qt really sees the fake's printers; otherwise a count of no jobs would prove
    // nothing.
    EXPECT_EQ(stampanti, (QStringList{"Magazzino", "Ufficio"}));
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), "Ufficio");

    const struct {
        const char* programma;
        const char* filtro; // the tests that accept the real printer dialog
    } casi[] = {
        {ASSEGNI_SUPERFICIE_QT, "StampaSuFile.*"},
        {ASSEGNI_FINESTRE, "FinestraDaUtente.PrintingToFiles*"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.programma);
        // Counted anew for each program, so that a job is blamed on the one that sent it.
        const int prima = sistema.Lavori();
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("CUPS_SERVER"), presa);
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"),
                        QStringLiteral("offscreen:configfile=" ASSEGNI_SCHERMO));
        p.setProcessEnvironment(ambiente);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromUtf8(c.programma),
                {QStringLiteral("--gtest_filter=") + QString::fromLatin1(c.filtro)});
        // On a timeout the test stops here, as there would be no exit code to judge.
        ASSERT_TRUE(p.waitForFinished(100000));
        const QString uscita = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << uscita.toStdString();
        EXPECT_TRUE(uscita.contains(QLatin1String("[  PASSED  ]"))) << uscita.toStdString();
        EXPECT_EQ(sistema.Lavori(), prima) << "a job went to the machine's printer";
    }
}

} // namespace
