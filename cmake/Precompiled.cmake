# Heavy headers most sources include, compiled once and shared by every project target.
# Targets must build with the same flags as wisp_pch for the compiler to accept the copy.
set(WISP_PCH_HEADERS <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <functional>
  <memory> <string> <vector> <map> <unordered_map> <algorithm>)

# wisp_precompiled(target [FROM pch_target]): wisp_pch unless another shared copy is named.
function(wisp_precompiled target)
  cmake_parse_arguments(ARG "" "FROM" "" ${ARGN})
  if(NOT ARG_FROM)
    set(ARG_FROM wisp_pch)
  endif()
  if(WISP_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${ARG_FROM})
  endif()
endfunction()
