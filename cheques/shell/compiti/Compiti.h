#pragma once

// The command-line tasks, a file each. Each declares its description, options and arguments
// on a parser (XOpzioni), and runs on the arguments that parser has read (XCompito): it prints
// its result on standard output and gives 0, or raises its refusal.
class Lettore;

void CreaArchivioOpzioni(Lettore& l);     // create-archive FILE
void DimostrazioneOpzioni(Lettore& l);    // --demo DIR
void StampaAssegniOpzioni(Lettore& l);    // print-cheques
void StampaMascheraOpzioni(Lettore& l);   // print-mask
void StampaReportOpzioni(Lettore& l);     // print-report
void EsportaModelliOpzioni(Lettore& l);   // export-models
void ImportaModelliOpzioni(Lettore& l);   // import-models
void ImportaElencoOpzioni(Lettore& l);    // import-list
void CopiaArchivioOpzioni(Lettore& l);    // copy-archive
void CreaElencoOpzioni(Lettore& l);       // create-list
void EsportaRegistroOpzioni(Lettore& l);  // export-register
void StampaRegistroOpzioni(Lettore& l);   // print-register
void VerificaRegistroOpzioni(Lettore& l); // verify-register
void AnnullaAssegnoOpzioni(Lettore& l);   // void-cheque

int CreaArchivioCompito(Lettore& l);
int DimostrazioneCompito(Lettore& l);
int StampaAssegniCompito(Lettore& l);
int StampaMascheraCompito(Lettore& l);
int StampaReportCompito(Lettore& l);
int EsportaModelliCompito(Lettore& l);
int ImportaModelliCompito(Lettore& l);
int ImportaElencoCompito(Lettore& l);
int CopiaArchivioCompito(Lettore& l);
int CreaElencoCompito(Lettore& l);
int EsportaRegistroCompito(Lettore& l);
int StampaRegistroCompito(Lettore& l);
int VerificaRegistroCompito(Lettore& l);
int AnnullaAssegnoCompito(Lettore& l);
