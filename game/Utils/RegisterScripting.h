#pragma once

// The scene scripting helpers: sequences and delays, tweens, transform followers, layout
// and scene set-up helpers.
void RegisterScripting();
