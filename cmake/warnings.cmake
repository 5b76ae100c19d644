# The warning set of every target of ours: kontur_warnings(TARGET...).
# With KONTUR_WERROR every warning stops the build.
function(kontur_warnings)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Clang's -Wconversion also covers sign changes, which GCC's leaves out
      # in C++; both compilers warn about the same things this way.
      target_compile_options(${target} PRIVATE -Wno-sign-conversion)
    endif()
    if(KONTUR_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endforeach()
endfunction()
