#pragma once

// Adds the drag-and-drop grid (grids, points, grid objects) to the field and method registries.
void RegisterDragAndDrop();
