#include "archive/Connessione.h"
