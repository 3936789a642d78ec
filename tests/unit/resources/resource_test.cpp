// The resource functions of a module instance: FindResource by name and number, loading and
// freeing, SizeofResource, and LoadString's cutting rule, on the compiled sample script.
#include "kernel/resource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/memory.h"
#include "sample_ids.h"
#include "win16/kernel.h"
#include "win16/resource.h"

// The compiled sample script; its entries are also read directly to check what the functions
// return.
extern const session::ResourceTable sample_resources;

namespace {

// SetUp registers resources for this instance. The other one has none until a test registers it.
constexpr HINSTANCE kInstance = 0x0123;
constexpr HINSTANCE kOtherInstance = 0x0456;

class Resources : public ::testing::Test {
  protected:
    void SetUp() override { session::register_module_resources(kInstance, &sample_resources); }
    // Also clears injected allocation failures, so a test that stops early cannot make later ones
    // run out of memory.
    void TearDown() override {
        session::reset_resources();
        session::reset_memory_faults();
    }

    // Looks a named entry up in the table itself, independently of FindResource. The match is
    // case-sensitive, the null check keeps strcmp away from entries without a name, and the result
    // is null if nothing fits.
    const session::ResourceEntry* entry(WORD type, const char* name) {
        for (std::size_t i = 0; i < sample_resources.count; ++i) {
            const auto& e = sample_resources.entries[i];
            if (e.type.number == type && e.name.name && std::strcmp(e.name.name, name) == 0)
                return &e;
        }
        return nullptr;
    }
};

struct FindCase {
    const char* label;
    LPCSTR name;
    LPCSTR type;
    bool found;
};

TEST_F(Resources, FindResource_ByNameAndNumber) {
    // Strings are stored sixteen to a block, with blocks numbered from 1, so IDS_LONG = 17 lies in
    // block 17 / 16 + 1 = 2. Text after # is read as a number, for types as well as names; "200"
    // without it is an ordinary name.
    const FindCase cases[] = {
        {"name", "SMALL", RT_DIALOG, true},
        {"name in lower case", "small", RT_DIALOG, true},
        {"name with a leading space", " Vantrell", RT_MENU, true},
        {"name without its space", "VANTRELL", RT_MENU, false},
        {"number", MAKEINTRESOURCE(IDD_NUMBERED), RT_DIALOG, true},
        {"number as #text", "#200", RT_DIALOG, true},
        {"numbered bitmap", MAKEINTRESOURCE(IDB_NUMBERED), RT_BITMAP, true},
        {"string block by number", MAKEINTRESOURCE(IDS_LONG / 16 + 1), RT_STRING, true},
        {"type by #text", "SMALLKEYS", "#9", true},
        {"wrong type", "SMALL", RT_MENU, false},
        {"unknown name", "NOSUCH", RT_DIALOG, false},
        {"unknown number", MAKEINTRESOURCE(201), RT_DIALOG, false},
        {"name is not the number", "200", RT_DIALOG, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FindResource(kInstance, c.name, c.type) != 0, c.found);
    }
}

TEST_F(Resources, FindResource_InvalidArgumentsAndOtherInstances) {
    EXPECT_EQ(FindResource(kOtherInstance, "SMALL", RT_DIALOG), 0);
    EXPECT_EQ(FindResource(kInstance, nullptr, RT_DIALOG), 0);
    EXPECT_EQ(FindResource(kInstance, "SMALL", nullptr), 0);
    // Finding the same resource twice gives the same handle, even with the name in another case.
    HRSRC first = FindResource(kInstance, "SMALL", RT_DIALOG);
    EXPECT_EQ(FindResource(kInstance, "small", RT_DIALOG), first);

    // Both instances now share one table, yet their handles differ, and a handle found for one is
    // refused when used with the other.
    session::register_module_resources(kOtherInstance, &sample_resources);
    HRSRC other = FindResource(kOtherInstance, "SMALL", RT_DIALOG);
    EXPECT_NE(other, 0);
    EXPECT_NE(other, first);
    EXPECT_EQ(LoadResource(kInstance, other), 0);
    EXPECT_EQ(SizeofResource(kInstance, other), 0u);
}

TEST_F(Resources, LoadResource_GivesTheBytes_SharedUntilTheLastFree) {
    // 5 is the number behind RT_DIALOG.
    const session::ResourceEntry* small = entry(5, "SMALL");
    ASSERT_NE(small, nullptr);
    // The baseline for the block counts below, which show when the memory is really released.
    std::size_t blocks = session::global_block_count();
    HRSRC r = FindResource(kInstance, "SMALL", RT_DIALOG);
    EXPECT_EQ(SizeofResource(kInstance, r), small->size);

    HGLOBAL h = LoadResource(kInstance, r);
    ASSERT_NE(h, 0);
    // A second load returns the same block and counts one more use, so two frees are needed.
    EXPECT_EQ(LoadResource(kInstance, r), h);
    const void* p = LockResource(h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, small->data, small->size), 0);
    UnlockResource(h);

