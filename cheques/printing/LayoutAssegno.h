#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// The printed fields of a cheque, in the order they are drawn.
namespace CampoAssegno {
enum : int {
    Citta,
    Data, // day and month
    Anno,
    Importo,
    ImportoLettere,
    Intestazione,
    Firma,
    BisData,
    BisImporto,
    BisIntestazione,
    BisCausa,
    Numero
};
// The first fields are printed always; from Firma on only when placed (X or Y not 0).
constexpr int PrimoFacoltativo = Firma;
// Name of the field's X, Y and Larghezza columns in TipiAssegni, without the suffix.
QString NomeColonna(int campo);
} // namespace CampoAssegno

struct PosizioneCampo {
    qint32 x = 0;
    qint32 y = 0;
    qint32 larghezza = 0;
};

// One model's layout in whole millimetres, with the print state of the current sheet.
struct LayoutAssegno {
    std::array<PosizioneCampo, CampoAssegno::Numero> campi{};
    int altezzaAssegno = 0; // from one cheque to the next
    int pretestata = 0;     // band above the first cheque of a sheet
    bool pretestataAttiva = true;
    int posizione = 1; // place of the next cheque on the sheet, from 1
    // The printer's calibration, in millimetres, added to every position drawn.
    double scostamentoX = 0;
    double scostamentoY = 0;
    // Asterisks after the amounts, up to the end of their fields.
    bool proteggiImporti = false;
};

// The eleven texts of one cheque, in the order of CampoAssegno.
using TestiAssegno = std::array<QString, CampoAssegno::Numero>;
