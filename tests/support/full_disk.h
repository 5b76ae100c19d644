// Test support: a disk that fills up, for the life of an object.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <functional>
#include <string>

namespace kontur::testing {

// The message of the FileWriteError that write throws while no file of this
// process may grow beyond bytes (a file size limit stands in for a full
// disk: a write past it fails with EFBIG); "" when write throws none.
std::string write_error_with_room_for(std::size_t bytes, const std::function<void()>& write);

}  // namespace kontur::testing
