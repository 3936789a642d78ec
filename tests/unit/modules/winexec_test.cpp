// WinExec and LoadModule: result codes, programs with a builtin image and their instances,
// and the files handed to the generic Windows program and the DOS program window.
#include <gtest/gtest.h>

#include "kernel/scheduler.h"
#include "test_modules.h"
#include "win16/modules.h"

namespace {

// Follows WinExec and LoadModule from a command line to what gets started: a task for a program
// with a builtin image, or a request to one of two factories for other Windows programs and DOS
// programs. The factories here record the request and return a chosen result, so a test can see
// which route was taken and that its result comes back. The first fixture keeps tasks for the test
// to run by index; the second, further down, lets the real scheduler run them. Requests and the
// factory result are globals that SetUp sets afresh.
struct Request {
    char factory;  // 'G' generic Windows program, 'D' DOS program window
    session::ProgramRequest request;
};
std::vector<Request> g_requests;
HINSTANCE g_factory_result = 0x6000;

HINSTANCE generic_program(const session::ProgramRequest& r) {
    g_requests.push_back({'G', r});
    return g_factory_result;
}
HINSTANCE dos_program(const session::ProgramRequest& r) {
    g_requests.push_back({'D', r});
    return g_factory_result;
}

class WinExecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testmod::install();
        g_requests.clear();
        // A test changes this to an error code, so it is set back before each test.
        g_factory_result = 0x6000;
        session::set_generic_program_factory(generic_program);
        session::set_dos_program_factory(dos_program);
        fake::add_file("C:\\WINDOWS\\TESTAPP.EXE", session::module_file(testmod::kProgram));
        fake::add_file("C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL", session::module_file(testmod::kLibrary));
    }
    void TearDown() override { testmod::uninstall(); }
};

TEST_F(WinExecTest, ResultCodes) {
    fake::add_file("C:\\README.TXT", {'h', 'i'});
    std::vector<BYTE> damaged = session::module_file(testmod::kProgram);
    // The NE header of the written file is expected at 0x80. If the writer's stub changes in
    // length, these two positions must follow.
    damaged[0x80] = 'P';  // a newer format's signature where NE belongs
    damaged[0x81] = 'E';
    fake::add_file("C:\\WINDOWS\\NEWER.EXE", damaged);
    struct Case {
        const char* command;
        UINT result;
    } cases[] = {
        {"MISSING.EXE", 2},
        {"C:\\NODIR\\TESTAPP.EXE", 3},
        {"C:\\WINDOWS\\NONE.EXE", 2},
        {"C:\\README.TXT", 11},
        {"NEWER", 11},
        {"TESTLIB.DLL", 11},  // a library is not a program
        {"", 2},
        {"   ", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(WinExec(c.command, 1), c.result);
    }
    EXPECT_EQ(WinExec(nullptr, 1), 2);
    // A failed command must leave no trace: neither a kept task nor a call to a factory.
    EXPECT_TRUE(testmod::tasks().started.empty());
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(WinExecTest, ProgramWithImage_StartsItsTaskWithCommandLineAndShow) {
    // Blanks before the name and between name and arguments are dropped, while those at the end
    // stay, so the program receives "one two  ".
    HINSTANCE h = WinExec("  testapp   one two  ", 3);
    ASSERT_GE(h, 32);
    ASSERT_EQ(testmod::tasks().started.size(), 1u);
    EXPECT_EQ(testmod::tasks().started[0].module, "TESTAPP");
    EXPECT_EQ(testmod::tasks().started[0].instance, h);
    // WinExec just stored the body; the call record appears when it runs here.
    testmod::run(0);
    ASSERT_EQ(testmod::program().calls.size(), 1u);
    const testmod::Call& call = testmod::program().calls[0];
    EXPECT_EQ(call.instance, h);
    EXPECT_EQ(call.previous, 0);
    EXPECT_EQ(call.command_line, "one two  ");
    EXPECT_EQ(call.show, 3);
    char path[80];
    EXPECT_EQ(GetModuleFileName(h, path, sizeof path), 0);  // gone with its task
}

TEST_F(WinExecTest, SecondInstance_GetsThePreviousInstance) {
    HINSTANCE first = WinExec("TESTAPP", 1);
    // Naming the program by its full path still finds the loaded module, so this is a second
    // instance and not a second module.
    HINSTANCE second = WinExec("C:\\WINDOWS\\TESTAPP.EXE doc.txt", 1);
    ASSERT_GE(first, 32);
    ASSERT_GE(second, 32);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetModuleUsage(first), 2);
    EXPECT_EQ(GetModuleHandle("TESTAPP"), GetModuleHandle("testapp.exe"));
    // Run in reverse order, so calls[0] belongs to the second instance. Its previous instance is
    // the first one, even though that one's WinMain has not run yet.
    testmod::run(1);
    testmod::run(0);
    ASSERT_EQ(testmod::program().calls.size(), 2u);
    EXPECT_EQ(testmod::program().calls[0].previous, first);
    // The previous instance is settled when WinExec is called, so the first still gets 0 although
    // it runs after the second.
    EXPECT_EQ(testmod::program().calls[1].previous, 0);
    EXPECT_EQ(GetModuleHandle("TESTAPP"), 0);
    // With the first gone, a new start is a first instance again.
    HINSTANCE third = WinExec("TESTAPP", 1);
    // Finished tasks stay in the list, so the third start has index 2.
    testmod::run(2);
    EXPECT_EQ(testmod::program().calls[2].previous, 0);
    EXPECT_GE(third, 32);
}

TEST_F(WinExecTest, TaskThatCannotStart_IsOutOfMemory) {
    // keep_task now returns 0. WinExec must pass on 0, the code for out of memory, and take back
    // the module it had already entered.
    testmod::tasks().fail = true;
    EXPECT_EQ(WinExec("TESTAPP", 1), 0);
    EXPECT_EQ(GetModuleHandle("TESTAPP"), 0);
}

TEST_F(WinExecTest, NeProgramWithoutImage_StartsTheGenericProgramWithItsDescription) {
    session::NeModuleInfo info;
    info.module_name = "CLOCK";
    info.description = "Windows Clock";
    // CLOCK has no registered image, so its file supplies the description and nothing can be run
    // directly.
    fake::add_file("C:\\WINDOWS\\CLOCK.EXE", session::write_ne_file(info));
    EXPECT_EQ(WinExec("clock -x", 7), 0x6000);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].factory, 'G');
    EXPECT_EQ(g_requests[0].request.path, "C:\\WINDOWS\\CLOCK.EXE");
    EXPECT_EQ(g_requests[0].request.description, "Windows Clock");
    // The arguments come without the program name, which the request carries separately as a full
    // path.
    EXPECT_EQ(g_requests[0].request.arguments, "-x");
    EXPECT_EQ(g_requests[0].request.show, 7);
    g_factory_result = 8;  // the factory's error code comes back unchanged
    EXPECT_EQ(WinExec("clock", 1), 8);
}

