# Makes FOLDER/kontur.js the same for every build of one commit. Emscripten's
# file packager writes into it the path of kontur.data as the linker was
# given it, which only names the package inside the loader (the page fetches
# the file by its own name), and a random package_uuid. The path becomes the file's name and the
# id one made from the package's contents, so the id still changes exactly
# when the package does.
#   cmake -DFOLDER=DIR -P fixed_loader.cmake
file(READ "${FOLDER}/kontur.js" loader)
string(REGEX REPLACE "\"datafile_[^\"]*/kontur\\.data\"" "\"datafile_kontur.data\"" fixed
       "${loader}")
string(REGEX REPLACE "\"[^\"]*/kontur\\.data\"" "\"kontur.data\"" fixed "${fixed}")
file(SHA256 "${FOLDER}/kontur.data" hash)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*$" "\\1-\\2-\\3-\\4-\\5"
       uuid "${hash}")
string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "\"package_uuid\":\"${uuid}\"" fixed "${fixed}")
if(NOT fixed MATCHES "\"package_uuid\":\"${uuid}\"")
  message(FATAL_ERROR "${FOLDER}/kontur.js holds no package_uuid: the packager's output changed")
endif()
if(NOT fixed STREQUAL loader)
  file(WRITE "${FOLDER}/kontur.js" "${fixed}")
endif()
