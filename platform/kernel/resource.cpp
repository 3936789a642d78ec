// The resource registry of module instances and the KERNEL resource functions: FindResource,
// LoadResource, LockResource, FreeResource, SizeofResource and LoadString.
#include "kernel/resource.h"

#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "win16/kernel.h"
#include "win16/resource.h"

namespace session {
namespace {

// A resource found by FindResource; HRSRC n is found[n - 1]. Entries of an instance whose table
// is replaced are cleared and never handed out again.
struct FoundResource {
    HINSTANCE instance;
    const ResourceEntry* entry;
};

// Repeated loads of an entry share one block; uses counts the loads not yet matched by
// FreeResource.
struct LoadedResource {
    HGLOBAL memory;
    int uses;
};

// The lock guards all the members below. The helpers that take a Registry& expect their caller to
// hold it and must not lock it again, since std::mutex is not recursive.
struct Registry {
    std::mutex lock;
    std::map<HINSTANCE, const ResourceTable*> tables;
    std::vector<FoundResource> found;
    // The key is the entry's address, so instances registered with the same table share loaded
    // memory.
    std::map<const ResourceEntry*, LoadedResource> loaded;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Works on the unsigned value, because accented letters are negative where char is signed. 0xE9
// becomes 0xC9, while 0xF7 is the division sign and has no upper case.
char upper_ansi(char c) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) u -= 0x20;
    return static_cast<char>(u);
}

// What FindResource was asked for: a number (MAKEINTRESOURCE or "#n") or a name.
struct Wanted {
    bool by_number;
    WORD number;
    LPCSTR name;
};

Wanted wanted(LPCSTR id) {
    // This test must come before id[0] is read: such a pointer carries a number and cannot be
    // dereferenced.
    if (IS_INTRESOURCE(id))
        return {true, static_cast<WORD>(reinterpret_cast<std::uintptr_t>(id)), nullptr};
    if (id[0] == '#') {
        unsigned value = 0;
        // "#12" builds 1, then 12. Reading stops at the first character that is not a digit.
        for (LPCSTR p = id + 1; *p >= '0' && *p <= '9'; ++p) value = value * 10 + (*p - '0');
        return {true, static_cast<WORD>(value), nullptr};
    }
    return {false, 0, id};
}

bool matches(const ResourceId& have, const Wanted& want) {
    // Numbers and names never match each other; a named entry is skipped here whatever its number
    // field holds.
    if (want.by_number) return have.name == nullptr && have.number == want.number;
    if (have.name == nullptr) return false;
    const char* a = have.name;
    const char* b = want.name;
    for (; *a && *b; ++a, ++b)
        if (upper_ansi(*a) != upper_ansi(*b)) return false;
    // The loop also stops when just one string ends, so both must be at their terminator: "ICON"
    // against "ICONS" compares NUL with S and fails.
    return *a == *b;
}

const ResourceEntry* find_entry(const ResourceTable* table, const Wanted& type,
                                const Wanted& name) {
    if (!table) return nullptr;
    for (std::size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& e = table->entries[i];
        // The first match in table order wins if a type and name occur twice.
        if (matches(e.type, type) && matches(e.name, name)) return &e;
    }
    return nullptr;
}

const ResourceTable* table_of(Registry& r, HINSTANCE instance) {
    auto it = r.tables.find(instance);
    return it == r.tables.end() ? nullptr : it->second;
}

// Turns a handle back into its record, or nullptr for zero, a number past the end, a cleared slot
// or another instance's handle. The pointer is into a vector that FindResource may grow, so it is
// good only while the lock is held.
const FoundResource* found_of(Registry& r, HINSTANCE instance, HRSRC hrsrc) {
    if (hrsrc == 0 || hrsrc > r.found.size()) return nullptr;
    const FoundResource& f = r.found[hrsrc - 1];
    if (f.entry == nullptr || f.instance != instance) return nullptr;
    return &f;
}

void free_loaded(Registry& r, const ResourceTable* table) {
    if (!table) return;
    for (std::size_t i = 0; i < table->count; ++i) {
        auto it = r.loaded.find(&table->entries[i]);
        if (it == r.loaded.end()) continue;
        // The block goes whatever its use count, so handles that LoadResource gave out for this
        // table end here.
        GlobalFree(it->second.memory);
        r.loaded.erase(it);
    }
}

}  // namespace

void register_module_resources(HINSTANCE instance, const ResourceTable* table) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const ResourceTable* old = table_of(r, instance);
    // Registering the same table again changes nothing, which keeps existing resource handles and
    // loaded memory valid.
    if (old == table) return;
    // Other instances may share the old table (instances of one module); its loaded memory
    // stays while any of them still uses it.
    bool shared = false;
    for (const auto& [other, t] : r.tables) shared |= other != instance && t == old;
    // This walks the old table's entries, so that table must still exist when its replacement is
    // registered.
    if (!shared) free_loaded(r, old);
    // Slots are cleared rather than erased, because erasing one would shift the handle numbers of
    // other instances.
    for (auto& f : r.found)
        if (f.instance == instance) f.entry = nullptr;
    if (table)
        r.tables[instance] = table;
    else
        r.tables.erase(instance);
}

