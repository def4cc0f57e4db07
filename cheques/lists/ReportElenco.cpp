#include "lists/ReportElenco.h"

void EseguiReportElenco(qint32, DestinazioneReport, const QString&) {}
