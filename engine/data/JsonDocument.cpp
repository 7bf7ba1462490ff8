#include "engine/data/JsonDocument.h"

#include <fmt/format.h>

#include <iterator>

#include "engine/core/SafeFile.h"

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

std::string ChildKey(int node, const std::string& segment) {
    return std::to_string(node) + "/" + segment;
}

}  // namespace

// Builds the values (through the library's own builder) into `root`, and with `positions` the
// line of every key and array element in the same pass; stops past the depth limit and at
// the first error.
class JsonDocumentBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
  public:
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    JsonDocumentBuilder(const JsonDocument& document, Json& root, bool positions,
                        const std::size_t& read, std::string& error)
        : Base(root, false),
          document_(document),
          error_(error),
          text_(document.text_),
          read_(read),
          positions_(positions) {}

    bool null() { return Value() && Base::null(); }
    bool boolean(bool value) { return Value() && Base::boolean(value); }
    bool number_integer(Json::number_integer_t value) {
        return Value() && Base::number_integer(value);
    }
    bool number_unsigned(Json::number_unsigned_t value) {
        return Value() && Base::number_unsigned(value);
    }
    bool number_float(Json::number_float_t value, const std::string& text) {
        return Value() && Base::number_float(value, text);
    }
    bool string(std::string& value) { return Value() && Base::string(value); }
    bool binary(Json::binary_t& value) { return Value() && Base::binary(value); }
    bool start_object(std::size_t size) { return Open(false) && Base::start_object(size); }
    bool start_array(std::size_t size) { return Open(true) && Base::start_array(size); }
    bool key(std::string& key) {
        Frame& frame = stack_.back();
        frame.keyNode = AddNode(frame.node, Escape(key));
        return Base::key(key);
    }
    bool end_object() { return Close() && Base::end_object(); }
    bool end_array() { return Close() && Base::end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& error) {
        std::string message = error.what();
        if (error.id == 406) {  // the library says "number overflow parsing '1e309'"
            message = fmt::format("the number {} is out of range", token);
            // The parser stands at the number's last character; name its first.
            position -= std::min(position, token.empty() ? 0 : token.size() - 1);
        } else if (auto at = message.find("syntax error"); at != std::string::npos) {
            message = message.substr(at);
        }
        Fail(position, message);
        return false;
    }

    // Where the parse stopped, when it stopped without an error of the library.
    void FailIfStopped() {
        if (deep_ && error_.empty())
            Fail(read_, fmt::format("nested deeper than {} levels", JsonDocument::kMaxDepth));
    }

  private:
    struct Frame {
        bool array;
        std::size_t index;
        int node;
        int keyNode;
    };

    void Fail(std::size_t offset, const std::string& message) {
        // Line and column from the byte offset the parser stopped at.
        offset = std::min(offset, text_.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < offset; ++i) {
            if (text_[i] == '\n') {
                line++;
                column = 1;
            } else {
                column++;
            }
        }
        error_ = fmt::format("line {}, column {}: {}", line, column, message);
    }
    int AddNode(int parent, const std::string& segment) {
        if (!positions_) return 0;
        const int node = static_cast<int>(document_.lines_.size());
        document_.lines_.push_back(LineAt(read_));
        document_.children_[ChildKey(parent, segment)] = node;
        return node;
    }
    // The node of the value that starts now.
    int Place() {
        if (stack_.empty()) return 0;
        Frame& frame = stack_.back();
        if (!frame.array) return frame.keyNode;
        return AddNode(frame.node, std::to_string(frame.index++));
    }
    bool Value() {
        Place();
        return true;
    }
    bool Open(bool array) {
        if (static_cast<int>(stack_.size()) >= JsonDocument::kMaxDepth) {
            deep_ = true;
            return false;
        }
        const int node = Place();
        stack_.push_back({array, 0, node, 0});
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    int LineAt(std::size_t offset) {
        // Lines are counted incrementally: events come in text order.
        offset = std::min(offset, text_.size());
        for (; scanned_ < offset; ++scanned_)
            if (text_[scanned_] == '\n') line_++;
        return line_;
    }

    const JsonDocument& document_;
    std::string& error_;
    const std::string& text_;
    const std::size_t& read_;
    std::vector<Frame> stack_;
    bool positions_;
    std::size_t scanned_ = 0;
    int line_ = 1;
    bool deep_ = false;
};

// One pass of the builder over the document's text; empty, or what is wrong with the text.
std::string JsonDocument::Build(Json& root, bool positions) const {
    std::string error;
    std::size_t read = 0;
    JsonDocumentBuilder builder(*this, root, positions, read, error);
    CountingIterator first{text_.data(), &read};
    CountingIterator last{text_.data() + text_.size(), &read};
    try {
        Json::sax_parse(first, last, &builder, nlohmann::detail::input_format_t::json, true, true);
        builder.FailIfStopped();
    } catch (const Json::exception& thrown) {  // none expected; a bad file must never escape
        error = thrown.what();
    }
    return error;
}

JsonDocument JsonDocument::Parse(std::string text, std::string name) {
    JsonDocument document;
    document.name_ = std::move(name);
    document.text_ = std::move(text);
    document.error_ = document.Build(document.root_, false);
    if (!document.ok()) {
        document.root_ = Json();
        document.text_.clear();
    }
    return document;
}

JsonDocument JsonDocument::Load(const std::filesystem::path& file, std::string name) {
    std::string text;
    const SafeFile::ReadResult read = SafeFile::Read(file, kMaxBytes, text);
    if (read.status != SafeFile::Status::Read) {
        JsonDocument document;
        document.name_ = std::move(name);
        document.error_ =
            read.status == SafeFile::Status::Missing ? "cannot be read: it is missing" : read.fault;
        return document;
    }
    return Parse(std::move(text), std::move(name));
}

int JsonDocument::Child(int node, const std::string& segment) const {
    auto found = children_.find(ChildKey(node, segment));
    return found == children_.end() ? -1 : found->second;
}

int JsonDocument::LineOf(const std::string& pointer) const {
    // Worked out when first asked (a sound file never is), in one more pass over the text.
    if (!positionsKnown_ && ok()) {
        positionsKnown_ = true;
        Json scratch;
        Build(scratch, true);
    }
    // Segments are split at '/'; a key that holds '/' itself ("Body/Label/Text") is found by
    // joining the segments again until a key matches.
    int node = 0;
    std::size_t at = 0;
    while (at < pointer.size()) {
        if (pointer[at] != '/') return 0;
        std::size_t end = pointer.find('/', at + 1);
        std::string segment = pointer.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        int child = Child(node, segment);
        while (child < 0 && end != std::string::npos) {
            const std::size_t next = pointer.find('/', end + 1);
            segment +=
                "~1" + pointer.substr(end + 1, next == std::string::npos ? next : next - end - 1);
            end = next;
            child = Child(node, segment);
        }
        if (child < 0) return 0;
        node = child;
        at = end == std::string::npos ? pointer.size() : end;
    }
    return node == 0 ? 0 : lines_[node];
}

}  // namespace engine
