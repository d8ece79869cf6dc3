# gantry links no toolkit and loads its window module only when a window is wanted; without the module, or with
# one that cannot be loaded, it runs on the console as a build without Qt does.
#   cmake -DGANTRY=path/to/gantry -DMODULE=path/to/gantry-window.so|"" -DWORK=scratch/folder -P WindowModule.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
include(${CMAKE_CURRENT_LIST_DIR}/../ExpectInScripts.cmake)

file(WRITE "${WORK}/hello.cod" "    OUT 1,hello\n    EXIT\nDATA hello char \"hello\",0\n")
set(no_display env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
set(offscreen env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen)

# Runs COMMAND... with stdin from /dev/null and checks its exit status and that stdout and stderr match.
function(check what rc_wanted out_pattern err_pattern)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${WORK}" INPUT_FILE /dev/null
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status of ${what}" "${rc}" "${rc_wanted}")
  expect_match("stdout of ${what}" "${out}" "${out_pattern}")
  expect_match("stderr of ${what}" "${err}" "${err_pattern}")
endfunction()

# No shared library of Qt among gantry's own dependencies...
execute_process(COMMAND readelf -d "${GANTRY}" RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic)
expect("exit status of readelf -d" "${rc}" "0")
expect_match("gantry's dynamic section" "${dynamic}" "\\(NEEDED\\)[^\n]*libc\\.so")
if(dynamic MATCHES "\\(NEEDED\\)[^\n]*libQt")
  message(FATAL_ERROR "gantry links Qt:\n${dynamic}")
endif()

# ...and none loaded while it runs on the console, even with a display named (the loader lists what it opens).
foreach(arguments "--console;hello.cod" "--version" "-h")
  execute_process(COMMAND ${offscreen} LD_DEBUG=files "${GANTRY}" ${arguments} WORKING_DIRECTORY "${WORK}"
                  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE loaded)
  if(loaded MATCHES "libQt|gantry-window")
    message(FATAL_ERROR "gantry ${arguments} loaded the toolkit:\n${loaded}")
  endif()
endforeach()

# Without a display named the module is never asked.
check("gantry --has-window without a display" 1 "^$" "^$" ${no_display} "${GANTRY}" --has-window)
check("gantry PATH without a display" 0 "^hello\r?\n$" "^$" ${no_display} "${GANTRY}" hello.cod)

# The module beside the build's gantry shows the window on the offscreen platform.
if(MODULE)
  check("gantry --has-window with its module" 0 "^$" "^$" ${offscreen} "${GANTRY}" --has-window)
endif()

# A gantry on its own, then one beside a module that is no module: the console serves; a broken module is named.
file(COPY "${GANTRY}" DESTINATION "${WORK}/bin")
set(alone "${WORK}/bin/gantry")
check("gantry --has-window without a module" 1 "^$" "^$" ${offscreen} "${alone}" --has-window)
check("gantry PATH without a module" 0 "^hello\r?\n$" "^$" ${offscreen} "${alone}" hello.cod)
file(WRITE "${WORK}/lib/kestrel/gantry-window.so" "not a module\n")
set(broken "^gantry: the window cannot be used: [^\n]*gantry-window\\.so[^\n]*\n$")
check("gantry --has-window with a broken module" 1 "^$" "${broken}" ${offscreen} "${alone}" --has-window)
check("gantry PATH with a broken module" 0 "^hello\r?\n$" "${broken}" ${offscreen} "${alone}" hello.cod)
file(REMOVE_RECURSE "${WORK}")
