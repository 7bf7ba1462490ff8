#pragma once
// The whole of `moodgrid ARGS...`: parses the command line and hands it to a front end.
#include <iosfwd>

class CommandLine {
  public:
    // Returns the exit code: 2 for a bad command line (one line on `err`), else the run's.
    static int Main(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
};
