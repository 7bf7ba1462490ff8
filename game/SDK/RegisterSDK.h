#pragma once

// Registers the start-up and reporting components of the outside services.
void RegisterSDK();
