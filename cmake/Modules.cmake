# Collects the sources of a list of module folders into one library.
function(ironlane_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One engine module: the static library ironlane_engine_<name> built from engine/<name>/, linking
# the engine modules it may use (DEPS, each declared before it, so the order of the declarations
# is the modules' order and no cycle can be written down) and the outside libraries it needs
# (LIBS). EXTRA_SOURCES are files that still sit in another module's folder.
function(ironlane_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS;EXTRA_SOURCES" ${ARGN})
  set(target ironlane_engine_${name})
  ironlane_glob_sources(sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  add_library(${target} STATIC ${sources} ${M_EXTRA_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(dep IN LISTS M_DEPS)
    if(NOT TARGET ironlane_engine_${dep})
      message(FATAL_ERROR "engine module ${name} uses ${dep}, which is not declared below it")
    endif()
    target_link_libraries(${target} PUBLIC ironlane_engine_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${M_LIBS})
  set_property(GLOBAL APPEND PROPERTY IRONLANE_ENGINE_MODULES ${name})
endfunction()

# A use of a higher module that the module order does not allow, accepted for now. The module
# check (tools/check_modules.py) reads these calls as its allow-list; each names the work that
# removes it. LINK when the lower library calls into the higher one, so that static linking still
# finds the symbols; NOLINK when the use is through headers only.
function(ironlane_engine_known_edge from to how why)
  if(how STREQUAL "LINK")
    target_link_libraries(ironlane_engine_${from} PUBLIC ironlane_engine_${to})
  elseif(NOT how STREQUAL "NOLINK")
    message(FATAL_ERROR "ironlane_engine_known_edge(${from} ${to}): LINK or NOLINK, not ${how}")
  endif()
endfunction()
