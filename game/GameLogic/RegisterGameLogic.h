#pragma once

// Adds the shared settings and the game-logic components to the field and method registries.
void RegisterGameLogic();
