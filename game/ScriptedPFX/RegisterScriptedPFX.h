#pragma once

// Registers the coin producer and the rising coin with the data layer. Calling it again
// does no harm.
void RegisterScriptedPFX();
