// LoadLibrary, FreeLibrary, GetModuleHandle, GetModuleUsage, GetModuleFileName, GetProcAddress
// and GetInstanceData over the module table.
#include "kernel/module_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <semaphore>

#include "kernel/memory.h"
#include "test_modules.h"
#include "win16/kernel.h"
#include "win16/modules.h"

namespace {

// Drives the Windows module calls against a table filled from the test library and test program.
// SetUp installs fresh state and writes both images as files: the library into the system
// directory, where a plain name finds it, and the program into C:\APPS, which needs a full path.
// Loading reads the file and joins it to the registered image, whose counters show when LibMain
// and WEP ran. WinExec merely keeps a task here, so a test must call testmod::run, or start a
// thread itself, before WinMain executes.
class Modules : public ::testing::Test {
  protected:
    void SetUp() override {
        testmod::install();
        fake::add_file("C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL", session::module_file(testmod::kLibrary));
        fake::add_file("C:\\APPS\\TESTAPP.EXE", session::module_file(testmod::kProgram));
    }
    void TearDown() override { testmod::uninstall(); }
};

TEST_F(Modules, LoadLibrary_CallsLibMainOnceAndSharesTheModule) {
    HINSTANCE h = LoadLibrary("TESTLIB.DLL");
    // Results below 32 are error codes, so a value of 32 or more is a real instance handle.
    ASSERT_GE(h, 32);
    EXPECT_EQ(testmod::library().lib_mains, 1);
    EXPECT_EQ(GetModuleUsage(h), 1);
    // Already loaded: found by module name even where no file is.
    EXPECT_EQ(LoadLibrary("C:\\ELSEWHERE\\testlib.dll"), h);
    // This third load raises the usage count to 3 without running LibMain again, so three
    // FreeLibrary calls are needed below.
    EXPECT_EQ(LoadLibrary("TESTLIB"), h);
    EXPECT_EQ(GetModuleUsage(h), 3);
    EXPECT_EQ(testmod::library().lib_mains, 1);

    // Two of the three frees just count down from 3 to 1. WEP must wait for the last one, which
    // also takes the module out of the table.
    FreeLibrary(h);
    FreeLibrary(h);
    EXPECT_EQ(GetModuleUsage(h), 1);
    EXPECT_EQ(testmod::library().weps, 0);
    FreeLibrary(h);
    EXPECT_EQ(testmod::library().weps, 1);
    EXPECT_EQ(GetModuleUsage(h), 0);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), 0);
    EXPECT_EQ(GetProcAddress(h, "ADD"), 0u);
    FreeLibrary(h);  // a stale handle does nothing
    EXPECT_EQ(testmod::library().weps, 1);

    EXPECT_GE(LoadLibrary("TESTLIB.DLL"), 32);
    // Once unloaded, the library starts afresh, so LibMain runs a second time.
    EXPECT_EQ(testmod::library().lib_mains, 2);
}

TEST_F(Modules, LoadLibrary_ErrorsAsWindowsReportsThem) {
    fake::add_file("C:\\WINDOWS\\SYSTEM\\NOTES.DLL", {'h', 'e', 'l', 'l', 'o'});
    std::vector<BYTE> damaged = session::module_file(testmod::kLibrary);
    // One missing byte at the end is enough for the reader to call the file damaged.
    damaged.resize(damaged.size() - 1);
    fake::add_file("C:\\WINDOWS\\SYSTEM\\DAMAGED.DLL", damaged);
    // A bare 64-byte MZ header with no new header behind it is a DOS program. WinExec would hand
    // it to the DOS window, but LoadLibrary refuses it.
    std::vector<BYTE> dos(64, 0);
    dos[0] = 'M';
    dos[1] = 'Z';
    fake::add_file("C:\\WINDOWS\\SYSTEM\\DOSPROG.DLL", dos);
    struct Case {
        const char* name;
        // 2 is file not found, 3 is path not found and 11 is an invalid executable file.
        HINSTANCE result;
    } cases[] = {
        {"MISSING.DLL", 2},
        {"C:\\NODIR\\TESTLIB.DLL", 3},
        {"NOTES.DLL", 11},
        {"DAMAGED.DLL", 11},
        {"DOSPROG.DLL", 11},
        {"C:\\APPS\\TESTAPP.EXE", 11},  // a program is not a library
        {"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadLibrary(c.name), c.result);
    }
    // A null name gives the same result as an empty one.
    EXPECT_EQ(LoadLibrary(nullptr), 2);
    EXPECT_EQ(testmod::library().lib_mains, 0);
}

TEST_F(Modules, LoadLibrary_FailingLibMainLeavesNothingLoaded) {
    // LibMain still runs and is counted, but its FALSE makes LoadLibrary return 0 and drop the
    // module. The second attempt therefore brings the count to 2.
    testmod::library().lib_main_result = FALSE;
    EXPECT_EQ(LoadLibrary("TESTLIB.DLL"), 0);
    EXPECT_EQ(GetModuleHandle("TESTLIB"), 0);
    testmod::library().lib_main_result = TRUE;
    EXPECT_GE(LoadLibrary("TESTLIB.DLL"), 32);
    EXPECT_EQ(testmod::library().lib_mains, 2);
}

TEST_F(Modules, LoadLibrary_WithoutBuiltinImageLoadsButBindsNothing) {
    session::NeModuleInfo info;
    info.module_name = "FOREIGN";
    info.description = "A library nobody built in";
    info.is_library = true;
    info.exports = {{1, "ENTRY"}};
    // The file is valid, but no image named FOREIGN is registered, so there is no code behind its
    // exports.
    fake::add_file("C:\\WINDOWS\\FOREIGN.DLL", session::write_ne_file(info));
    HINSTANCE h = LoadLibrary("FOREIGN.DLL");
    ASSERT_GE(h, 32);
    EXPECT_EQ(GetModuleHandle("FOREIGN"), GetModuleHandle("foreign.dll"));
    // The file does list ENTRY as ordinal 1, yet neither the name nor the number can give an
    // address without an image.
    EXPECT_EQ(GetProcAddress(h, "ENTRY"), 0u);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(1)), 0u);
}

