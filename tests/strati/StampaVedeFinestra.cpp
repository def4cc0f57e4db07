#include "shell/FrmAssegni.h"
