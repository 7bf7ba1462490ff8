#pragma once

// Adds the design build's camera menu to the field registry.
void RegisterDesignBuild();
