# The program's version: the one place it is written. The project, the
# programs' --version, the package and the title screen all take it from here.
set(KONTUR_VERSION 1.0.0)
