/*
 * Turns a recording into JSON text and back, and reads and writes its file. Reading goes from Load
 * to Parse to ReadFrame, where small checkers test each value and throw a FieldFault naming its
 * path; Parse catches it and returns one error line. Writing goes from ToJsonText to Save, which
 * replaces the file only once the whole text is out. ReadFrame and ToJsonText must agree on field
 * names and list orders, so a change to one needs the same change in the other, and a new version
 * number if older files no longer fit.
 */
#include "app/replay/Recording.h"
#include "engine/prefs/Preferences.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "engine/render/Screen.h"

using nlohmann::json;

namespace {

// A field that is missing or of the wrong kind, named by its path in the file.
struct FieldFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into the parsed document and is valid only as long as that lives. The key is
// what is looked up; the path serves only the error line.
const json& Field(const json& object, const char* key, const std::string& path) {
    const auto found = object.find(key);
    if (found == object.end()) throw FieldFault("the field '" + path + "' is missing");
    return *found;
}

[[noreturn]] void Mistyped(const std::string& path, const char* kind) {
    throw FieldFault("the field '" + path + "' is not " + kind);
}

// Like Array below, hands back the value it checked, so that a check can wrap a lookup in one
// expression.
const json& Object(const json& value, const std::string& path) {
    if (!value.is_object()) Mistyped(path, "an object");
    return value;
}

// A size of 0 accepts a list of any length, an empty one included. The sizes 2 and 4 have error
// texts of their own; another size would need one too, or the fault would just say "a list".
const json& Array(const json& value, const std::string& path, std::size_t size = 0) {
    if (!value.is_array() || (size && value.size() != size)) {
        if (size == 2) Mistyped(path, "a list of two numbers");
        if (size == 4) Mistyped(path, "a list [id, x, y, phase]");
        Mistyped(path, "a list");
    }
    return value;
}

// Whole numbers pass too: a pointer written as 540 reads as 540.0.
float Number(const json& value, const std::string& path) {
    if (!value.is_number()) Mistyped(path, "a number");
    return value.get<float>();
}

int Integer(const json& value, const std::string& path, int min = std::numeric_limits<int>::min(),
            int max = std::numeric_limits<int>::max()) {
    // A number written with a fraction, even 1.0, is refused here, since the parser keeps it as
    // floating point.
    if (!value.is_number_integer()) Mistyped(path, "a whole number");
    // Read at 64 bits before the range test, so that 3000000000 is refused for being above
    // 2147483647 instead of being cut down to some other int.
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) Mistyped(path, "a whole number in range");
    return static_cast<int>(number);
}

bool Flag(const json& value, const std::string& path) {
    if (!value.is_boolean()) Mistyped(path, "true or false");
    return value.get<bool>();
}

// Reads one frame, or throws at the first field that does not fit. The path, such as "frames[3]",
// grows with each level, so a fault deep inside reads "frames[3].input.touches[0][3]".
Recording::Frame ReadFrame(const json& value, const std::string& path) {
    Object(value, path);
    Recording::Frame frame;
    frame.delta = Number(Field(value, "delta", path + ".delta"), path + ".delta");
    const std::string screenPath = path + ".screen";
    const json& screen = Array(Field(value, "screen", screenPath), screenPath, 2);
    // A width or height of 0 or less is refused.
    frame.screenWidth = Integer(screen[0], screenPath + "[0]", 1);
    frame.screenHeight = Integer(screen[1], screenPath + "[1]", 1);

    const std::string inputPath = path + ".input";
    const json& input = Object(Field(value, "input", inputPath), inputPath);
    const std::string pointerPath = inputPath + ".pointer";
    const json& pointer = Array(Field(input, "pointer", pointerPath), pointerPath, 2);
    frame.input.pointer = {Number(pointer[0], pointerPath), Number(pointer[1], pointerPath)};
    frame.input.primaryHeld = Flag(Field(input, "held", inputPath + ".held"), inputPath + ".held");
    frame.input.primaryWentDown =
        Flag(Field(input, "down", inputPath + ".down"), inputPath + ".down");
    frame.input.primaryWentUp = Flag(Field(input, "up", inputPath + ".up"), inputPath + ".up");
    const std::string touchesPath = inputPath + ".touches";
    const json& touches = Array(Field(input, "touches", touchesPath), touchesPath);
    // No touches at all is a valid frame; the loop then adds nothing.
    for (std::size_t i = 0; i < touches.size(); ++i) {
        const std::string touchPath = touchesPath + "[" + std::to_string(i) + "]";
        const json& touch = Array(touches[i], touchPath, 4);
        engine::Touch read;
        read.fingerId = Integer(touch[0], touchPath + "[0]");
        read.position = {Number(touch[1], touchPath + "[1]"), Number(touch[2], touchPath + "[2]")};
        // The range is checked before the cast, so a phase of 5 is a fault in the file and never
        // becomes an enum value without a name. Canceled must stay the last phase for this bound
        // to hold.
        read.phase = static_cast<engine::TouchPhase>(Integer(
            touch[3], touchPath + "[3]", 0, static_cast<int>(engine::TouchPhase::Canceled)));
        frame.input.touches.push_back(read);
    }
    return frame;
}

}  // namespace

Recording::LoadResult Recording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read the recording " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

