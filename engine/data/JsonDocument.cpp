#include "engine/data/JsonDocument.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace engine {
namespace {

// Reads characters while counting how many were read, so that parse events know where
// they stand in the text.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at;
    std::size_t* read;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        ++at;
        ++*read;
        return *this;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }
};

std::string Escape(const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}

// Records the line of every key and of every array element, by JSON pointer.
class PositionRecorder {
  public:
    PositionRecorder(const std::string& text, const std::size_t& read,
                     std::unordered_map<std::string, int>& lines)
        : text_(text), read_(read), lines_(lines) {}

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const std::string&) { return Value(); }
    bool string(std::string&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) {
        Enter();
        stack_.push_back({false, 0, ""});
        return true;
    }
    bool key(std::string& key) {
        Frame& frame = stack_.back();
        frame.key = Escape(key);
        lines_[Pointer(frame.key)] = LineAt(read_);
        return true;
    }
    bool end_object() { return Leave(); }
    bool start_array(std::size_t) {
        Enter();
        stack_.push_back({true, 0, ""});
        return true;
    }
    bool end_array() { return Leave(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

  private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
    };

    // The pointer of the current container joined with one more segment.
    std::string Pointer(const std::string& last) const {
        std::string pointer;
        for (std::size_t i = 0; i + 1 < stack_.size(); ++i)
            pointer += "/" + Segment(stack_[i]);
        return pointer + "/" + last;
    }
    static std::string Segment(const Frame& frame) {
        return frame.array ? std::to_string(frame.index) : frame.key;
    }
    // A value (or a container start) inside an array gets its line under its index.
    void Enter() {
        if (!stack_.empty() && stack_.back().array)
            lines_[Pointer(std::to_string(stack_.back().index))] = LineAt(read_);
    }
    bool Value() {
        Enter();
        if (!stack_.empty() && stack_.back().array) stack_.back().index++;
        return true;
    }
    bool Leave() {
        stack_.pop_back();
        if (!stack_.empty() && stack_.back().array) stack_.back().index++;
        return true;
    }
    int LineAt(std::size_t offset) {
        // Lines are counted incrementally: events come in text order.
        offset = std::min(offset, text_.size());
        for (; scanned_ < offset; ++scanned_)
            if (text_[scanned_] == '\n') line_++;
        return line_;
    }

    const std::string& text_;
    const std::size_t& read_;
    std::unordered_map<std::string, int>& lines_;
    std::vector<Frame> stack_;
    std::size_t scanned_ = 0;
    int line_ = 1;
};

}  // namespace

JsonDocument JsonDocument::Parse(std::string text, std::string name) {
    JsonDocument document;
    document.name_ = std::move(name);
    document.text_ = std::move(text);
    try {
        document.root_ = Json::parse(document.text_, nullptr, true, true);
    } catch (const Json::parse_error& error) {
        // Line and column from the byte offset the parser stopped at.
        std::size_t offset = std::min<std::size_t>(error.byte, document.text_.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < offset; ++i) {
            if (document.text_[i] == '\n') {
                line++;
                column = 1;
            } else {
                column++;
            }
        }
        std::string message = error.what();
        if (auto at = message.find("syntax error"); at != std::string::npos)
            message = message.substr(at);
        document.error_ = fmt::format("line {}, column {}: {}", line, column, message);
    }
    return document;
}

JsonDocument JsonDocument::Load(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        JsonDocument document;
        document.name_ = std::move(name);
        document.error_ = "cannot be read";
        return document;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(name));
}

int JsonDocument::LineOf(const std::string& pointer) const {
    if (!positionsKnown_) {
        positionsKnown_ = true;
        std::size_t read = 0;
        PositionRecorder recorder(text_, read, lines_);
        CountingIterator first{text_.data(), &read};
        CountingIterator last{text_.data() + text_.size(), &read};
        Json::sax_parse(first, last, &recorder, nlohmann::detail::input_format_t::json, true, true);
    }
    auto found = lines_.find(pointer);
    return found == lines_.end() ? 0 : found->second;
}

}  // namespace engine
