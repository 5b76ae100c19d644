# The version, written once in version.cmake, reaches the program through one
# generated source of the model module: KONTUR_VERSION_CPP.
include("${CMAKE_CURRENT_LIST_DIR}/version.cmake")
set(KONTUR_VERSION_CPP "${CMAKE_BINARY_DIR}/generated/version.cpp")
configure_file("${CMAKE_CURRENT_LIST_DIR}/version.cpp.in" "${KONTUR_VERSION_CPP}" @ONLY)
