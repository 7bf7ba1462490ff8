#pragma once

// Adds the screens to the field and method registries.
void RegisterUI();
