#include "data/DataReader.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace datafile {

using nlohmann::json;

namespace {

constexpr std::size_t kMaxQuoted = 48;

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return text;
}

std::string shorten(std::string text) {
    if (text.size() > kMaxQuoted) {
        // Cut on a UTF-8 boundary so the message stays valid text.
        std::size_t cut = kMaxQuoted;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
        text.resize(cut);
        text += "...";
    }
    return text;
}

std::string dumpOneLine(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Edit distance, to suggest the field meant by a misspelt key.
std::size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            const std::size_t subst = diag + (a[i - 1] == b[j - 1] ? 0 : 1);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, subst});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Finds a repeated key, with its JSON path. nlohmann keeps the last of two equal keys without
// a word; in hand-written data that is nearly always a copy-and-paste slip, so we refuse it.
// It walks the text as a stream of events, so the cost is linear in the size of the file
// (parse callbacks rescan the parent on every closing brace, which made big files quadratic).
class DuplicateKeyFinder : public nlohmann::json_sax<json> {
  public:
    bool null() override { return elementDone(); }
    bool boolean(bool /*val*/) override { return elementDone(); }
    bool number_integer(number_integer_t /*val*/) override { return elementDone(); }
    bool number_unsigned(number_unsigned_t /*val*/) override { return elementDone(); }
    bool number_float(number_float_t /*val*/, const string_t& /*s*/) override {
        return elementDone();
    }
    bool string(string_t& /*val*/) override { return elementDone(); }
    bool binary(binary_t& /*val*/) override { return elementDone(); }
    bool start_object(std::size_t /*elements*/) override {
        frames_.push_back(Frame{true, {}, {}, 0});
        return true;
    }
    bool key(string_t& val) override {
        Frame& top = frames_.back();
        top.key = val;
        if (!top.keys.insert(val).second) {
            duplicatePath_ = currentPath();
            return false;  // the first repeat is the one reported; stop reading
        }
        return true;
    }
    bool end_object() override { return closeFrame(); }
    bool start_array(std::size_t /*elements*/) override {
        frames_.push_back(Frame{false, {}, {}, 0});
        return true;
    }
    bool end_array() override { return closeFrame(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                     const nlohmann::detail::exception& /*ex*/) override {
        return false;  // syntax errors are reported by the parse that builds the document
    }

    [[nodiscard]] const std::optional<std::string>& duplicatePath() const { return duplicatePath_; }

  private:
    struct Frame {
        bool isObject;
        std::unordered_set<std::string> keys;
        std::string key;
        std::size_t index;
    };

    bool closeFrame() {
        if (!frames_.empty()) frames_.pop_back();
        return elementDone();
    }

    bool elementDone() {
        if (!frames_.empty() && !frames_.back().isObject) ++frames_.back().index;
        return true;
    }

    [[nodiscard]] std::string currentPath() const {
        std::string path;
        for (const Frame& f : frames_) {
            path = f.isObject ? member(path, f.key) : element(path, f.index);
        }
        return path;
    }

    std::vector<Frame> frames_;
    std::optional<std::string> duplicatePath_;
};

}  // namespace

DataError makeError(std::string_view source, std::string_view path, std::string_view problem) {
    std::string msg(source);
    msg += ": ";
    msg += path.empty() ? std::string_view("top level") : path;
    msg += ": ";
    msg += problem;
    return DataError{oneLine(std::move(msg))};
}

std::string member(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string out(path);
    out += '.';
    out += key;
    return out;
}

std::string element(std::string_view path, std::size_t index) {
    std::string out(path);
    out += '[';
    out += std::to_string(index);
    out += ']';
    return out;
}

std::string inQuotes(std::string_view text) {
    return dumpOneLine(json(shorten(std::string(text))));
}

namespace {

// How deep the text's arrays and objects nest (brackets inside strings not counted), read
// no further than one level past `limit`.
int nestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size() && deepest <= limit; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::variant<json, DataError> parseJsonText(std::string_view text, std::string_view source) {
    if (nestingDepth(text, kMaxNesting) > kMaxNesting) {
        return DataError{oneLine(std::string(source) + ": arrays and objects nested deeper than " +
                                 std::to_string(kMaxNesting) + " levels")};
    }
    json parsed;
    try {
        parsed = json::parse(text.begin(), text.end(), /*cb=*/nullptr,
                             /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const json::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ...".
        std::string what = e.what();
        const std::size_t close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
        // The excerpt of the bad input may hold raw bytes (broken UTF-8, control characters).
        for (char& c : what) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || u >= 0x7F) c = '?';
        }
        return DataError{oneLine(std::string(source) + ": not valid JSON: " + what)};
    }
    DuplicateKeyFinder finder;
    json::sax_parse(text.begin(), text.end(), &finder, json::input_format_t::json,
                    /*strict=*/true, /*ignore_comments=*/false);
    if (finder.duplicatePath()) {
        return makeError(source, *finder.duplicatePath(), "field given twice");
    }
    return parsed;
}

