// The replay device: keys from a script instead of a keyboard, shots of the
// picture as PNG and text dumps, and one event line per tone, flush, shot.
#pragma once

#include <deque>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "screen/screen.h"

namespace kontur {

struct ScriptStep {
    enum class Kind { Keys, Ahead, Shot };
    Kind kind = Kind::Keys;
    std::vector<std::string> keys;  // Keys and Ahead
    std::string name;               // Shot
    int line = 0;
};

// A script that cannot be read; what() names the line.
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The script ran out while the program waits for a key.
class ScriptFinished : public std::exception {
  public:
    const char* what() const noexcept override { return "script finished"; }
};

// Steps: "type TEXT", "key NAME", "ahead TEXT", "shot NAME"; blank lines and
// lines starting with '#' are ignored.
std::vector<ScriptStep> parse_script(std::istream& in);

// Writes DIR/NAME.png (frame_png) and DIR/NAME.txt (the text grid), both
// whole or neither. Throws FileWriteError.
void write_shot(const Frame& frame, const std::filesystem::path& png_file,
                const std::filesystem::path& text_file);

// A picture as a shot saw it.
struct Capture {
    std::vector<std::uint8_t> pixels;
    Palette palette;
};

// Whether a device keeps a copy of every shot for captures().
enum class ShotCopies { None, Kept };

class ScriptDevice : public Device {
  public:
    // Shots are written into out_dir unless it is empty; a copy of each is
    // kept only when asked.
    ScriptDevice(std::vector<ScriptStep> steps, std::filesystem::path out_dir, std::ostream& events,
                 ShotCopies copies = ShotCopies::None);

    void present(const Frame& frame) override { frame_ = frame; }
    std::string poll_key() override;
    void flush_keyboard() override;
    void beep(double frequency, double seconds) override;

    // Every shot taken so far, by name, when the device keeps copies.
    const std::map<std::string, Capture>& captures() const { return captures_; }

  private:
    void take_ahead_steps();
    void take_shot(const std::string& name);

    std::vector<ScriptStep> steps_;
    std::size_t next_step_ = 0;
    std::size_t next_key_ = 0;
    std::deque<std::string> buffer_;
    std::filesystem::path out_dir_;
    std::ostream& events_;
    ShotCopies copies_;
    Frame frame_{nullptr, nullptr, false};
    std::map<std::string, Capture> captures_;
};

}  // namespace kontur
