/*
 * Turns arbitrary bytes into runs of the real program code without a window. Key bytes become one
 * script step that a ScriptDevice plays into run_program; font bytes go through a scratch file
 * into load_glyph_font and then draw_text. Expected endings, a finished script or a refused font,
 * are caught here, while other exceptions pass on to the caller.
 */
#include "fuzz/fuzz_inputs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "font/glyph_font.h"
#include "platform/script/script_device.h"
#include "screen/keys.h"

namespace kontur::fuzz {

std::vector<std::string> keys_of_bytes(std::span<const std::uint8_t> data) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t b = data[i];
        // The byte after a 0 is consumed with it, whatever its value: 0, 72, 10 gives a scan code
        // key and Enter. A 0 at the very end has no partner and becomes a one-character key.
        if (b == 0 && i + 1 < data.size())
            keys.push_back(scan_code_key(data[++i]));
        else if (b == '\n')
            keys.emplace_back(KEY_ENTER);
        else
            keys.emplace_back(1, static_cast<char>(b));
    }
    return keys;
}

RunOutcome run_key_bytes(std::span<const std::uint8_t> data, const std::string& font) {
    std::vector<ScriptStep> steps;
    std::vector<std::string> keys = keys_of_bytes(data);
    // Empty input leaves the script without steps.
    if (!keys.empty())
        steps.push_back({ScriptStep::Kind::Keys, std::move(keys), "", 1});
    std::ostringstream events;
    ScriptDevice device(std::move(steps), "", events);
    Screen screen(device);
    try {
        return run_program(screen, {font});
    } catch (const ScriptFinished&) {
        return {};
    }
}

bool run_font_bytes(std::span<const std::uint8_t> data, const std::string& scratch_file) {
    {
        // The inner block closes the stream, so the bytes are flushed to disk before the font is
        // loaded.
        std::ofstream out(scratch_file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()),
                  static_cast<std::streamsize>(data.size()));
    }
    GlyphFont font;
    try {
        load_glyph_font(font, scratch_file);
    } catch (const FontLoadError&) {
        std::remove(scratch_file.c_str());
        return false;
    }
    std::remove(scratch_file.c_str());  // the file has done its work
    std::ostringstream events;
    ScriptDevice device({}, "", events);
    Screen screen(device);
    std::string every_code;
    for (int code = 1; code < 256; ++code)
        every_code.push_back(static_cast<char>(code));
    const float places[][2] = {{0, 0}, {1, 100}, {634, 474}, {636, 477}, {639, 479}, {-3, -3}};
    for (const auto& place : places) {
        for (const float underline : {0.0f, 1.0f}) {
            // The pen starts again from the place for each underline setting.
            float pen_x = place[0];
            draw_text(screen, font, pen_x, place[1], underline, underline * 3, every_code);
        }
    }
    return true;
}

}  // namespace kontur::fuzz
