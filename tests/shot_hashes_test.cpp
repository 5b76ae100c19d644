// Regression guard for every pixel the program draws: a fixed set of whole
// sessions (the demo scripts and the robustness sweep's kinds of input, typed
// into the data-entry screen, followed by the page keys) is replayed, every
// shot's attribute frame and palette is hashed, and the hashes are compared
// with those kept in tests/shot_hashes/. A change to the drawing must change
// them on purpose. After such a change, regenerate them with
//
//     KONTUR_UPDATE_SHOT_HASHES=1 build/shot_hashes_test
//
// and commit the changed files, saying which sessions changed and why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "support/example_input.h"
#include "support/session.h"
#include "support/sweep_inputs.h"

namespace kontur {
namespace {

using namespace testing;  // the sweep's inputs

namespace fs = std::filesystem;

struct Session {
    std::string name;  // one word, unique within its group
    std::string script;
};

// FNV-1a over 64-bit words: fast enough for thousands of whole frames.
std::uint64_t hash_capture(const Capture& capture) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](std::uint64_t word) { h = (h ^ word) * 0x100000001b3ull; };
    const std::vector<std::uint8_t>& p = capture.pixels;
    std::size_t i = 0;
    for (; i + 8 <= p.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, p.data() + i, 8);
        mix(word);
    }
    for (; i < p.size(); ++i)
        mix(p[i]);
    for (const PaletteEntry& e : capture.palette)
        mix(static_cast<std::uint64_t>(e.red) << 16 | static_cast<std::uint64_t>(e.green) << 8 |
            e.blue);
    return h;
}

// One line per session: its name, then the hash of every shot in name order.
std::string hash_line(const Session& session) {
    const testing::SessionResult result = testing::run_session(session.script);
    std::string line = session.name;
    for (const auto& [name, capture] : result.captures) {
        char text[24];
        std::snprintf(text, sizeof text, " %016llx",
                      static_cast<unsigned long long>(hash_capture(capture)));
        line += text;
    }
    return line;
}

std::string field_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    return text;
}

// The page keys of the robustness sweep, each followed by a shot.
const char* const PAGE_KEYS[] = {"W", "1", "D", "V", "2", "D", "V", "3", "V",
                                 "4", "D", "V", "W", "D", "4", "W", "x"};

// Leaves the title, types the thirteen fields, shoots the first page and then
// the picture after every page key.
std::string session_script(const std::array<float, 13>& fields) {
    std::vector<std::string> values;
    for (const float v : fields)
        values.push_back(field_text(v));
    std::string script = "key Space\n" + testing::type_fields(values) + "shot k00\n";
    int n = 0;
    for (const char* key : PAGE_KEYS) {
        char shot[8];
        std::snprintf(shot, sizeof shot, "k%02d", ++n);
        script += std::string("key ") + key + "\nshot " + shot + "\n";
    }
    return script;
}

const float EDGE_SECTORS[] = {0, 180, 359, 360};

std::array<float, 13> fields_of(const Circles& c, float r3, float s1, float s2,
                                std::array<float, 4> colours = testing::starting_colours()) {
    return {c.x1, c.y1, c.r1,       c.x2,       c.y2,       c.r2,      r3,
            s1,   s2,   colours[0], colours[1], colours[2], colours[3]};
}

std::vector<Session> demo_sessions() {
    std::vector<Session> sessions;
    for (const auto& entry : fs::directory_iterator(fs::path(KONTUR_SOURCE_DIR) / "data/demo")) {
        if (entry.path().extension() != ".txt")
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        sessions.push_back({entry.path().stem().string(), text.str()});
    }
    std::sort(sessions.begin(), sessions.end(),
              [](const Session& a, const Session& b) { return a.name < b.name; });
    return sessions;
}

std::vector<Session> edge_sessions() {
    std::vector<Session> sessions;
    for (std::size_t c = 0; c < std::size(EDGE_CIRCLES); ++c)
        for (std::size_t r = 0; r < std::size(EDGE_R3); ++r)
            for (const float sector : EDGE_SECTORS) {
                char name[96];
                std::snprintf(name, sizeof name, "circles%zu_r3_%zu_sector%g", c, r,
                              static_cast<double>(sector));
                sessions.push_back({name, session_script(fields_of(EDGE_CIRCLES[c], EDGE_R3[r],
                                                                   sector, 360 - sector))});
            }
    return sessions;
}

