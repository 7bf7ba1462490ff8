# The object pool; included from game/Utils/CMakeLists.txt.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AmazingPooler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterPool.cpp
)
