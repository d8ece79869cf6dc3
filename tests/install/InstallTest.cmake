# cmake -DBUILD_DIR=... -DSCRATCH=... -DRUNNER=program_runner -P InstallTest.cmake
file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file bin/vasm bin/gantry bin/kestrel share/kestrel/stdlib/STRING.LIB share/kestrel/stdlib/GRAPHICS.LIB
             share/kestrel/function/NUMBERS.BAS share/kestrel/examples/words.bas share/man/man1/kestrel.1
             share/man/man1/gantry.1 share/man/man1/vasm.1 share/applications/kestrel.desktop
             share/icons/hicolor/scalable/apps/kestrel.svg share/doc/kestrel/basic.md)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# A clean environment: only what a fresh login has. The runner copies each example into a scratch folder and
# builds it with the installed kestrel, which finds the libraries in share/kestrel.
file(MAKE_DIRECTORY ${SCRATCH}/home)
execute_process(
  COMMAND env -i HOME=${SCRATCH}/home XDG_CACHE_HOME=${SCRATCH}/home/.cache PATH=/usr/bin:/bin
          ${RUNNER} ${prefix}/bin ${prefix}/share/kestrel/examples/words.bas
          ${prefix}/share/kestrel/examples/sine.bas ${prefix}/share/kestrel/examples/count.cod
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed kit failed its examples")
endif()
# The installed bin/ is writable here (a scratch prefix, perhaps the superuser's), yet builds keep out of it.
if(EXISTS ${prefix}/bin/tmp.a OR NOT EXISTS ${SCRATCH}/home/.cache/kestrel/tmp.a)
  message(FATAL_ERROR "the installed kit's builds must write tmp.a into the user's cache folder, not into bin/")
endif()

# A kit built with Qt installs the runner's window where the installed gantry looks for it.
if(EXISTS ${BUILD_DIR}/lib/kestrel/gantry-window.so)
  execute_process(COMMAND env -i HOME=${SCRATCH}/home PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen
                          ${prefix}/bin/gantry --has-window
                  RESULT_VARIABLE result ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed gantry finds no window: ${result} ${err}")
  endif()
endif()
file(REMOVE_RECURSE ${SCRATCH})
