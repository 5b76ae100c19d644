// Compiled with the include setting of the text module: a header of a module
// below it is found.
#include "model/model.h"

int layering_probe_allowed() {
    return 0;
}
