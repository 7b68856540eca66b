# Outside libraries for the browser build. Emscripten's sysroot has none of Debian's packages, so
# the header-only ones are linked in from the host's /usr/include through a folder of their own
# (adding /usr/include itself would shadow the sysroot's C library), and Bullet and FreeType are
# compiled from Debian's source packages, which scripts/web unpacks into build/web-deps.
set(RL_WEB_DEPS_DIR "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
  "Folder holding the unpacked Bullet and FreeType source packages")

set(rl_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${rl_web_include}")
foreach(header_dir glm nlohmann stb)
  find_path(rl_${header_dir}_parent ${header_dir} PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  if(NOT EXISTS "${rl_web_include}/${header_dir}")
    file(CREATE_LINK "${rl_${header_dir}_parent}/${header_dir}" "${rl_web_include}/${header_dir}"
      SYMBOLIC)
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${rl_web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${rl_web_include}")
set(STB_INCLUDE_DIR "${rl_web_include}/stb")

# The sysroot carries the Khronos headers; they are linked in too, since naming the sysroot's
# include folder itself would put its C headers ahead of the C++ library's.
foreach(header_dir GLES3 KHR)
  if(NOT EXISTS "${rl_web_include}/${header_dir}")
    file(CREATE_LINK "${EMSCRIPTEN_SYSROOT}/include/${header_dir}" "${rl_web_include}/${header_dir}"
      SYMBOLIC)
  endif()
endforeach()
set(GLES3_INCLUDE_DIR "${rl_web_include}")

# The newest unpacked source folder matching `pattern` under RL_WEB_DEPS_DIR that holds `marker`,
# into `out`; scripts/web fetches it with apt-get source `package`.
function(rl_web_source out pattern marker package)
  file(GLOB dirs LIST_DIRECTORIES true "${RL_WEB_DEPS_DIR}/${pattern}")
  list(SORT dirs)
  list(POP_BACK dirs newest)
  if(NOT newest OR NOT EXISTS "${newest}/${marker}")
    message(FATAL_ERROR "No ${package} source under ${RL_WEB_DEPS_DIR}: run scripts/web, which "
      "fetches it with apt-get source ${package}")
  endif()
  set(${out} "${newest}" PARENT_SCOPE)
endfunction()

rl_web_source(rl_bullet_src "bullet*/src" btBulletDynamicsAll.cpp bullet)
# Bullet's own one-file-per-library sources; its code is not ours, so no project warnings.
foreach(bullet_lib LinearMath BulletCollision BulletDynamics)
  add_library(${bullet_lib} STATIC "${rl_bullet_src}/bt${bullet_lib}All.cpp")
  target_include_directories(${bullet_lib} SYSTEM PUBLIC "${rl_bullet_src}")
  target_compile_options(${bullet_lib} PRIVATE -w)
endforeach()
target_link_libraries(BulletCollision PUBLIC LinearMath)
target_link_libraries(BulletDynamics PUBLIC BulletCollision)
set(BULLET_INCLUDE_DIRS "${rl_bullet_src}")
set(BULLET_LIBRARIES BulletDynamics BulletCollision LinearMath)

rl_web_source(rl_freetype_src "freetype-*" src/base/ftbase.c freetype)
# FreeType's custom build (its docs/INSTALL.ANY): the base with the bitmap helpers the SFNT
# module's embedded bitmaps call, the TrueType driver with the SFNT tables and glyph names it
# needs, and the anti-aliasing rasteriser. web/freetype lists those
# modules and turns off the compressed formats, so no zlib, PNG, brotli or HarfBuzz is linked.
add_library(freetype STATIC)
foreach(freetype_source base/ftsystem.c base/ftinit.c base/ftdebug.c base/ftbase.c base/ftbitmap.c
    sfnt/sfnt.c
    truetype/truetype.c psnames/psnames.c smooth/smooth.c)
  target_sources(freetype PRIVATE "${rl_freetype_src}/src/${freetype_source}")
endforeach()
target_include_directories(freetype SYSTEM PUBLIC "${CMAKE_SOURCE_DIR}/web/freetype"
  "${rl_freetype_src}/include")
target_compile_definitions(freetype PRIVATE FT2_BUILD_LIBRARY
  PUBLIC "FT_CONFIG_MODULES_H=<rl_ftmodule.h>" "FT_CONFIG_OPTIONS_H=<rl_ftoption.h>")
target_compile_options(freetype PRIVATE -w)
add_library(Freetype::Freetype ALIAS freetype)

# The toolchain's C++ library has coroutines only as the draft in std::experimental: a shim
# header names them where C++20 does.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The engine reports bad files by throwing: the browser build must catch, as the desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
