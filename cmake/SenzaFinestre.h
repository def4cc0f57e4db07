#pragma once

// Forced into every source of a library that must reach message boxes and file dialogs only
// through the dialog seam: a direct use of these classes fails to compile.
#pragma GCC poison QMessageBox QFileDialog QInputDialog QMainWindow
