// Atom tables: reference counts, case-insensitive names, integer atoms, local tables per
// instance and the global table.
#include "kernel/atom.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/memory.h"
#include "win16/kernel.h"

namespace {

// The instance that the local atom calls act for, reported through test_instance. A test changes
// this value to play another program.
HINSTANCE g_instance = 0;
HINSTANCE test_instance() {
    return g_instance;
}

class Atoms : public ::testing::Test {
  protected:
    // Atoms outlive a single test, so the tables are emptied on both sides of it, and TearDown
    // also removes the provider so that later tests do not get this file's instance.
    void SetUp() override {
        session::reset_atoms();
        g_instance = 1;
        session::set_current_instance_provider(&test_instance);
    }
    void TearDown() override {
        session::reset_atoms();
        session::set_current_instance_provider(nullptr);
    }
};

std::string name_of(ATOM atom, bool global) {
    char buffer[300] = "unchanged";
    UINT n = global ? GlobalGetAtomName(atom, buffer, sizeof buffer)
                    : GetAtomName(atom, buffer, sizeof buffer);
    return n == 0 ? std::string("<none>") : std::string(buffer);
}

TEST_F(Atoms, Add_SameNameInAnyCaseGivesSameAtomAndKeepsFirstSpelling) {
    ATOM a = GlobalAddAtom("Progman");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(GlobalAddAtom("PROGMAN"), a);
    EXPECT_EQ(GlobalFindAtom("progman"), a);
    EXPECT_EQ(name_of(a, true), "Progman");
    EXPECT_NE(GlobalAddAtom("Other"), a);
}

TEST_F(Atoms, Delete_RemovesAtomAfterLastReference) {
    ATOM a = GlobalAddAtom("System");
    GlobalAddAtom("system");
    // Two adds make two references, even in different case. The first delete only lowers the
    // count; the second removes the name. Delete answers 0 for success and the atom itself for
    // failure.
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("System"), a);
    EXPECT_EQ(GlobalDeleteAtom(a), 0);
    EXPECT_EQ(GlobalFindAtom("System"), 0);
    EXPECT_EQ(name_of(a, true), "<none>");
    EXPECT_EQ(GlobalDeleteAtom(a), a);  // no longer there
}

TEST_F(Atoms, IntegerAtoms_StandForThemselves) {
    struct Case {
        LPCSTR name;
        ATOM atom;
    } cases[] = {
        {"#123", 123}, {MAKEINTATOM(7), 7},      {"#49151", 0xBFFF}, {"#0", 0},
        {"#49152", 0}, {MAKEINTATOM(0xC000), 0}, {"#999999", 0},     {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atom);
        EXPECT_EQ(AddAtom(c.name), c.atom);
        EXPECT_EQ(GlobalAddAtom(c.name), c.atom);
        EXPECT_EQ(GlobalFindAtom(c.name), c.atom);
    }
    EXPECT_EQ(name_of(123, true), "#123");
    EXPECT_EQ(name_of(123, false), "#123");
    // Integer atoms have no reference count: the delete succeeds, yet the atom can still be found.
    EXPECT_EQ(GlobalDeleteAtom(123), 0);
    EXPECT_EQ(GlobalFindAtom("#123"), 123);
    // "#" followed by something else is an ordinary string.
    EXPECT_GE(GlobalAddAtom("#12a"), 0xC000);
}

TEST_F(Atoms, LocalTables_AreSeparatePerInstanceAndFromTheGlobalOne) {
    ATOM local = AddAtom("Name");
    EXPECT_EQ(FindAtom("NAME"), local);
    EXPECT_EQ(GlobalFindAtom("Name"), 0);
    // Switching the instance selects another local table, where the same atom value has no name.
    // Switching back finds the first table untouched until its instance is freed.
    g_instance = 2;
    EXPECT_EQ(FindAtom("Name"), 0);
    EXPECT_EQ(name_of(local, false), "<none>");
    g_instance = 1;
    EXPECT_EQ(name_of(local, false), "Name");
    session::free_instance_atoms(1);
    EXPECT_EQ(FindAtom("Name"), 0);
}

TEST_F(Atoms, GetAtomName_TruncatesToTheBuffer) {
    ATOM a = GlobalAddAtom("LongerName");
    char buffer[5];
    // Five bytes hold four characters and the terminator, and the returned count leaves the
    // terminator out.
    EXPECT_EQ(GlobalGetAtomName(a, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Long");
    EXPECT_EQ(GlobalGetAtomName(a, buffer, 0), 0);
    EXPECT_EQ(GlobalGetAtomName(0, buffer, sizeof buffer), 0);
}

// The longest name is accepted and one character more is refused with 0, not shortened.
TEST_F(Atoms, NameLength_IsLimitedTo255) {
    EXPECT_NE(GlobalAddAtom(std::string(255, 'x').c_str()), 0);
    EXPECT_EQ(GlobalAddAtom(std::string(256, 'x').c_str()), 0);
}

}  // namespace
