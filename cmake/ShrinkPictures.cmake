# Stores the generator's pictures with a palette (Debian's pngquant): the same look in a third
# of the bytes. A picture whose palette would fall below the quality floor, or would not be
# smaller, keeps its full colours. Hit masks stay as drawn: taps are judged on them.
#   cmake -DDIR=<generated resources> -DPNGQUANT=<pngquant> -P ShrinkPictures.cmake
file(GLOB_RECURSE pictures "${DIR}/*.png")
list(FILTER pictures EXCLUDE REGEX "\\.hit\\.png$")
if(NOT pictures)
  return()
endif()
# Four lists side by side: execute_process runs its commands at once.
set(lanes 4)
foreach(i RANGE 1 ${lanes})
  set(lane${i})
endforeach()
set(i 1)
foreach(p ${pictures})
  list(APPEND lane${i} "${p}")
  math(EXPR i "${i} % ${lanes} + 1")
endforeach()
set(commands)
foreach(i RANGE 1 ${lanes})
  if(lane${i})
    list(APPEND commands COMMAND ${PNGQUANT} --force --skip-if-larger --strip --speed 4
         --quality 65-95 --ext .png -- ${lane${i}})
  endif()
endforeach()
execute_process(${commands} RESULTS_VARIABLE results ERROR_VARIABLE err)
# 98: below the quality floor; 99: not smaller. Both keep the picture as it was.
foreach(rc ${results})
  if(NOT rc MATCHES "^(0|98|99)$")
    message(FATAL_ERROR "ShrinkPictures: pngquant failed (${rc}): ${err}")
  endif()
endforeach()
