// kontur-replay [--out DIR] SCRIPT: runs the program headless against a script.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/program.h"
#include "platform/script/script_device.h"

namespace {

int usage(const std::string& message) {
    std::cerr << "kontur-replay: " << message << "\nusage: kontur-replay [--out DIR] SCRIPT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out_dir = ".";
    std::filesystem::path script_file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out") {
            if (++i >= argc)
                return usage("--out needs a folder");
            out_dir = argv[i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + arg);
        } else if (script_file.empty()) {
            script_file = arg;
        } else {
            return usage("only one script can be replayed");
        }
    }
    if (script_file.empty())
        return usage("no script given");
    std::ifstream in(script_file);
    if (!in)
        return usage("cannot read " + script_file.string());
    std::vector<kontur::ScriptStep> steps;
    try {
        steps = kontur::parse_script(in);
    } catch (const kontur::ScriptError& error) {
        return usage(script_file.string() + ": " + error.what());
    }
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    if (!std::filesystem::is_directory(out_dir))
        return usage("cannot use folder " + out_dir.string());

    kontur::ScriptDevice device(std::move(steps), out_dir, std::cout);
    kontur::Screen screen(device);
    try {
        const auto outcome = kontur::run_program(
            screen, kontur::find_glyph_font_file(kontur::executable_dir(argv[0])));
        switch (outcome.kind) {
            case kontur::RunOutcome::Kind::Exit:
                std::cout << "exit\n";
                break;
            case kontur::RunOutcome::Kind::Fault:
                std::cout << "fault " << outcome.message << '\n';
                std::cerr << "kontur-replay: " << outcome.message << '\n';
                break;
            case kontur::RunOutcome::Kind::StartFailed:
                std::cerr << "kontur-replay: " << outcome.message << '\n';
                break;
        }
        return outcome.exit_status();
    } catch (const kontur::ScriptFinished&) {
        std::cout << "end\n";
        return 0;
    } catch (const std::exception& error) {
        // A shot that cannot be written is the tool's failure, not the program's.
        std::cerr << "kontur-replay: " << error.what() << '\n';
        return 1;
    }
}
