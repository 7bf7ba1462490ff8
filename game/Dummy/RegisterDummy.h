#pragma once

// Adds the placeholder game manager to the field and method registries.
void RegisterDummy();