    EXPECT_EQ(FreeResource(h), FALSE);
    EXPECT_EQ(session::global_block_count(), blocks + 1);  // still used once
    EXPECT_EQ(FreeResource(h), FALSE);
    EXPECT_EQ(session::global_block_count(), blocks);
    // FreeResource answers FALSE for success; TRUE here means the handle was already gone.
    EXPECT_EQ(FreeResource(h), TRUE);
}

TEST_F(Resources, LoadResource_FailsOnInvalidHandlesAndWithoutMemory) {
    EXPECT_EQ(LoadResource(kInstance, 0), 0);
    EXPECT_EQ(LoadResource(kInstance, 0x7777), 0);
    EXPECT_EQ(SizeofResource(kInstance, 0x7777), 0u);
    EXPECT_EQ(LockResource(0), nullptr);
    EXPECT_EQ(FreeResource(0), TRUE);

    // The handle is found before the fault is set, so the failure is LoadResource's own. The
    // failed load must leave the handle usable, as the retry shows.
    HRSRC r = FindResource(kInstance, "SMALLMENU", RT_MENU);
    session::fail_nth_allocation(1);
    EXPECT_EQ(LoadResource(kInstance, r), 0);
    session::reset_memory_faults();
    EXPECT_NE(LoadResource(kInstance, r), 0);
}

TEST_F(Resources, Reregistering_ForgetsOldHandlesAndFreesLoadedMemory) {
    std::size_t blocks = session::global_block_count();
    HRSRC r = FindResource(kInstance, "SMALL", RT_DIALOG);
    ASSERT_NE(LoadResource(kInstance, r), 0);
    // Registering null removes the instance's table. The block loaded above is freed although
    // FreeResource was not called, and r stops being valid.
    session::register_module_resources(kInstance, nullptr);
    EXPECT_EQ(session::module_resources(kInstance), nullptr);
    EXPECT_EQ(session::global_block_count(), blocks);
    EXPECT_EQ(LoadResource(kInstance, r), 0);
    EXPECT_EQ(FindResource(kInstance, "SMALL", RT_DIALOG), 0);
    char buffer[8];
    EXPECT_EQ(LoadString(kInstance, IDS_GREETING, buffer, sizeof buffer), 0);
}

// One call of LoadString: the size passed includes room for the NUL, the expected result does not
// count it.
struct LoadStringCase {
    const char* label;
    UINT id;
    int buffer_size;
    int result;
    const char* text;
};

TEST_F(Resources, LoadString_CopiesCutsAndTerminates) {
    // The greeting has 14 characters, so 15 bytes hold it whole and 14 bytes keep 13. Id 5 falls
    // in block 1, which exists but has no text there; id 1000 would need block 63, which does not
    // exist. Both give an empty string.
    const LoadStringCase cases[] = {
        {"fits", IDS_GREETING, 64, 14, "Hello, \"world\""},
        {"exactly fits with its NUL", IDS_GREETING, 15, 14, "Hello, \"world\""},
        {"one short: cut", IDS_GREETING, 14, 13, "Hello, \"world"},
        {"cut hard", IDS_GREETING, 4, 3, "Hel"},
        {"room only for the NUL", IDS_GREETING, 1, 0, ""},
        {"escapes", IDS_TABBED, 64, 21, "Name:\tValue\nNext line"},
        {"second block", IDS_LONG, 64, 28, "A string in the second block"},
        {"empty string", IDS_EMPTY, 64, 0, ""},
        {"unused id in a block", 5, 64, 0, ""},
        {"no such block", 1000, 64, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        char buffer[64];
        // The filler exposes a missing terminator as well as writes beyond the given size.
        std::memset(buffer, 'X', sizeof buffer);
        EXPECT_EQ(LoadString(kInstance, c.id, buffer, c.buffer_size), c.result);
        EXPECT_STREQ(buffer, c.text);
        // With size 64 the checked index would lie outside the array.
        if (c.buffer_size < 64) {
            EXPECT_EQ(buffer[c.buffer_size], 'X');  // nothing past the buffer
        }
    }
}

// With size 0 not even the NUL is written, as there is no room for it.
TEST_F(Resources, LoadString_WithoutABuffer) {
    char buffer[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(LoadString(kInstance, IDS_GREETING, buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(LoadString(kInstance, IDS_GREETING, nullptr, 10), 0);
    EXPECT_EQ(LoadString(kOtherInstance, IDS_GREETING, buffer, 4), 0);
}

}  // namespace
