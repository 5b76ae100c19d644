# What an installation carries besides the programs and their data: the
# manual pages, the licences, the Debian copyright file and changelog; and the
# Debian package made of it all by cpack.
#
# A manual page is a file docs/man/NAME.SECTION: it is compressed and installed
# in share/man/manSECTION without further rules. A program is added to the
# package by its install(TARGETS) rule.

set(KONTUR_MAINTAINER "The Kontur developers <maintainers@kontur.example.org>")
# Debian revision 0, project build 1: the package is made by the project, not
# by Debian, so its first changelog entry closes no Debian bug.
set(KONTUR_PACKAGE_RELEASE 0kontur1)
set(KONTUR_PACKAGE_VERSION "${PROJECT_VERSION}-${KONTUR_PACKAGE_RELEASE}")
set(KONTUR_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kontur")
set(KONTUR_PACKAGE_FILES "${CMAKE_BINARY_DIR}/package-files")
file(MAKE_DIRECTORY "${KONTUR_PACKAGE_FILES}/man")
find_program(KONTUR_GZIP gzip REQUIRED)

# gzip -9n, as Debian wants documentation compressed: no name, no time stamp.
function(kontur_gzip input output)
  add_custom_command(OUTPUT "${output}"
    COMMAND "${KONTUR_GZIP}" -9nc "${input}" > "${output}"
    DEPENDS "${input}"
    COMMENT "Compressing ${output}")
endfunction()

# --- Manual pages -------------------------------------------------------------------
file(GLOB KONTUR_MANUAL_PAGES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/man/*.[1-9]")
set(KONTUR_COMPRESSED_FILES)
foreach(page IN LISTS KONTUR_MANUAL_PAGES)
  get_filename_component(page_name "${page}" NAME)
  string(REGEX MATCH "[1-9]$" section "${page_name}")
  set(compressed "${KONTUR_PACKAGE_FILES}/man/${page_name}.gz")
  kontur_gzip("${page}" "${compressed}")
  list(APPEND KONTUR_COMPRESSED_FILES "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
# The German pages, docs/man/de/NAME.SECTION, go to share/man/de/manSECTION.
file(GLOB KONTUR_GERMAN_MANUAL_PAGES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/docs/man/de/*.[1-9]")
file(MAKE_DIRECTORY "${KONTUR_PACKAGE_FILES}/man/de")
foreach(page IN LISTS KONTUR_GERMAN_MANUAL_PAGES)
  get_filename_component(page_name "${page}" NAME)
  string(REGEX MATCH "[1-9]$" section "${page_name}")
  set(compressed "${KONTUR_PACKAGE_FILES}/man/de/${page_name}.gz")
  kontur_gzip("${page}" "${compressed}")
  list(APPEND KONTUR_COMPRESSED_FILES "${compressed}")
  install(FILES "${compressed}" DESTINATION "${CMAKE_INSTALL_MANDIR}/de/man${section}")
endforeach()

# --- Licences, copyright file and changelog ---------------------------------------------
# A licence text as the body of a copyright-format paragraph: every line
# indented by one blank, an empty line written as " .".
function(kontur_copyright_body out_var file)
  file(READ "${file}" text)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  set(previous "")
  while(NOT text STREQUAL previous)
    set(previous "${text}")
    string(REPLACE "\n \n" "\n .\n" text "${text}")
  endwhile()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

kontur_copyright_body(KONTUR_LICENSE_TEXT "${CMAKE_SOURCE_DIR}/LICENSE")
kontur_copyright_body(KONTUR_FONT_LICENSE_TEXT "${CMAKE_SOURCE_DIR}/LICENSE.fonts")
configure_file("${CMAKE_SOURCE_DIR}/packaging/copyright.in" "${KONTUR_PACKAGE_FILES}/copyright"
               @ONLY)
configure_file("${CMAKE_SOURCE_DIR}/packaging/changelog.Debian.in"
               "${KONTUR_PACKAGE_FILES}/changelog.Debian" @ONLY)
kontur_gzip("${KONTUR_PACKAGE_FILES}/changelog.Debian" "${KONTUR_PACKAGE_FILES}/changelog.Debian.gz")
list(APPEND KONTUR_COMPRESSED_FILES "${KONTUR_PACKAGE_FILES}/changelog.Debian.gz")
add_custom_target(compressed_docs ALL DEPENDS ${KONTUR_COMPRESSED_FILES})

install(FILES LICENSE LICENSE.fonts "${KONTUR_PACKAGE_FILES}/copyright"
              "${KONTUR_PACKAGE_FILES}/changelog.Debian.gz"
        DESTINATION "${KONTUR_DOC_DIR}")

# --- The Debian package: cmake --build BUILD --target package -----------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kontur)
set(CPACK_PACKAGE_VENDOR "The Kontur developers")
set(CPACK_PACKAGE_CONTACT "${KONTUR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contours of a third circle touching two given circles")
# cpack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kontur (Konturberechnungsprogramm, Kreise) is an interactive geometry
program in German. The user enters two circles, the radius of a third circle,
a sector angle for each given circle and four drawing colours. Kontur
computes every placement of the third circle that touches both given
circles, in four cases with two mirror-image solutions each, and draws the
contour the three circles form, with auxiliary lines, protection circles,
point names and a panel of the computed values, on a 640 x 480 screen of
16 colours in a window or full screen.

The package also holds kontur-replay, which runs the program headless
against a script of keys and writes PNG screenshots, and kontur-calc, which
prints the calculation as text, CSV, JSON, DXF or SVG.")
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KONTUR_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The package installs where the programs were built to look for their data.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/package_prefix_check.cmake")
include(CPack)
