# Encodes the generator's WAV sounds as OGG Vorbis beside them (same name, .ogg): the game reads
# the OGG files, the WAV files stay in the build only. A file is encoded again only when its WAV
# is newer; each is written under a temporary name and renamed, so a stopped build leaves no
# half file the game would read.
#   cmake -DDIR=<generated resources> -DOGGENC=<oggenc> -P EncodeSounds.cmake
if(NOT IS_DIRECTORY "${DIR}/sounds")
  message(FATAL_ERROR "EncodeSounds: no sounds folder in ${DIR}")
endif()
file(GLOB_RECURSE wavs "${DIR}/sounds/*.wav")
foreach(wav ${wavs})
  string(REGEX REPLACE "\\.wav$" ".ogg" ogg "${wav}")
  if(EXISTS "${ogg}" AND NOT "${wav}" IS_NEWER_THAN "${ogg}")
    continue()
  endif()
  # Quality 3 (about 110 kbit/s for stereo) keeps the synthesised tones clean.
  execute_process(COMMAND ${OGGENC} -Q -q 3 -o "${ogg}.part" "${wav}"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${ogg}.part")
    message(FATAL_ERROR "EncodeSounds: ${wav}: oggenc failed (${rc}): ${err}")
  endif()
  file(RENAME "${ogg}.part" "${ogg}")
endforeach()