Recording::LoadResult Recording::Parse(const std::string& text, const std::string& name) {
    json document;
    try {
        document = json::parse(text);
    } catch (const json::parse_error& fault) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
        std::string_view what = fault.what();
        if (const std::size_t tagEnd = what.find("] "); tagEnd != std::string_view::npos)
            what.remove_prefix(tagEnd + 2);
        return {std::nullopt, name + " is not valid JSON: " + std::string(what)};
    }
    // The format is tested first, so that some other JSON file is called no recording at all. The
    // version comes next, before the other fields, so a file of another version is told so and not
    // blamed for a missing field.
    const auto formatField = document.is_object() ? document.find("format") : document.end();
    if (!document.is_object() || formatField == document.end() || *formatField != format)
        return {std::nullopt, name + " is not a moodgrid recording"};
    const auto versionField = document.find("version");
    if (versionField == document.end() || !versionField->is_number_integer())
        return {std::nullopt, name + ": the field 'version' is missing or not a whole number"};
    if (*versionField != version)
        return {std::nullopt, name + " was recorded by version " + versionField->dump() +
                                  "; this build reads version " + std::to_string(version)};

    try {
        Recording recording;
        const json& seed = Field(document, "seed", "seed");
        // Read as unsigned 64 bits, so seeds above the signed range keep their value; the second
        // test admits a signed number that is not negative.
        if (!seed.is_number_unsigned() &&
            !(seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
            Mistyped("seed", "a whole number of 0 or more");
        recording.seed = seed.get<std::uint64_t>();
        const json& scene = Field(document, "scene", "scene");
        if (!scene.is_string() || scene.get<std::string>().empty()) Mistyped("scene", "a name");
        recording.scene = scene.get<std::string>();
        const json& prefs = Object(Field(document, "prefs", "prefs"), "prefs");
        for (const auto& [key, value] : prefs.items())
            recording.prefs[key] = Integer(value, "prefs." + key);
        const json& frames = Array(Field(document, "frames", "frames"), "frames");
        recording.frames.reserve(frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i)
            recording.frames.push_back(ReadFrame(frames[i], "frames[" + std::to_string(i) + "]"));
        return {std::move(recording), {}};
    } catch (const FieldFault& fault) {
        // Only faults of the fields end here; the recording filled so far is dropped, so a caller
        // gets a whole one or none.
        return {std::nullopt, name + ": " + fault.what()};
    }
}

// Copies what Screen and Input hold at the moment of the call, so it must run after both are
// written and before the step can change them.
void Recording::AddCurrentFrame(float delta) {
    frames.push_back(
        {delta, engine::Screen::width(), engine::Screen::height(), engine::Input::frame()});
}

std::string Recording::ToJsonText() const {
    json list = json::array();
    for (const Frame& frame : frames) {
        // Made an array from the start: a plain json value would be written as null when there are
        // no touches, and Array would refuse it on reading. The object for the stored values below
        // is made so for the same reason.
        json touches = json::array();
        for (const engine::Touch& touch : frame.input.touches)
            touches.push_back({touch.fingerId, touch.position.x, touch.position.y,
                               static_cast<int>(touch.phase)});
        // The floats widen to double and are written with enough digits to read back as the same
        // floats, which a replay frame for frame needs.
        list.push_back({
            {"delta", frame.delta},
            {"screen", {frame.screenWidth, frame.screenHeight}},
            {"input",
             {{"pointer", {frame.input.pointer.x, frame.input.pointer.y}},
              {"held", frame.input.primaryHeld},
              {"down", frame.input.primaryWentDown},
              {"up", frame.input.primaryWentUp},
              {"touches", touches}}},
        });
    }
    json stored = json::object();
    for (const auto& [key, value] : prefs)
        stored[key] = value;
    // One frame a line: small, and still readable in a diff.
    std::string text = "{\"format\":" + json(format).dump() +
                       ",\"version\":" + std::to_string(version) +
                       ",\"seed\":" + json(seed).dump() + ",\"scene\":" + json(scene).dump() +
                       ",\"prefs\":" + stored.dump() + ",\"frames\":[";
    // The comma goes before each frame but the first, so no comma trails the last one, and a
    // recording without frames still gives a valid empty list.
    for (std::size_t i = 0; i < list.size(); ++i)
        text += (i ? ",\n" : "\n") + list[i].dump();
    text += "\n]}\n";
    return text;
}

std::string Recording::Save(const std::filesystem::path& file) const {
    // It lies in the same directory, so the rename stays within one file system, and the process
    // id keeps two processes saving the same file from sharing it.
    const std::filesystem::path temporary =
        file.string() + ".tmp-" + std::to_string(static_cast<long>(::getpid()));
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return "cannot write the recording " + temporary.string() + ": " + std::strerror(errno);
        out << ToJsonText();
        // Flushed before the test, so that a write the buffer still held back, on a full disk for
        // instance, fails here and not unseen when the stream closes.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return "cannot write the recording " + temporary.string();
        }
    }
    std::error_code fault;
    // Runs after the block above has closed the stream. Until it succeeds, a file already there
    // keeps its old content.
    std::filesystem::rename(temporary, file, fault);
    if (fault) {
        // A separate code, so that a failed clean-up does not replace the fault to be reported.
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return "cannot write the recording " + file.string() + ": " + fault.message();
    }
    return {};
}

Recording Recording::Begin(std::uint64_t seed, std::string scene) {
    Recording recording;
    recording.seed = seed;
    recording.scene = std::move(scene);
    // Taken at the time of the call, so call it before the run changes a stored value.
    recording.prefs = engine::Preferences::All();
    return recording;
}

std::optional<Recording> Recording::LoadForReplay(const std::filesystem::path& file,
                                                  std::ostream& err) {
    LoadResult loaded = Load(file);
    if (!loaded.recording) err << "moodgrid: " << loaded.error << '\n';
    // Empty after a failed load, so one return serves both outcomes.
    return std::move(loaded.recording);
}
