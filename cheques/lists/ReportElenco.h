#pragma once

#include <QString>
#include <QtGlobal>

// Where the list report goes.
enum class DestinazioneReport { Anteprima, Stampante };

// Runs the list report of list `elenco` on the archive in use, in the current language: a
// preview window titled `titolo`, or the printer the print surface's dialog chose. Shows its
// own messages (text 62 for a list without cheques, the stop message when the report file or
// the printer fails); raises nothing.
void EseguiReportElenco(qint32 elenco, DestinazioneReport destinazione, const QString& titolo);
