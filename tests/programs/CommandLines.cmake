# The command lines of gantry and kestrel --build as a user meets them: usage on request, a missing source named
# with the reason, --quiet, and the exit status of a run that fails.
#   cmake -DGANTRY=... -DKESTREL=... -DWORK=scratch/folder -P CommandLines.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/../ExpectInScripts.cmake)

# The build's own (Chinese) texts, whatever the locale of the machine that runs the tests.
set(ENV{KESTREL_LANG} zh)

# -h is --help, not a program path.
foreach(option -h --help)
  execute_process(COMMAND "${GANTRY}" ${option} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status of gantry ${option}" "${rc}" "0")
  expect_match("gantry ${option}" "${out}" "^usage: gantry \\[--console( \\[--debug\\])?\\] PATH")
  expect("stderr of gantry ${option}" "${err}" "")
endforeach()

# A missing source: the message-list line on stdout as always, the file and the reason on stderr.
execute_process(COMMAND "${KESTREL}" --build nosuch.bas WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("exit status for a missing source" "${rc}" "1")
expect("stdout for a missing source" "${out}" "打开文件错误!\n")
expect("stderr for a missing source" "${err}"
       "nosuch.bas: error: cannot read the source file: No such file or directory [code 301]\n")

# --quiet: the findings without the compiler's own lines.
file(WRITE "${WORK}/bad.bas" "PRINT 1\nX = (1 + 2\n")
foreach(arguments "--quiet;bad.bas" "bad.bas;--quiet")
  execute_process(COMMAND "${KESTREL}" --build ${arguments} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  expect("exit status of a failed build" "${rc}" "1")
  expect("stderr of --build ${arguments}" "${err}" "bad.bas:2:11: error: missing ')' in expression [code 100]\n")
endforeach()
execute_process(COMMAND "${KESTREL}" --build a.bas b.bas RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
expect("exit status with two sources" "${rc}" "2")
execute_process(COMMAND "${KESTREL}" --build bad.bas WORKING_DIRECTORY "${WORK}" OUTPUT_QUIET ERROR_VARIABLE err)
expect_match("stderr of --build" "${err}"
             "^'\\)' not find.*\nERROR FIND IN LINE 3 CODE=15\nbad.bas:2:11: error: missing '\\)' in expression \\[code 100\\]\n$")

# A good build leaves its line map beside the image; without it the run says no more than the machine.
file(WRITE "${WORK}/div.bas" "A = 0\nPRINT 1 / A\n")
execute_process(COMMAND "${KESTREL}" --build div.bas WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_QUIET)
expect("exit status of a good build" "${rc}" "0")
execute_process(COMMAND "${GANTRY}" --console div.bin WORKING_DIRECTORY "${WORK}" INPUT_FILE /dev/null
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
expect("exit status after a run-time error" "${rc}" "1")
expect_match("run-time error with a map" "${err}" "\ndiv.bas:2: run-time error 1: division by zero\n$")
file(REMOVE "${WORK}/div.map")
execute_process(COMMAND "${GANTRY}" --console div.bin WORKING_DIRECTORY "${WORK}" INPUT_FILE /dev/null
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
expect("exit status without a map" "${rc}" "1")
expect_match("run-time error without a map" "${err}" "^\\[Vm Error\\]: 1 at RP=[0-9a-f]+h[\r\n]+$")

# The build speaks the user's language: English for a locale that is not Chinese, Chinese for a Chinese one, and
# --lang or KESTREL_LANG choose.
file(WRITE "${WORK}/lang.bas" "PRINT 1\n")
foreach(case "LANG=C.UTF-8|--quiet|Compiling file " "LANG=zh_CN.UTF-8|--quiet|开始编译文件 "
             "LANG=C.UTF-8|--lang,zh|开始编译文件 " "KESTREL_LANG=en|--quiet|Compiling file ")
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 environment)
  list(GET parts 1 options)
  list(GET parts 2 first)
  string(REPLACE "," " " options_text "${options}")
  string(REPLACE "," ";" options "${options}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=KESTREL_LANG --unset=LC_ALL --unset=LC_MESSAGES ${environment}
                          "${KESTREL}" --build ${options} lang.bas
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("exit status with ${environment} ${options_text}" "${rc}" "0")
  expect_match("first line with ${environment} ${options_text}" "${out}" "^${first}")
endforeach()
execute_process(COMMAND "${KESTREL}" --build --lang fr lang.bas WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_QUIET)
expect("exit status for an unknown language" "${rc}" "2")