TEST_F(WinExecTest, DosPrograms_StartTheDosProgramWindow) {
    // A bare MZ header is recognised as a DOS program by its content.
    std::vector<BYTE> mz(64, 0);
    mz[0] = 'M';
    mz[1] = 'Z';
    fake::add_file("C:\\DOS\\EDIT.EXE", mz);
    // This file has no MZ signature, so the extension decides; README.TXT, equally without one, is
    // refused with 11 above.
    fake::add_file("C:\\DOS\\MORE.COM", {0xCD, 0x20});
    fake::add_file("C:\\AUTOEXEC.BAT", {'@'});
    fake::add_file("C:\\WINDOWS\\DOSPRMPT.PIF", {0});
    const char* commands[] = {"C:\\DOS\\EDIT.EXE file", "C:\\DOS\\MORE.COM", "C:\\AUTOEXEC.BAT",
                              "DOSPRMPT.PIF"};
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        // Cleared for each command so that the size check counts one request. After the loop the
        // entry left over is that of the last command, the PIF file.
        g_requests.clear();
        EXPECT_EQ(WinExec(command, 1), 0x6000);
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].factory, 'D');
    }
    EXPECT_EQ(g_requests[0].request.path, "C:\\WINDOWS\\DOSPRMPT.PIF");
    EXPECT_TRUE(testmod::tasks().started.empty());
}

