// The `vantrell` command end to end, headless: exit statuses, messages, the session root and the
// files a script or --screenshot writes.
#include "host/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "apps/demo/demo.h"
#include "harness/harness.h"
#include "host/png_file.h"
#include "host/programs.h"
#include "host/window_front_end.h"

namespace {

namespace fs = std::filesystem;

// No window in these tests: asking for one is a fault.
std::unique_ptr<host::FrontEnd> no_front_end(std::string&) {
    // ADD_FAILURE marks the test failed but lets it go on, so the command still gets a null
    // front-end to handle.
    ADD_FAILURE() << "the command tried to open a window";
    return nullptr;
}

// Gives each test a temporary folder holding the session root, the script and the output files, so
// runs share nothing with one another or with a user's own session.
class App : public ::testing::Test {
  protected:
    void SetUp() override {
        // As the command's entry does.
        host::register_program("demo", [](HINSTANCE instance, const std::string& args) {
            // DemoMain takes a writable command line, so the constant argument is copied first.
            std::string command_line = args;
            DemoMain(instance, 0, command_line.data(), SW_SHOWNORMAL);
        });
        dir_ = harness::make_temporary_directory("vantrell-app");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The name is fixed because error messages are checked for "test.vts" and a line number; a
    // second call overwrites the first script. Binary mode keeps NUL bytes and line ends exactly
    // as given.
    fs::path script(const std::string& text) {
        const fs::path file = dir_ / "test.vts";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Runs the command headless in the test's root; `err` gets what it wrote to stderr.
    int run(std::vector<std::string> args, std::string* err = nullptr) {
        // The root goes in front of the test's own arguments, so every run here stays inside the
        // temporary folder. Two runs in one test share that root, which the second-start checks
        // rely on.
        args.insert(args.begin(), {"--root", (dir_ / "root").string()});
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // Both streams are being captured during this call, and both captures are collected before
        // returning, since googletest allows only one capture of a stream at a time.
        const int status = host::run_vantrell(args, front_end_);
        out_ = ::testing::internal::GetCapturedStdout();
        const std::string captured = ::testing::internal::GetCapturedStderr();
        if (err) *err = captured;
        return status;
    }

    fs::path dir_;
    std::string out_;
    // Tests that expect no window keep this default, so a script or a screenshot that failed to
    // imply headless running would be reported.
    host::FrontEndFactory front_end_ = no_front_end;
};

TEST_F(App, HelpAndVersionSucceedWithoutASession) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.find("--headless"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(out_.rfind("vantrell ", 0), 0u);
}

TEST_F(App, BadCommandLineExitsTwo) {
    std::string err;
    EXPECT_EQ(run({"--size", "wide"}, &err), 2);
    EXPECT_NE(err.find("bad value 'wide' for --size"), std::string::npos) << err;
}

// The first line is valid and would write a picture. That the picture is missing shows the whole
// script is parsed before its first command runs.
TEST_F(App, MalformedScriptExitsTwoWithItsLineBeforeAnythingRuns) {
    std::string err;
    const fs::path file = script("shot before.png\nwait soon\n");
    EXPECT_EQ(run({"--script", file.string()}, &err), 2);
    EXPECT_NE(err.find("test.vts:2: bad milliseconds 'soon'"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir_ / "before.png"));
}

TEST_F(App, MissingScriptExitsTwo) {
    std::string err;
    EXPECT_EQ(run({"--script", (dir_ / "none.vts").string()}, &err), 2);
    EXPECT_NE(err.find("cannot read the script"), std::string::npos) << err;
}

// A script that parses but fails while running gives status 1, where a malformed one gives 2. The
// failing command is the second line, hence ":2:" in the message.
TEST_F(App, FailedExpectationExitsOneWithLineAndWhatWasFound) {
    std::string err;
    const fs::path file = script("idle\nexpect window class=NoSuchClass\nshot after.png\n");
    EXPECT_EQ(run({"--script", file.string()}, &err), 1);
    EXPECT_NE(err.find("test.vts:2: expected a window class=NoSuchClass, found "),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir_ / "after.png")) << "the script went on after a failure";
}

// The script names its files without a folder, so finding them in dir_ shows that they are
// resolved against the script's folder.
TEST_F(App, ScriptFilesAreWrittenBesideTheScript) {
    const fs::path file = script("shot shots.png\ndump windows.json\n");
    EXPECT_EQ(run({"--script", file.string(), "--size", "800x600", "--demo"}), 0);
    std::string error;
    const auto shot = host::read_png((dir_ / "shots.png").string(), error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 800);
    EXPECT_EQ(shot->height, 600);
    std::ifstream json(dir_ / "windows.json");
    // The braces make an end-of-stream iterator, and the extra parentheses keep the line from
    // being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(json)), {});
    EXPECT_EQ(text.rfind("[", 0), 0u) << text;
    EXPECT_NE(text.find("\"class\":\"DemoWindow\""), std::string::npos) << text;
}

// Neither --size nor a session.ini is given, so the picture has the default screen of 640 by 480.
TEST_F(App, ScreenshotOptionWritesTheScreenAfterBoot) {
    const fs::path file = dir_ / "boot.png";
    EXPECT_EQ(run({"--screenshot", file.string()}), 0);
    std::string error;
    const auto shot = host::read_png(file.string(), error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
}

TEST_F(App, FirstStartCreatesTheRootAndSaysWhere) {
    EXPECT_EQ(run({"--headless"}), 0);
    EXPECT_TRUE(fs::is_directory(dir_ / "root"));
    EXPECT_NE(out_.find("Created a new session in " + (dir_ / "root").string()), std::string::npos)
        << out_;
    // The root now exists, so the same command must start it without announcing a creation.
    EXPECT_EQ(run({"--headless"}), 0);
    EXPECT_EQ(out_.find("Created"), std::string::npos) << "said so again on the second start";
}

// The checks run inside the script, so the exit status carries the result; stderr is printed to
// show which expectation failed.
TEST_F(App, FirstStartWritesTheDefaultSessionAndStartsItsShell) {
    const fs::path file = script(
        "expect file C:\\WINDOWS\\WIN.INI\n"
        "expect file C:\\WINDOWS\\PROGMAN.EXE\n"
        "expect window class=Progman title=\"Program Manager\" visible\n");
    std::string err;
    EXPECT_EQ(run({"--script", file.string()}, &err), 0) << err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "root" / "session.ini"));
}

// The order of precedence is --size, then session.ini, then the default. 800x600 differs from the
// default, and 1024x768 from both, so each picture shows which source won.
TEST_F(App, ScreenSizeComesFromSessionIniUnlessGiven) {
    // The root is made by hand before the first run. C:\WINDOWS has to exist, because a
    // session.ini whose drive C: lacks it stops the session from starting.
    fs::create_directories(dir_ / "root" / "drives" / "C" / "WINDOWS");
    std::ofstream(dir_ / "root" / "session.ini") << "[screen]\nwidth=800\nheight=600\n"
                                                    "[drives]\nC=fixed\n";
    std::string error;
    EXPECT_EQ(run({"--screenshot", (dir_ / "ini.png").string()}), 0);
    auto shot = host::read_png((dir_ / "ini.png").string(), error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 800);
    EXPECT_EQ(shot->height, 600);
    EXPECT_EQ(run({"--screenshot", (dir_ / "given.png").string(), "--size", "1024x768"}), 0);
    shot = host::read_png((dir_ / "given.png").string(), error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 1024);
    EXPECT_EQ(shot->height, 768);
}

TEST_F(App, UnwritableScreenshotExitsOne) {
    std::string err;
    // The parent folders do not exist and the command does not create them, so writing fails after
    // the session has run, with status 1.
    EXPECT_EQ(run({"--screenshot", (dir_ / "no" / "dir" / "x.png").string()}, &err), 1);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

TEST_F(App, WindowWithoutTheFrontEndsSharedObjectExitsThreeSayingSo) {
    // Beside this test program there is no front-end's shared object, as in a headless build.
    front_end_ = host::load_window_front_end;
    // With no --headless, --script or --screenshot the command wants a window, so the real loader
    // is asked for one.
    std::string err;
    EXPECT_EQ(run({}, &err), 3);
    EXPECT_NE(err.find("this build has no window front-end (no libvantrell_sdl.so beside the "
                       "command); run with --headless"),
              std::string::npos)
        << err;
}

// Binary mode keeps the "\r\n" pairs that the callers search for. A file that cannot be opened
// gives an empty string.
std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(App, FreshInstallMakesTheSessionBeforeVantrellWithItsDiskInDriveA) {
    const fs::path file = script(
        "expect file A:\\INSTALL.EXE\n"
        "expect file A:\\VANTSHEL.EXE\n"
        "expect file A:\\VANTHOOK.DLL\n"
        "expect window class=Progman title=\"Program Manager\" visible\n"
        "expect no window class=VANTSHEL\n"
        "expect no window title=\"Vantrell\"\n"
        "start A:\\INSTALL.EXE\n");
    std::string err;
    // An assertion, because every check below reads files that this run must have created.
    ASSERT_EQ(run({"--fresh-install", "--script", file.string()}, &err), 0) << err;
    const fs::path c = dir_ / "root" / "drives" / "C";
    // The script starts the installer as its last command and gives it no input, so nothing may
    // have been installed yet.
    EXPECT_FALSE(fs::exists(c / "VANTSHEL"));
    EXPECT_FALSE(fs::exists(c / "WINDOWS" / "VANTRELL.GRP"));
    const std::string win_ini = file_text(c / "WINDOWS" / "WIN.INI");
    // The line ends are part of the search, so it matches only a load= line with nothing after the
    // equals sign, where the installed session names its program.
    EXPECT_NE(win_ini.find("\r\nload=\r\n"), std::string::npos) << win_ini;
    EXPECT_EQ(win_ini.find("[Vantrell]"), std::string::npos) << win_ini;
    const std::string progman_ini = file_text(c / "WINDOWS" / "PROGMAN.INI");
    EXPECT_NE(progman_ini.find("Order= 2 1\r\n"), std::string::npos) << progman_ini;
    EXPECT_EQ(progman_ini.find("VANTRELL"), std::string::npos) << progman_ini;
    EXPECT_TRUE(fs::is_regular_file(c / "WINDOWS" / "MAIN.GRP"));

    // Only a new session is made so; an existing one is left as it is, and the command says so.
    EXPECT_EQ(run({"--fresh-install", "--headless"}, &err), 0);
    EXPECT_NE(err.find("--fresh-install applies to a new session only"), std::string::npos) << err;
}

// The counterpart of the fresh install: the same three places, the program folder, WIN.INI and
// PROGMAN.INI, now have to name the program.
TEST_F(App, WithoutFreshInstallVantrellIsInstalledAndStarted) {
    const fs::path file = script(
        "expect file C:\\VANTSHEL\\VANTSHEL.EXE\n"
        "expect window class=VANTSHEL\n");
    std::string err;
    EXPECT_EQ(run({"--script", file.string()}, &err), 0) << err;
    const fs::path windows = dir_ / "root" / "drives" / "C" / "WINDOWS";
    EXPECT_NE(file_text(windows / "WIN.INI").find("load=C:\\VANTSHEL\\VANTSHEL.EXE\r\n"),
              std::string::npos);
    EXPECT_NE(file_text(windows / "PROGMAN.INI").find("Group3=C:\\WINDOWS\\VANTRELL.GRP"),
              std::string::npos);
}

// A session root of its own making: session.ini with `ini`, and the drive folders listed.
void write_root(const fs::path& root, const std::string& ini,
                std::initializer_list<const char*> folders) {
    // Only the listed folders are made, so a case leaves one out to provoke its error. Missing
    // parents are created as well: "C/WINDOWS" also makes "C".
    fs::create_directories(root);
    std::ofstream(root / "session.ini", std::ios::binary) << ini;
    for (const char* folder : folders) fs::create_directories(root / "drives" / folder);
}

// What the command says and answers for bad command lines, scripts and session roots. "DIR"
// in arguments and messages is the test's folder, "SCRIPT" the script written from `script`.
TEST_F(App, ErrorsExitWithTheirStatusAndSayWhatIsWrong) {
    // Declared before the table because two of the prepare functions capture it by reference and
    // run later, in the loop.
    const std::string kWindows = "[drives]\nC=fixed\nD=fixed\n";
    // Status 2 stands for a bad command line or script, 3 for a session that cannot start. A bad
    // value inside session.ini is only reported and the session still starts, so those cases
    // expect 0 together with a message.
    const struct Case {
        const char* name;
        std::function<void(const fs::path& root)> prepare;
        std::string script;
        std::vector<std::string> args;
        int status;
        std::string message;  // empty: nothing about session.ini or the script is said
    } cases[] = {
        {"unknown option", {}, "", {"--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {"bad size", {}, "", {"--size", "wide"}, 2, "bad value 'wide' for --size"},
        {"a day February lacks",
         {},
         "",
         {"--clock", "2023-02-31T10:00"},
         2,
         "bad value '2023-02-31T10:00' for --clock"},
        {"a year DOS lacks",
         {},
         "",
         {"--clock", "2108-01-01T00:00"},
         2,
         "bad value '2108-01-01T00:00' for --clock"},
        {"script is a folder",
         {},
         "",
         {"--script", "DIR"},
         2,
         "cannot read the script DIR: it is a folder"},
        {"script is missing",
         {},
         "",
         {"--script", "DIR/none.vts"},
         2,
         "cannot read the script DIR/none.vts: no such file"},
        {"NUL byte in a script",
         {},
         std::string("idle\nfr\0b\n", 10),
         {"--script", "SCRIPT"},
         2,
         "test.vts:2: unknown command 'fr\\x00b'"},
        {"text after a quoted text",
         {},
         "type \"a\"b\n",
         {"--script", "SCRIPT"},
         2,
         "test.vts:1: text after the closing quote"},
        {"byte-order mark", {}, "\xEF\xBB\xBFidle\n", {"--script", "SCRIPT"}, 0, ""},
        {"session.ini is a folder",
         [](const fs::path& root) { fs::create_directories(root / "session.ini"); },
         "",
         {"--headless"},
         3,
         "cannot read the session settings DIR/root/session.ini: it is not a file"},
        {"no drive C:",
         [](const fs::path& root) { write_root(root, "[drives]\nA=removable\n", {"A"}); },
         "",
         {"--headless"},
         3,
         "cannot start the session: DIR/root/session.ini names no drive C: for the Windows "
         "directory C:\\WINDOWS"},
        {"drive C: folder missing",
         [](const fs::path& root) { write_root(root, "[drives]\nC=fixed\n", {}); },
         "",
         {"--headless"},
         3,
         "cannot start the session: drive C: has no folder DIR/root/drives/C"},
        {"C:\\WINDOWS missing",
         [](const fs::path& root) { write_root(root, "[drives]\nC=fixed\n", {"C"}); },
         "",
         {"--headless"},
         3,
         "cannot start the session: the Windows directory C:\\WINDOWS is missing from drive C:"},
        {"start= on a day February lacks",
         [&](const fs::path& root) {
             write_root(root, "[clock]\nstart=2023-02-31T10:00\n" + kWindows, {"C/WINDOWS", "D"});
         },
         "",
         {"--headless"},
         0,
         "DIR/root/session.ini:2: start: \"2023-02-31T10:00\" is not a date and time "
         "YYYY-MM-DDTHH:MM from 1980 to 2107"},
        {"start= in 2100, which DOS holds",
         [&](const fs::path& root) {
             // DOS counts years from 1980 in seven bits, so the last is 1980 + 127 = 2107: 2100 is
             // accepted without a message, while 2108 is refused above.
             write_root(root, "[clock]\nstart=2100-03-01T10:00\n" + kWindows, {"C/WINDOWS", "D"});
         },
         "",
         {"--headless"},
         0,
         ""},
        {"free= beyond any DOS drive",
         [](const fs::path& root) {
             write_root(root, "[drives]\nC=fixed\nD=fixed,,free=99999999999999999999999\n",
                        {"C/WINDOWS", "D"});
         },
         "",
         {"--headless"},
         0,
         "DIR/root/session.ini:3: drive D: free=99999999999999999999999 is not a number of bytes "
         "from 0 to 2147483648"},
        {"negative free=",
         [](const fs::path& root) {
             // The minus sign has to be refused, not turned into a huge unsigned size.
             write_root(root, "[drives]\nC=fixed\nD=fixed,,free=-1\n", {"C/WINDOWS", "D"});
         },
         "",
         {"--headless"},
         0,
         "drive D: free=-1 is not a number of bytes"},
        {"full= that is no number",
         [](const fs::path& root) {
             write_root(root, "[drives]\nC=fixed\nD=fixed,,full=half\n", {"C/WINDOWS", "D"});
         },
         "",
         {"--headless"},
         0,
         "DIR/root/session.ini:3: drive D: full=half is not a number of bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each case starts without a root; one that has no prepare function therefore meets the
        // command as a first start.
        fs::remove_all(dir_ / "root", ec);
        if (c.prepare) c.prepare(dir_ / "root");
        // The script is written for every case, even where the arguments never mention it, because
        // the path is needed for "SCRIPT" below.
        const fs::path file = script(c.script);
        // Used on the arguments and on the expected message alike, so that both name the same
        // temporary paths.
        auto expand = [&](std::string text) {
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{"DIR", dir_.string()},
                  {"SCRIPT", file.string()}})
                for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at))
                    text.replace(at, from.size(), to), at += to.size();
            return text;
        };
        std::vector<std::string> args;
        for (const std::string& arg : c.args) args.push_back(expand(arg));
        std::string err;
        EXPECT_EQ(run(args, &err), c.status) << err;
        // A clean run may still write other things to stderr, so only complaints that name
        // session.ini or the script count against it.
        if (c.message.empty()) {
            EXPECT_EQ(err.find("session.ini"), std::string::npos) << err;
            EXPECT_EQ(err.find("test.vts"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(expand(c.message)), std::string::npos) << err;
        }
    }
}

}  // namespace
