#!/usr/bin/env python3
"""Fails on an include that runs against the layers of the house.

Every "quoted" include of a source file under a folder below must start with one of the
folders it may use. The engine's floor (core/, and routines/, which its components own and
its world runs) needs nothing above it; the engine's entry point, engine/Engine.h, is used
only from above the engine; the front ends stack replay < autoplay < runner < editor < window: the
editor's core plays a level inside its game scene as the runner does, and the window draws it;
the editor's panels (app/editor/ui/) stand on the window. Of these folders only the window
and the editor's panels may know SDL, GL or ImGui. Tests, benchmarks and the
makers under tools/ are not checked.

    check_layers.py ROOT        lists each fault as FILE:LINE: ..., exit code 1 if any
    check_layers.py --self-test checks the check on a small tree of its own
"""
import pathlib
import re
import sys
import tempfile

ENGINE_FLOOR = ("engine/core/", "engine/routines/")
ENGINE = ("engine/core/", "engine/routines/", "engine/audio/", "engine/data/", "engine/events/",
          "engine/input/", "engine/physics/", "engine/prefs/", "engine/render/",
          "engine/scenes/", "engine/services/", "engine/tween/", "engine/ui/", "engine/vcam/")
ENTRY = ("engine/Engine.h",)
GAME = ENGINE + ENTRY + ("game/",)
REPLAY = GAME + ("app/replay/",)
AUTOPLAY = REPLAY + ("autoplay/",)
RUNNER = AUTOPLAY + ("app/runner/",)
EDITOR = RUNNER + ("app/editor/",)
WINDOW = EDITOR + ("app/window/",)

# (folder or file, the include roots it may use); the longest matching folder holds.
RULES = [
    ("engine/core/", ENGINE_FLOOR),
    ("engine/routines/", ENGINE_FLOOR),
    ("engine/", ENGINE),
    ("engine/Engine.", ENGINE + ENTRY),
    ("game/", GAME),
    ("app/replay/", REPLAY),
    ("autoplay/", AUTOPLAY),
    ("app/runner/", RUNNER),
    ("app/editor/", EDITOR),
    ("app/window/", WINDOW),
    ("app/editor/ui/", WINDOW),
    ("app/main.cpp", WINDOW),
    ("tools/gridpoints/", GAME + ("tools/gridpoints/",)),
    ("tools/contentcheck/", RUNNER + ("tools/contentcheck/", "tools/gridpoints/")),
]
# System headers of the window's libraries: of the folders above, only the window's own and
# the editor's panels.
DRAWING = ("app/window/", "app/editor/ui/")
WINDOW_SYSTEM = re.compile(r"(SDL[^/]*\.h|GL/|imgui|backends/imgui|stb_|ft2build)")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def rule_for(relative):
    best = None
    for folder, allowed in RULES:
        if relative.startswith(folder) and (best is None or len(folder) > len(best[0])):
            best = (folder, allowed)
    return best


def faults(root):
    root = pathlib.Path(root)
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or "build" in path.relative_to(root).parts[:1]:
            continue
        relative = path.relative_to(root).as_posix()
        rule = rule_for(relative)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, header = match.groups()
            if not rule:
                continue
            if quote == "<":
                if WINDOW_SYSTEM.match(header) and rule[0] not in DRAWING:
                    found.append(f"{relative}:{number}: <{header}> belongs to the window only")
                continue
            if not header.startswith(rule[1]):
                found.append(f"{relative}:{number}: \"{header}\" is above or beside "
                             f"{rule[0]}, which may not include it")
    return found


def self_test():
    tree = {
        "engine/core/World.h": '#include "engine/core/Object.h"\n#include "engine/routines/Routine.h"\n',
        "engine/core/Bad.cpp": '#include "engine/data/TypeRegistry.h"\n',
        "engine/data/Loader.cpp": '#include "engine/core/Object.h"\n#include "engine/Engine.h"\n',
        "engine/Engine.cpp": '#include "engine/Engine.h"\n#include "engine/ui/RegisterUi.h"\n',
        "game/Thing.cpp": '#include "engine/Engine.h"\n#include <SDL.h>\n',
        "autoplay/Solver.cpp": '#include "app/replay/FrameInputSource.h"\n#include "app/runner/RunSummary.h"\n',
        "app/runner/Run.cpp": '#include "autoplay/Solver.h"\n#include "app/window/Window.h"\n',
        "app/window/Window.cpp": '#include <SDL.h>\n#include "app/runner/Run.h"\n',
        "tests/Anything.cpp": '#include "app/window/Window.h"\n',
    }
    expected = [
        "app/runner/Run.cpp:2:",
        "autoplay/Solver.cpp:2:",
        "engine/core/Bad.cpp:1:",
        "engine/data/Loader.cpp:2:",
        "game/Thing.cpp:2:",
    ]
    with tempfile.TemporaryDirectory() as folder:
        for name, text in tree.items():
            path = pathlib.Path(folder, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        got = [fault.split(" ", 1)[0] for fault in faults(folder)]
    if got != expected:
        print(f"check_layers self-test: expected {expected}, got {got}")
        return 1
    print("check_layers self-test: every planted fault found, nothing else")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 2:
        print(__doc__)
        return 2
    found = faults(argv[1])
    for fault in found:
        print(fault)
    if found:
        print(f"{len(found)} include(s) against the layers")
        return 1
    print("every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