TEST_F(Modules, LoadLibrary_SearchesTheRunningProgramsDirectory) {
    // With the system copy gone, the library exists just beside the program, in a directory that
    // the plain search does not visit.
    fake::drives().files.erase("C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL");
    fake::add_file("C:\\APPS\\TESTLIB.DLL", session::module_file(testmod::kLibrary));
    EXPECT_EQ(LoadLibrary("TESTLIB.DLL"), 2);  // not from outside the program
    HINSTANCE loaded = 0;
    // This runs inside the task's WinMain, where the running program's directory joins the search.
    // The result is handed out through the captured variable.
    testmod::program().in_main = [&](HINSTANCE, HINSTANCE) { loaded = LoadLibrary("TESTLIB.DLL"); };
    ASSERT_GE(WinExec("C:\\APPS\\TESTAPP.EXE", 1), 32);
    // WinMain runs and ends here, so loaded is set when this returns.
    testmod::run(0);
    EXPECT_GE(loaded, 32);
}

TEST_F(Modules, GetProcAddress_ByOrdinalAndByName) {
    // Replaces the file from SetUp with one lacking ordinal 3, while the image still has HIDDEN
    // there. The misses below show that an export must be in the file as well as in the image.
    fake::add_file("C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL",
                   testmod::file_without_ordinal(testmod::kLibrary, 3));
    HINSTANCE h = LoadLibrary("TESTLIB.DLL");
    ASSERT_GE(h, 32);
    HMODULE module = GetModuleHandle("TESTLIB");
    ASSERT_NE(module, 0);

    FARPROC add = GetProcAddress(h, MAKEINTRESOURCE(1));
    ASSERT_NE(add, 0u);
    // A FARPROC is a number here and cannot be called directly; proc_pointer gives back the
    // function pointer, whose type the caller must state correctly.
    EXPECT_EQ(session::proc_pointer<int (*)(int, int)>(add)(2, 3), 5);
    session::ProcEntry entry{};
    ASSERT_TRUE(session::resolve_proc(add, entry));
    EXPECT_EQ(entry.kind, session::ProcKind::Export);

    EXPECT_EQ(GetProcAddress(h, "ADD"), add);
    EXPECT_EQ(GetProcAddress(module, "add"), add);  // the module handle works too
    // Ordinal 2 has no name in the export table, so the number is the way to reach it.
    FARPROC five = GetProcAddress(h, MAKEINTRESOURCE(2));
    ASSERT_NE(five, 0u);
    EXPECT_EQ(session::proc_pointer<int (*)()>(five)(), 5);

    struct Miss {
        const char* what;
        LPCSTR name;
    } misses[] = {
        {"unknown name", "SUBTRACT"},       {"ordinal not in the file", MAKEINTRESOURCE(3)},
        {"name not in the file", "HIDDEN"}, {"no such ordinal", MAKEINTRESOURCE(9)},
        {"ordinal 0", MAKEINTRESOURCE(0)},  {"prefix of a name", "AD"},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.what);
        EXPECT_EQ(GetProcAddress(h, m.name), 0u);
    }
    EXPECT_EQ(GetProcAddress(0x1234, "ADD"), 0u);
    EXPECT_EQ(GetProcAddress(h, nullptr), 0u);
}

