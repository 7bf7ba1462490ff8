#pragma once
// The game's window under a virtual display, with a person at it: tests/app/person.py, a
// script that sends the X server the pointer, the buttons, the keys and the window's
// unmapping and mapping, one command an argument (see its head).
#include <string>

#include "tests/app/TempFolder.h"

namespace apptest {

class PersonAtWindow {
  public:
    // What the window printed, and how it and the person ended.
    struct Outcome {
        int code = -1;
        int personCode = -1;  // 77 where the X libraries are missing, 3 when no window showed
        std::string output;   // the window's stdout and stderr
    };

    // `screen` is the virtual display's size, "WIDTHxHEIGHT".
    explicit PersonAtWindow(std::string screen);

    // Whether xvfb-run and python3 are there to play the person at all.
    static bool Available();

    // Runs `moodgrid ARGS --frames FRAMES` in a window while the person does `acts`, keeping
    // its files in `folder`. A person who fails takes the window down; a window left alone
    // stops after its frames.
    Outcome Run(const TempFolder& folder, const std::string& args, const std::string& acts,
                int frames) const;

  private:
    std::string screen_;
};

}  // namespace apptest
