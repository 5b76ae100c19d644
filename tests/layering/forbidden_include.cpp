// Compiled with the include setting of the text module: the program module
// sits far above it, so this include must not compile.
#include "app/program.h"

int layering_probe_forbidden() {
    return 0;
}
