// make_icons DIR: writes the program's icon in every size it is made in, as
// DIR/NxN/apps/kontur.png, the layout of an icon theme's folder.
#include <filesystem>
#include <iostream>
#include <string>

#include "files/file_output.h"
#include "icon/icon.h"
#include "png/png_image.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icons DIR\n";
        return 2;
    }
    try {
        for (const int size : kontur::ICON_SIZES) {
            const std::string name = std::to_string(size) + "x" + std::to_string(size);
            const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
            std::filesystem::create_directories(folder);
            const kontur::IconImage icon = kontur::make_icon(size);
            kontur::write_file_whole(
                (folder / "kontur.png").string(),
                kontur::indexed_png(icon.attributes.data(), icon.size, icon.size, icon.palette));
        }
    } catch (const std::exception& error) {
        std::cerr << "make_icons: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
