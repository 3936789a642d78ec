// Writing and reading the MZ stub and NE header of the session's executable files.
#include "kernel/ne_format.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

namespace session {
namespace {

// Offsets of the fields used in the MZ header.
constexpr std::size_t kMzSize = 0x40;
constexpr std::size_t kMzBytesOnLastPage = 0x02;
constexpr std::size_t kMzPages = 0x04;
constexpr std::size_t kMzHeaderParagraphs = 0x08;
constexpr std::size_t kMzMaxAlloc = 0x0C;
constexpr std::size_t kMzStackPointer = 0x10;
constexpr std::size_t kMzRelocations = 0x18;
constexpr std::size_t kMzNewHeader = 0x3C;

// Offsets of the fields of the NE header.
constexpr std::size_t kNeSize = 0x40;
constexpr std::size_t kNeLinkerVersion = 0x02;
constexpr std::size_t kNeEntryTable = 0x04;
constexpr std::size_t kNeEntryTableSize = 0x06;
constexpr std::size_t kNeFlags = 0x0C;
constexpr std::size_t kNeAutoData = 0x0E;
constexpr std::size_t kNeHeap = 0x10;
constexpr std::size_t kNeStack = 0x12;
constexpr std::size_t kNeCsIp = 0x14;
constexpr std::size_t kNeSsSp = 0x18;
constexpr std::size_t kNeSegmentCount = 0x1C;
constexpr std::size_t kNeNonResidentSize = 0x20;
constexpr std::size_t kNeSegmentTable = 0x22;
constexpr std::size_t kNeResourceTable = 0x24;
constexpr std::size_t kNeResidentNames = 0x26;
constexpr std::size_t kNeModuleRefs = 0x28;
constexpr std::size_t kNeImportedNames = 0x2A;
constexpr std::size_t kNeNonResidentNames = 0x2C;
constexpr std::size_t kNeAlignShift = 0x32;
constexpr std::size_t kNeTargetOs = 0x36;
constexpr std::size_t kNeExpectedVersion = 0x3E;

// A program gets its own automatic data segment for each instance, a library one for all its
// users; write_ne_file sets one of these two flags, never both.
constexpr WORD kFlagMultipleData = 0x0002;
constexpr WORD kFlagSingleData = 0x0001;
constexpr WORD kFlagWindowsApi = 0x0300;
constexpr WORD kFlagLibrary = 0x8000;
constexpr BYTE kTargetWindows = 2;
// Segment places are stored as sector numbers of 1 << 4 = 16 bytes, so segment data has to start
// on a 16-byte boundary.
constexpr WORD kAlignShift = 4;
constexpr BYTE kEntryExported = 0x01;
constexpr BYTE kEntrySharedData = 0x02;
constexpr BYTE kBundleUnused = 0x00;
// Accepted by read_entries but never written: write_entry_table puts its entries in bundles for
// segment 1.
constexpr BYTE kBundleMoveable = 0xFF;

// The DOS stub: prints its message and ends with exit code 1.
constexpr BYTE kStubCode[] = {0x0E, 0x1F, 0xBA, 0x0E, 0x00, 0xB4, 0x09,
                              0xCD, 0x21, 0xB8, 0x01, 0x4C, 0xCD, 0x21};
// DOS stops printing at the dollar sign, so it must stay last. The array's closing zero is not
// written to the file.
constexpr char kStubMessage[] = "This program requires Windows.\r\n$";

// Builds the image front to back in little-endian order. Values known only later are patched in
// with set16 and set32, which need the bytes to exist already, so pad_to has to reserve a header
// or table first.
class Writer {
  public:
    std::size_t size() const { return bytes_.size(); }
    void u8(BYTE v) { bytes_.push_back(v); }
    void u16(WORD v) {
        u8(BYTE(v));
        u8(BYTE(v >> 8));
    }
    void bytes(const void* p, std::size_t n) {
        auto b = static_cast<const BYTE*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    // One name table entry: a length byte, the characters without a closing zero, then the
    // ordinal. "ABC" with ordinal 5 gives 03 41 42 43 05 00. The length is one byte, so longer
    // names are cut at 255 characters.
    void name(const std::string& s, WORD ordinal) {
        std::size_t n = std::min<std::size_t>(s.size(), 255);
        u8(BYTE(n));
        bytes(s.data(), n);
        u16(ordinal);
    }
    // Only grows the image; a target below the current size changes nothing.
    void pad_to(std::size_t n) {
        if (bytes_.size() < n) bytes_.resize(n, 0);
    }
    void set16(std::size_t at, WORD v) {
        bytes_[at] = BYTE(v);
        bytes_[at + 1] = BYTE(v >> 8);
    }
    void set32(std::size_t at, DWORD v) {
        set16(at, WORD(v));
        set16(at + 2, WORD(v >> 16));
    }
    std::vector<BYTE> take() { return std::move(bytes_); }

  private:
    std::vector<BYTE> bytes_;
};

// Expects an empty writer and a new_header at or beyond the end of the stub, because pad_to cannot
// move back.
void write_mz_stub(Writer& w, std::size_t new_header) {
    w.pad_to(kMzSize);
    w.set16(0, 0x5A4D);  // "MZ"
    std::size_t image = kMzSize + sizeof kStubCode + sizeof kStubMessage - 1;
    // DOS takes the program size as a count of 512-byte pages plus the bytes used on the last one.
    // The 64 header bytes, 14 of code and 33 of message make 111, hence one page with 111 bytes on
    // it.
    w.set16(kMzBytesOnLastPage, WORD(image % 512));
    w.set16(kMzPages, WORD((image + 511) / 512));
    w.set16(kMzHeaderParagraphs, WORD(kMzSize / 16));
    w.set16(kMzMaxAlloc, 0xFFFF);
    w.set16(kMzStackPointer, 0x00B8);
    // The table is empty, but its offset matters: read_ne_file takes a value below 0x40 for a
    // plain DOS program.
    w.set16(kMzRelocations, WORD(kMzSize));
    w.set32(kMzNewHeader, DWORD(new_header));
    w.bytes(kStubCode, sizeof kStubCode);
    w.bytes(kStubMessage, sizeof kStubMessage - 1);
    w.pad_to(new_header);
}

// Bundles of consecutive ordinals in segment 1, with unused bundles over the gaps.
void write_entry_table(Writer& w, const std::vector<NeExport>& exports, BYTE entry_flags) {
    // The first ordinal not yet covered. Exports must come in ascending order, or the gap below
    // would wrap around. Ordinals 1, 2 and 5 give a bundle of two entries, an unused bundle of two
    // for 3 and 4, a bundle of one, and the closing zero.
    WORD next = 1;
    std::size_t i = 0;
    while (i < exports.size()) {
        WORD gap = WORD(exports[i].ordinal - next);
        while (gap > 0) {
            // A bundle's count is a single byte, so a gap of 300 becomes unused bundles of 255 and
            // 45. An unused bundle has no entry bytes after its two-byte head.
            BYTE n = BYTE(std::min<WORD>(gap, 255));
            w.u8(n);
            w.u8(kBundleUnused);
            gap = WORD(gap - n);
        }
        std::size_t run = 1;
        while (i + run < exports.size() && run < 255 &&
               exports[i + run].ordinal == exports[i].ordinal + run) {
            ++run;
        }
        w.u8(BYTE(run));
        w.u8(1);  // segment 1
        for (std::size_t k = 0; k < run; ++k) {
            w.u8(entry_flags);
            w.u16(WORD(i + k));  // each entry is a RETF of its own in the code segment
        }
        next = WORD(exports[i].ordinal + run);
        i += run;
    }
    // A count of zero ends the table; without exports it is the whole table.
    w.u8(0);
}

// A view of the caller's bytes, which must outlive it. The number readers return nothing when any
// byte lies outside the data; text makes no such check and relies on its caller.
class Reader {
  public:
    Reader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
    // Compares with the room left instead of computing at + n, which could overflow for large
    // values.
    bool has(std::size_t at, std::size_t n) const { return at <= size_ && n <= size_ - at; }
    std::optional<BYTE> u8(std::size_t at) const {
        if (!has(at, 1)) return std::nullopt;
        return data_[at];
    }
    std::optional<WORD> u16(std::size_t at) const {
        if (!has(at, 2)) return std::nullopt;
        return WORD(data_[at] | (data_[at + 1] << 8));
    }
    std::optional<DWORD> u32(std::size_t at) const {
        auto lo = u16(at), hi = u16(at + 2);
        if (!lo || !hi) return std::nullopt;
        return DWORD(*lo | (DWORD(*hi) << 16));
    }
    std::string text(std::size_t at, std::size_t n) const {
        return std::string(reinterpret_cast<const char*>(data_ + at), n);
    }

