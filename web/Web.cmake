# The browser build: the game as game.js + game.wasm + game.data beside its page, in one
# folder (build/web/site) that make web-serve serves as it is.
set(ARCHER_WEB_SITE ${CMAKE_BINARY_DIR}/site)
set(ARCHER_WEB_SHELL ${CMAKE_CURRENT_SOURCE_DIR}/web/shell)

# The libraries are built static only (scripts/setup-web.sh); the game names them as the
# desktop's shared ones.
foreach(lib SDL2 SDL2_ttf SDL2_image SDL2_mixer)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The game reports bad data and flags by exceptions (nlohmann-json, CLI11), which a
# WebAssembly build leaves out unless asked.
target_compile_options(archer_engine PUBLIC -fexceptions
  # Coroutines hand over to one another by tail calls (every current browser has them).
  -mtail-call
  # EM_ASM's $0 (WebPlatform.cpp); constants that this compiler sees unused and g++ not.
  -Wno-dollar-in-identifier-extension -Wno-unused-const-variable)
# What the browser's standard library (libc++ 13) lacks of C++20: <coroutine>, and
# std::from_chars of a float.
target_include_directories(archer_engine SYSTEM BEFORE PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/web/compat)

set_target_properties(archer-duel PROPERTIES OUTPUT_NAME game SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${ARCHER_WEB_SITE})
target_link_options(archer-duel PRIVATE
  -fexceptions
  -mtail-call
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','FS']"
  # SDL's audio resumes the browser's sound on the first gesture through a helper of
  # Emscripten's that nothing else asks for (a '$' name, kept out of the shell's way).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library-funcs.json"
  "--pre-js=${ARCHER_WEB_SHELL}/pre.js"
  "--preload-file=${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
  "--exclude-file=*.md")
set_property(TARGET archer-duel APPEND PROPERTY LINK_DEPENDS ${ARCHER_WEB_SHELL}/pre.js)
file(GLOB_RECURSE ARCHER_WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/assets/*)
set_property(TARGET archer-duel APPEND PROPERTY LINK_DEPENDS ${ARCHER_WEB_ASSETS})

# The page, its manifest, icon and service worker (which names this build's files, so a new
# build replaces what a phone keeps offline).
file(GLOB ARCHER_WEB_PAGE CONFIGURE_DEPENDS ${ARCHER_WEB_SHELL}/*)
add_custom_target(web-page ALL
  COMMAND ${CMAKE_COMMAND} -DSHELL=${ARCHER_WEB_SHELL} -DSITE=${ARCHER_WEB_SITE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/web/MakeSite.cmake
  DEPENDS archer-duel ${ARCHER_WEB_PAGE}
  VERBATIM)
