// What bench_griglia measures the compilation window against: a bare QTableView over a model
// holding the same rows of the list, read with SQLite's own calls, each value as its stored
// text in a QString of its own; closed once painted; prints the peak resident memory in KiB.
#include "AvvioFinestra.h"
#include "Memoria.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QTableView>
#include <array>
#include <cstdio>
#include <sqlite3.h>

namespace {

class Righe : public QAbstractTableModel {
public:
    QList<std::array<QString, 8>> righe;
    int rowCount(const QModelIndex& = {}) const override { return int(righe.size()); }
    int columnCount(const QModelIndex& = {}) const override { return 8; }
    QVariant data(const QModelIndex& i, int ruolo) const override {
        if (ruolo != Qt::DisplayRole)
            return {};
        return righe[i.row()][i.column()];
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT Ordinale, Città, Data, Intestazione, Importo, Causa, Firma, "
                           "Indice FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale",
                           -1, &s, nullptr) != SQLITE_OK)
        return 1;
    sqlite3_bind_int(s, 1, QByteArray(argv[2]).toInt());
    Righe modello;
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::array<QString, 8> riga;
        for (int c = 0; c < 8; ++c)
            riga[c] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                        sqlite3_column_bytes(s, c));
        modello.righe << riga;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    QTableView vista;
    vista.setModel(&modello);
    vista.resize(620, 400);
    if (FinoAlDisegno(vista))
        return 1;
    std::printf("%ld\n", MemoriaKiB("VmHWM"));
    return 0;
}
