# Warnings for our own targets only; third-party headers come in as SYSTEM.
# -Wshadow=local is GCC's; clang (the WebAssembly and fuzzing builds) has
# no such option and would warn about it in every file.
function(o2t_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    -Wnon-virtual-dtor)
endfunction()
