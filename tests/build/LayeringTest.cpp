// The game's layers, lowest first: the engine, the data, the rules (the behaviour folders),
// the pictures painted in code, the content (scene builders, app wiring), the automatic
// player. A file includes only its own layer and the ones below it (docs/layers.md). The
// build keeps most of this already (each layer's include root holds only its own folders);
// this reads every source file, so it also catches what an include root cannot: a path
// that climbs out of its folder ("../"), or one through the repository root ("src/...").
//
// It also keeps the tests' fixtures apart: no two headers under tests/ may define the same
// class in the same namespace (two bodies for one class in one test binary: the linker
// keeps one, and tests run another fixture's set-up without a word).

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layer of each top folder of game code (engine/ is at the repository's top).
const std::map<std::string, int>& layerOfFolder() {
    static const std::map<std::string, int> m{
        {"engine", 0},  {"data", 1},     {"world", 2},  {"player", 2}, {"enemy", 2},   {"ui", 2},
        {"rewards", 2}, {"services", 2}, {"versus", 2}, {"art", 2},    {"content", 3}, {"bot", 4},
    };
    return m;
}

// Which layers a layer may include beside its own: the rules and the pictures sit side by
// side above the data and do not include each other.
bool mayInclude(const std::string& from, const std::string& to) {
    if (from == to) return true;
    const auto& m = layerOfFolder();
    const int a = m.at(from);
    const int b = m.at(to);
    if (a == 2 && b == 2) {
        const bool fromArt = from == "art";
        const bool toArt = to == "art";
        return fromArt == toArt;
    }
    return b < a;
}

// The folder that decides a file's layer ("enemy" for "src/enemy/Enemy.cpp"), if it is
// game code under a layer.
std::optional<std::string> folderOf(const std::string& repoPath) {
    std::string rest = repoPath;
    if (rest.rfind("src/", 0) == 0) rest = rest.substr(4);
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string top = rest.substr(0, slash);
    if (!layerOfFolder().count(top)) return std::nullopt;
    if (top == "engine" && repoPath.rfind("engine/", 0) != 0) return std::nullopt;
    return top;
}

// The quoted path of an `#include "..."` line, if the line is one.
std::optional<std::string> quotedInclude(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return std::nullopt;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return std::nullopt;
    const size_t open = line.find_first_not_of(" \t", i + 7);
    if (open == std::string::npos || line[open] != '"') return std::nullopt;
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

// What is wrong with the includes of one file (its path in the repository), one line each.
std::vector<std::string> wrongIncludes(const std::string& repoPath, const std::string& text) {
    std::vector<std::string> out;
    const auto from = folderOf(repoPath);
    if (!from) return out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const auto included = quotedInclude(line);
        if (!included) continue;
        const std::string& target = *included;
        const std::string where = repoPath + ":" + std::to_string(number) + ": ";
        if (target.rfind("../", 0) == 0 || target.find("/../") != std::string::npos ||
            target.rfind("src/", 0) == 0) {
            out.push_back(where + "\"" + target + "\" goes around the layers' include roots");
            continue;
        }
        const size_t slash = target.find('/');
        if (slash == std::string::npos) continue;  // a file beside it
        const std::string to = target.substr(0, slash);
        if (!layerOfFolder().count(to)) continue;  // a library's header
        if (!mayInclude(*from, to)) {
            out.push_back(where + *from + " includes \"" + target + "\" from a higher layer");
        }
    }
    return out;
}

// The word after `prefix` at the start of `line` (letters, digits, '_', and ':' when
// `scoped`), if the line starts so.
std::string wordAfter(const std::string& line, const std::string& prefix, bool scoped) {
    if (line.rfind(prefix, 0) != 0) return {};
    std::string word;
    for (size_t i = prefix.size(); i < line.size(); ++i) {
        const char c = line[i];
        const bool ok =
            std::isalnum(static_cast<unsigned char>(c)) || c == '_' || (scoped && c == ':');
        if (!ok) break;
        word += c;
    }
    return word;
}

// The classes a header defines at namespace scope (unindented, not a declaration), as
// "namespace::Class".
std::vector<std::string> classesDefined(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    std::string current;
    while (std::getline(lines, line)) {
        if (const std::string ns = wordAfter(line, "namespace ", true);
            !ns.empty() && line.find('{') != std::string::npos) {
            current = ns;
        } else if (line.rfind("}  // namespace", 0) == 0) {
            current.clear();
        } else if (line.find(';') == std::string::npos) {
            std::string name = wordAfter(line, "class ", false);
            if (name.empty()) name = wordAfter(line, "struct ", false);
            if (!name.empty()) out.push_back(current + "::" + name);
        }
    }
    return out;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path repoRoot() {
    return fs::path(ARCHER_FUZZ_DIR).parent_path();
}

TEST(Layering, TellsAWrongIncludeFromARightOne) {
    struct Case {
        const char* file;
        const char* include;
        bool wrong;
    };
    const Case cases[] = {
        {"engine/Graphics.cpp", "engine/Sprite.h", false},
        {"engine/Graphics.cpp", "content/Game.h", true},
        {"engine/Graphics.cpp", "data/Layers.h", true},
        {"src/data/SkinCharacter.h", "data/BodyParts.h", false},
        {"src/data/SkinCharacter.h", "enemy/BodyParts.h", true},
        {"src/data/GameSettings.h", "services/AdsMode.h", true},
        {"src/enemy/Enemy.cpp", "player/ArcherMan.h", false},
        {"src/enemy/Enemy.cpp", "engine/SpriteCatalogue.h", false},
        {"src/enemy/Enemy.cpp", "content/ArcherArt.h", true},
        {"src/enemy/Enemy.cpp", "art/ArcherArt.h", true},
        {"src/rewards/ShopScript.cpp", "bot/AutoPlayer.h", true},
        {"src/art/ArcherArt.h", "data/BodyParts.h", false},
        {"src/art/UiArt.cpp", "ui/CanvasScript.h", true},
        {"src/art/UiArt.cpp", "content/UiKit.h", true},
        {"src/content/Archers.cpp", "art/ArcherArt.h", false},
        {"src/content/PlayScene.cpp", "world/GameController.h", false},
        {"src/content/Game.cpp", "bot/Autoplay.h", true},
        {"src/bot/AutoPlayer.cpp", "content/Game.h", false},
        {"src/enemy/Enemy.cpp", "../content/Game.h", true},
        {"src/enemy/Enemy.cpp", "src/content/Game.h", true},
        {"src/main.cpp", "bot/Autoplay.h", false},
        {"src/enemy/Enemy.cpp", "nlohmann/json.hpp", false},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("#include \"") + c.include + "\"\n";
        EXPECT_EQ(!wrongIncludes(c.file, text).empty(), c.wrong) << c.file << " -> " << c.include;
    }
}

TEST(Layering, IncludesRunDownward) {
    const fs::path root = repoRoot();
    ASSERT_TRUE(fs::exists(root / "engine" / "Runtime.h")) << root;
    int files = 0;
    std::vector<std::string> wrong;
    for (const char* top : {"engine", "src"}) {
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            const std::string rel = fs::relative(e.path(), root).generic_string();
            for (auto& w : wrongIncludes(rel, readAll(e.path()))) wrong.push_back(w);
        }
    }
    EXPECT_GT(files, 200) << "the sources were not found";
    for (const auto& w : wrong) ADD_FAILURE() << w;
}

// A folder of game code that no layer names would escape the check above (and the build's
// layers): each folder under src/ is in the table.
TEST(Layering, EveryGameFolderHasALayer) {
    const fs::path root = repoRoot();
    int folders = 0;
    for (const auto& e : fs::directory_iterator(root / "src")) {
        if (!e.is_directory()) continue;
        ++folders;
        EXPECT_TRUE(layerOfFolder().count(e.path().filename().string()))
            << "src/" << e.path().filename().string() << " is in no layer";
    }
    EXPECT_GT(folders, 5) << "the sources were not found";
}

TEST(Layering, NoTwoTestHeadersDefineOneClass) {
    EXPECT_EQ(classesDefined("namespace duel {\nclass Duel {\n"),
              std::vector<std::string>{"duel::Duel"});
    const fs::path root = repoRoot();
    std::map<std::string, std::set<std::string>> where;
    for (const auto& e : fs::recursive_directory_iterator(root / "tests")) {
        if (!e.is_regular_file() || e.path().extension() != ".h") continue;
        const std::string rel = fs::relative(e.path(), root).generic_string();
        for (const auto& c : classesDefined(readAll(e.path()))) where[c].insert(rel);
    }
    EXPECT_TRUE(where.count("duel::Duel")) << "the play scene's fixture was not found";
    for (const auto& [name, files] : where) {
        if (files.size() < 2) continue;
        std::string list;
        for (const auto& f : files) list += " " + f;
        ADD_FAILURE() << name << " is defined in" << list;
    }
}

}  // namespace
