# The core library's sources, for the native build and the web build alike:
# every module under src/ except the platforms and kontur-calc's export
# formats. A new module folder is part of every build at once.
get_filename_component(KONTUR_SOURCE_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(GLOB KONTUR_CORE_SOURCES CONFIGURE_DEPENDS "${KONTUR_SOURCE_ROOT}/src/*/*.cpp")
list(FILTER KONTUR_CORE_SOURCES EXCLUDE REGEX "/src/(platform|export)/")

# The version, written once in version.cmake, reaches the library through one
# generated source.
include("${CMAKE_CURRENT_LIST_DIR}/version.cmake")
set(KONTUR_VERSION_CPP "${CMAKE_BINARY_DIR}/generated/version.cpp")
configure_file("${CMAKE_CURRENT_LIST_DIR}/version.cpp.in" "${KONTUR_VERSION_CPP}" @ONLY)
list(APPEND KONTUR_CORE_SOURCES "${KONTUR_VERSION_CPP}")
