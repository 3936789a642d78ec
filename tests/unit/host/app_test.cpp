// The `vantrell` command end to end, headless: exit statuses, messages, the session root and the
// files a script or --screenshot writes.
#include "host/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "apps/demo/demo.h"
#include "harness/harness.h"
#include "host/png_file.h"
#include "host/programs.h"

namespace {

namespace fs = std::filesystem;

// No window in these tests: asking for one is a fault.
std::unique_ptr<host::FrontEnd> no_front_end() {
    ADD_FAILURE() << "the command tried to open a window";
    return nullptr;
}

class App : public ::testing::Test {
  protected:
    void SetUp() override {
        // As the command's entry does.
        host::register_program("demo", [](HINSTANCE instance, const std::string& args) {
            std::string command_line = args;
            DemoMain(instance, 0, command_line.data(), SW_SHOWNORMAL);
        });
        dir_ = harness::make_temporary_directory("vantrell-app");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path script(const std::string& text) {
        const fs::path file = dir_ / "test.vts";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Runs the command headless in the test's root; `err` gets what it wrote to stderr.
    int run(std::vector<std::string> args, std::string* err = nullptr) {
        args.insert(args.begin(), {"--root", (dir_ / "root").string()});
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        const int status = host::run_vantrell(args, no_front_end);
        out_ = ::testing::internal::GetCapturedStdout();
        const std::string captured = ::testing::internal::GetCapturedStderr();
        if (err) *err = captured;
        return status;
    }

    fs::path dir_;
    std::string out_;
};

TEST_F(App, HelpAndVersionSucceedWithoutASession) {
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.find("--headless"), std::string::npos);
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out_.rfind("vantrell ", 0), 0u);
}

TEST_F(App, BadCommandLineExitsTwo) {
    std::string err;
    EXPECT_EQ(run({"--size", "wide"}, &err), 2);
    EXPECT_NE(err.find("bad value 'wide' for --size"), std::string::npos) << err;
}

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

TEST_F(App, FailedExpectationExitsOneWithLineAndWhatWasFound) {
    std::string err;
    const fs::path file = script("idle\nexpect window class=NoSuchClass\nshot after.png\n");
    EXPECT_EQ(run({"--script", file.string()}, &err), 1);
    EXPECT_NE(err.find("test.vts:2: expected a window class=NoSuchClass, found "),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir_ / "after.png")) << "the script went on after a failure";
}

TEST_F(App, ScriptFilesAreWrittenBesideTheScript) {
    const fs::path file = script("shot shots.png\ndump windows.json\n");
    EXPECT_EQ(run({"--script", file.string(), "--size", "800x600", "--demo"}), 0);
    std::string error;
    const auto shot = host::read_png((dir_ / "shots.png").string(), error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, 800);
    EXPECT_EQ(shot->height, 600);
    std::ifstream json(dir_ / "windows.json");
    const std::string text((std::istreambuf_iterator<char>(json)), {});
    EXPECT_EQ(text.rfind("[", 0), 0u) << text;
    EXPECT_NE(text.find("\"class\":\"DemoWindow\""), std::string::npos) << text;
}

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
    EXPECT_EQ(run({"--headless"}), 0);
    EXPECT_EQ(out_.find("Created"), std::string::npos) << "said so again on the second start";
}

TEST_F(App, FirstStartWritesTheDefaultSessionAndStartsItsShell) {
    const fs::path file = script(
        "expect file C:\\WINDOWS\\WIN.INI\n"
        "expect file C:\\WINDOWS\\PROGMAN.EXE\n"
        "expect window class=Progman title=\"Program Manager\" visible\n");
    std::string err;
    EXPECT_EQ(run({"--script", file.string()}, &err), 0) << err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "root" / "session.ini"));
}

TEST_F(App, ScreenSizeComesFromSessionIniUnlessGiven) {
    fs::create_directories(dir_ / "root" / "drives" / "C");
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
    EXPECT_EQ(run({"--screenshot", (dir_ / "no" / "dir" / "x.png").string()}, &err), 1);
    EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
}

}  // namespace
