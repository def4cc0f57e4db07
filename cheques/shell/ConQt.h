#pragma once

// The main window (no arguments) or a printing task (print-cheques, print-mask,
// print-report) on the application it needs; argc and argv as main received them. The
// module assegni-qt exports it; the executable finds it with NomeConQt.
extern "C" int AssegniConQt(int argc, char** argv);

#define NomeConQt "AssegniConQt"