TEST_F(Modules, GetModuleHandleAndFileName_ByNameOrPath) {
    HINSTANCE h = LoadLibrary("testlib");
    ASSERT_GE(h, 32);
    HMODULE module = GetModuleHandle("TESTLIB");
    EXPECT_NE(module, 0);
    // Module and instance handles are different values, but GetModuleUsage, GetModuleFileName and
    // GetProcAddress accept both.
    EXPECT_NE(module, h);
    EXPECT_EQ(GetModuleHandle("testlib.dll"), module);
    EXPECT_EQ(GetModuleHandle("C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL"), module);
    EXPECT_EQ(GetModuleHandle("TESTLIBX"), 0);
    EXPECT_EQ(GetModuleUsage(module), 1);

    char path[80];
    EXPECT_EQ(GetModuleFileName(h, path, sizeof path), 29);
    EXPECT_STREQ(path, "C:\\WINDOWS\\SYSTEM\\TESTLIB.DLL");
    // A buffer of 8 holds 7 characters and the terminator, so the path is cut and the cut length
    // is returned.
    EXPECT_EQ(GetModuleFileName(module, path, 8), 7);
    EXPECT_STREQ(path, "C:\\WIND");
    EXPECT_EQ(GetModuleFileName(0x4321, path, sizeof path), 0);
}

TEST_F(Modules, SystemModules_AreAlwaysLoadedAndNeverFreed) {
    for (const char* name : {"KERNEL", "USER", "GDI"}) {
        SCOPED_TRACE(name);
        HMODULE module = GetModuleHandle(name);
        ASSERT_NE(module, 0);
        // Two frees would bring an ordinary module with a count of 1 to its end; here the handle
        // and a usage of at least 1 must remain.
        FreeLibrary(module);
        FreeLibrary(module);
        EXPECT_EQ(GetModuleHandle(name), module);
        EXPECT_GE(GetModuleUsage(module), 1);
    }
    char path[80];
    GetModuleFileName(GetModuleHandle("USER"), path, sizeof path);
    EXPECT_STREQ(path, "C:\\WINDOWS\\SYSTEM\\USER.EXE");
    // The drives hold no GDI.EXE, so this succeeds through the loaded module and not through a
    // file.
    EXPECT_GE(LoadLibrary("GDI.EXE"), 32);
}

TEST_F(Modules, ModuleImages_AreListedAndMakeTheirFiles) {
    std::vector<std::string> names;
    session::for_each_module_image(
        [&](const session::ModuleImage& image) { names.push_back(image.name); });
    // The library was registered first, so this order is not the order of registration.
    EXPECT_EQ(names, (std::vector<std::string>{"TESTAPP", "TESTLIB"}));
    session::NeModuleInfo info;
    std::vector<BYTE> file = session::module_file(testmod::kProgram);
    ASSERT_EQ(session::read_ne_file(file.data(), file.size(), info), session::ExeKind::Segmented);
    EXPECT_EQ(info.module_name, "TESTAPP");
    EXPECT_EQ(info.description, "Test program");
    EXPECT_FALSE(info.is_library);
    // The lookup ignores case and returns the registered image itself, not a copy.
    EXPECT_EQ(session::find_module_image("testapp"), &testmod::kProgram);
    session::unregister_module_image("testapp");
    EXPECT_EQ(session::find_module_image("TESTAPP"), nullptr);
}

TEST_F(Modules, GetHeapSpaces_UserAndGdiFollowTheFreeResources) {
    session::set_free_resources(60, 45);
    // The low word is the free space and the high word the size, so 30 free of 50 gives 60. A size
    // of 0, as for an unknown handle, gives 0 instead of a division by zero.
    auto percent = [](DWORD spaces) {
        return HIWORD(spaces) == 0 ? 0u : unsigned(DWORD(LOWORD(spaces)) * 100 / HIWORD(spaces));
    };
    // The first argument of set_free_resources is the GDI share and the second the USER share.
    EXPECT_EQ(percent(GetHeapSpaces(GetModuleHandle("GDI"))), 60u);
    EXPECT_EQ(percent(GetHeapSpaces(GetModuleHandle("USER"))), 45u);
    session::set_free_resources(100, 1);
    EXPECT_EQ(percent(GetHeapSpaces(GetModuleHandle("GDI"))), 100u);
    EXPECT_EQ(percent(GetHeapSpaces(GetModuleHandle("USER"))), 1u);

    HINSTANCE library = LoadLibrary("TESTLIB.DLL");
    DWORD spaces = GetHeapSpaces(library);
    EXPECT_EQ(LOWORD(spaces), HIWORD(spaces));  // an unused local heap is all free
    EXPECT_GT(HIWORD(spaces), 0);
    EXPECT_EQ(GetHeapSpaces(0x4321), 0u);
}

