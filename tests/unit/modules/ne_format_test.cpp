// The MZ/NE writer and reader: round trips, DOS and foreign files, and damaged files of every
// kind, read from buffers of their exact size so that any read past the end is caught.
#include "kernel/ne_format.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using session::ExeKind;
using session::NeExport;
using session::NeModuleInfo;

// Writes module descriptions to NE files in memory, reads them back and damages them to see how
// the reader classifies the result. The tests share one sample library and little helpers that
// peek and poke 16-bit fields, with header fields addressed from the NE offset stored at 0x3C.
// Reads go through a buffer cut to the exact size, so that a memory checker can notice an access
// beyond the end. The sample's exports mix named and nameless ordinals with gaps; the gap from 6
// to 299 covers 294 ordinals, more than the 255 that one entry-table bundle can count.
NeModuleInfo library_info() {
    NeModuleInfo info;
    info.module_name = "TESTLIB";
    info.description = "Test library for the loader";
    info.is_library = true;
    info.exports = {{1, "ADD"}, {2, ""}, {5, "FIVE"}, {300, "FAR_AWAY"}, {301, ""}};
    return info;
}

ExeKind read_exact(const std::vector<BYTE>& file, std::size_t size, NeModuleInfo& info) {
    // size must not exceed the file's size. A smaller size plays a truncated file, and the copy
    // makes the cut a real end of the allocation.
    std::vector<BYTE> exact(file.begin(), file.begin() + std::ptrdiff_t(size));
    exact.shrink_to_fit();
    return session::read_ne_file(exact.data(), exact.size(), info);
}

// Words are stored low byte first: the bytes 0A 03 read as 0x030A. The byte after at must exist
// too.
WORD u16(const std::vector<BYTE>& f, std::size_t at) {
    return WORD(f[at] | (f[at + 1] << 8));
}
void set16(std::vector<BYTE>& f, std::size_t at, WORD v) {
    f[at] = BYTE(v);
    f[at + 1] = BYTE(v >> 8);
}
// The field is 32 bits wide in the file; its low word is enough because the written files are
// small.
std::size_t ne_offset(const std::vector<BYTE>& f) {
    return u16(f, 0x3C);
}

TEST(NeFormat, RoundTrip_KeepsNameDescriptionVersionKindAndExports) {
    NeModuleInfo program;
    program.module_name = "NOTEPAD";
    // Names are stored behind a single length byte, so 200 characters is a long text that still
    // fits below the limit of 255.
    program.description = std::string(200, 'd');
    program.expected_version = 0x0300;
    for (const NeModuleInfo& written : {library_info(), program}) {
        SCOPED_TRACE(written.module_name);
        std::vector<BYTE> file = session::write_ne_file(written);
        NeModuleInfo read;
        // Must stop the test on failure, as the fields compared below mean something only after a
        // successful read.
        ASSERT_EQ(read_exact(file, file.size(), read), ExeKind::Segmented);
        EXPECT_EQ(read.module_name, written.module_name);
        EXPECT_EQ(read.description, written.description);
        EXPECT_EQ(read.expected_version, written.expected_version);
        EXPECT_EQ(read.is_library, written.is_library);
        ASSERT_EQ(read.exports.size(), written.exports.size());
        for (std::size_t i = 0; i < read.exports.size(); ++i) {
            EXPECT_EQ(read.exports[i].ordinal, written.exports[i].ordinal);
            EXPECT_EQ(read.exports[i].name, written.exports[i].name);
        }
    }
}

TEST(NeFormat, Writer_ProducesMzStubPointingAtNeHeader) {
    std::vector<BYTE> file = session::write_ne_file(library_info());
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    EXPECT_GE(u16(file, 0x18), 0x40);  // relocation table offset marks a new-format file
    std::size_t ne = ne_offset(file);
    EXPECT_EQ(file[ne], 'N');
    EXPECT_EQ(file[ne + 1], 'E');
    EXPECT_EQ(u16(file, ne + 0x3E), 0x030A);
    EXPECT_TRUE(u16(file, ne + 0x0C) & 0x8000);  // library flag
    // The DOS stub sits between the 64-byte MZ header and the NE header; its message is what a
    // user sees when starting the file under DOS.
    std::string stub(file.begin() + 0x40, file.begin() + std::ptrdiff_t(ne));
    EXPECT_NE(stub.find("This program requires Windows."), std::string::npos);
}

TEST(NeFormat, Reader_ClassifiesDosAndNonExecutableFiles) {
    std::vector<BYTE> dos(512, 0);
    dos[0] = 'M';
    dos[1] = 'Z';
    // 0x1E is below 0x40, so the word at 0x3C is not taken as the offset of a new header.
    set16(dos, 0x18, 0x1E);  // an old-style relocation table: no new header
    NeModuleInfo info;
    EXPECT_EQ(read_exact(dos, dos.size(), info), ExeKind::Dos);

    std::vector<BYTE> stub_only = session::write_ne_file(library_info());
    // An unknown signature still leaves a runnable DOS stub, hence Dos. The PE signature 0x4550 is
    // treated differently and counts as Damaged further down.
    set16(stub_only, ne_offset(stub_only), 0x5858);  // "XX": an unknown header, the stub runs
    EXPECT_EQ(read_exact(stub_only, stub_only.size(), info), ExeKind::Dos);

    const char text[] = "[windows]\r\nload=\r\n";
    std::vector<BYTE> ini(text, text + sizeof text);
    EXPECT_EQ(read_exact(ini, ini.size(), info), ExeKind::NotExecutable);
    // The signature alone is not enough: four bytes cannot hold the 64-byte MZ header.
    std::vector<BYTE> tiny = {'M', 'Z', 0, 0};
    EXPECT_EQ(read_exact(tiny, tiny.size(), info), ExeKind::NotExecutable);
    EXPECT_EQ(session::read_ne_file(nullptr, 0, info), ExeKind::NotExecutable);
}

