# Fails when FIRST/kontur.js and SECOND/kontur.js differ in more than the
# path and the id each may give its kontur.data: the page loads one
# kontur.js for either kontur.wasm, so both builds must expect the same
# imports and exports.
foreach(build FIRST SECOND)
  file(READ "${${build}}/kontur.js" loader)
  string(REGEX REPLACE "[^\"]*/kontur\\.data" "kontur.data" loader "${loader}")
  string(REGEX REPLACE "\"package_uuid\":\"[^\"]*\"" "" ${build}_loader "${loader}")
endforeach()
if(NOT FIRST_loader STREQUAL SECOND_loader)
  message(FATAL_ERROR "${FIRST}/kontur.js and ${SECOND}/kontur.js differ: "
                      "the two builds of the program no longer share one loader")
endif()
