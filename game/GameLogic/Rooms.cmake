# The rooms and the room camera; included from game/GameLogic/CMakeLists.txt.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RoomsInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoomsHandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegisterRooms.cpp
)
