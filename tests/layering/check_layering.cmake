# Proves that the build enforces the layering: with the include setting of
# the text module, a header of a module below it compiles and the header of
# the program module does not. Also checks that docs/architecture.md names
# every folder under src/.
#   cmake -DBUILD=folder -DSOURCE=folder -P check_layering.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD}" --target layering_probe_allowed
                RESULT_VARIABLE allowed_status OUTPUT_VARIABLE allowed_output ERROR_VARIABLE allowed_output)
if(NOT allowed_status EQUAL 0)
  message(FATAL_ERROR "an allowed include does not compile:\n${allowed_output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD}" --target layering_probe_forbidden
                RESULT_VARIABLE forbidden_status OUTPUT_VARIABLE forbidden_output
                ERROR_VARIABLE forbidden_output)
if(forbidden_status EQUAL 0)
  message(FATAL_ERROR "an include against the layering compiles")
endif()
if(NOT forbidden_output MATCHES "app/program\\.h: No such file")
  message(FATAL_ERROR "the forbidden include failed for another reason:\n${forbidden_output}")
endif()

file(READ "${SOURCE}/docs/architecture.md" architecture)
file(GLOB_RECURSE sources RELATIVE "${SOURCE}" "${SOURCE}/src/*.cpp" "${SOURCE}/src/*.h")
set(missing)
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  # A module's detail/ folder is part of the module.
  string(REGEX REPLACE "/detail$" "" folder "${folder}")
  string(FIND "${architecture}" "`${folder}/`" position)
  if(position EQUAL -1)
    list(APPEND missing "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES missing)
if(missing)
  message(FATAL_ERROR "docs/architecture.md does not name: ${missing}")
endif()
