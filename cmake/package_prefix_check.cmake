# Read by cpack: a Debian package installs in /usr, and the programs look for
# their data where they were configured to be installed.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "A Debian package installs in /usr, but this build is configured for "
    "${CPACK_PACKAGING_INSTALL_PREFIX}: configure a build folder with "
    "-DCMAKE_INSTALL_PREFIX=/usr for the package.")
endif()
