# The sound manager; included from game/Utils/CMakeLists.txt.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterSound.cpp
)
