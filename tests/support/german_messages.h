// Test support: the messages of the programs in German, the wording the
// tests check (the screens' own where the data entry's refusals are echoed).
// The test's child processes inherit the choice.
#pragma once

#include <gtest/gtest.h>

namespace kontur::testing {

class GermanMessages : public ::testing::Environment {
  public:
    void SetUp() override;
};

}  // namespace kontur::testing