const ResourceTable* module_resources(HINSTANCE instance) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return table_of(r, instance);
}

void reset_resources() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (const auto& [entry, loaded] : r.loaded) GlobalFree(loaded.memory);
    r.loaded.clear();
    r.tables.clear();
    r.found.clear();
}

}  // namespace session

using namespace session;

HRSRC FindResource(HINSTANCE hinst, LPCSTR lpszName, LPCSTR lpszType) {
    if (!lpszName || !lpszType) return 0;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const ResourceEntry* entry = find_entry(table_of(r, hinst), wanted(lpszType), wanted(lpszName));
    if (!entry) return 0;
    // Finding the same resource again returns its earlier handle, so repeated lookups do not grow
    // the list. Cleared slots hold a null entry and cannot match.
    for (std::size_t i = 0; i < r.found.size(); ++i)
        if (r.found[i].entry == entry && r.found[i].instance == hinst)
            return static_cast<HRSRC>(i + 1);
    // Cleared slots count towards this limit too. Once it is reached new resources get 0, while
    // those already recorded are still found by the loop above.
    if (r.found.size() >= 0xFFFF) return 0;
    r.found.push_back({hinst, entry});
    return static_cast<HRSRC>(r.found.size());
}

HGLOBAL LoadResource(HINSTANCE hinst, HRSRC hrsrc) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const FoundResource* f = found_of(r, hinst, hrsrc);
    if (!f) return 0;
    auto it = r.loaded.find(f->entry);
    if (it != r.loaded.end()) {
        ++it->second.uses;
        return it->second.memory;
    }
    // Shared memory: a resource belongs to the module, not to the task that loaded it first.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, f->entry->size ? f->entry->size : 1);
    if (!memory) return 0;
    void* bytes = GlobalLock(memory);
    if (!bytes) {
        GlobalFree(memory);
        return 0;
    }
    if (f->entry->size) std::memcpy(bytes, f->entry->data, f->entry->size);
    GlobalUnlock(memory);
    // Recorded only after the copy has succeeded, so a failed allocation or lock leaves no entry
    // behind and a later call can try again.
    r.loaded[f->entry] = {memory, 1};
    return memory;
}

void* LockResource(HGLOBAL hglb) {
    return hglb ? GlobalLock(hglb) : nullptr;
}

// FALSE means the handle was known and one use was dropped, even if other uses keep the block
// alive; TRUE means no loaded resource has this handle. After two loads, the first call leaves
// uses at 1 and the second frees the memory.
BOOL FreeResource(HGLOBAL hglb) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (auto it = r.loaded.begin(); it != r.loaded.end(); ++it) {
        if (it->second.memory != hglb) continue;
        if (--it->second.uses == 0) {
            GlobalFree(it->second.memory);
            r.loaded.erase(it);
        }
        return FALSE;
    }
    return TRUE;
}

DWORD SizeofResource(HINSTANCE hinst, HRSRC hrsrc) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    const FoundResource* f = found_of(r, hinst, hrsrc);
    return f ? f->entry->size : 0;
}

int LoadString(HINSTANCE hinst, UINT uID, LPSTR lpszBuffer, int cbBuffer) {
    if (!lpszBuffer || cbBuffer <= 0) return 0;
    // Done before any lookup, so each failure below leaves the caller an empty string.
    lpszBuffer[0] = '\0';
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    // Strings are stored sixteen to a block, with blocks numbered from 1: id 37 is in block 3,
    // after five earlier strings.
    Wanted block{true, static_cast<WORD>(uID / 16 + 1), nullptr};
    const ResourceEntry* entry = find_entry(table_of(r, hinst), Wanted{true, 6, nullptr}, block);
    if (!entry) return 0;
    const BYTE* p = entry->data;
    const BYTE* end = p + entry->size;
    for (UINT i = 0; i < uID % 16; ++i) {
        if (p >= end) return 0;
        // Steps over the length byte and its characters; an unused id is a single zero byte.
        p += 1 + *p;
    }
    if (p >= end) return 0;
    int length = *p++;
    if (p + length > end) return 0;
    // One byte is kept for the terminator: a 12-character string in a 10-byte buffer is cut to 9,
    // and 9 is returned.
    int copied = length < cbBuffer - 1 ? length : cbBuffer - 1;
    std::memcpy(lpszBuffer, p, copied);
    lpszBuffer[copied] = '\0';
    return copied;
}
