# The console font the text grid's glyphs are taken from at build time. The
# project's text font was made from the copy in Debian's console-setup-linux
# of the version below; any other file stops the configuration, so that a
# different font can never slip into the programs unseen.
set(KONTUR_CONSOLE_FONT "/usr/share/consolefonts/FullGreek-VGA16.psf.gz" CACHE FILEPATH
    "PSF console font the text grid glyphs are taken from")
set(KONTUR_CONSOLE_FONT_SHA256 acf77d3a272b01f07d3ea17d736510fe0ed9c630899009f785d1688c65e923b7)
set(KONTUR_CONSOLE_FONT_VERSION 1.221)

if(NOT EXISTS "${KONTUR_CONSOLE_FONT}")
  message(FATAL_ERROR "The console font ${KONTUR_CONSOLE_FONT} is missing. It comes with the "
    "Debian package console-setup-linux: install it (apt-get install console-setup-linux) "
    "and configure again.")
endif()
file(SHA256 "${KONTUR_CONSOLE_FONT}" KONTUR_CONSOLE_FONT_FOUND_SHA256)
if(NOT KONTUR_CONSOLE_FONT_FOUND_SHA256 STREQUAL KONTUR_CONSOLE_FONT_SHA256)
  message(FATAL_ERROR "The console font ${KONTUR_CONSOLE_FONT} is not the one the text font "
    "was made from (console-setup-linux ${KONTUR_CONSOLE_FONT_VERSION}):\n"
    "  SHA-256 found    ${KONTUR_CONSOLE_FONT_FOUND_SHA256}\n"
    "  SHA-256 expected ${KONTUR_CONSOLE_FONT_SHA256}")
endif()
# A font file that changes later runs this check again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${KONTUR_CONSOLE_FONT}")
