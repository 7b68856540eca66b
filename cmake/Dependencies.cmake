# Every outside library comes from Debian's packages (scripts/setup installs them); the browser
# build takes its own (scripts/web).
if(EMSCRIPTEN)
  include("${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake")
  return()
endif()
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)
# Module mode: Debian's BulletConfig.cmake gives a relative include path.
find_package(Bullet REQUIRED)
# Rendering and the window: SDL2, OpenGL ES 3 headers (functions are loaded at run time), EGL for
# headless runs, stb for PNG files and packing the glyph atlas, FreeType for reading fonts.
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
find_path(GLES3_INCLUDE_DIR GLES3/gl3.h REQUIRED)
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
find_package(Freetype REQUIRED)                       # Freetype::Freetype
# Sound: OpenAL Soft (its loopback device mixes headless runs into a file).
find_package(OpenAL REQUIRED)