TEST_F(WinExecTest, StandInFactories_StartATaskThatEndsAtOnce) {
    // Null takes the recording factories out, and the loader's own default then starts a task
    // through the task starter.
    session::set_generic_program_factory(nullptr);
    session::set_dos_program_factory(nullptr);
    fake::add_file("C:\\DOS\\MORE.COM", {0xCD, 0x20});
    session::NeModuleInfo info;
    info.module_name = "CLOCK";
    info.description = "Clock";
    fake::add_file("C:\\WINDOWS\\CLOCK.EXE", session::write_ne_file(info));
    HINSTANCE dos = WinExec("C:\\DOS\\MORE.COM", 1);
    HINSTANCE generic = WinExec("CLOCK", 1);
    EXPECT_GE(dos, 32);
    EXPECT_GE(generic, 32);
    EXPECT_NE(dos, generic);
    ASSERT_EQ(testmod::tasks().started.size(), 2u);
    EXPECT_EQ(testmod::tasks().started[0].instance, dos);
    EXPECT_EQ(testmod::tasks().started[1].instance, generic);
    // The body returns without a window or further input; otherwise the join inside run would not
    // come back.
    testmod::run(0);
    testmod::run(1);
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(WinExecTest, LoadModule_TakesCommandLineAndShowFromTheParameterBlock) {
    // Laid out like a DOS command tail: a length byte, the text and a carriage return. The length
    // 9 counts the blank and the eight characters of file.txt; the program gets the text without
    // the leading blank.
    char tail[] = "\x09 file.txt\r";
    // The first word is 2 by convention and the second is the show value, so the program must see
    // 6.
    UINT show[2] = {2, 6};
    LOADPARMS params{0, tail, show, nullptr};
    HINSTANCE h = LoadModule("TESTAPP.EXE", &params);
    ASSERT_GE(h, 32);
    testmod::run(0);
    ASSERT_EQ(testmod::program().calls.size(), 1u);
    EXPECT_EQ(testmod::program().calls[0].command_line, "file.txt");
    EXPECT_EQ(testmod::program().calls[0].show, 6);

    // Without a parameter block the command line is empty and the show value is 1.
    EXPECT_GE(LoadModule("TESTAPP", nullptr), 32);
    testmod::run(1);
    EXPECT_EQ(testmod::program().calls[1].command_line, "");
    EXPECT_EQ(testmod::program().calls[1].show, 1);
    EXPECT_EQ(LoadModule("NOPE.EXE", nullptr), 2);
}

}  // namespace

namespace {

// With the scheduler's own task starter: programs run as tasks of their module.
class WinExecScheduled : public ::testing::Test {
  protected:
    void SetUp() override {
        testmod::install();
        // Must follow testmod::install, which sets the starter that merely keeps tasks; null
        // switches back to the scheduler's own.
        session::set_task_starter(nullptr);
        session::scheduler::reset();
        fake::add_file("C:\\WINDOWS\\TESTAPP.EXE", session::module_file(testmod::kProgram));
        fake::add_file("C:\\WINDOWS\\CHILD.EXE", session::module_file(kChild));
        session::register_module_image(&kChild);
        order().clear();
    }
    void TearDown() override {
        // The scheduler is shut down first, while the images its tasks run are still registered.
        session::scheduler::shutdown();
        session::unregister_module_image("CHILD");
        testmod::uninstall();
    }

    // Shared by child_main and the lambda in the test. It is static because child_main goes into
    // the image as a plain function pointer and has no fixture object.
    static std::vector<std::string>& order() {
        static std::vector<std::string> o;
        return o;
    }
    static int child_main(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
        order().push_back(std::string("child ") + command_line);
        return 0;
    }
    // The image is registered by address, so it needs static storage. The last entry says that
    // this program has no instance data.
    static constexpr session::ModuleImage kChild = {"CHILD",
                                                    session::ModuleKind::Program,
                                                    "Child program",
                                                    0x030A,
                                                    child_main,
                                                    nullptr,
                                                    nullptr,
                                                    nullptr,
                                                    0,
                                                    nullptr,
                                                    {nullptr, 0}};
};

TEST_F(WinExecScheduled, ProgramRunsAsATaskOfItsModule) {
    HTASK task = 0;
    HINSTANCE task_instance = 0, running = 0;
    testmod::program().in_main = [&](HINSTANCE, HINSTANCE) {
        // These values are read inside WinMain because they describe the running task; once it has
        // ended, the module is gone.
        task = session::scheduler::current();
        task_instance = session::scheduler::instance_of(task);
        running = session::running_instance();
    };
    HINSTANCE h = WinExec("TESTAPP one", 1);
    ASSERT_GE(h, 32);
    EXPECT_TRUE(testmod::program().calls.empty());  // runs when the host lets tasks run
    // The program runs here, on the scheduler, and the variables captured above are filled in when
    // this returns.
    session::scheduler::run_until_idle();
    ASSERT_EQ(testmod::program().calls.size(), 1u);
    EXPECT_NE(task, 0);
    EXPECT_EQ(task_instance, h);
    EXPECT_EQ(running, h);
    EXPECT_EQ(GetModuleHandle("TESTAPP"), 0);  // its task has ended
}

TEST_F(WinExecScheduled, WinExecFromATask_LetsTheNewProgramRunFirst) {
    testmod::program().in_main = [](HINSTANCE, HINSTANCE) {
        order().push_back("parent before");
        // The scheduler switches to the new task inside this call, so the child records its line
        // before WinExec returns to the parent.
        EXPECT_GE(WinExec("CHILD.EXE file.txt", 1), 32);
        order().push_back("parent after");
    };
    ASSERT_GE(WinExec("TESTAPP", 1), 32);
    session::scheduler::run_until_idle();
    // If WinExec returned before the child had run, "parent after" would stand ahead of the
    // child's line.
    EXPECT_EQ(order(),
              (std::vector<std::string>{"parent before", "child file.txt", "parent after"}));
}

}  // namespace
