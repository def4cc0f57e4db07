#pragma once

// The control of the main window that gets the focus back after a print command.
enum class FuocoStampa { Nessuno, Elenco, Modello, PrimoFoglio, PrimoSeriale };
