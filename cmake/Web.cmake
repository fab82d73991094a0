# The browser build (emcmake cmake -S . -B build-web, or scripts/web-build): CMakeLists.txt builds
# the same libraries from the same sources as the desktop, with Web*.cpp and *Web.cpp in place
# of Desktop*.cpp and *Desktop.cpp; here are the libraries scripts/web-deps built from Debian's
# sources, the browser's flags, and the program and site (quorvel_web_program). Threadless:
# jobs run between frames, so any plain static file server serves the game.
set(QUORVEL_WEB_DEPS "" CACHE PATH "the prefix scripts/web-deps printed")
if(NOT QUORVEL_WEB_DEPS)
  message(FATAL_ERROR "the web build needs -DQUORVEL_WEB_DEPS=$(bash scripts/web-deps)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${QUORVEL_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${QUORVEL_WEB_DEPS})

# Debian's emscripten optimises the script with Debian's acorn, which node finds only here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# -sUSE_SDL=0 keeps emscripten's own SDL headers out; exceptions carry the data files' errors.
set(QUORVEL_WEB_FLAGS -sUSE_SDL=0 -fexceptions)
add_compile_options(${QUORVEL_WEB_FLAGS})
add_link_options(${QUORVEL_WEB_FLAGS})
# What the browser's C++ library lacks, under the standard names (web/compat).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

set(QUORVEL_WARNINGS -Wall -Wextra -Wno-deprecated-experimental-coroutine)
if(QUORVEL_WERROR)
  list(APPEND QUORVEL_WARNINGS -Werror)
endif()
function(quorvel_target tgt)
  target_compile_options(${tgt} PRIVATE ${QUORVEL_WARNINGS})
endfunction()

# The art and sound come from a desktop build's generator (it runs on this machine).
set(QUORVEL_GENERATED_DIR "" CACHE PATH "a desktop build's generated folder")
if(NOT EXISTS ${QUORVEL_GENERATED_DIR}/resources)
  message(FATAL_ERROR "the web build needs -DQUORVEL_GENERATED_DIR=<desktop build>/generated")
endif()

# The program and the site, once the libraries are there.
macro(quorvel_web_program)
  # The static packages name their targets -static; the game links the plain names.
  foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
    if(NOT TARGET ${lib}::${lib})
      add_library(${lib}::${lib} INTERFACE IMPORTED)
      set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
    endif()
  endforeach()
  if(NOT TARGET SDL2::SDL2)
    add_library(SDL2::SDL2 INTERFACE IMPORTED)
    set_target_properties(SDL2::SDL2 PROPERTIES INTERFACE_LINK_LIBRARIES SDL2::SDL2-static)
  endif()

  # The page is ours (web/index.html); emscripten writes only quorvel.js and quorvel.wasm.
  # `$` names go through a response file: CMake would mangle them on the command line.
  set(_rsp ${CMAKE_BINARY_DIR}/web-link.rsp)
  file(WRITE ${_rsp} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
  add_executable(quorvel app/main.cpp)
  target_link_libraries(quorvel PRIVATE quorvel_app idbfs.js)
  target_link_options(quorvel PRIVATE "@${_rsp}" -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sEXPORTED_RUNTIME_METHODS=FS
    -sMAX_WEBGL_VERSION=2 --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
  set_target_properties(quorvel PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)
  quorvel_target(quorvel)

  # The site: page, service worker, manifest, icons, code and the packed data (web/site.mjs).
  set(QUORVEL_WEB_ICONS "" CACHE PATH "a desktop build's icons folder")
  file(GLOB _web_page CONFIGURE_DEPENDS web/*.html web/*.js web/*.mjs web/*.css web/*.webmanifest)
  file(GLOB_RECURSE _web_data CONFIGURE_DEPENDS resources/* ${QUORVEL_GENERATED_DIR}/resources/*)
  set(_site_stamp ${CMAKE_BINARY_DIR}/site.stamp)
  add_custom_command(OUTPUT ${_site_stamp}
    COMMAND node ${CMAKE_SOURCE_DIR}/web/site.mjs --out ${CMAKE_BINARY_DIR}/site
            --build ${CMAKE_BINARY_DIR} --resources ${CMAKE_SOURCE_DIR}/resources
            --generated ${QUORVEL_GENERATED_DIR}/resources --icons ${QUORVEL_WEB_ICONS}
    COMMAND ${CMAKE_COMMAND} -E touch ${_site_stamp}
    DEPENDS quorvel ${_web_page} ${_web_data}
    COMMENT "Putting the web site together")
  add_custom_target(quorvel_site ALL DEPENDS ${_site_stamp})
endmacro()
