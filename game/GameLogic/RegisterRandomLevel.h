#pragma once

// Registers the random level's randomizer, its layout record, the decor groups and the
// decor randomizer with the data layer. Calling it again does no harm.
void RegisterRandomLevel();
