# The browser build (emscripten): what differs from the desktop build in finding libraries.
# The compiled ones (SDL2, SDL2_mixer, Bullet, Box2D, ImGui, GoogleTest) come from
# tools/web/build-thirdparty.sh's prefix; the header-only ones are Debian's own headers,
# reached through that prefix's include/system folder (so that no other desktop header
# comes along with them).
set(MOODGRID_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-thirdparty/prefix" CACHE PATH
    "Where tools/web/build-thirdparty.sh installed the browser build's libraries")
if(NOT EXISTS "${MOODGRID_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${MOODGRID_WEB_PREFIX}; run `make web` "
                      "(or tools/web/build-thirdparty.sh) first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${MOODGRID_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${MOODGRID_WEB_PREFIX}")

# emscripten's C++ library still has its coroutines under std::experimental, and
# exceptions only when asked for.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

set(system "${MOODGRID_WEB_PREFIX}/include/system")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${system})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${system})
add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE ${system})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${system})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
find_package(GTest REQUIRED CONFIG)

# Test programs read the real files (assets, test scenes, temporary folders) through node.
set(MOODGRID_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
