#pragma once

#include "archive/Registro.h"

#include <QByteArray>
#include <QString>

class Connessione;

// The register as comma-separated values for scripts and auditors (RFC 4180, UTF-8, lines
// ended by CR LF), under this header:
inline const QByteArray IntestazioneCsvRegistro = QByteArrayLiteral(
    "entry,run,run_state,event,at,user,host,destination,list,list_description,cheque_key,cheque,"
    "payee,amount,date,city,reason,model,sheet,serial,refers_to,void_reason");

// The amount of ten-thousandths with a dot and two decimals, or more when it is finer than a
// cent: 12345000 is "1234.50", 12345678 is "1234.5678".
QString ImportoCsv(qint64 decimillesimi);

// One row as its line (without the line's end): every field as the header names it, empty
// where it does not apply; a field holding a comma, a quote or a line break between quotes.
QByteArray RigaCsvRegistro(const RigaRegistro& riga);

// Writes the rows the filter shows, in the order of their entries, to `csv`, which takes its
// place only once it is whole: a failure leaves what was there as it was. The rows stream from
// the archive to the file, never all held. Raises ErroreArchivio.
void EsportaRegistro(const Connessione& db, const FiltroRegistro& filtro, const QString& csv);
