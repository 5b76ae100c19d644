#include "platform/script/script_device.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <istream>
#include <memory>
#include <ostream>

#include "screen/keys.h"

namespace kontur {

namespace {

std::vector<std::string> keys_of_text(std::string_view utf8) {
    std::vector<std::string> keys;
    for (char c : utf8_to_cp437(utf8))
        keys.emplace_back(1, c);
    return keys;
}

ScriptError script_error(int line, const std::string& message) {
    return ScriptError("script line " + std::to_string(line) + ": " + message);
}

ScriptStep parse_step(const std::string& text, int line) {
    const auto space = text.find(' ');
    const std::string verb = text.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
    ScriptStep step;
    step.line = line;
    if (verb == "type" || verb == "ahead") {
        step.kind = verb == "type" ? ScriptStep::Kind::Keys : ScriptStep::Kind::Ahead;
        step.keys = keys_of_text(rest);
        if (step.keys.empty())
            throw script_error(line, "'" + verb + "' needs text to type");
    } else if (verb == "key") {
        const std::string key = key_from_name(rest);
        if (key.empty())
            throw script_error(line, "unknown key '" + rest + "'");
        step.keys = {key};
    } else if (verb == "shot") {
        const bool plain = !rest.empty() && rest.find_first_of("/\\") == std::string::npos &&
                           rest != "." && rest != "..";
        if (!plain)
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
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        steps.push_back(parse_step(text, line));
    }
    return steps;
}

void write_png(const Frame& frame, const std::filesystem::path& png_file) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(png_file.c_str(), "wb"), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot write " + png_file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + png_file.string());
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + png_file.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[16];
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry& entry = (*frame.palette)[i];
        colours[i] = {channel_to_8bit(entry.red), channel_to_8bit(entry.green),
                      channel_to_8bit(entry.blue)};
    }
    png_set_PLTE(png, info, colours, 16);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(png, const_cast<png_bytep>(frame.pixels + y * SCREEN_WIDTH));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void write_shot(const Frame& frame, const std::filesystem::path& png_file,
                const std::filesystem::path& text_file) {
    write_png(frame, png_file);
    std::ofstream text(text_file);
    for (const std::string& row : read_text_grid(frame.pixels))
        text << row << '\n';
    if (!text)
        throw std::runtime_error("cannot write " + text_file.string());
}

ScriptDevice::ScriptDevice(std::vector<ScriptStep> steps, std::filesystem::path out_dir,
                           std::ostream& events)
    : steps_(std::move(steps)), out_dir_(std::move(out_dir)), events_(events) {
    take_ahead_steps();  // keys typed ahead at the top are there from the start
}

void ScriptDevice::take_ahead_steps() {
    while (next_step_ < steps_.size() && steps_[next_step_].kind == ScriptStep::Kind::Ahead) {
        for (const std::string& key : steps_[next_step_].keys)
            buffer_.push_back(key);
        ++next_step_;
    }
}

void ScriptDevice::take_shot(const std::string& name) {
    if (frame_.pixels == nullptr)
        return;
    captures_[name] = Capture{
        std::vector<std::uint8_t>(frame_.pixels, frame_.pixels + SCREEN_WIDTH * SCREEN_HEIGHT),
        *frame_.palette};
    if (!out_dir_.empty())
        write_shot(frame_, out_dir_ / (name + ".png"), out_dir_ / (name + ".txt"));
    events_ << "shot " << name << '\n' << std::flush;
}

std::string ScriptDevice::poll_key() {
    if (!buffer_.empty()) {
        std::string key = buffer_.front();
        buffer_.pop_front();
        return key;
    }
    while (next_step_ < steps_.size()) {
        const ScriptStep& step = steps_[next_step_];
        if (step.kind == ScriptStep::Kind::Shot) {
            take_shot(step.name);
            ++next_step_;
            take_ahead_steps();
            continue;
        }
        std::string key = step.keys[next_key_++];
        if (next_key_ == step.keys.size()) {
            next_key_ = 0;
            ++next_step_;
            take_ahead_steps();
        }
        return key;
    }
    throw ScriptFinished();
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
