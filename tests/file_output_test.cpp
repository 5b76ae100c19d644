// The one writer of every output file: what stands at the target's name, the
// links, the names, the permissions and the signals that end a write.
#include "files/file_output.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/scratch.h"

namespace kontur {
namespace {

namespace fs = std::filesystem;

std::string content_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message write_file_whole refuses with; empty when it wrote.
std::string refusal(const fs::path& target, const std::string& content = "new") {
    try {
        write_file_whole(target.string(), content);
    } catch (const FileWriteError& error) {
        return error.what();
    }
    return "";
}

bool make_socket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (fd < 0 || name.size() >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return made;
}

struct NotAFile {
    const char* name;
    const char* kind;  // as the message names it
    std::function<bool(const fs::path&)> make;
    mode_t type;
};

// Nothing that is not a regular file is replaced, also not through a link;
// the folder keeps no temporary file.
TEST(FileOutput, ANameThatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-not-a-file");
    const NotAFile targets[] = {
        {"folder", "ein Ordner", [](const fs::path& p) { return fs::create_directory(p); },
         S_IFDIR},
        {"fifo", "eine benannte Pipe (FIFO)",
         [](const fs::path& p) { return mkfifo(p.c_str(), 0644) == 0; }, S_IFIFO},
        {"socket", "ein Socket", make_socket, S_IFSOCK},
        // A device node of our own, like /dev/null (needs the right to make one).
        {"null", "ein Ger\xC3\xA4t",
         [](const fs::path& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
         S_IFCHR},
    };
    for (const NotAFile& target : targets) {
        SCOPED_TRACE(target.name);
        const fs::path path = dir / target.name;
        if (!target.make(path)) {
            std::cout << "skipped: cannot make a " << target.name << " here\n";
            continue;
        }
        const fs::path link = dir / (std::string(target.name) + "-link");
        fs::create_symlink(path, link);
        for (const fs::path& name : {path, link}) {
            EXPECT_EQ(refusal(name),
                      name.string() + ": ist " + target.kind +
                          ", keine Datei; nicht geschrieben, bleibt unver\xC3\xA4ndert");
            struct stat status {};
            ASSERT_EQ(lstat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & S_IFMT, target.type);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
    for (const std::string& name : names_in(dir))
        EXPECT_NE(name.rfind(".kontur-", 0), 0u) << name;
}

TEST(FileOutput, ALinkIsFollowedAndStays) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-links");
    fs::create_directory(dir / "real");
    std::ofstream(dir / "real" / "k.svg") << "old";
    fs::create_symlink("real/k.svg", dir / "relative");  // relative to the link's folder
    fs::create_symlink(dir / "relative", dir / "chain");
    fs::create_symlink("real/new.svg", dir / "dangling");

    ASSERT_EQ(refusal(dir / "chain", "through two links"), "");
    EXPECT_EQ(content_of(dir / "real" / "k.svg"), "through two links");
    EXPECT_TRUE(fs::is_symlink(dir / "chain"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative"));
    ASSERT_EQ(refusal(dir / "dangling", "made"), "");
    EXPECT_EQ(content_of(dir / "real" / "new.svg"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(names_in(dir / "real"), (std::vector<std::string>{"k.svg", "new.svg"}));

    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_NE(refusal(dir / "loop-a"), "");
}

// The temporary name is short, so the longest name a folder takes is written.
TEST(FileOutput, TheLongestNameIsWritten) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-long-name");
    for (const std::size_t length : {250u, 255u}) {
        const fs::path target = dir / std::string(length, 'k');
        ASSERT_EQ(refusal(target, "long"), "") << length;
        EXPECT_EQ(content_of(target), "long");
    }
    EXPECT_EQ(names_in(dir).size(), 2u);
}

TEST(FileOutput, PermissionsFollowTheUmask) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-umask");
    const mode_t before = umask(0);
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        umask(mask);
        std::string name = "k";  // appended: GCC 12 warns falsely about "k" + a temporary
        name += std::to_string(mask);
        const fs::path target = dir / name;
        std::ofstream(target) << "old";
        chmod(target.c_str(), 0600);
        EXPECT_EQ(refusal(target), "");
        struct stat status {};
        ASSERT_EQ(stat(target.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
    umask(before);
}

TEST(FileOutput, AnErrorNamesTheFileWithItsControlCharactersEscaped) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-error");
    const fs::path target = dir / "no\nsuch\x1b[2J" / "k.dxf";
    EXPECT_EQ(refusal(target), (dir / "no\\nsuch\\x1B[2J" / "k.dxf").string() +
                                   ": kann nicht geschrieben werden (No such file or directory)");
}

// A child writes the target in two pieces and waits between them; how it
// ended, once the parent has done to it what act does.
int write_interrupted(const fs::path& target, const std::function<void(pid_t)>& act,
                      bool own_handler) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        static volatile sig_atomic_t caught = 0;
        if (own_handler)
            signal(SIGTERM, [](int) { caught = 1; });
        int pieces = 0;
        try {
            write_file_in_pieces(target.string(), [&](std::string_view& piece) {
                if (pieces == 1) {
                    (void)!write(ready[1], "r", 1);
                    while (caught == 0)
                        pause();
                }
                piece = "new piece ";
                return ++pieces <= 2;
            });
        } catch (const FileWriteError&) {
            _exit(caught == 1 ? 3 : 4);
        }
        _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    const bool waiting = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (waiting)
        act(child);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

TEST(FileOutput, ASignalDuringTheWriteLeavesNoTemporaryFileAndTheOldContent) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-signal");
    const fs::path target = dir / "k.dxf";
    for (const int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        std::ofstream(target) << "old";
        const int status = write_interrupted(
            target, [&](pid_t child) { kill(child, signal_number); }, false);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(content_of(target), "old");
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"k.dxf"});
    }
    // A program with a handler of its own gets the signal, and the write
    // ends as failed.
    const int status = write_interrupted(
        target, [](pid_t child) { kill(child, SIGTERM); }, true);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(content_of(target), "old");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"k.dxf"});
    // Without a signal, every piece is written.
    int pieces = 0;
    std::string text;
    write_file_in_pieces(target.string(), [&](std::string_view& piece) {
        text = std::to_string(pieces);
        piece = text;
        return ++pieces <= 3;
    });
    EXPECT_EQ(content_of(target), "012");
}

}  // namespace
}  // namespace kontur
