/*
 * Sets LANGUAGE to German before the environment's language is taken up.
 */
#include "support/german_messages.h"

#include <cstdlib>

#include "language/language.h"

namespace kontur::testing {

void GermanMessages::SetUp() {
    setenv("LANGUAGE", "de", 1);
    use_environment_language();
}

}  // namespace kontur::testing
