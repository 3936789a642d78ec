// Small reads served from bytes read ahead: every read, seek and write still acts at the handle's
// own position, and what any handle writes shows in every other handle's next read.
#include <string>
#include <vector>

#include "unit/dos/dos_fixture.h"
#include "win16/dos.h"

namespace {

class ReadAhead : public DosTest {
  protected:
    // A file whose every byte tells its offset apart from its neighbours'.
    static std::string pattern(size_t size) {
        std::string text(size, ' ');
        for (size_t i = 0; i < size; ++i) text[i] = char('!' + (i * 7 + i / 94) % 94);
        return text;
    }
    static std::string read(HFILE f, long count) {
        std::string out(size_t(count), '\0');
        long got = _hread(f, out.data(), count);
        EXPECT_NE(got, long(HFILE_ERROR));
        out.resize(size_t(got < 0 ? 0 : got));
        return out;
    }
};

// Reads of every size, small ones inside and across the blocks read ahead and large ones past
// them, hand out the file's bytes in order and end at its end.
TEST_F(ReadAhead, ReadsOfMixedSizesGiveTheFileInOrder) {
    const std::string data = pattern(150'000);
    put(c("BIG.BIN"), data);
    HFILE f = _lopen("C:\\BIG.BIN", READ);
    ASSERT_NE(f, HFILE_ERROR);
    size_t at = 0;
    for (long count : {1L, 512L, 40'000L, 3L, 32'767L, 70'000L, 512L, 100'000L, 512L}) {
        const std::string got = read(f, count);
        ASSERT_EQ(got, data.substr(std::min(at, data.size()), size_t(count))) << "at " << at;
        at += got.size();
        EXPECT_EQ(_llseek(f, 0, 1), LONG(at)) << "the position is the handle's, not the host's";
    }
    EXPECT_EQ(at, data.size());
    std::ofstream(c("BIG.BIN"), std::ios::binary | std::ios::app) << "more";
    EXPECT_EQ(read(f, 512), "more") << "a read at the end asks the host again";
    _lclose(f);
}

// Seeks after a buffered read count from the handle's position, and a read after a seek sees
// what the host changed meanwhile.
TEST_F(ReadAhead, SeeksCountFromTheHandlesPositionAndReadAnew) {
    put(c("FILE.TXT"), "0123456789ABCDEFGHIJ");
    HFILE f = _lopen("C:\\FILE.TXT", READ);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(read(f, 4), "0123");
    EXPECT_EQ(_llseek(f, 2, 1), 6);
    EXPECT_EQ(read(f, 2), "67");
    EXPECT_EQ(_llseek(f, -3, 2), 17);
    EXPECT_EQ(read(f, 10), "HIJ");
    put(c("FILE.TXT"), "abcdefghijklmnopqrst");  // the host rewrites it in place
    EXPECT_EQ(_llseek(f, 4, 0), 4);
    EXPECT_EQ(read(f, 3), "efg");
    _lclose(f);
}

// A write after a buffered read lands at the handle's position, a write of nothing truncates
// there, and reads go on after what was written.
TEST_F(ReadAhead, WritesAfterABufferedReadLandAtTheHandlesPosition) {
    put(c("FILE.TXT"), "0123456789ABCDEFGHIJ");
    HFILE f = _lopen("C:\\FILE.TXT", READ_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(read(f, 4), "0123");
    EXPECT_EQ(_lwrite(f, "xy", 2), 2u);
    EXPECT_EQ(_llseek(f, 0, 1), 6);
    EXPECT_EQ(read(f, 4), "6789");
    EXPECT_EQ(_lwrite(f, "", 0), 0u);
    EXPECT_EQ(read(f, 4), "") << "nothing past the truncation";
    _lclose(f);
    EXPECT_EQ(get(c("FILE.TXT")), "0123xy6789");
}

// What one handle writes, or a truncating create, shows in the next read of another handle that
// had already read ahead over those bytes.
TEST_F(ReadAhead, OtherHandlesWritesShowInTheNextRead) {
    put(c("FILE.TXT"), "0123456789ABCDEFGHIJ");
    HFILE reader = _lopen("C:\\FILE.TXT", READ | OF_SHARE_DENY_NONE);
    HFILE writer = _lopen("C:\\FILE.TXT", WRITE | OF_SHARE_DENY_NONE);
    ASSERT_NE(reader, HFILE_ERROR);
    ASSERT_NE(writer, HFILE_ERROR);
    EXPECT_EQ(read(reader, 4), "0123");
    EXPECT_EQ(_llseek(writer, 10, 0), 10);
    EXPECT_EQ(_lwrite(writer, "ZZ", 2), 2u);
    EXPECT_EQ(read(reader, 10), "456789ZZCD");
    _lclose(writer);

    HFILE created = _lcreat("C:\\FILE.TXT", 0);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lwrite(created, "new text", 8), 8u);
    EXPECT_EQ(read(reader, 4), "") << "the file is shorter than the reader's position now";
    EXPECT_EQ(_llseek(reader, 0, 0), 0);
    EXPECT_EQ(read(reader, 20), "new text");
    _lclose(created);
    _lclose(reader);
}

}  // namespace
