# The browser build (configured with emcmake): the game, the engine and its GLES renderer compiled
# to WebAssembly with Debian's Emscripten, drawing through WebGL 2, with the browser platform in
# engine/platform/web instead of SDL and the glyphs baked by the native build instead of FreeType.
#
# The media and the glyph atlas come from a native build (IRONLANE_NATIVE_BUILD, default build/):
# its generator targets run first (scripts/play --web does that). The page, the script, the
# WebAssembly and the data package land in ${CMAKE_BINARY_DIR}/site, the folder to copy to any
# static web host.
set(IRONLANE_NATIVE_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "Native build whose generated media the browser build packs")
set(NATIVE_GENERATED "${IRONLANE_NATIVE_BUILD}/generated")
set(SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(DATA_DIR "${CMAKE_BINARY_DIR}/data")

# Debian's header-only libraries, seen through a folder of their own so that nothing else of the
# host's /usr/include can leak into a WebAssembly compile.
set(WEB_SYSINC "${CMAKE_BINARY_DIR}/sysinc")
file(MAKE_DIRECTORY "${WEB_SYSINC}")
foreach(lib nlohmann stb)
  if(NOT EXISTS "${WEB_SYSINC}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${WEB_SYSINC}/${lib}" SYMBOLIC)
  endif()
endforeach()

set(WEB_COMPILE_OPTIONS -fexceptions -Wno-deprecated-experimental-coroutine)
set(WEB_INCLUDES "${CMAKE_SOURCE_DIR}" "${CMAKE_SOURCE_DIR}/web/include")
set(WEB_SYSTEM_INCLUDES "${WEB_SYSINC}" "${WEB_SYSINC}/stb")

# The engine: every module folder but the desktop platform (so a module added or split off is
# compiled here too), with the text module's baked glyphs (text/web) in place of the FreeType font
# library.
file(GLOB ENGINE_MODULE_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/engine/*)
set(dirs)
foreach(d IN LISTS ENGINE_MODULE_DIRS)
  if(IS_DIRECTORY ${d} AND NOT d MATCHES "/engine/platform$")
    list(APPEND dirs ${d})
  endif()
endforeach()
ironlane_glob_sources(WEB_ENGINE_SOURCES ${dirs})
list(FILTER WEB_ENGINE_SOURCES EXCLUDE REGEX "/text/FontLibrary\\.cpp$")
ironlane_glob_sources(WEB_PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/engine/platform/web)
list(APPEND WEB_ENGINE_SOURCES ${WEB_PLATFORM_SOURCES}
  ${CMAKE_SOURCE_DIR}/engine/platform/GameViewport.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/Screenshot.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/StartupTimes.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/FrameTimeOverlay.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/web/StbLibraries.c)
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/platform/web/StbLibraries.c PROPERTIES
  COMPILE_OPTIONS "-w")
add_library(ironlane_engine STATIC ${WEB_ENGINE_SOURCES})
target_include_directories(ironlane_engine PUBLIC ${WEB_INCLUDES})
target_include_directories(ironlane_engine SYSTEM PUBLIC ${WEB_SYSTEM_INCLUDES})
target_compile_options(ironlane_engine PUBLIC $<$<COMPILE_LANGUAGE:CXX>:${WEB_COMPILE_OPTIONS}>)
target_compile_definitions(ironlane_engine PUBLIC
  IRONLANE_ASSETS_DIR="/ironlane/assets"
  IRONLANE_GENERATED_DIR="/ironlane/generated")

ironlane_glob_sources(GAME_SOURCES
  ${CMAKE_SOURCE_DIR}/game ${CMAKE_SOURCE_DIR}/tank ${CMAKE_SOURCE_DIR}/units
  ${CMAKE_SOURCE_DIR}/controls ${CMAKE_SOURCE_DIR}/camera ${CMAKE_SOURCE_DIR}/ui)
add_library(ironlane_game STATIC ${GAME_SOURCES})
target_link_libraries(ironlane_game PUBLIC ironlane_engine)
target_compile_definitions(ironlane_game PUBLIC IRONLANE_DEFAULT_LANG_${IRONLANE_DEFAULT_LANG}=1)

# The data package: the scene and templates as they are, the generated sprites and sounds with the
# music compressed to Ogg Vorbis (a tenth of the WAV's size), and the baked glyphs.
find_program(SOX sox REQUIRED)
set(DATA_STAMP "${CMAKE_BINARY_DIR}/data.stamp")
file(GLOB_RECURSE WEB_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json")
add_custom_command(
  OUTPUT ${DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DGENERATED=${NATIVE_GENERATED}
          -DDATA_DIR=${DATA_DIR} -DSOX=${SOX} -P ${CMAKE_SOURCE_DIR}/cmake/WebData.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${DATA_STAMP}
  DEPENDS ${WEB_ASSET_FILES} ${CMAKE_SOURCE_DIR}/cmake/WebData.cmake
          ${NATIVE_GENERATED}/fonts/glyphs.json ${IRONLANE_NATIVE_BUILD}/tools/generated_media.stamp
  COMMENT "Packing the browser build's data into ${DATA_DIR}"
  VERBATIM)
add_custom_target(web_data DEPENDS ${DATA_STAMP})

add_executable(ironlane ${CMAKE_SOURCE_DIR}/app/web/main.cpp ${CMAKE_SOURCE_DIR}/app/web/WebGame.cpp)
target_link_libraries(ironlane PRIVATE ironlane_game)
add_dependencies(ironlane web_data)
set_target_properties(ironlane PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SITE_DIR}")
target_link_options(ironlane PRIVATE
  -fexceptions
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0 -sINVOKE_RUN=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall,cwrap,UTF8ToString
  "--preload-file" "${DATA_DIR}@/ironlane"
  "--js-library" "${CMAKE_SOURCE_DIR}/engine/platform/web/library_ironlane.js")
set_property(TARGET ironlane APPEND PROPERTY LINK_DEPENDS
  ${DATA_STAMP} ${CMAKE_SOURCE_DIR}/engine/platform/web/library_ironlane.js)

# The page itself.
foreach(f index.html ironlane-page.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${SITE_DIR}/${f} COPYONLY)
endforeach()

# The level-6 benchmark page (bench/web): the same page and data round the benchmark's program.
set(BENCH_SITE_DIR "${CMAKE_BINARY_DIR}/bench-site")
add_executable(ironlane_level6 ${CMAKE_SOURCE_DIR}/bench/web/level6_page.cpp ${CMAKE_SOURCE_DIR}/bench/Level6Scene.cpp
  ${CMAKE_SOURCE_DIR}/app/web/WebGame.cpp)
target_include_directories(ironlane_level6 PRIVATE ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/app/web)
target_link_libraries(ironlane_level6 PRIVATE ironlane_game)
add_dependencies(ironlane_level6 web_data)
set_target_properties(ironlane_level6 PROPERTIES OUTPUT_NAME ironlane SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${BENCH_SITE_DIR}" EXCLUDE_FROM_ALL ON)
get_target_property(WEB_LINK_OPTIONS ironlane LINK_OPTIONS)
target_link_options(ironlane_level6 PRIVATE ${WEB_LINK_OPTIONS})
set_property(TARGET ironlane_level6 APPEND PROPERTY LINK_DEPENDS ${DATA_STAMP})
foreach(f index.html ironlane-page.js)
  configure_file(${CMAKE_SOURCE_DIR}/web/${f} ${BENCH_SITE_DIR}/${f} COPYONLY)
endforeach()
