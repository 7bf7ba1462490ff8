#pragma once
// The headings a LevelGenerator's arrow can take. Declared with the generator; kept in a
// header of its own so that the model can name it too.
enum class FacingDirection { forward = 0, backward = 1, right = 2, left = 3, up = 4, down = 5 };
