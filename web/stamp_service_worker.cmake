# Writes SITE/service_worker.js from TEMPLATE: @CACHED_FILES@ becomes the
# list of FILES, @BUILD_STAMP@ a hash of their contents.
#   cmake -DSITE=DIR -DFILES="a;b" -DTEMPLATE=FILE -P stamp_service_worker.cmake
set(contents "")
set(names "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND contents "${file}:${hash}\n")
  list(APPEND names "'${file}'")
endforeach()
file(SHA256 "${TEMPLATE}" template_hash)
string(SHA256 BUILD_STAMP "${contents}${template_hash}")
string(SUBSTRING "${BUILD_STAMP}" 0 16 BUILD_STAMP)
list(JOIN names ", " CACHED_FILES)
configure_file("${TEMPLATE}" "${SITE}/service_worker.js" @ONLY)
