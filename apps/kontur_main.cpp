// kontur: the interactive program in an SDL2 window.
#include <filesystem>
#include <iostream>

#include "app/program.h"
#include "platform/sdl/sdl_device.h"

int main(int, char** argv) {
    const auto font_file = kontur::find_glyph_font_file(kontur::executable_dir(argv[0]));
    // The font is checked before the window opens, so a bad file ends the
    // program before any graphics.
    try {
        kontur::GlyphFont probe;
        kontur::load_glyph_font(probe, font_file);
    } catch (const kontur::FontLoadError& error) {
        std::cerr << "kontur: " << error.what() << '\n';
        kontur::SdlDevice::show_error("Kontur", error.what());
        return 1;
    }
    try {
        kontur::SdlDevice device;
        kontur::Screen screen(device);
        const auto outcome = kontur::run_program(screen, font_file);
        if (outcome.kind != kontur::RunOutcome::Kind::Exit)
            std::cerr << "kontur: " << outcome.message << '\n';
        return outcome.exit_status();
    } catch (const kontur::WindowClosed&) {
        return 0;
    } catch (const std::runtime_error& error) {
        std::cerr << "kontur: " << error.what() << '\n';
        return 1;
    }
}
