#pragma once

// Registers the rooms asset, its room record and the room camera handler with the data
// layer. Calling it again does no harm.
void RegisterRooms();
