# tidepath_fixture_view(<view> <layer>...): makes the folder <view> (in the build tree) an asset
# folder of links to the files of the layers, the first layer's file winning where two layers
# hold the same path. A fixture keeps only what is its own (the level that shows the fault) and
# takes the rest from tests/fixtures/shared, so a file several fixtures need is kept once.
# Links, not copies: an edited fixture file is seen at once; an added or removed one when the
# build next reconfigures (the globs below ask it to).
function(tidepath_fixture_view view)
  file(REMOVE_RECURSE "${view}")
  set(taken "")
  foreach(layer IN LISTS ARGN)
    if(NOT IS_DIRECTORY "${layer}")
      message(FATAL_ERROR "fixture layer ${layer} is not a folder")
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE "${layer}" "${layer}/*")
    foreach(file IN LISTS files)
      if(file IN_LIST taken)
        continue()
      endif()
      list(APPEND taken "${file}")
      get_filename_component(folder "${view}/${file}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(CREATE_LINK "${layer}/${file}" "${view}/${file}" SYMBOLIC)
    endforeach()
  endforeach()
endfunction()
