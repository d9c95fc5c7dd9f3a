# Precompiled headers: the standard and library headers nearly every file includes are parsed
# once per target instead of once per file; on a small machine that parse is a third of a file's
# compile. Only headers from outside the tree go here, so editing our own headers never rebuilds
# a precompiled header.
# Off in the browser build: there every file is first given engine/core/Compat.h on the command
# line, ahead of where a precompiled header would have to come.
if(EMSCRIPTEN)
  set(_roomhop_pch_default OFF)
else()
  set(_roomhop_pch_default ON)
endif()
option(ROOMHOP_PCH "Precompile the standard and library headers most files include" ${_roomhop_pch_default})

set(ROOMHOP_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <utility> <vector>
    <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# ccache caches a file built with a precompiled header only with this sloppiness; without it
# every such file would miss the cache.
if(ROOMHOP_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# GCC 12 loses the system-header mark of a precompiled header's string code and reports its own
# false out-of-bounds, overflowing and overreading copies there; the same headers parsed as text
# never warn.
function(_roomhop_pch_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow
                           -Wno-stringop-overread -Wno-restrict)
  endif()
endfunction()

# roomhop_precompile(target [header...]): the common headers and any extra ones for `target`.
function(roomhop_precompile target)
  if(ROOMHOP_PCH)
    target_precompile_headers(${target} PRIVATE ${ROOMHOP_PCH_HEADERS} ${ARGN})
    _roomhop_pch_warnings(${target})
  endif()
endfunction()

# roomhop_precompile_reuse(target from): `target` compiles with the same flags, defines and
# include folders as `from` (clang refuses a header built with other defines), so it reads the
# header `from` built.
function(roomhop_precompile_reuse target from)
  if(ROOMHOP_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
    _roomhop_pch_warnings(${target})
  endif()
endfunction()

# Unity builds: a handful of a target's files compiled as one, so the library and test templates
# they share are instantiated and optimised once per batch instead of once per file. Small batches
# keep a many-core build as parallel as before. A file whose file-local names clash with a
# neighbour's is left out with SKIP_UNITY_BUILD_INCLUSION rather than renamed.
option(ROOMHOP_UNITY "Compile each target's files in small batches" ON)
set(ROOMHOP_UNITY_BATCH 6 CACHE STRING "Files per unity batch")

function(roomhop_unity target)
  if(ROOMHOP_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ROOMHOP_UNITY_BATCH})
  endif()
endfunction()

# roomhop_unity_skip(file...): files (relative to the calling folder) compiled on their own.
function(roomhop_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