  private:
    const BYTE* data_;
    std::size_t size_;
};

struct NameEntry {
    std::string name;
    WORD ordinal;
};

// Reads a name table from `at` up to its terminating zero, never past `end`.
std::optional<std::vector<NameEntry>> read_names(const Reader& r, std::size_t at, std::size_t end) {
    // Gives up with no result if the terminating zero is missing or an entry runs past the end.
    // The first entry is returned like the others, and callers treat it as the module name or
    // description.
    std::vector<NameEntry> names;
    for (;;) {
        if (at >= end) return std::nullopt;
        auto length = r.u8(at);
        if (!length) return std::nullopt;
        if (*length == 0) return names;
        if (end - at < std::size_t(*length) + 3) return std::nullopt;
        // The ordinal follows the characters, so a successful read here also proves that the text
        // lies inside the file, as Reader::text requires.
        auto ordinal = r.u16(at + 1 + *length);
        if (!ordinal) return std::nullopt;
        names.push_back({r.text(at + 1, *length), *ordinal});
        at += 1 + *length + 2;
    }
}

// The ordinals defined by an entry table within [at, end), or nothing when it is malformed.
std::optional<std::vector<WORD>> read_entries(const Reader& r, std::size_t at, std::size_t end,
                                              WORD segment_count) {
    std::vector<WORD> ordinals;
    // Wider than a WORD, so that counting past 0xFFFF is caught below instead of wrapping to
    // ordinals already used.
    unsigned ordinal = 1;
    for (;;) {
        if (at >= end) return std::nullopt;
        // Dereferenced without a test: the caller must have checked that the range up to end is
        // inside the file, as read_segmented does.
        BYTE count = *r.u8(at);
        if (count == 0) return ordinals;
        auto type = at + 1 < end ? r.u8(at + 1) : std::nullopt;
        if (!type) return std::nullopt;
        at += 2;
        if (*type == kBundleUnused) {
            ordinal += count;
            continue;
        }
        // A moveable entry has six bytes with its segment number at offset 3. A fixed entry has
        // three, and the bundle's type byte is itself the segment number for all of them.
        std::size_t entry_size = *type == kBundleMoveable ? 6 : 3;
        if (end - at < entry_size * count) return std::nullopt;
        for (BYTE k = 0; k < count; ++k, at += entry_size) {
            BYTE segment = *type == kBundleMoveable ? *r.u8(at + 3) : *type;
            if (segment == 0 || segment > segment_count) return std::nullopt;
            if (ordinal > 0xFFFF) return std::nullopt;
            ordinals.push_back(WORD(ordinal++));
        }
    }
}

// Checks that the table and the file data of each segment lie inside the image. Each entry has
// eight bytes, of which only the sector and the length matter here.
bool segments_fit(const Reader& r, std::size_t table, WORD count, WORD align) {
    if (!r.has(table, std::size_t(count) * 8)) return false;
    for (WORD i = 0; i < count; ++i) {
        std::size_t at = table + std::size_t(i) * 8;
        WORD sector = *r.u16(at);
        WORD length = *r.u16(at + 2);
        if (sector == 0) continue;  // no data in the file
        // A length word cannot hold 64K, so zero stands for 0x10000 bytes.
        std::size_t bytes = length == 0 ? 0x10000 : length;
        if (!r.has(std::size_t(sector) << align, bytes)) return false;
    }
    return true;
}

// Fills in info only after every check has passed, so a damaged file leaves the caller's structure
// as it was.
ExeKind read_segmented(const Reader& r, std::size_t ne, NeModuleInfo& info) {
    if (!r.has(ne, kNeSize)) return ExeKind::Damaged;
    // The check above makes this dereference valid for header fields: the last one starts at 0x3E
    // and ends exactly at 0x40.
    auto at = [&](std::size_t field) { return *r.u16(ne + field); };
    WORD segment_count = at(kNeSegmentCount);
    // A shift of zero means the default of 9, that is 512-byte sectors. The limit of 15 keeps a
    // shifted sector number below 2 to the power 31.
    WORD align = at(kNeAlignShift) == 0 ? 9 : at(kNeAlignShift);
    if (align > 15) return ExeKind::Damaged;
    if (!segments_fit(r, ne + at(kNeSegmentTable), segment_count, align)) return ExeKind::Damaged;

    std::size_t entry_table = ne + at(kNeEntryTable);
    std::size_t entry_end = entry_table + at(kNeEntryTableSize);
    if (!r.has(entry_table, at(kNeEntryTableSize))) return ExeKind::Damaged;
    auto ordinals = read_entries(r, entry_table, entry_end, segment_count);
    if (!ordinals) return ExeKind::Damaged;

    std::size_t resident = ne + at(kNeResidentNames);
    // The header is not asked for a size of this table, so only the terminating zero and the end
    // of the file bound it.
    auto resident_names = read_names(r, resident, SIZE_MAX);
    if (!resident_names || resident_names->empty() || resident_names->front().name.empty()) {
        return ExeKind::Damaged;
    }
    // Counted from the start of the file, unlike the other table offsets, which are relative to
    // the NE header.
    std::size_t non_resident = *r.u32(ne + kNeNonResidentNames);
    std::size_t non_resident_size = at(kNeNonResidentSize);
    if (!r.has(non_resident, non_resident_size)) return ExeKind::Damaged;
    auto other_names = read_names(r, non_resident, non_resident + non_resident_size);
    if (!other_names || other_names->empty()) return ExeKind::Damaged;

    std::map<WORD, std::string> by_ordinal;
    // Gives every defined ordinal an empty name, which remains for those exported by ordinal only.
    // The map's order also yields the ascending exports that NeModuleInfo promises.
    for (WORD ordinal : *ordinals) by_ordinal[ordinal];
    for (const auto* table : {&*resident_names, &*other_names}) {
        // Starts at 1 because entry 0 is the module name or the description. A name for an ordinal
        // missing from the entry table makes the file damaged; if both tables name an ordinal, the
        // non-resident name wins.
        for (std::size_t i = 1; i < table->size(); ++i) {
            auto it = by_ordinal.find((*table)[i].ordinal);
            if (it == by_ordinal.end()) return ExeKind::Damaged;
            it->second = (*table)[i].name;
        }
    }

    info = NeModuleInfo{};
    info.module_name = resident_names->front().name;
    info.description = other_names->front().name;
    info.expected_version = at(kNeExpectedVersion);
    info.is_library = (at(kNeFlags) & kFlagLibrary) != 0;
    for (const auto& [ordinal, name] : by_ordinal) info.exports.push_back({ordinal, name});
    return ExeKind::Segmented;
}

}  // namespace

std::vector<BYTE> write_ne_file(const NeModuleInfo& info) {
    // The 111-byte stub has to end before this offset.
    constexpr std::size_t ne = 0x80;
    std::vector<NeExport> exports = info.exports;
    // Sorts a copy, since write_entry_table needs ascending ordinals. The same order decides which
    // RETF belongs to which export.
    std::sort(exports.begin(), exports.end(),
              [](const NeExport& a, const NeExport& b) { return a.ordinal < b.ordinal; });

    Writer w;
    write_mz_stub(w, ne);
    w.pad_to(ne + kNeSize);
    w.set16(ne, 0x454E);  // "NE"
    w.set16(ne + kNeLinkerVersion, 0x0A05);
    WORD flags = info.is_library ? WORD(kFlagLibrary | kFlagSingleData | kFlagWindowsApi)
                                 : WORD(kFlagMultipleData | kFlagWindowsApi);
    w.set16(ne + kNeFlags, flags);
    w.set16(ne + kNeAutoData, 2);
    w.set16(ne + kNeHeap, info.is_library ? 0 : 0x0400);
    w.set16(ne + kNeStack, info.is_library ? 0 : 0x2000);
    // Segment 1 in the high word, offset 0 in the low word: a program starts at the first byte of
    // the code segment.
    w.set32(ne + kNeCsIp, 0x00010000);
    w.set32(ne + kNeSsSp, info.is_library ? 0 : 0x00020000);
    w.set16(ne + kNeSegmentCount, 2);
    w.set16(ne + kNeAlignShift, kAlignShift);
    w.set16(ne + kNeTargetOs, kTargetWindows);
    w.set16(ne + kNeExpectedVersion, info.expected_version);

    std::size_t segment_table = w.size();
    w.set16(ne + kNeSegmentTable, WORD(segment_table - ne));
    w.pad_to(segment_table + 16);  // filled in once the code segment's place is known

    w.set16(ne + kNeResourceTable, WORD(w.size() - ne));  // empty: resources live in the image
    w.set16(ne + kNeResidentNames, WORD(w.size() - ne));
    w.name(info.module_name, 0);
    for (const NeExport& e : exports) {
        // An export without a name appears only in the entry table, and the reader returns it with
        // an empty name.
        if (!e.name.empty()) w.name(e.name, e.ordinal);
    }
    w.u8(0);
    // With no imported modules this table has no bytes, so it shares its offset with the imported
    // names, which are a single zero byte.
    w.set16(ne + kNeModuleRefs, WORD(w.size() - ne));
    w.set16(ne + kNeImportedNames, WORD(w.size() - ne));
    w.u8(0);
    std::size_t entry_table = w.size();
    w.set16(ne + kNeEntryTable, WORD(entry_table - ne));
    write_entry_table(w, exports,
                      info.is_library ? kEntryExported | kEntrySharedData : kEntryExported);
    w.set16(ne + kNeEntryTableSize, WORD(w.size() - entry_table));

    std::size_t non_resident = w.size();
    w.set32(ne + kNeNonResidentNames, DWORD(non_resident));
    w.name(info.description, 0);
    w.u8(0);
    w.set16(ne + kNeNonResidentSize, WORD(w.size() - non_resident));

    // Rounds up to the sector size, as the segment table can only name multiples of 16: a size of
    // 0x123 moves the code to 0x130, stored as sector 0x13.
    std::size_t code = (w.size() + 15) & ~std::size_t(15);
    w.pad_to(code);
    // At least one byte even without exports, because a stored length of zero would mean 64K and
    // the entry point needs an instruction.
    std::size_t code_size = exports.empty() ? 1 : exports.size();
    for (std::size_t i = 0; i < code_size; ++i) w.u8(0xCB);  // RETF
    w.set16(segment_table + 0, WORD(code >> kAlignShift));
    w.set16(segment_table + 2, WORD(code_size));
    w.set16(segment_table + 4, 0x1050);  // code: moveable, preload, discardable
    w.set16(segment_table + 6, WORD(code_size));
    w.set16(segment_table + 8, 0);  // automatic data: nothing in the file
    w.set16(segment_table + 10, 0);
    w.set16(segment_table + 12, 0x0051);  // data: moveable, preload
    w.set16(segment_table + 14, 0x0100);
    return w.take();
}

ExeKind read_ne_file(const BYTE* data, std::size_t size, NeModuleInfo& info) {
    Reader r(data, size);
    // The null test comes first so that nothing is read through the pointer. An empty result from
    // u16 differs from the signature too, so a file under two bytes also ends here. The size check
    // covers the header reads below.
    if (data == nullptr || r.u16(0) != WORD(0x5A4D) || !r.has(0, kMzSize)) {
        return ExeKind::NotExecutable;
    }
    if (*r.u16(kMzRelocations) < kMzSize) return ExeKind::Dos;
    DWORD ne = *r.u32(kMzNewHeader);
    // The offset comes from the file and may point anywhere; outside the data it yields no
    // signature. An offset of zero finds the "MZ" itself and so ends as Dos.
    auto signature = r.u16(ne);
    if (!signature) return ExeKind::Damaged;
    if (*signature != 0x454E) {
        // "PE", "LE", "LX": a newer format that this system cannot run.
        bool newer = *signature == 0x4550 || *signature == 0x454C || *signature == 0x584C;
        return newer ? ExeKind::Damaged : ExeKind::Dos;
    }
    return read_segmented(r, ne, info);
}

}  // namespace session
