// The one writer of every output file: what stands at the target's name, the
// links, the names, the permissions and the signals that end a write.
#include "files/file_output.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/german_messages.h"
#include "support/scratch.h"

namespace kontur {
namespace {

// The messages are checked in their German wording.
const auto* const GERMAN = ::testing::AddGlobalTestEnvironment(new testing::GermanMessages);

namespace fs = std::filesystem;

// Binary mode compares the bytes as they are on disk. A file that cannot be opened reads as empty
// text.
std::string content_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sorted because a directory is listed in no fixed order. Hidden names are listed too, so a
// temporary file left behind shows up in the comparisons.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message write_file_whole refuses with; empty when it wrote.
std::string refusal(const fs::path& target, const std::string& content = "new") {
    // Only FileWriteError is turned into text; another exception passes through and fails the
    // test.
    try {
        write_file_whole(target.string(), content);
    } catch (const FileWriteError& error) {
        return error.what();
    }
    return "";
}

// Binding a Unix socket creates its name in the file system, and that name stays after the
// descriptor is closed.
bool make_socket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The address has a fixed array for the path and needs room for the final zero, which comes
    // from the zeroed structure. A scratch path that is too long gives false, and the caller then
    // skips the case.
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
    // Creates the object and returns false where the system does not allow it, for instance a
    // device node without the needed rights.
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
        // Such a case is reported and skipped instead of failed, so the test also runs without
        // special rights.
        if (!target.make(path)) {
            std::cout << "skipped: cannot make a " << target.name << " here\n";
            continue;
        }
        const fs::path link = dir / (std::string(target.name) + "-link");
        fs::create_symlink(path, link);
        // Each object is tried by its own name and through a link. The message must begin with the
        // name the caller gave, not with what the link leads to.
        for (const fs::path& name : {path, link}) {
            EXPECT_EQ(refusal(name),
                      name.string() + ": ist " + target.kind +
                          ", keine Datei; nicht geschrieben, bleibt unver\xC3\xA4ndert");
            struct stat status {};
            // lstat looks at the object itself without following links, so a regular file or link
            // put in its place would show as another type.
            ASSERT_EQ(lstat(path.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & S_IFMT, target.type);
        }
        EXPECT_TRUE(fs::is_symlink(link));
    }
    // rfind with position 0 tests for a prefix: no name may begin with ".kontur-", as the
    // temporary files do.
    for (const std::string& name : names_in(dir))
        EXPECT_NE(name.rfind(".kontur-", 0), 0u) << name;
}

TEST(FileOutput, ALinkIsFollowedAndStays) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-links");
    fs::create_directory(dir / "real");
    // The unnamed stream is closed at the end of the statement, so the old content is on disk
    // before the write under test.
    std::ofstream(dir / "real" / "k.svg") << "old";
    fs::create_symlink("real/k.svg", dir / "relative");  // relative to the link's folder
    fs::create_symlink(dir / "relative", dir / "chain");
    fs::create_symlink("real/new.svg", dir / "dangling");

    // The chain leads through "relative" to real/k.svg. The new content must arrive there while
    // both links stay links; replacing the name that was given would turn "chain" into a regular
    // file.
    ASSERT_EQ(refusal(dir / "chain", "through two links"), "");
    EXPECT_EQ(content_of(dir / "real" / "k.svg"), "through two links");
    EXPECT_TRUE(fs::is_symlink(dir / "chain"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative"));
    // A link to a file that does not exist yet creates that file at the place the link points to.
    ASSERT_EQ(refusal(dir / "dangling", "made"), "");
    EXPECT_EQ(content_of(dir / "real" / "new.svg"), "made");
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(names_in(dir / "real"), (std::vector<std::string>{"k.svg", "new.svg"}));

    // Two links that point at each other have no target. The write must end with some message
    // instead of following them forever; its wording is not checked.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    EXPECT_NE(refusal(dir / "loop-a"), "");
}

// The temporary name is short, so the longest name a folder takes is written.
TEST(FileOutput, TheLongestNameIsWritten) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-long-name");
    // 255 bytes is the usual limit for a file name on Linux. A temporary name made by adding to
    // the target's name would go over it and the write would fail.
    for (const std::size_t length : {250u, 255u}) {
        const fs::path target = dir / std::string(length, 'k');
        ASSERT_EQ(refusal(target, "long"), "") << length;
        EXPECT_EQ(content_of(target), "long");
    }
    EXPECT_EQ(names_in(dir).size(), 2u);
}

mode_t mode_of(const fs::path& file) {
    struct stat status {};
    return stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A new file's permissions follow the umask; a replaced file keeps its own.
TEST(FileOutput, ANewFileFollowsTheUmaskAndAReplacedOneKeepsItsPermissions) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-umask");
    const mode_t before = umask(0);
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        umask(mask);
        std::string name = "k";  // appended: GCC 12 warns falsely about "k" + a temporary
        name += std::to_string(mask);
        const fs::path target = dir / name;
        EXPECT_EQ(refusal(target), "");
        EXPECT_EQ(mode_of(target), 0666 & ~mask) << std::oct << mask;
        for (const mode_t kept : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0604}}) {
            chmod(target.c_str(), kept);
            EXPECT_EQ(refusal(target, "again"), "");
            EXPECT_EQ(mode_of(target), kept) << std::oct << mask << " " << kept;
            EXPECT_EQ(content_of(target), "again");
        }
    }
    umask(before);
}

