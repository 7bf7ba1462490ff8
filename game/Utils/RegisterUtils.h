#pragma once

// Adds the game-flow utilities (state manager, input gate) to the field and method registries.
void RegisterUtils();
