# Sources are collected per folder so that adding a class means adding its two files, nothing else.
function(crushlane_collect_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Static libraries register their component types from static initialisers; linking them whole
# keeps those initialisers from being dropped by the linker.
function(crushlane_link_whole target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()
