#include "printing/StampaElenco.h"
