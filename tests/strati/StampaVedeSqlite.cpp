#include "archive/Sqlite.h"
