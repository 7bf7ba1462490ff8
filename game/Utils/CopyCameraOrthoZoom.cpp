/*
 * Copies the size in LateUpdate, so changes made during Update are included.
 */
#include "game/Utils/CopyCameraOrthoZoom.h"

#include "engine/render/Camera.h"

void CopyCameraOrthoZoom::LateUpdate() {
    thisCamera->orthographicSize = sourceCamera->orthographicSize;
}
