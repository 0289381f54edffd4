# Warnings for our own targets only; third-party headers come in as SYSTEM.
function(tidepath_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
endfunction()

# One library per folder, sources globbed so adding a file needs no CMake edit. A library
# sees its own headers and those of the libraries it links, nothing else: its include root
# holds a link to its folder alone, so including across a missing edge fails to compile.
#   tidepath_folder_library(<target> FOLDERS <dir under src>... [FILES <header>...]
#                           [DEPENDS <target>...])
# FILES exposes single headers of a folder whose other contents belong to other libraries.
function(tidepath_folder_library target)
  cmake_parse_arguments(arg "" "" "FOLDERS;FILES;DEPENDS" ${ARGN})
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  set(srcs "")
  foreach(folder ${arg_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    list(APPEND srcs ${found})
    get_filename_component(parent "${root}/${folder}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
  endforeach()
  foreach(header ${arg_FILES})
    get_filename_component(parent "${root}/${header}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${header}" "${root}/${header}" SYMBOLIC)
    string(REGEX REPLACE "\\.h$" ".cpp" source "${PROJECT_SOURCE_DIR}/src/${header}")
    if(EXISTS "${source}")
      list(APPEND srcs "${source}")
    endif()
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")  # a program's entry is not library code
  add_library(${target} STATIC ${srcs})
  # For the test run's layer check (cmake/CheckLayers.cmake): the library, what it owns.
  string(REPLACE ";" "," own "${arg_FOLDERS};${arg_FILES}")
  set_property(GLOBAL APPEND PROPERTY TIDEPATH_LAYERS "${target}|${own}")
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${arg_DEPENDS})
  tidepath_warnings(${target})
endfunction()
