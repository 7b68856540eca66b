# Warnings and sanitizers apply to our own targets only, through rl_project_options.
add_library(rl_project_options INTERFACE)
target_compile_options(rl_project_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(RL_WARNINGS_AS_ERRORS)
  target_compile_options(rl_project_options INTERFACE -Werror)
endif()
if(RL_SANITIZE)
  target_compile_options(rl_project_options INTERFACE -fsanitize=address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rl_project_options INTERFACE -fsanitize=address,undefined)
endif()

# A fuzzing build gives all our code the fuzzer's coverage probes and the sanitizers; the fuzz
# targets themselves link libFuzzer (tests/fuzz).
if(RL_BUILD_FUZZERS)
  target_compile_options(rl_project_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(rl_project_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds every .cpp of a folder to a library target; each subsystem folder calls it once.
function(rl_add_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE rl_project_options)
endfunction()