std::variant<json, DataError> readJsonFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return DataError{oneLine(path + ": file not found")};
    if (fs::is_directory(status)) return DataError{oneLine(path + ": is a directory, not a file")};
    // A device, a pipe or a socket (or a link to one) could be endless or block forever.
    if (!fs::is_regular_file(status)) {
        return DataError{oneLine(path + ": not a regular file")};
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        return DataError{oneLine(path + ": file too large (" + std::to_string(size) +
                                 " bytes, at most " + std::to_string(kMaxFileBytes) + ")")};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return DataError{oneLine(path + ": cannot be opened for reading")};
    // Read in chunks up to one byte past the cap: a file that grew since it was measured must
    // not slip past it, nor be read without limit.
    std::string text;
    char chunk[64 * 1024];
    while (text.size() <= kMaxFileBytes && in.read(chunk, sizeof chunk).gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return DataError{oneLine(path + ": read error")};
    if (text.size() > kMaxFileBytes) {
        return DataError{oneLine(path + ": file too large (at most " +
                                 std::to_string(kMaxFileBytes) + " bytes)")};
    }
    return parseJsonText(text, path);
}

bool DataReader::fail(std::string_view path, std::string_view problem) {
    if (!error_) error_ = makeError(source_, path, problem);
    return false;
}

std::string DataReader::describe(const json& value) {
    std::string out = value.type_name();
    if (value.is_object() || value.is_array()) return out;
    out += ' ';
    out += shorten(dumpOneLine(value));
    return out;
}

bool DataReader::object(const json& value, std::string_view path,
                        std::initializer_list<std::string_view> fields) {
    if (!ok()) return false;
    if (!value.is_object()) return fail(path, "expected an object, got " + describe(value));
    for (const auto& [key, unused] : value.items()) {
        if (!key.empty() && key[0] == '_') continue;
        if (std::find(fields.begin(), fields.end(), key) != fields.end()) continue;
        std::string problem = "unknown field " + inQuotes(key);
        // Suggest the nearest known field when the key looks like a slip of the finger.
        std::string_view best;
        std::size_t bestDistance = 3;
        for (std::string_view f : fields) {
            const std::size_t d = editDistance(lowered(key), lowered(f));
            if (d < bestDistance) {
                bestDistance = d;
                best = f;
            }
        }
        if (!best.empty()) problem += " (did you mean " + inQuotes(best) + "?)";
        return fail(member(path, key), problem);
    }
    return true;
}

const json* DataReader::field(const json& obj, std::string_view path, std::string_view key,
                              bool required) {
    if (!ok()) return nullptr;
    const auto it = obj.find(key);
    if (it == obj.end()) {
        if (required) fail(member(path, key), "required field is missing");
        return nullptr;
    }
    return &*it;
}

bool DataReader::integer(const json& obj, std::string_view path, std::string_view key,
                         bool required, int& out) {
    const json* v = field(obj, path, key, required);
    if (!v) return ok();
    const std::string at = member(path, key);
    if (!v->is_number_integer()) return fail(at, "expected an integer, got " + describe(*v));
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) {
            return fail(at, "integer " + dumpOneLine(*v) + " does not fit in 32 bits");
        }
        out = static_cast<int>(u);
        return true;
    }
    const auto s = v->get<std::int64_t>();
    if (s < INT_MIN || s > INT_MAX)
        return fail(at, "integer " + dumpOneLine(*v) + " does not fit in 32 bits");
    out = static_cast<int>(s);
    return true;
}

bool DataReader::boolean(const json& obj, std::string_view path, std::string_view key,
                         bool required, bool& out) {
    const json* v = field(obj, path, key, required);
    if (!v) return ok();
    if (!v->is_boolean()) {
        return fail(member(path, key), "expected true or false, got " + describe(*v));
    }
    out = v->get<bool>();
    return true;
}

bool DataReader::string(const json& obj, std::string_view path, std::string_view key, bool required,
                        std::string& out) {
    const json* v = field(obj, path, key, required);
    if (!v) return ok();
    if (!v->is_string()) return fail(member(path, key), "expected a string, got " + describe(*v));
    out = v->get<std::string>();
    return true;
}

const json* DataReader::array(const json& obj, std::string_view path, std::string_view key) {
    const json* v = field(obj, path, key, /*required=*/true);
    if (!v) return nullptr;
    if (!v->is_array()) {
        fail(member(path, key), "expected an array, got " + describe(*v));
        return nullptr;
    }
    return v;
}

}  // namespace datafile
