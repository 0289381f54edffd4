# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(tidepath_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# One library per layer; sources are globbed so adding a file needs no CMake edit.
function(tidepath_layer target dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  tidepath_warnings(${target})
endfunction()
