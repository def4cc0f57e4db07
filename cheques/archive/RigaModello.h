#pragma once

#include <QHash>
#include <QString>
#include <optional>

class Connessione;

// One row of TipiAssegni as the program reads it: the layout editor, the model files and the
// print all take a model from here, so that they never read the same row two ways.
struct RigaModello {
    QString descrizione;
    qint32 tipoAnno = 0;
    // "0" is millimetres; any other unit is lines of 2.12 mm, as the editor shows it.
    bool inLinee = false;
    // Every whole-number field but Indice and TipoAnno, by its column name: the places, the
    // widths, the number of cheques, the heights.
    QHash<QString, qint64> valori;

    qint64 Valore(const QString& colonna) const { return valori.value(colonna); }
};

// The row with this Indice; nothing when there is none.
std::optional<RigaModello> LeggiRigaModello(const Connessione& db, qint32 indice);
