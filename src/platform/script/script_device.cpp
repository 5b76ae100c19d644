/*
 * Turns a script into keys that a program can poll, and records pictures and events on the way.
 * parse_script checks the whole text before it returns any step. The device then walks the steps
 * in order: poll_key serves typed-ahead keys from buffer_ before the next scripted key, and
 * carries out the shots it meets without returning. A shot therefore shows the frame last given to
 * present when the program asks for a key.
 */
#include "platform/script/script_device.h"

#include <cstdio>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>

#include "files/file_output.h"
#include "png/png_image.h"
#include "screen/keys.h"
#include "text/cp437.h"
#include "text/utf8.h"

namespace kontur {

namespace {

ScriptError script_error(int line, const std::string& message) {
    return ScriptError("script line " + std::to_string(line) + ": " + message);
}

// One key per character; a character the keyboard cannot type stops the script.
std::vector<std::string> keys_of_text(std::string_view utf8, int line) {
    std::vector<std::string> keys;
    // A character may take several bytes in UTF-8 but gives one key of one byte: "ä" is two bytes
    // here and becomes the single code page 437 byte 0x84.
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Character character = decode_utf8(utf8.substr(i));
        char why[64];
        if (character.code_point < 0) {
            std::snprintf(why, sizeof why, "byte 0x%02X is not UTF-8",
                          static_cast<unsigned char>(utf8[i]));
            throw script_error(line, std::string("cannot type: ") + why);
        }
        const int code = cp437_code_of(static_cast<char32_t>(character.code_point));
        if (code < 0) {
            std::snprintf(why, sizeof why, "U+%04lX is not a code page 437 character",
                          character.code_point);
            throw script_error(
                line,
                "cannot type '" + std::string(utf8.substr(i, character.length)) + "': " + why);
        }
        keys.push_back(std::string(1, static_cast<char>(code)));
        i += character.length;
    }
    return keys;
}

// A shot name becomes two file names in the output folder: no folder parts,
// no control characters.
bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Without the cast a byte from 128 up would be negative where char is signed and count as
        // a control character; with it, UTF-8 letters pass.
        const auto code = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || code < 32 || code == 127)
            return false;
    }
    return true;
}

ScriptStep parse_step(const std::string& text, int line) {
    // Only the first space separates, so later ones belong to the text: "type a b" gives the keys
    // a, blank and b.
    const auto space = text.find(' ');
    const std::string verb = text.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
    ScriptStep step;
    step.line = line;
    if (verb == "type" || verb == "ahead") {
        step.kind = verb == "type" ? ScriptStep::Kind::Keys : ScriptStep::Kind::Ahead;
        step.keys = keys_of_text(rest, line);
        if (step.keys.empty())
            throw script_error(line, "'" + verb + "' needs text to type");
    } else if (verb == "key") {
        const std::string key = key_from_name(rest);
        if (key.empty())
            throw script_error(line, "unknown key '" + rest + "'");
        step.keys = {key};
    } else if (verb == "shot") {
        if (!plain_file_name(rest))
            throw script_error(line, "'shot' needs a plain file name");
        step.kind = ScriptStep::Kind::Shot;
        step.name = rest;
    } else {
        throw script_error(line, "unknown step '" + verb + "'");
    }
    return step;
}

}  // namespace

std::vector<ScriptStep> parse_script(std::istream& in) {
    std::vector<ScriptStep> steps;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // getline leaves the carriage return of a CRLF line, which would otherwise become part of
        // the text or make a blank line an unknown step.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        steps.push_back(parse_step(text, line));
    }
    return steps;
}

void write_shot(const Frame& frame, const std::filesystem::path& png_file,
                const std::filesystem::path& text_file) {
    const std::string png = frame_png(frame);
    std::string text;
    for (const std::string& row : read_text_grid(frame.pixels))
        text += row + '\n';
    write_files_together({{png_file.string(), png}, {text_file.string(), text}});
}

ScriptDevice::ScriptDevice(std::vector<ScriptStep> steps, std::filesystem::path out_dir,
                           std::ostream& events, ShotCopies copies)
    : steps_(std::move(steps)), out_dir_(std::move(out_dir)), events_(events), copies_(copies) {
    take_ahead_steps();  // keys typed ahead at the top are there from the start
}

// Moves every Ahead step at the current place into buffer_. It has to run whenever next_step_
// moves past another step, since poll_key takes any step that is not a shot for a Keys step.
void ScriptDevice::take_ahead_steps() {
    while (next_step_ < steps_.size() && steps_[next_step_].kind == ScriptStep::Kind::Ahead) {
        for (const std::string& key : steps_[next_step_].keys)
            buffer_.push_back(key);
        ++next_step_;
    }
}

void ScriptDevice::take_shot(const std::string& name) {
    // Before the first present there is no picture: the shot is passed over without files or an
    // event.
    if (frame_.pixels == nullptr)
        return;
    // frame_ only points at the pixels and the palette, so they are copied now; a later shot of
    // the same name replaces this one.
    if (copies_ == ShotCopies::Kept)
        captures_[name] = Capture{
            std::vector<std::uint8_t>(frame_.pixels, frame_.pixels + SCREEN_WIDTH * SCREEN_HEIGHT),
            *frame_.palette};
    if (!out_dir_.empty())
        write_shot(frame_, out_dir_ / (name + ".png"), out_dir_ / (name + ".txt"));
    events_ << "shot " << name << '\n' << std::flush;
}

std::string ScriptDevice::poll_key() {
    for (;;) {
        // Keys typed ahead after a shot come before the next scripted key.
        if (!buffer_.empty()) {
            std::string key = buffer_.front();
            buffer_.pop_front();
            return key;
        }
        // Reached only once buffer_ is empty, so keys typed ahead at the script's end are still
        // delivered.
        if (next_step_ == steps_.size())
            throw ScriptFinished();
        const ScriptStep& step = steps_[next_step_];
        if (step.kind == ScriptStep::Kind::Shot) {
            take_shot(step.name);
            ++next_step_;
            take_ahead_steps();
            continue;
        }
        std::string key = step.keys[next_key_++];
        // With the step's last key the ahead text that follows enters buffer_ before the key is
        // returned: after "type a" and "ahead bc", a flush made in response to a drops b and c and
        // writes "flush 2".
        if (next_key_ == step.keys.size()) {
            next_key_ = 0;
            ++next_step_;
            take_ahead_steps();
        }
        return key;
    }
}

void ScriptDevice::flush_keyboard() {
    if (buffer_.empty())
        return;
    events_ << "flush " << buffer_.size() << '\n' << std::flush;
    buffer_.clear();
}

void ScriptDevice::beep(double, double) {
    events_ << "beep\n" << std::flush;
}

}  // namespace kontur
