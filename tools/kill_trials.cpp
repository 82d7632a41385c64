// Kill trials: the saved progress must survive the app being killed at any moment.
//
// Each trial forks a writer that opens the save folder's store and changes saved values
// through the game's own writers (Progress::write, which saves at once), one after another
// without end, noting each write in a journal before it starts and after it returns. The
// trial kills it with SIGKILL after a random time, then opens the store as the game does and
// checks: it opens as a file (nothing was set aside as damaged), SQLite's integrity check
// passes, and every key holds the value of its last completed write, or, for the one write
// cut short, that write's value (nothing torn, nothing lost, nothing older). The trials run
// one after the other on the same folder, so each opens what the kill before it left.
//
//   kill_trials [--trials N] [--seed S] [--dir FOLDER] [--max-ms MS]
//
// Prints one line of figures; exit code 0 when every trial held, 1 otherwise, 2 on bad use.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "KilledSave.h"
#include "TrialCommandLine.h"
#include "engine/DateFormat.h"
#include "engine/Log.h"
#include "engine/Store.h"
#include "services/Progress.h"

namespace {

namespace fs = std::filesystem;

// One saved value the writer changes, by the key's reader.
struct Slot {
    enum class Kind { Int, Float, Text, Claim } kind;
    Progress::IntKey intKey{};
    Progress::FloatKey floatKey{};
    Progress::StringKey textKey{};
    int day = 0;
    [[nodiscard]] std::string name() const {
        switch (kind) {
            case Kind::Int:
                return std::string(intKey.name);
            case Kind::Float:
                return std::string(floatKey.name);
            case Kind::Text:
                return std::string(textKey.name);
            case Kind::Claim:
                return Progress::claimKeyName(day);
        }
        return {};
    }
};

std::vector<Slot> slots() {
    std::vector<Slot> s;
    for (const Progress::IntKey& k :
         {Progress::level, Progress::coins, Progress::tripleArrow, Progress::shield,
          Progress::plusHP, Progress::firer, Progress::score, Progress::rated})
        s.push_back({Slot::Kind::Int, k, {}, {}, 0});
    for (const Progress::FloatKey& k : {Progress::music, Progress::sound})
        s.push_back({Slot::Kind::Float, {}, k, {}, 0});
    for (const Progress::StringKey& k : {Progress::lastTimeSpin, Progress::dateTime})
        s.push_back({Slot::Kind::Text, {}, {}, k, 0});
    for (int day = 0; day < 7; ++day) s.push_back({Slot::Kind::Claim, {}, {}, {}, day});
    return s;
}

// A random value the slot's key may hold, as text (the journal's form).
std::string randomValue(const Slot& slot, std::mt19937_64& rng) {
    switch (slot.kind) {
        case Slot::Kind::Int:
            return std::to_string(
                std::uniform_int_distribution<int>(slot.intKey.min, slot.intKey.max)(rng));
        case Slot::Kind::Float: {
            // Multiples of 1/1024 are exact in a float and in their decimal text.
            const int steps = std::uniform_int_distribution<int>(0, 1024)(rng);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.10g", steps / 1024.0);
            return buf;
        }
        case Slot::Kind::Text: {
            engine::DateTime t;
            t.year = std::uniform_int_distribution<int>(2019, 2040)(rng);
            t.month = std::uniform_int_distribution<int>(1, 12)(rng);
            t.day = std::uniform_int_distribution<int>(1, 28)(rng);
            t.hour = std::uniform_int_distribution<int>(0, 23)(rng);
            t.minute = std::uniform_int_distribution<int>(0, 59)(rng);
            t.second = std::uniform_int_distribution<int>(0, 59)(rng);
            const bool withTime = slot.textKey.name == Progress::lastTimeSpin.name;
            return engine::formatDateTime(
                t, withTime ? Progress::kTimePattern : Progress::kDatePattern);
        }
        case Slot::Kind::Claim:
            return std::to_string(std::uniform_int_distribution<int>(0, 1)(rng));
    }
    return {};
}

void writeValue(engine::Store& store, const Slot& slot, const std::string& value) {
    switch (slot.kind) {
        case Slot::Kind::Int:
            Progress::write(store, slot.intKey, std::stoi(value));
            break;
        case Slot::Kind::Float:
            Progress::write(store, slot.floatKey, std::stof(value));
            break;
        case Slot::Kind::Text:
            Progress::write(store, slot.textKey, value);
            break;
        case Slot::Kind::Claim:
            Progress::writeClaim(store, slot.day, std::stoi(value));
            break;
    }
}

// What the key holds, as the journal writes it; nullopt when it is missing or of another type.
std::optional<std::string> storedValue(const engine::Store& store, const Slot& slot) {
    const std::string key = slot.name();
    if (!store.hasKey(key)) return std::nullopt;
    constexpr int kNoInt = -2147483647 - 1;
    switch (slot.kind) {
        case Slot::Kind::Int:
        case Slot::Kind::Claim: {
            const int v = store.getInt(key, kNoInt);
            if (v == kNoInt) return std::nullopt;
            return std::to_string(v);
        }
        case Slot::Kind::Float: {
            const float v = store.getFloat(key, NAN);
            if (std::isnan(v)) return std::nullopt;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.10g", static_cast<double>(v));
            return std::string(buf);
        }
        case Slot::Kind::Text: {
            const std::string v = store.getString(key, "\x01missing");
            if (v == "\x01missing") return std::nullopt;
            return v;
        }
    }
    return std::nullopt;
}

// The writer: never returns. Journal lines: "W <slot> <value>" before a write, "D" after it.
[[noreturn]] void writer(const fs::path& storeFile, const fs::path& journal, uint64_t seed) {
    std::FILE* j = std::fopen(journal.c_str(), "w");
    if (!j) _exit(3);
    std::setvbuf(j, nullptr, _IONBF, 0);  // each line reaches the kernel before the next step
    engine::Store store = engine::Store::open(storeFile);
    if (store.backing() != engine::Store::Backing::File) _exit(4);
    const std::vector<Slot> all = slots();
    std::mt19937_64 rng(seed);
    for (;;) {
        const size_t i = std::uniform_int_distribution<size_t>(0, all.size() - 1)(rng);
        const std::string value = randomValue(all[i], rng);
        std::fprintf(j, "W %zu %s\n", i, value.c_str());
        writeValue(store, all[i], value);
        std::fputs("D\n", j);
    }
}

struct Model {
    std::vector<std::optional<std::string>> committed;  // per slot: its last completed write
};

struct Figures {
    long trials = 0, writes = 0, cutShort = 0, landedCutShort = 0;
    long lost = 0, integrity = 0, setAside = 0, notOpened = 0;
};

}  // namespace