TEST_F(Modules, GetInstanceData_CopiesFromTheOtherInstanceAtTheSameOffset) {
    // Instance data is thread-local and ends with its thread. The semaphores keep the first
    // instance alive, with its data filled in, until the second has copied from it.
    std::binary_semaphore first_ready{0}, first_may_end{0};
    std::string copied;
    int copied_count = -1;
    testmod::program().in_main = [&](HINSTANCE, HINSTANCE previous) {
        testmod::AppData& mine = testmod::t_app_data;
        if (previous == 0) {
            std::strcpy(mine.pending, "first");
            mine.number = 11;
            first_ready.release();
            first_may_end.acquire();
        } else {
            std::strcpy(mine.pending, "second");
            // The pointer serves twice: its offset within the caller's own data selects the source
            // in the previous instance, and it is also the destination. So "second" is overwritten
            // by "first".
            copied_count = GetInstanceData(previous, reinterpret_cast<BYTE*>(mine.pending),
                                           sizeof mine.pending);
            copied = mine.pending;
            // Outside the instance data, or running over its end, copies nothing.
            BYTE outside[4];
            // A local array is not part of the instance data, so no offset can be worked out for
            // it.
            EXPECT_EQ(GetInstanceData(previous, outside, 4), 0);
            // number begins inside the data, but 64 bytes from there run past the end of the
            // structure; nothing is copied, not even the part that would fit.
            EXPECT_EQ(GetInstanceData(previous, reinterpret_cast<BYTE*>(&mine.number), 64), 0);
        }
    };
    ASSERT_GE(WinExec("C:\\APPS\\TESTAPP.EXE", 1), 32);
    ASSERT_GE(WinExec("C:\\APPS\\TESTAPP.EXE", 1), 32);
    // testmod::run would wait for the end of the first instance, which is blocked until the second
    // has finished. It therefore gets a thread of its own that is joined last.
    std::thread first(testmod::tasks().started[0].body);
    first_ready.acquire();
    testmod::run(1);
    first_may_end.release();
    first.join();
    EXPECT_EQ(copied_count, int(sizeof testmod::AppData::pending));
    EXPECT_EQ(copied, "first");
    // Outside a running program there is no own data to copy into.
    BYTE buffer[4];
    EXPECT_EQ(GetInstanceData(testmod::tasks().started[0].instance, buffer, 4), 0);
}

TEST_F(Modules, EndedInstance_FreesItsMemory_SharedBlocksGoWithTheModule) {
    session::reset_memory();
    std::vector<HGLOBAL> own, shared;
    testmod::program().in_main = [&](HINSTANCE, HINSTANCE) {
        own.push_back(GlobalAlloc(GMEM_MOVEABLE, 100));
        // GMEM_SHARE makes the block belong to the module instead of the instance that allocated
        // it, so it outlives that instance.
        shared.push_back(GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 100));
        LocalAlloc(LMEM_FIXED, 10);
    };
    HINSTANCE first = WinExec("C:\\APPS\\TESTAPP.EXE", 1);
    HINSTANCE second = WinExec("C:\\APPS\\TESTAPP.EXE", 1);
    ASSERT_GE(first, 32);
    ASSERT_GE(second, 32);
    testmod::run(0);
    EXPECT_EQ(GlobalSize(own[0]), 0u);
    EXPECT_EQ(GlobalSize(shared[0]), 100u);  // the module is still loaded
    EXPECT_EQ(session::local_block_count(first), 0u);
    EXPECT_NE(GetModuleHandle("TESTAPP"), 0);
    // This ends the last instance and with it the module, so the shared blocks of both instances
    // go now, including the one from the first.
    testmod::run(1);
    EXPECT_EQ(GlobalSize(own[1]), 0u);
    EXPECT_EQ(GlobalSize(shared[0]), 0u);
    EXPECT_EQ(GlobalSize(shared[1]), 0u);
    EXPECT_EQ(GetModuleHandle("TESTAPP"), 0);
    EXPECT_EQ(GetModuleUsage(first), 0);
    session::reset_memory();
}

}  // namespace
