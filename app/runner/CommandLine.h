#pragma once
// The command line of the front end without a window: parses it and hands it to the
// headless runner. `moodgrid` itself starts at Window::Main, which hands it every run that
// needs no window.
#include <iosfwd>

class CommandLine {
  public:
    // Returns the exit code: 2 for a bad command line (one line on `err`), else the run's.
    static int Main(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
};