std::vector<Session> colour_sessions() {
    std::vector<Session> sessions;
    for (int off = 0; off < 4; ++off) {
        std::array<float, 4> colours = testing::starting_colours();
        colours[off] = 0;
        for (std::size_t c = 0; c < std::size(EDGE_CIRCLES); ++c) {
            char name[48];
            std::snprintf(name, sizeof name, "colour%d_off_circles%zu", off, c);
            sessions.push_back(
                {name, session_script(fields_of(EDGE_CIRCLES[c], 8, 60, 90, colours))});
        }
    }
    sessions.push_back(
        {"all_colours_off", session_script(fields_of(EDGE_CIRCLES[0], 8, 60, 90, {0, 0, 0, 0}))});
    return sessions;
}

// Seeded random inputs over the whole accepted ranges, at mixed scales.
std::vector<Session> random_sessions() {
    std::vector<Session> sessions;
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> angle(0, 360), colour(0, 15), scale(0, 3);
    const float limits[] = {5, 50, 500, 999.999f};
    for (int i = 0; i < 120; ++i) {
        const float limit = limits[scale(random)];
        std::array<float, 13> f{};
        for (int k = 0; k < 7; ++k)
            f[k] = random_thousandths(random, limit);
        f[7] = static_cast<float>(angle(random));
        f[8] = static_cast<float>(angle(random));
        for (int k = 9; k < 13; ++k)
            f[k] = static_cast<float>(colour(random));
        sessions.push_back({"random" + std::to_string(i), session_script(f)});
    }
    return sessions;
}

struct Group {
    const char* name;
    std::vector<Session> (*sessions)();
};

void PrintTo(const Group& group, std::ostream* out) {
    *out << group.name;
}

const Group GROUPS[] = {{"demo", demo_sessions},
                        {"edge", edge_sessions},
                        {"colours", colour_sessions},
                        {"random", random_sessions}};

fs::path hash_file(const Group& group) {
    return fs::path(KONTUR_SOURCE_DIR) / "tests/shot_hashes" / (std::string(group.name) + ".txt");
}

std::map<std::string, std::string> read_hash_file(const fs::path& file) {
    std::map<std::string, std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines[line.substr(0, line.find(' '))] = line;
    return lines;
}

// Which shot of a session's line differs first, counted from 1.
std::string first_difference(const std::string& line, const std::string& committed) {
    std::istringstream a(line), b(committed);
    std::string x, y;
    a >> x, b >> y;  // the session names
    for (int shot = 1;; ++shot) {
        const bool more_a = static_cast<bool>(a >> x), more_b = static_cast<bool>(b >> y);
        if (!more_a && !more_b)
            return "same shots";
        if (more_a != more_b || x != y)
            return "shot " + std::to_string(shot) + " differs first";
    }
}

class ShotHashes : public ::testing::TestWithParam<Group> {};

TEST_P(ShotHashes, EveryShotAsCommitted) {
    const Group& group = GetParam();
    const std::vector<Session> sessions = group.sessions();
    const bool update = std::getenv("KONTUR_UPDATE_SHOT_HASHES") != nullptr;
    const std::map<std::string, std::string> committed = read_hash_file(hash_file(group));
    if (!update) {
        ASSERT_FALSE(committed.empty()) << "no hashes in " << hash_file(group);
    }
    std::string written;
    for (const Session& session : sessions) {
        const std::string line = hash_line(session);
        written += line + "\n";
        if (update)
            continue;
        const auto found = committed.find(session.name);
        if (found == committed.end())
            ADD_FAILURE() << session.name << ": no committed hashes";
        else
            EXPECT_EQ(line, found->second)
                << session.name << ": " << first_difference(line, found->second);
    }
    if (update) {
        fs::create_directories(hash_file(group).parent_path());
        std::ofstream(hash_file(group)) << written;
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ShotHashes, ::testing::ValuesIn(GROUPS),
                         [](const ::testing::TestParamInfo<Group>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
}  // namespace kontur
