# The web front end, built by emcc (tools/web.sh configures this folder with emcmake):
#   merivane-web      the page: the game as the desktop draws it, in a canvas
#   merivane          the headless driver and content tools, for node (the same game as the
#   merivane-monkey   native build's, compared by tools/web.sh test)
# Included by the root CMakeLists.txt when the compiler is emcc.

set(MERIVANE_WEB_FONT "" CACHE FILEPATH "The font subset the page ships (tools/web/font.sh)")

# For node: the files of the machine as they are, and memory as the game needs it.
foreach(target merivane merivane-monkey)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1
                      -sENVIRONMENT=node)
endforeach()

add_executable(merivane-web
  ${MERIVANE_ROOT}/apps/merivane-web/main.cpp
  ${MERIVANE_ROOT}/apps/merivane/desktop_game.cpp
  ${MERIVANE_ROOT}/apps/merivane/window_frame.cpp
  ${MERIVANE_ROOT}/apps/merivane/script_player.cpp
  ${MERIVANE_ROOT}/platform/web/indexed_db_store.cpp)
merivane_include_folder(merivane-web apps/merivane-web apps/merivane platform/web)
target_link_libraries(merivane-web PRIVATE game platform_posix platform_headless platform_sdl)
set_target_properties(merivane-web PROPERTIES SUFFIX ".html")
set(shell ${MERIVANE_ROOT}/platform/web/shell.html)
set_property(TARGET merivane-web APPEND PROPERTY LINK_DEPENDS ${shell} ${MERIVANE_WEB_FONT})
target_link_options(merivane-web PRIVATE
  "SHELL:--shell-file ${shell}"
  # Debian's emcc: its HTML minifier fails, and SDL's audio needs these two helpers.
  -sMINIFY_HTML=0
  # (listed in a file: a dollar sign would not reach emcc through the build's shell)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${MERIVANE_ROOT}/platform/web/library_funcs.json
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString,ccall
  # The content, as one data file the page loads with a progress bar. The map sources are the
  # generator's, not the game's.
  # (SHELL: keeps each flag with its value: CMake drops repeated options.)
  "SHELL:--preload-file ${MERIVANE_ROOT}/resources@/resources"
  "SHELL:--exclude-file '*/Maps/*'"
  "SHELL:--preload-file ${MERIVANE_WEB_FONT}@/fonts/ipagp.ttf")
