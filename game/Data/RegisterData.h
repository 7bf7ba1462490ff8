#pragma once

// Adds the level data asset to the field registry.
void RegisterData();
