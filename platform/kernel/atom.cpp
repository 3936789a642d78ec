// Atom tables: case-insensitive strings with reference counts behind 0xC000 and up, and integer
// atoms ("#123", MAKEINTATOM) that stand for themselves.
#include "kernel/atom.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

#include "kernel/codepage.h"
#include "kernel/memory.h"
#include "win16/kernel.h"

namespace session {
namespace {

// Calls come in by scope, local or global, and first have their argument sorted into an integer
// atom, which is answered without a table, or a string. For strings a helper takes the one mutex
// that covers all tables, picks the global table or the one keyed by the current instance, and
// works on it under that lock. Inside a table two maps mirror each other, atom to entry and folded
// name to atom, and must change together.
constexpr ATOM kFirstStringAtom = 0xC000;
constexpr std::size_t kMaxNameLength = 255;

struct Entry {
    std::string name;  // as first added
    // Starts at 1 and never rests at 0, because the release that brings it there erases the entry.
    unsigned references;
};

// Makes the lookup key only; the spelling handed back to callers is the unfolded one in Entry.
std::string folded(const char* name) {
    std::string key(name);
    for (char& c : key) c = char(ansi_lower(BYTE(c)));
    return key;
}

class AtomTable {
  public:
    // Adding "Edit" and then "EDIT" gives one atom with a count of 2, still spelled "Edit". A full
    // table returns 0 before either map is touched.
    ATOM add(const std::string& name) {
        std::string key = folded(name.c_str());
        auto found = by_name_.find(key);
        if (found != by_name_.end()) {
            ++atoms_[found->second].references;
            return found->second;
        }
        ATOM atom = next_free_atom();
        if (atom == 0) return 0;
        atoms_[atom] = Entry{name, 1};
        by_name_[key] = atom;
        return atom;
    }
    ATOM find(const std::string& name) const {
        auto found = by_name_.find(folded(name.c_str()));
        return found == by_name_.end() ? 0 : found->second;
    }
    bool release(ATOM atom) {
        auto it = atoms_.find(atom);
        if (it == atoms_.end()) return false;
        if (--it->second.references == 0) {
            // Has to come before the next line, since the key is computed from the name inside the
            // entry that is about to be destroyed.
            by_name_.erase(folded(it->second.name.c_str()));
            atoms_.erase(it);
        }
        return true;
    }
    // The pointer reaches into the map, so use it only under the lock and before the atom is
    // released.
    const Entry* entry(ATOM atom) const {
        auto it = atoms_.find(atom);
        return it == atoms_.end() ? nullptr : &it->second;
    }

  private:
    // String atoms are handed out round-robin, so a deleted atom is not soon reused.
    ATOM next_free_atom() {
        constexpr unsigned kCount = 0x10000 - kFirstStringAtom;
        // With all 0x4000 slots taken the loop below would never find a free one and never end.
        if (atoms_.size() >= kCount) return 0;
        do {
            cursor_ = (cursor_ + 1) % kCount;
        } while (atoms_.count(ATOM(kFirstStringAtom + cursor_)) != 0);
        return ATOM(kFirstStringAtom + cursor_);
    }