// What writing target as another user than root says; "" when it wrote.
std::string refusal_as_nobody(const fs::path& target) {
    int message[2];
    if (pipe(message) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(message[0]);
        constexpr uid_t NOBODY = 65534;
        if (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
            _exit(1);
        const std::string said = refusal(target);
        (void)!write(message[1], said.data(), said.size());
        _exit(0);
    }
    close(message[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(message[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    close(message[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "did not run";
}

// A file its permissions keep this user from writing is refused and left
// alone, even in a folder the user may write (root may write it, as a
// shell's "> file" may); the folder keeps no temporary file.
TEST(FileOutput, AFileThisUserMayNotWriteIsRefused) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-read-only");
    const fs::path target = dir / "k.dxf";
    std::ofstream(target) << "old";
    chmod(target.c_str(), 0444);
    if (geteuid() != 0) {
        EXPECT_EQ(refusal(target), target.string() + ": kann nicht geschrieben werden (" +
                                       std::strerror(EACCES) + ")");
        EXPECT_EQ(content_of(target), "old");
        return;
    }
    chmod(dir.c_str(), 0777);
    for (const mode_t mode : {mode_t{0444}, mode_t{0644}}) {
        SCOPED_TRACE(mode);
        chmod(target.c_str(), mode);
        EXPECT_EQ(refusal_as_nobody(target), target.string() + ": kann nicht geschrieben werden (" +
                                                 std::strerror(EACCES) + ")");
        EXPECT_EQ(content_of(target), "old");
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"k.dxf"});
    }
    chmod(target.c_str(), 0666);
    EXPECT_EQ(refusal_as_nobody(target), "");  // a file anyone may write is written
    EXPECT_EQ(content_of(target), "new");
    chmod(target.c_str(), 0444);
    EXPECT_EQ(refusal(target), "");
    EXPECT_EQ(mode_of(target), 0444u);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"k.dxf"});
}

// Root's write keeps the owner and group of the file it replaces.
TEST(FileOutput, RootKeepsTheOwnerAndGroup) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file away";
    const fs::path dir = testing::fresh_scratch_folder("file-output-owner");
    const fs::path target = dir / "k.dxf";
    std::ofstream(target) << "old";
    ASSERT_EQ(chown(target.c_str(), 4321, 8765), 0);
    chmod(target.c_str(), 0640);
    EXPECT_EQ(refusal(target), "");
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A hard link is not followed: the name gets the new file, the other name
// keeps the old content.
TEST(FileOutput, AHardLinkKeepsTheOldContent) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-hard-link");
    std::ofstream(dir / "k.dxf") << "old";
    fs::create_hard_link(dir / "k.dxf", dir / "other.dxf");
    EXPECT_EQ(refusal(dir / "k.dxf"), "");
    EXPECT_EQ(content_of(dir / "k.dxf"), "new");
    EXPECT_EQ(content_of(dir / "other.dxf"), "old");
}

// Where the usual temporary name would not fit, the temporary gets a name as
// long as the target's: a path of the longest length the system takes is
// written.
TEST(FileOutput, APathOfTheLongestLengthIsWritten) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-long-path");
    const std::size_t longest = PATH_MAX - 1;
    for (const std::size_t name_length : {std::size_t{1}, std::size_t{5}}) {
        fs::path folder = dir / std::to_string(name_length);
        while (longest - folder.string().size() - 1 > 202 + name_length)
            folder /= std::string(200, 'd');
        folder /= std::string(longest - folder.string().size() - 2 - name_length, 'e');
        fs::create_directories(folder);
        const std::string name(name_length, 'k');
        const fs::path target = folder / name;
        ASSERT_EQ(target.string().size(), longest);
        ASSERT_EQ(refusal(target, "long"), "") << name.size();
        EXPECT_EQ(content_of(target), "long");
        EXPECT_EQ(names_in(folder), std::vector<std::string>{name});
        ASSERT_EQ(refusal(target, "again"), "");
        EXPECT_EQ(content_of(target), "again");
        EXPECT_EQ(names_in(folder), std::vector<std::string>{name});
        fs::remove(target);
    }
}

