// Checking a group file before the import reads it: genuine files of Windows 3.0 and 3.1 open,
// and every field of a damaged one that points outside the file is refused.
#include "shell/progman/groupfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "group_files.h"

namespace {

using namespace grouptest;

// Reports only the verdict; the length is passed as a WORD, so the bytes must stay below 64 KB.
BOOL Opens(const Bytes& b) {
    GroupFile gf;
    return OpenGroupFile(&gf, b.data(), (WORD)b.size());
}

TEST(GroupFile, GenuineFilesOfBothVersionsOpenWithEveryItem) {
    ASSERT_FALSE(InstallationsDir().empty()) << "shared/fixtures/windows-installations not found";
    int files = 0;
    for (const char* version : {"win30", "win31"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(InstallationsDir() / version)) {
            if (entry.path().extension() != ".GRP") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            Bytes b(std::istreambuf_iterator<char>(in), {});
            GroupFile gf;
            ASSERT_TRUE(OpenGroupFile(&gf, b.data(), (WORD)b.size())) << entry.path();
            // Being from 3.1 is not enough to count as tagged: a file whose tag section would
            // start at its very end has no tags.
            EXPECT_EQ(gf.tagged, std::string(version) == "win31" && gf.tagsStart < b.size())
                << entry.path();
            char name[41], item[41], command[80];
            GroupName(&gf, name);
            EXPECT_GT(std::strlen(name), 0u) << entry.path();
            int items = 0;
            // Slots can be empty, so the results are summed instead of expecting one item per
            // slot.
            for (WORD slot = 0; slot < gf.slots; slot++)
                items += GroupItem(&gf, slot, item, command);
            EXPECT_GT(items, 0) << entry.path();
            files++;
        }
    }
    // Three files from 3.0 and eighteen from 3.1; without the count, an empty directory would let
    // the loops pass with nothing checked.
    EXPECT_EQ(files, 3 + 18);
}

struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
};

TEST(GroupFile, EveryFieldPointingOutsideTheFileMarksItDamaged) {
    const GroupSpec spec{
        "Tools", {{"Clock", "CLOCK.EXE", "C:\\WINDOWS\\"}, {"Notes", "NOTES.TXT"}}, true};
    const Bytes good = GroupFileBytes(spec);
    // The undamaged file must open first, or the refusals below would prove nothing.
    ASSERT_TRUE(Opens(good));
    // The first record follows the 34-byte header and two slot words, at offset 38.
    const WORD record0 = 34 + 2 * 2;
    // The word at 6 is the length of the untagged part, which is also where the tags begin.
    const std::size_t tags = good[6] | good[7] << 8;
    // The tag offsets follow from the builder: the opening tag takes 6 + 4 bytes, so the directory
    // tag starts at tags + 10, its length word is at tags + 14 and its text at tags + 16. The 11
    // characters of the path put its NUL at tags + 27. An offset equal to the file's size is the
    // first one outside, and a record placed 10 bytes before the end cannot fit its 24.
    const Damage damages[] = {
        {"shorter than the header", [](Bytes& b) { b.resize(33); }},
        {"more slots than the file holds", [](Bytes& b) { Put(b, 32, 0x4000); }},
        {"group name outside", [&](Bytes& b) { Put(b, 22, (WORD)b.size()); }},
        {"group name without its NUL",
         [](Bytes& b) { Put(b, 22, (WORD)(b.size() - 1)), b.back() = 'x'; }},
        {"item record outside", [](Bytes& b) { Put(b, 34, (WORD)(b.size() - 10)); }},
        {"item name outside", [&](Bytes& b) { Put(b, record0 + 18, 0xFFF0); }},
        {"item command outside", [&](Bytes& b) { Put(b, record0 + 20, (WORD)b.size()); }},
        {"a tag running past the end", [&](Bytes& b) { Put(b, tags + 4, 0x7FFF); }},
        {"a tag shorter than its header", [&](Bytes& b) { Put(b, tags + 14, 2); }},
        {"an application directory without its NUL",
         [&](Bytes& b) { b[tags + 10 + 6 + std::strlen("C:\\WINDOWS\\")] = 'x'; }},
    };
    for (const Damage& d : damages) {
        // Each damage starts from a fresh copy, so a refusal can come only from the one field
        // changed.
        Bytes b = good;
        d.apply(b);
        EXPECT_FALSE(Opens(b)) << d.what;
    }
}

TEST(GroupFile, TagsOfOneItemAreVisitedInFileOrder) {
    // The second item has a directory of its own, which must not turn up among the tags of item 0.
    const GroupSpec spec{"G", {{"A", "A.EXE", "C:\\A\\", true}, {"B", "B.EXE", "C:\\B\\"}}, true};
    const Bytes b = GroupFileBytes(spec);
    GroupFile gf;
    ASSERT_TRUE(OpenGroupFile(&gf, b.data(), (WORD)b.size()));
    std::vector<std::string> seen;
    ForEachItemTag(
        &gf, 0,
        [](WORD tag, const BYTE* data, WORD, void* ctx) {
            auto* out = static_cast<std::vector<std::string>*>(ctx);
            // The minimized tag carries no data, so only the directory tag may be read as text;
            // opening the file has already checked that text for its NUL.
            out->push_back(tag == GRPTAG_APPDIR ? std::string((const char*)data) : "minimized");
        },
        &seen);
    EXPECT_EQ(seen, (std::vector<std::string>{"C:\\A\\", "minimized"}));
}

}  // namespace
