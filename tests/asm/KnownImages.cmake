# The images vasm writes, against the digests in MANIFEST: each listed VAsm program must assemble to the
# image file whose SHA-256 is given ("none": it must fail to assemble). The round trip compares the
# assembler with itself and cannot see a change that moves a byte of every image alike; this test can.
# A listed program that is gone is skipped; one that is not listed is counted and left alone. After an
# intended change of a program's text (or a new program), write the manifest again with -DUPDATE=ON, which
# lists every .cod below FOLDERS:
#   cmake -DVASM=path/to/vasm -DROOT=project/folder -DWORK=scratch/folder -DMANIFEST=known_images.txt
#         "-DFOLDERS=tests/programs;examples" [-DUPDATE=ON] -P KnownImages.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectInScripts.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# The digest of the image that PROGRAM (relative to ROOT) assembles to, or "none" into OUT.
function(image_digest program out)
  execute_process(COMMAND "${VASM}" "${ROOT}/${program}" -o "${WORK}/image.bin"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    file(SHA256 "${WORK}/image.bin" digest)
  else()
    set(digest "none")
  endif()
  file(REMOVE "${WORK}/image.bin")
  set(${out} "${digest}" PARENT_SCOPE)
endfunction()

# Every .cod below FOLDERS, relative to ROOT and sorted.
function(listed_programs out)
  set(programs "")
  foreach(folder ${FOLDERS})
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${folder}/*.cod")
    list(APPEND programs ${found})
  endforeach()
  list(SORT programs)
  set(${out} "${programs}" PARENT_SCOPE)
endfunction()

listed_programs(programs)

if(UPDATE)
  set(text "# SHA-256 of the image vasm writes for each program (none: it does not assemble); see KnownImages.cmake.\n")
  foreach(program ${programs})
    image_digest("${program}" digest)
    string(APPEND text "${digest} ${program}\n")
  endforeach()
  file(WRITE "${MANIFEST}" "${text}")
  list(LENGTH programs count)
  message(STATUS "known images: ${count} programs written to ${MANIFEST}")
  return()
endif()

file(STRINGS "${MANIFEST}" lines)
set(checked 0)
set(gone 0)
set(known "")
set(failures "")
foreach(line ${lines})
  if(line MATCHES "^#" OR NOT line MATCHES "^([0-9a-f]+|none) (.+)$")
    continue()
  endif()
  set(expected "${CMAKE_MATCH_1}")
  set(program "${CMAKE_MATCH_2}")
  list(APPEND known "${program}")
  if(NOT EXISTS "${ROOT}/${program}")
    math(EXPR gone "${gone} + 1")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  image_digest("${program}" digest)
  if(NOT digest STREQUAL expected)
    list(APPEND failures "${program}: image ${digest}, expected ${expected} (text changed on purpose? -DUPDATE=ON)")
  endif()
endforeach()

set(unlisted 0)
foreach(program ${programs})
  if(NOT program IN_LIST known)
    math(EXPR unlisted "${unlisted} + 1")
  endif()
endforeach()
report_checks("known images" "${checked} checked, ${gone} listed but gone, ${unlisted} not listed" "${checked}"
              "no listed program found below ${ROOT}" failures)