TEST(FileOutput, AnErrorNamesTheFileWithItsControlCharactersEscaped) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-error");
    const fs::path target = dir / "no\nsuch\x1b[2J" / "k.dxf";
    EXPECT_EQ(refusal(target), (dir / "no\\nsuch\\x1B[2J" / "k.dxf").string() +
                                   ": kann nicht geschrieben werden (" + std::strerror(ENOENT) +
                                   ")");
}

// A child writes the target in two pieces and waits between them; how it
// ended, once the parent has done to it what act does.
int write_interrupted(const fs::path& target, const std::function<void(pid_t)>& act,
                      bool own_handler) {
    // The pipe tells the parent when the child is in the middle of its write, so no waiting time
    // has to be guessed. The result is the raw status for the WIF macros, or -1 if there is no
    // pipe.
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        // A signal handler can only reach static storage, and volatile sig_atomic_t is the type it
        // may write while the loop below reads it.
        static volatile sig_atomic_t caught = 0;
        if (own_handler)
            signal(SIGTERM, [](int) { caught = 1; });
        int pieces = 0;
        try {
            // The writer calls back for one piece at a time, and false ends the output. On the
            // second call the first piece has been taken, so the child reports with one byte and
            // waits. Without a handler of its own it ends there; with one, the loop stops, the
            // second piece is handed over, and the write is expected to throw.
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
            // The exit code tells the cases apart: 3 for a write that failed after the signal was
            // caught, 4 for one that failed without it, 0 for one that went through. _exit leaves
            // out the exit handlers and buffers copied from the test program.
            _exit(caught == 1 ? 3 : 4);
        }
        _exit(0);
    }
    // The parent must close its own writing end, or read would wait forever if the child ended
    // before sending its byte. As it is, read then returns 0 and act is not called.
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
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal_number);
        std::ofstream(target) << "old";
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT's default action would dump one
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

// Signals that land anywhere in a write, hundreds of times: each time the
// target holds the old content or the whole new one, and no temporary file
// stays.
TEST(FileOutput, SignalsAtAnyMomentOfAWriteLeaveNoTemporaryFile) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-signal-storm");
    const fs::path target = dir / "k.dxf";
    const std::string content(256 * 1024, 'x');
    std::ofstream(target) << content;
    std::mt19937 random(25);
    for (const int signal_number : {SIGHUP, SIGQUIT, SIGINT, SIGTERM}) {
        const int rounds = signal_number == SIGHUP || signal_number == SIGQUIT ? 300 : 50;
        for (int round = 0; round < rounds; ++round) {
            const pid_t child = fork();
            if (child == 0) {
                const rlimit no_core{0, 0};
                setrlimit(RLIMIT_CORE, &no_core);
                for (;;)
                    write_file_whole(target.string(), content);
            }
            usleep(static_cast<useconds_t>(random() % 2000));
            kill(child, signal_number);
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
        }
        SCOPED_TRACE(signal_number);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"k.dxf"});
        EXPECT_EQ(content_of(target), content);
    }
}

// Several files written as one: all of them, or, when one cannot be
// written, none of them changed and none made.
TEST(FileOutput, FilesWrittenTogetherAreAllOrNothing) {
    const fs::path dir = testing::fresh_scratch_folder("file-output-together");
    std::ofstream(dir / "b.svg") << "old";
    const std::string big(512 * 1024, 'p');
    write_files_together({{(dir / "a.dxf").string(), "a"}, {(dir / "b.svg").string(), "b"}});
    EXPECT_EQ(content_of(dir / "a.dxf"), "a");
    EXPECT_EQ(content_of(dir / "b.svg"), "b");

    // A file that stops growing half-way, as on a full disk.
    const std::string message = testing::write_error_with_room_for(64 * 1024, [&] {
        write_files_together({{(dir / "c.dxf").string(), "c"},
                              {(dir / "b.svg").string(), "new b"},
                              {(dir / "d.png").string(), big},
                              {(dir / "e.json").string(), "e"}});
    });
    EXPECT_EQ(message, (dir / "d.png").string() + ": kann nicht geschrieben werden (" +
                           std::strerror(EFBIG) + ")");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.dxf", "b.svg"}));
    EXPECT_EQ(content_of(dir / "b.svg"), "b");

    // A target that is refused stops the save before anything is written.
    fs::create_directory(dir / "f.png");
    EXPECT_THROW(
        write_files_together({{(dir / "g.dxf").string(), "g"}, {(dir / "f.png").string(), "f"}}),
        FileWriteError);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"a.dxf", "b.svg", "f.png"}));
}

}  // namespace
}  // namespace kontur
