#include "tests/app/PersonAtWindow.h"

#include <cstdlib>
#include <sstream>
#include <utility>

#include "tests/app/Shell.h"

namespace apptest {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

PersonAtWindow::PersonAtWindow(std::string screen) : screen_(std::move(screen)) {}

bool PersonAtWindow::Available() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0 &&
           std::system("command -v python3 >/dev/null 2>&1") == 0;
}

PersonAtWindow::Outcome PersonAtWindow::Run(const TempFolder& folder, const std::string& args,
                                            const std::string& acts, int frames) const {
    const std::filesystem::path person =
        std::filesystem::path(MOODGRID_SOURCE_DIR) / "tests" / "app" / "person.py";
    const std::filesystem::path output = folder.path() / "window.txt";
    const std::filesystem::path codes = folder.path() / "codes.txt";
    // The window plays in the background while the person acts in the foreground; both exit
    // codes are written down, since xvfb-run hands back only its own.
    const std::string lines[] = {
        Quoted(MOODGRID_BIN) + " " + args + " --frames " + std::to_string(frames) + " >" +
            Quoted(output) + " 2>&1 &",
        "window=$!",
        "python3 " + Quoted(person) + " " + acts,
        "person=$?",
        "[ $person -eq 0 ] || kill $window",
        "wait $window",
        "echo $? $person >" + Quoted(codes),
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    const std::filesystem::path session = folder.Write("session.sh", text);
    RunShell("xvfb-run -a -s '-screen 0 " + screen_ + "x24' sh " + Quoted(session) + " 2>&1");
    Outcome outcome;
    std::istringstream(folder.Read("codes.txt")) >> outcome.code >> outcome.personCode;
    outcome.output = folder.Read("window.txt");
    return outcome;
}

}  // namespace apptest