int main(int argc, char** argv) {
    uint64_t trials = 100, seed = 1, maxMs = 200;
    fs::path dir = TrialCommandLine::scratchFolder("archer-kill-trials-");
    TrialCommandLine args("kill_trials", "[--trials N] [--seed S] [--dir FOLDER] [--max-ms MS]");
    args.number("--trials", trials);
    args.number("--seed", seed);
    args.number("--max-ms", maxMs, true);
    args.folder("--dir", dir);
    if (!args.parse(argc, argv) || !args.freshFolder(dir)) return 2;
    engine::setLogQuiet(true);
    const KilledSave save(dir, "store");
    const fs::path storeFile = save.storeFile();
    const fs::path journal = dir / "journal.txt";
    const std::vector<Slot> all = slots();
    Model model{std::vector<std::optional<std::string>>(all.size())};
    Figures f;
    std::mt19937_64 rng(seed);
    bool ok = true;

    for (uint64_t t = 0; t < trials && ok; ++t) {
        const auto delayUs = std::uniform_int_distribution<uint64_t>(0, maxMs * 1000)(rng);
        const pid_t child = fork();
        if (child < 0) {
            std::perror("kill_trials: fork");
            return 1;
        }
        if (child == 0) writer(storeFile, journal, seed * 1'000'003 + t);
        usleep(static_cast<useconds_t>(delayUs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ++f.trials;
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "trial %llu: the writer stopped by itself (status %d)\n",
                         static_cast<unsigned long long>(t), status);
            ok = false;
            break;
        }

        // Read the journal: completed writes update the model; a last write without its
        // "D" was cut short and may or may not have landed.
        std::optional<std::pair<size_t, std::string>> open;
        {
            std::ifstream in(journal);
            std::string line;
            while (std::getline(in, line)) {
                if (line == "D" && open) {
                    model.committed[open->first] = open->second;
                    ++f.writes;
                    open.reset();
                } else if (line.size() > 2 && line[0] == 'W' && line[1] == ' ') {
                    const size_t sp = line.find(' ', 2);
                    if (sp == std::string::npos) continue;  // cut within the line
                    uint64_t slot = 0;
                    if (!TrialCommandLine::parseNumber(std::string_view(line).substr(2, sp - 2),
                                                       slot) ||
                        slot >= all.size())
                        continue;
                    open = std::make_pair(static_cast<size_t>(slot), line.substr(sp + 1));
                }
            }
        }
        if (open) ++f.cutShort;

        if (const long n = save.setAside(t)) {
            f.setAside += n;
            ok = false;
        }
        if (!fs::exists(storeFile)) continue;  // killed before the store was made
        {
            const std::optional<engine::Store> store = save.open(t);
            if (!store) {
                ++f.notOpened;
                ok = false;
                break;
            }
            for (size_t i = 0; i < all.size(); ++i) {
                const auto got = storedValue(*store, all[i]);
                const bool isOpen = open && open->first == i;
                if (isOpen && got == open->second && got != model.committed[i]) {
                    model.committed[i] = got;  // the cut-short write had landed
                    ++f.landedCutShort;
                    continue;
                }
                if (got != model.committed[i]) {
                    std::fprintf(stderr, "trial %llu: %s holds %s, its last write was %s\n",
                                 static_cast<unsigned long long>(t), all[i].name().c_str(),
                                 got ? got->c_str() : "nothing",
                                 model.committed[i] ? model.committed[i]->c_str() : "none");
                    ++f.lost;
                    ok = false;
                }
            }
        }
        if (!save.integrityHolds(t)) {
            ++f.integrity;
            ok = false;
        }
    }
    std::printf(
        "kill trials: %ld trials (kill within %llu ms), %ld completed writes, %ld writes cut "
        "short (%ld of them landed), %ld lost or wrong values, %ld integrity faults, %ld "
        "stores set aside, %ld stores that did not open\n",
        f.trials, static_cast<unsigned long long>(maxMs), f.writes, f.cutShort, f.landedCutShort,
        f.lost, f.integrity, f.setAside, f.notOpened);
    std::error_code ec;
    if (ok) fs::remove_all(dir, ec);
    return ok ? 0 : 1;
}