    std::map<ATOM, Entry> atoms_;
    std::unordered_map<std::string, ATOM> by_name_;
    // Begins on the last slot, so the first step wraps to 0 and the first atom is 0xC000.
    unsigned cursor_ = 0x10000 - kFirstStringAtom - 1;
};

struct Tables {
    std::mutex lock;
    AtomTable global;
    std::map<HINSTANCE, AtomTable> locals;
};

Tables& tables() {
    static Tables t;
    return t;
}

enum class Scope { Local, Global };

AtomTable& table_for(Tables& t, Scope scope) {
    // The lock must be held: indexing creates an empty local table on an instance's first use,
    // even for a mere lookup.
    return scope == Scope::Global ? t.global : t.locals[current_instance()];
}

// What a name means: an integer atom (MAKEINTATOM or "#digits"), a string, or nothing valid.
struct Name {
    enum Kind { Invalid, Integer, String } kind = Invalid;
    ATOM integer = 0;
    std::string text;
};

Name parse(LPCSTR name) {
    Name n;
    if (IS_INTRESOURCE(name)) {
        // A null pointer also arrives here, as value 0, and stays Invalid.
        ATOM value = ATOM(reinterpret_cast<std::uintptr_t>(name));
        if (value != 0 && value < kFirstStringAtom) n = Name{Name::Integer, value, {}};
        return n;
    }
    std::size_t length = std::strlen(name);
    if (length == 0 || length > kMaxNameLength) return n;
    if (name[0] == '#' && length > 1 && std::strspn(name + 1, "0123456789") == length - 1) {
        // Five digits at most, leading zeros included: "#00012" is atom 12, while "#000012" and
        // "#49152" (0xC000) are Invalid. Names of this form never fall back to strings.
        unsigned long value = length > 6 ? 0 : std::strtoul(name + 1, nullptr, 10);
        if (value != 0 && value < kFirstStringAtom) n = Name{Name::Integer, ATOM(value), {}};
        return n;
    }
    return Name{Name::String, 0, name};
}

ATOM add_atom(LPCSTR name, Scope scope) {
    Name n = parse(name);
    // An Invalid name still has integer 0, so this return serves both integer atoms and failure.
    if (n.kind != Name::String) return n.integer;
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    return table_for(t, scope).add(n.text);
}

ATOM find_atom(LPCSTR name, Scope scope) {
    Name n = parse(name);
    if (n.kind != Name::String) return n.integer;
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    return table_for(t, scope).find(n.text);
}

ATOM delete_atom(ATOM atom, Scope scope) {
    // The result is 0 on success and the atom itself on failure. Integer atoms hold no count, so
    // deleting one succeeds with nothing done.
    if (atom != 0 && atom < kFirstStringAtom) return 0;
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    return table_for(t, scope).release(atom) ? 0 : atom;
}

UINT atom_name(ATOM atom, LPSTR buffer, int size, Scope scope) {
    if (atom == 0 || buffer == nullptr || size <= 0) return 0;
    std::string name;
    if (atom < kFirstStringAtom) {
        name = "#" + std::to_string(atom);
    } else {
        Tables& t = tables();
        std::lock_guard guard(t.lock);
        const Entry* e = table_for(t, scope).entry(atom);
        if (e == nullptr) return 0;
        // Copied while the lock is held, as another thread could delete the entry afterwards.
        name = e->name;
    }
    // One byte is kept for the terminator: "Edit" with size 4 becomes "Edi" and returns 3.
    std::size_t n = name.size() < std::size_t(size - 1) ? name.size() : std::size_t(size - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return UINT(n);
}

}  // namespace

// The whole table goes, whatever reference counts are left in it.
void free_instance_atoms(HINSTANCE instance) {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    t.locals.erase(instance);
}

void reset_atoms() {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    // A fresh table also restarts the cursor, so numbering begins at 0xC000 again.
    t.global = AtomTable{};
    t.locals.clear();
}

}  // namespace session

using session::Scope;

BOOL InitAtomTable(int cTableEntries) {
    return cTableEntries > 0 ? TRUE : FALSE;
}
ATOM AddAtom(LPCSTR lpszName) {
    return session::add_atom(lpszName, Scope::Local);
}
ATOM FindAtom(LPCSTR lpszName) {
    return session::find_atom(lpszName, Scope::Local);
}
ATOM DeleteAtom(ATOM atm) {
    return session::delete_atom(atm, Scope::Local);
}
UINT GetAtomName(ATOM atm, LPSTR lpszBuffer, int cbBuffer) {
    return session::atom_name(atm, lpszBuffer, cbBuffer, Scope::Local);
}
ATOM GlobalAddAtom(LPCSTR lpszName) {
    return session::add_atom(lpszName, Scope::Global);
}
ATOM GlobalFindAtom(LPCSTR lpszName) {
    return session::find_atom(lpszName, Scope::Global);
}
ATOM GlobalDeleteAtom(ATOM atm) {
    return session::delete_atom(atm, Scope::Global);
}
UINT GlobalGetAtomName(ATOM atom, LPSTR lpszBuffer, int cbBuffer) {
    return session::atom_name(atom, lpszBuffer, cbBuffer, Scope::Global);
}
