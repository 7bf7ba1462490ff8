#pragma once

// Registers the coin counter and its hook methods with the data layer. Calling it again
// does no harm.
void RegisterCoins();
