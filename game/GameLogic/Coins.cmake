# The coin counter; included from game/GameLogic/CMakeLists.txt.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CoinCounter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterCoins.cpp
)
