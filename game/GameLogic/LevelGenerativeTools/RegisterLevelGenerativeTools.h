#pragma once

// Registers the generative tools (the level generator and its model, the area filler, the
// generative operations) with the data layer. Calling it again does no harm.
void RegisterLevelGenerativeTools();
