# Finds results that can fail reporting in a form other than the game's one (GAME.md, "One way
# for each thing"): a `DataError&` the caller passes. Reads every header of the engine and the
# game folders and fails on
#   - an error out-parameter of text: `std::string& error` (also err, why, reason),
#   - an optional one: `std::string* error = nullptr`,
#   - an error accessor: `const std::string& error() const`.
#   cmake -DROOT=<repository> -P cmake/CheckErrorForms.cmake
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)
cmake_policy(SET CMP0007 NEW)  # empty lines count
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<repository> -P CheckErrorForms.cmake")
endif()


set(_name "(err|error|why|reason)[A-Za-z0-9_]*")
set(_forms
    "std::string[ \t]*&[ \t]*${_name}[ \t]*[,)]"
    "std::string[ \t]*\\*[ \t]*${_name}[ \t]*=[ \t]*nullptr"
    "std::string[ \t]*&[ \t]*error[ \t]*\\([ \t]*\\)[ \t]*const")

set(_dirs engine app assetgen)
if(EXISTS ${ROOT}/CMakeLists.txt)
  file(STRINGS ${ROOT}/CMakeLists.txt _dirs_line REGEX "^set\\(GAME_DIRS ")
  string(REGEX REPLACE "^set\\(GAME_DIRS ([^)]*)\\).*" "\\1" _game_dirs "${_dirs_line}")
  string(REGEX REPLACE "[ \t]+" ";" _game_dirs "${_game_dirs}")
  list(APPEND _dirs ${_game_dirs})
endif()

set(_faults "")
foreach(d ${_dirs})
  file(GLOB_RECURSE _headers RELATIVE ${ROOT} ${ROOT}/${d}/*.h)
  foreach(h ${_headers})
    # Lines as list items: a ";" would split them, so it is kept out of the way.
    file(READ ${ROOT}/${h} _text)
    string(REPLACE ";" "," _text "${_text}")
    string(REPLACE "[" "(" _text "${_text}")
    string(REPLACE "]" ")" _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    set(_n 0)
    foreach(line IN LISTS _lines)
      math(EXPR _n "${_n} + 1")
      # A text the function is given is no error out-parameter.
      string(REGEX REPLACE "const[ \t]+std::string[ \t]*&[ \t]*[A-Za-z0-9_]+[ \t]*[,)]" "" _bare "${line}")
      foreach(form ${_forms})
        if(_bare MATCHES "${form}")
          list(APPEND _faults "${h}:${_n}: ${line}")
          break()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "a result that can fail says why in a DataError& (GAME.md):\n  ${_text}")
endif()
