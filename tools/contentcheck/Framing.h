#pragma once
// Whether a level shows whole on the screens players hold: on a screen of the reference
// shape, a tall one (9:19.5) and a wide one (3:4), every grid point, every character and
// object (its position and its pictures) must land inside the screen and outside the
// bands of the home and in-game screens, and no two characters' labels may overlap.
// Looked at in the world as it stands: the game scene and the level, before the first
// drag. The screen is resized for each shape, two frames are run so that the room camera
// follows, and the size the world had is given back at the end.
#include <string>
#include <vector>

class Framing {
  public:
    struct Shape {
        std::string name;  // "9:16", as the findings say it
        int width = 0;     // pixels
        int height = 0;
    };

    // The reference shape of the settings, then 9:19.5 and 3:4.
    static std::vector<Shape> Shapes();

    // Every fault found, one line each; none when the level is framed.
    static std::vector<std::string> Check();
};
