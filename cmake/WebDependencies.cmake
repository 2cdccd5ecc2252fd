# The browser build's libraries, in the prefix that tools/web-deps.sh builds from Debian's
# source packages (WISP_WEB_DEPS), under the target names the desktop build uses.
set(WISP_WEB_DEPS "" CACHE PATH "Prefix printed by tools/web-deps.sh")
if(NOT EXISTS "${WISP_WEB_DEPS}/.complete")
  message(FATAL_ERROR "WISP_WEB_DEPS must name the prefix that tools/web-deps.sh printed")
endif()
set(WEB_INCLUDE "${WISP_WEB_DEPS}/include")

function(wisp_web_library target)  # target [library files...]
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}")
  set(files ${ARGN})
  list(TRANSFORM files PREPEND "${WISP_WEB_DEPS}/lib/lib")
  list(TRANSFORM files APPEND ".a")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

wisp_web_library(glm::glm)
wisp_web_library(nlohmann_json::nlohmann_json)
wisp_web_library(SQLite::SQLite3 sqlite3)
wisp_web_library(pugixml::pugixml pugixml)

add_library(wisp_bullet INTERFACE)
target_include_directories(wisp_bullet SYSTEM INTERFACE "${WEB_INCLUDE}/bullet")
target_link_libraries(wisp_bullet INTERFACE ${WISP_WEB_DEPS}/lib/libBulletDynamics.a
  ${WISP_WEB_DEPS}/lib/libBulletCollision.a ${WISP_WEB_DEPS}/lib/libLinearMath.a)

add_library(wisp_stb INTERFACE)
target_include_directories(wisp_stb SYSTEM INTERFACE "${WEB_INCLUDE}/stb")

# wasm-ld links whole archives as GNU ld does (components register from static initialisers).
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()

# Standard headers the toolchain's library lacks under their C++20 names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/engine/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
