// Found beside this file by climbing, past the include root of the archive layer.
#include "../../cheques/printing/FuocoStampa.h"
