# lua_ratio_bench: every program of the shared benchmark folder counted in x86 instructions (valgrind) on
# this build's gantry beside Lua 5.4 running the same program (bench/lua_ratio.sh prints the table).
set(LUA_RATIO_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/lua_ratio.sh)
set(LUA_RATIO_BIN_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
configure_file(${CMAKE_CURRENT_LIST_DIR}/lua_ratio_bench.sh.in ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/lua_ratio_bench
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
