#pragma once
// Strict reading of the JSON data files, shared by the level and bow loaders. Every check
// names the file and the JSON path of the offending value; the first problem found wins and
// every later read becomes a no-op, so a loader can read straight through and test once.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "data/DataError.h"
#include "data/Enums.h"

namespace datafile {

// Largest data file we accept; the shipped ones are a few kilobytes.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{4} * 1024 * 1024;
// Deepest nesting of arrays and objects we read; the shipped files go four or five deep.
// Deeper text is refused before it is parsed, so it costs no memory.
inline constexpr int kMaxNesting = 64;

// "file: path: problem", with "top level" for an empty path.
[[nodiscard]] DataError makeError(std::string_view source, std::string_view path,
                                  std::string_view problem);

// JSON paths: member("levels[2]", "arrRamps") is "levels[2].arrRamps", element(p, 3) is "p[3]".
[[nodiscard]] std::string member(std::string_view path, std::string_view key);
[[nodiscard]] std::string element(std::string_view path, std::size_t index);

// A value or text quoted for a message: always one line, long ones shortened.
[[nodiscard]] std::string inQuotes(std::string_view text);

// Reads and parses a whole file. Fails on a missing or unreadable file, a file over
// kMaxFileBytes, text nested deeper than kMaxNesting, text that is not JSON and objects
// that give one field twice.
[[nodiscard]] std::variant<nlohmann::json, DataError> readJsonFile(const std::string& path);
// The same for text already in memory; source names it in messages.
[[nodiscard]] std::variant<nlohmann::json, DataError> parseJsonText(std::string_view text,
                                                                    std::string_view source);

class DataReader {
  public:
    explicit DataReader(std::string source) : source_(std::move(source)) {}

    [[nodiscard]] bool ok() const { return !error_; }
    [[nodiscard]] const DataError& error() const { return *error_; }
    [[nodiscard]] const std::string& source() const { return source_; }

    // Records a problem at path (only the first one is kept). Always returns false.
    bool fail(std::string_view path, std::string_view problem);

    // value must be an object whose fields are all in `fields`. Keys starting with '_' are
    // comments for the author and are skipped.
    bool object(const nlohmann::json& value, std::string_view path,
                std::initializer_list<std::string_view> fields);

    // Field readers: obj is an object already checked by object(). A missing optional field
    // leaves out untouched (its default); a missing required field is an error.
    bool integer(const nlohmann::json& obj, std::string_view path, std::string_view key,
                 bool required, int& out);
    bool boolean(const nlohmann::json& obj, std::string_view path, std::string_view key,
                 bool required, bool& out);
    bool string(const nlohmann::json& obj, std::string_view path, std::string_view key,
                bool required, std::string& out);
    // A required array field; returns it or nullptr after recording the problem.
    const nlohmann::json* array(const nlohmann::json& obj, std::string_view path,
                                std::string_view key);

    template <class E>
    bool enumeration(const nlohmann::json& obj, std::string_view path, std::string_view key,
                     bool required, E& out) {
        const nlohmann::json* v = field(obj, path, key, required);
        if (!v) return ok();
        const std::string at = member(path, key);
        if (!v->is_string()) {
            return fail(at, "expected " + std::string(EnumInfo<E>::what) + " name (" +
                                std::string(EnumInfo<E>::expected) + "), got " + describe(*v));
        }
        const auto e = enumFromName<E>(v->get_ref<const std::string&>());
        if (!e) {
            return fail(at, "unknown " + std::string(EnumInfo<E>::what) + " " +
                                inQuotes(v->get_ref<const std::string&>()) + " (expected " +
                                std::string(EnumInfo<E>::expected) + ")");
        }
        out = *e;
        return true;
    }

    // "array [...]", "string "abc"", "boolean true": a value's type with a short excerpt.
    [[nodiscard]] static std::string describe(const nlohmann::json& value);

  private:
    // The field, or nullptr when it is missing (recording an error if it is required) or an
    // error is already recorded.
    const nlohmann::json* field(const nlohmann::json& obj, std::string_view path,
                                std::string_view key, bool required);

    std::string source_;
    std::optional<DataError> error_;
};

}  // namespace datafile
