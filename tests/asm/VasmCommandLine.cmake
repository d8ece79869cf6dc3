# The command line of vasm: default output name, the final message on stdout, exit status, no image
# after a failure, no output over the source, the listing, --help and --version.
#   cmake -DVASM=path/to/vasm -DWORK=scratch/folder -P VasmCommandLine.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/../ExpectInScripts.cmake)

# Success: SRC with its extension replaced by .bin, one line on stdout, exit 0.
file(WRITE "${WORK}/good.source.cod" "LD int r0,5\nEXIT\n")
execute_process(COMMAND "${VASM}" good.source.cod WORKING_DIRECTORY "${WORK}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("exit status of a good assembly" "${rc}" "0")
expect("stdout of a good assembly" "${out}" "Load OK in line 4\n")
expect("stderr of a good assembly" "${err}" "")
file(SIZE "${WORK}/good.source.bin" size)
expect("size of the image file" "${size}" "1057")  # 36 + 11 + 1000 + 10

# -o names the output; a name without extension gets .bin appended by default.
file(WRITE "${WORK}/plain" "EXIT")
execute_process(COMMAND "${VASM}" plain WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_QUIET)
expect("exit status for a name without extension" "${rc}" "0")
if(NOT EXISTS "${WORK}/plain.bin")
  message(FATAL_ERROR "plain.bin was not written")
endif()
execute_process(COMMAND "${VASM}" -o elsewhere.img good.source.cod WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_QUIET)
expect("exit status with -o" "${rc}" "0")
if(NOT EXISTS "${WORK}/elsewhere.img")
  message(FATAL_ERROR "-o elsewhere.img was not written")
endif()

# Failure: the assembler's message on stdout, exit 1, no image.
file(WRITE "${WORK}/bad.cod" "NOOP\nFOO r0\n")
execute_process(COMMAND "${VASM}" bad.cod WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
expect("exit status of a failed assembly" "${rc}" "1")
expect("stdout of a failed assembly" "${out}" "Error (2) unknow instruction FOO in line 2\n")
if(EXISTS "${WORK}/bad.bin")
  message(FATAL_ERROR "an image was written for a failed assembly")
endif()

execute_process(COMMAND "${VASM}" missing.cod WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc ERROR_VARIABLE err)
expect("exit status for a missing file" "${rc}" "1")
expect_match("stderr for a missing file" "${err}" "cannot open missing.cod")

# The listing of an image, and a damaged image refused.
execute_process(COMMAND "${VASM}" -d good.source.bin WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out)
expect("exit status of -d" "${rc}" "0")
expect_match("listing" "${out}" "LD int r0,5 +; 0000: 14 02 04 00 00 00 05 00 00 00\n +EXIT +; 000A: F0\n")
file(WRITE "${WORK}/cut.bin" "0123456789")
execute_process(COMMAND "${VASM}" -d cut.bin WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("exit status of -d on a damaged image" "${rc}" "1")
expect("stdout of -d on a damaged image" "${out}" "")
expect_match("stderr of -d on a damaged image" "${err}" "shorter than its 36-byte header")

# An output that is the source itself is refused and the source kept: y.bin would be its own image, and
# -o may name the source under another spelling.
file(WRITE "${WORK}/y.bin" "EXIT\n")
file(WRITE "${WORK}/x.cod" "EXIT\n")
foreach(args "y.bin" "x.cod;-o;x.cod" "x.cod;-o;./x.cod")
  execute_process(COMMAND "${VASM}" ${args} WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  expect("exit status when the output is the source [${args}]" "${rc}" "1")
  expect("stdout when the output is the source [${args}]" "${out}" "")
  expect_match("stderr when the output is the source [${args}]" "${err}" "is the source file itself")
endforeach()
file(READ "${WORK}/y.bin" kept)
expect("y.bin after the refusal" "${kept}" "EXIT\n")
file(READ "${WORK}/x.cod" kept)
expect("x.cod after the refusal" "${kept}" "EXIT\n")

# Help, version and usage errors.
execute_process(COMMAND "${VASM}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
expect("exit status of --help" "${rc}" "0")
expect_match("--help" "${out}" "usage: vasm SRC \\[-o OUT\\]")
execute_process(COMMAND "${VASM}" --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
expect("exit status of --version" "${rc}" "0")
expect_match("--version" "${out}" "^vasm \\(Kestrel\\) [0-9]")
foreach(args "" "-x;a.cod" "a.cod;b.cod" "a.cod;-o")
  execute_process(COMMAND "${VASM}" ${args} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  expect("exit status for arguments [${args}]" "${rc}" "1")
  expect_match("stderr for arguments [${args}]" "${err}" "usage:")
endforeach()