TEST(NeFormat, Reader_RejectsEveryTruncation) {
    std::vector<BYTE> file = session::write_ne_file(library_info());
    NeModuleInfo info;
    // Starts at 0x40, the first size with a complete MZ header, since a shorter file may be
    // reported as not executable. The full size is left out because it must succeed.
    for (std::size_t size = 0x40; size < file.size(); ++size) {
        SCOPED_TRACE(size);
        EXPECT_EQ(read_exact(file, size, info), ExeKind::Damaged);
    }
}

TEST(NeFormat, Reader_RejectsBadOffsetsAndSignatures) {
    const std::vector<BYTE> good = session::write_ne_file(library_info());
    const std::size_t ne = ne_offset(good);
    struct Case {
        const char* what;
        // Each function gets a fresh copy of the good file and its NE offset, and changes one
        // field. The lambdas capture nothing, which lets them convert to this plain pointer.
        void (*damage)(std::vector<BYTE>& f, std::size_t ne);
    } cases[] = {
        {"new header beyond the end", [](auto& f, auto) { set16(f, 0x3C, 0xFFF0); }},
        {"newer format signature", [](auto& f, auto ne) { set16(f, ne, 0x4550); }},
        {"segment table beyond the end", [](auto& f, auto ne) { set16(f, ne + 0x22, 0xFF00); }},
        {"too many segments", [](auto& f, auto ne) { set16(f, ne + 0x1C, 0x4000); }},
        {"segment data beyond the end",
         [](auto& f, auto ne) { set16(f, ne + u16(f, ne + 0x22), 0x7FFF); }},
        {"entry table larger than the file", [](auto& f, auto ne) { set16(f, ne + 6, 0xFFFF); }},
        {"entry table cut short", [](auto& f, auto ne) { set16(f, ne + 6, 3); }},
        {"entry in a missing segment", [](auto& f, auto ne) { f[ne + u16(f, ne + 4) + 1] = 9; }},
        {"resident names run off the end",
         [](auto& f, auto ne) { f[ne + u16(f, ne + 0x26)] = 0xFF; }},
        {"no module name", [](auto& f, auto ne) { f[ne + u16(f, ne + 0x26)] = 0; }},
        {"non-resident names beyond the end",
         [](auto& f, auto ne) { set16(f, ne + 0x2C, 0xFF00); }},
        {"non-resident names larger than stated", [](auto& f, auto ne) { set16(f, ne + 0x20, 2); }},
        {"name of an ordinal without entry",
         [](auto& f, auto ne) {
             std::size_t names = ne + u16(f, ne + 0x26);
             // An entry is a length byte, the name and a two-byte ordinal. The first entry is the
             // module name: TESTLIB takes 1 + 7 + 2 = 10 bytes, so the first export follows at
             // names + 10.
             std::size_t first_export = names + 1 + f[names] + 2;
             // The ordinal stands behind the length byte and the name, at offset 4 for a
             // three-letter name. 77 is not among the sample's exports, so the name points at no
             // entry.
             set16(f, first_export + 1 + f[first_export], 77);
         }},
        {"alignment shift out of range", [](auto& f, auto ne) { set16(f, ne + 0x32, 40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> file = good;
        c.damage(file, ne);
        NeModuleInfo info;
        EXPECT_EQ(read_exact(file, file.size(), info), ExeKind::Damaged);
    }
}

TEST(NeFormat, Reader_SurvivesAnySingleByteChangeInTheHeaders) {
    const std::vector<BYTE> good = session::write_ne_file(library_info());
    const std::size_t ne = ne_offset(good);
    // Covers the MZ header, the stub and the first 0x100 bytes from the NE header on, or up to the
    // end of a shorter file.
    for (std::size_t at = 0; at < ne + 0x100 && at < good.size(); ++at) {
        for (BYTE value : {BYTE(0x00), BYTE(0x7F), BYTE(0xFF)}) {
            std::vector<BYTE> file = good;
            file[at] = value;
            NeModuleInfo info;
            // A changed byte may lead to some other kind, or do no harm at all. What counts is
            // that the read stays in bounds and that an accepted file still keeps the rules below.
            if (read_exact(file, file.size(), info) != ExeKind::Segmented) continue;
            SCOPED_TRACE(testing::Message() << "byte " << at << " = " << int(value));
            EXPECT_FALSE(info.module_name.empty());
            for (std::size_t i = 1; i < info.exports.size(); ++i) {
                // Strictly rising ordinals also rule out duplicates. Starting at 1 lets lists of
                // no or one export pass.
                EXPECT_LT(info.exports[i - 1].ordinal, info.exports[i].ordinal);
            }
        }
    }
}

}  // namespace
