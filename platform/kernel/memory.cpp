// Global and local memory handles: moveable, discardable and fixed blocks behind 16-bit handles,
// lock counts, blocks that really move while unlocked, per-instance local heaps and fault
// injection.
#include "kernel/memory.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "kernel/module_table.h"
#include "win16/kernel.h"

namespace session {
namespace {

// Hands out 16-bit handles for host-allocated blocks and keeps lock counts, sizes and owners for
// one global heap and one local heap per instance. The API functions at the end take State::lock
// once, turn their flags into a Request where they have some, and call a Heap method. Heap calls
// back into State for fault checks and the Quarantine without locking again, because a std::mutex
// is not recursive. Storage given up by freeing, moving or discarding is poisoned and queued in
// the Quarantine, so the bytes in use cover live blocks only.
constexpr std::byte kPoison{0xDD};     // freed or moved-away storage
constexpr std::byte kUnwritten{0xCC};  // new storage without ZEROINIT
// Only a figure for free_bytes to report against; without a budget no allocation is refused
// because of it.
constexpr DWORD kMachineBytes = 16u * 1024 * 1024;
constexpr DWORD kMaxGlobalBlock = 0x00FF0000;  // 16 MB less 64 KB, as in 386 enhanced mode
// 65520 bytes still fits in one 16-bit half of the DWORD that local_heap_spaces builds.
constexpr DWORD kDefaultLocalHeap = 0xFFF0;
constexpr std::size_t kQuarantineBytes = 4u * 1024 * 1024;

// What an allocation or reallocation asks for, in terms common to GMEM_ and LMEM_ flags.
struct Request {
    // global_request and local_request fill these fields by position, so the order here must match
    // theirs.
    bool moveable = false;
    bool discardable = false;
    bool zero = false;
    bool share = false;
    bool modify = false;
    bool may_discard = true;  // other blocks may be discarded to make room
};

// data is null and size is 0 exactly while discarded is set. The heap's used_ is the sum of the
// sizes, so a change of size must be matched there.
struct Block {
    std::unique_ptr<std::byte[]> data;
    DWORD size = 0;
    bool moveable = false;
    bool discardable = false;
    bool share = false;
    bool discarded = false;
    // Counts locks of moveable blocks only and stops at 255, which lets block_flags return it as
    // the low byte.
    BYTE locks = 0;
    HINSTANCE owner = 0;
};

// How a heap numbers its handles: global handles end in binary 110 (as Windows selectors of
// moveable blocks do), local ones are multiples of 4, so the two never mix.
struct HandleForm {
    WORD shift;
    WORD tag;
    WORD max_index;
};
// Index 1 becomes (1 << 3) | 6 = 0x000E and the last index, 0x1FFF, becomes 0xFFFE.
constexpr HandleForm kGlobalForm{3, 6, 0x1FFF};
// Index 1 becomes 1 << 2 = 0x0004 and the last index, 0x3FFF, becomes 0xFFFC.
constexpr HandleForm kLocalForm{2, 0, 0x3FFF};

// Storage that was freed or moved away stays allocated and poisoned for a while, so a stale
// pointer reads 0xDD bytes instead of whatever the host reuses the memory for.
class Quarantine {
  public:
    // Takes ownership of the storage and gives the oldest entries back to the host until at most 4
    // MB remain. With 3 MB queued, retiring 2 MB makes 5 MB, so entries go from the front; a
    // single block above 4 MB pushes out everything, itself included. Null data, as a discarded
    // block has, is ignored.
    void retire(std::unique_ptr<std::byte[]> data, DWORD size) {
        if (!data) return;
        std::memset(data.get(), int(kPoison), size);
        bytes_ += size;
        entries_.push_back({std::move(data), size});
        while (bytes_ > kQuarantineBytes && !entries_.empty()) {
            bytes_ -= entries_.front().size;
            entries_.pop_front();
        }
    }
    void clear() {
        entries_.clear();
        bytes_ = 0;
    }

  private:
    struct Entry {
        std::unique_ptr<std::byte[]> data;
        DWORD size;
    };
    std::deque<Entry> entries_;
    std::size_t bytes_ = 0;
};

// In each field 0 means that this fault is off.
struct Faults {
    unsigned countdown = 0;
    DWORD budget = 0;
    DWORD size_limit = 0;
};

struct State;
State& state();

// One heap with its own handle form and limits; callers hold State::lock. A handle stays the same
// for the life of its block while the storage behind it may be replaced, so a data pointer holds
// only while the block is locked or fixed and is not reallocated.
class Heap {
  public:
    Heap(HandleForm form, DWORD max_block, DWORD capacity)
        : form_(form), max_block_(max_block), capacity_(capacity) {}

    WORD alloc(const Request& r, DWORD size, HINSTANCE owner);
    WORD resize(WORD h, DWORD size, const Request& r);
    WORD release(WORD h);
    void* lock(WORD h);
    BOOL unlock(WORD h);
    const Block* block(WORD h) const;
    WORD handle_of(const void* p) const;
    void compact(bool discard_all);
    void free_owned_by(HINSTANCE owner, Shared shared);
    void clear();
    std::size_t count() const { return blocks_.size(); }
    DWORD used() const { return used_; }
    // The capacity can be set below what is already used, and the plain difference would then wrap
    // to a huge number.
    DWORD available() const { return used_ >= capacity_ ? 0 : capacity_ - used_; }
    void set_capacity(DWORD capacity) { capacity_ = capacity; }
    DWORD capacity() const { return capacity_; }

  private:
    Block* find(WORD h);
    bool index_of(WORD h, WORD& index) const;
    WORD next_free_handle();
    // The sum cannot wrap, because grant has already checked the size against max_block_ and
    // growth is never more than the size.
    bool fits(DWORD growth) const { return used_ + growth <= capacity_; }
    bool grant(DWORD size, DWORD growth, bool may_discard);
    void move(Block& b);
    void discard(Block& b);
    void retire(Block& b);

    HandleForm form_;
    DWORD max_block_;
    DWORD capacity_;
    DWORD used_ = 0;
    // The index handed out last, not a handle; 0 before the first one.
    WORD cursor_ = 0;
    // Keyed by handle index, without the tag bits. Block pointers from find stay valid until that
    // entry is erased.
    std::unordered_map<WORD, Block> blocks_;
};

// The one set of memory manager data, shared by all threads and guarded by lock; its methods
// expect the caller to hold it.
struct State {
    std::mutex lock;
    InstanceProvider provider = nullptr;
    bool move_on_unlock = false;
    Faults faults;
    Quarantine quarantine;
    Heap global{kGlobalForm, kMaxGlobalBlock, kMaxGlobalBlock};
    std::map<HINSTANCE, Heap> locals;

    // Quarantined storage is not counted, since the heaps have already subtracted it.
    DWORD bytes_in_use() const {
        DWORD total = global.used();
        for (const auto& [instance, heap] : locals) total += heap.used();
        return total;
    }
    // The provider runs with the lock held, so it must not call a function that takes this lock.
    HINSTANCE instance() const { return provider ? provider() : running_instance(); }
    // Creates the heap on first use, even for a call that only looks up a handle. A new empty heap
    // reports the same spaces as a missing one, so this does not show.
    Heap& local_heap() {
        HINSTANCE instance = this->instance();
        auto it = locals.find(instance);
        if (it == locals.end()) {
            it = locals.emplace(instance, Heap{kLocalForm, kDefaultLocalHeap, kDefaultLocalHeap})
                     .first;
        }
        return it->second;
    }
    // Decides whether an allocation of `size` bytes that adds `growth` bytes may happen. Over
    // the budget, a new block may first compact the global heap, discarding what can go.
    bool may_allocate(DWORD size, DWORD growth, bool may_discard) {
        // With n = 2 the first request lowers the count to 1 and passes, the second lowers it to 0
        // and fails, and from then on the test is off. It comes before the other faults, so a
        // request they refuse is counted too.
        if (faults.countdown > 0 && --faults.countdown == 0) return false;
        if (faults.size_limit != 0 && size > faults.size_limit) return false;
        if (faults.budget == 0 || bytes_in_use() + growth <= faults.budget) return true;
        // Only global blocks are discarded, even when the request is for a local heap. Unlocked
        // moveable global blocks change address here.
        if (may_discard) global.compact(true);
        return bytes_in_use() + growth <= faults.budget;
    }
};

State& state() {
    static State s;
    return s;
}

// Returns null rather than throwing when the host has no memory, so that callers can answer with a
// 0 handle.
std::unique_ptr<std::byte[]> new_storage(DWORD size, bool zero) {
    std::unique_ptr<std::byte[]> data(new (std::nothrow) std::byte[size == 0 ? 1 : size]);
    if (data) std::memset(data.get(), zero ? 0 : int(kUnwritten), size);
    return data;
}

// Splits a handle into its index and refuses a wrong tag. Global 0x001E has low bits 6 and gives
// index 3; 0x0010 has low bits 0 and is refused. Index 0 is refused because numbering starts at 1,
// which also keeps 0 free as the failure value.
bool Heap::index_of(WORD h, WORD& index) const {
    if ((h & ((1u << form_.shift) - 1)) != form_.tag) return false;
    index = WORD(h >> form_.shift);
    return index != 0 && index <= form_.max_index;
}

const Block* Heap::block(WORD h) const {
    WORD index = 0;
    if (!index_of(h, index)) return nullptr;
    auto it = blocks_.find(index);
    return it == blocks_.end() ? nullptr : &it->second;
}

Block* Heap::find(WORD h) {
    return const_cast<Block*>(block(h));
}

// Handles are handed out round-robin so that a freed handle stays invalid as long as possible.
WORD Heap::next_free_handle() {
    // Without this check the loop below would not end once every index is taken.
    if (blocks_.size() >= form_.max_index) return 0;
    do {
        // Runs from 1 to max_index and back to 1: 0 gives 1, and 0x1FFF % 0x1FFF + 1 gives 1
        // again.
        cursor_ = WORD(cursor_ % form_.max_index + 1);
    } while (blocks_.count(cursor_) != 0);
    return WORD((cursor_ << form_.shift) | form_.tag);
}

// The heap's own limits are tested first, so a request they refuse does not use up the count of
// fail_nth_allocation.
bool Heap::grant(DWORD size, DWORD growth, bool may_discard) {
    return size <= max_block_ && fits(growth) && state().may_allocate(size, growth, may_discard);
}

// Takes the storage away but leaves the entry in the map. A discarded block has size 0 and no
// data, so retiring it again changes nothing.
void Heap::retire(Block& b) {
    used_ -= b.size;
    state().quarantine.retire(std::move(b.data), b.size);
    b.size = 0;
}

// Gives the block new storage with the same contents. It bypasses grant, so a move is neither
// counted nor failed by fault injection, and used_ stays as it was.
void Heap::move(Block& b) {
    std::unique_ptr<std::byte[]> moved = new_storage(b.size, false);
    if (!moved) return;  // staying put is always allowed
    std::memcpy(moved.get(), b.data.get(), b.size);
    state().quarantine.retire(std::move(b.data), b.size);
    b.data = std::move(moved);
}

// The handle stays valid and resize can bring the block back, but without its contents. Callers
// make sure that the block is not locked.
void Heap::discard(Block& b) {
    retire(b);
    b.discarded = true;
}

// Returns 0 on failure and leaves no entry behind. A moveable request for 0 bytes succeeds with a
// handle that starts out discarded, to be given storage later by resize.
WORD Heap::alloc(const Request& r, DWORD size, HINSTANCE owner) {
    if (size == 0 && !r.moveable) return 0;
    Block b;
    b.moveable = r.moveable;
    b.discardable = r.moveable && r.discardable;
    b.share = r.share;
    b.owner = owner;
    if (size == 0) {
        b.discarded = true;
    } else {
        // This may compact the heap, which is harmless to the new block as it is not in the map
        // yet.
        if (!grant(size, size, r.may_discard)) return 0;
        b.data = new_storage(size, r.zero);
        if (!b.data) return 0;
        b.size = size;
    }
    // The handle is taken last, before used_ changes, so running out of handles needs no
    // accounting undone.
    WORD h = next_free_handle();
    if (h == 0) return 0;
    used_ += b.size;
    blocks_.emplace(WORD(h >> form_.shift), std::move(b));
    return h;
}

// Returns the same handle on success. On failure it returns 0 and the block keeps its contents,
// size and flags.
WORD Heap::resize(WORD h, DWORD size, const Request& r) {
    Block* b = find(h);
    if (b == nullptr) return 0;
    // Changes attributes only and ignores the size. A fixed block can become moveable but not the
    // reverse, and leaving out the discardable flag clears that attribute.
    if (r.modify) {
        if (r.moveable) b->moveable = true;
        b->discardable = b->moveable && r.discardable;
        return h;
    }
    // Size 0 means discard, not free; it needs the moveable flag and an unlocked moveable block.
    if (size == 0) {
        if (!r.moveable || !b->moveable || b->locks != 0) return 0;
        if (!b->discarded) discard(*b);
        return h;
    }
    // A block being resized must stay put, so nothing is discarded for it.
    if (b->discarded) {
        if (!grant(size, size, false)) return 0;
        b->data = new_storage(size, r.zero);
        if (!b->data) return 0;
        b->size = size;
        b->discarded = false;
        used_ += size;
        return h;
    }
    DWORD old_size = b->size;
    // The moveable flag lets even a fixed or locked block change address for this call; its lock
    // count is kept.
    bool may_move = (b->moveable && b->locks == 0) || r.moveable;
    // Only the growth is charged: going from 100 to 150 bytes adds 50 to the bytes in use, while
    // the size limits look at 150. Shrinking asks for no grant.
    if (size > old_size && !grant(size, size - old_size, false)) return 0;
    if (!may_move) {
        if (size > old_size) return 0;  // a fixed or locked block cannot grow in place
        // Shrinking in place keeps the storage and only lowers the recorded size.
        b->size = size;
        used_ -= old_size - size;
        return h;
    }
    // A moveable block gets new storage even if its size stays the same. The fill covers the whole
    // block and the copy then overwrites the old part, so with zero set just the added bytes read
    // as 0.
    std::unique_ptr<std::byte[]> moved = new_storage(size, r.zero);
    if (!moved) return 0;
    std::memcpy(moved.get(), b->data.get(), size < old_size ? size : old_size);
    state().quarantine.retire(std::move(b->data), old_size);
    b->data = std::move(moved);
    b->size = size;
    used_ = used_ - old_size + size;
    return h;
}

// Returns 0 on success and the handle itself on failure, which includes a block that is still
// locked.
WORD Heap::release(WORD h) {
    Block* b = find(h);
    if (b == nullptr || b->locks != 0) return h;
    // Must come before the erase, because b points into the map entry.
    retire(*b);
    blocks_.erase(WORD(h >> form_.shift));
    return 0;
}

void* Heap::lock(WORD h) {
    Block* b = find(h);
    if (b == nullptr || b->discarded) return nullptr;
    // Stopping at 255 keeps the count from wrapping to 0, which would let a locked block move.
    if (b->moveable && b->locks < 0xFF) ++b->locks;
    return b->data.get();
}

// TRUE means that the block is still locked. FALSE covers the last unlock as well as a fixed,
// unlocked or unknown block.
BOOL Heap::unlock(WORD h) {
    Block* b = find(h);
    if (b == nullptr || !b->moveable || b->locks == 0) return FALSE;
    if (--b->locks != 0) return TRUE;
    if (state().move_on_unlock) move(*b);
    return FALSE;
}

// Searches the blocks one by one. A pointer into the middle of a block finds it, one just past its
// end does not.
WORD Heap::handle_of(const void* p) const {
    auto address = static_cast<const std::byte*>(p);
    for (const auto& [index, b] : blocks_) {
        if (b.data && address >= b.data.get() && address < b.data.get() + b.size) {
            return WORD((index << form_.shift) | form_.tag);
        }
    }
    return 0;
}

// Moves every unlocked moveable block; with discard_all also discards the discardable ones.
void Heap::compact(bool discard_all) {
    // Moving and discarding change the entries but not the map, so the loop stays valid.
    for (auto& [index, b] : blocks_) {
        if (!b.moveable || b.locks != 0 || b.discarded) continue;
        if (discard_all && b.discardable) {
            discard(b);
        } else {
            move(b);
        }
    }
}

// Lock counts are ignored here, so pointers from locked blocks go stale too.
void Heap::free_owned_by(HINSTANCE owner, Shared shared) {
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (it->second.owner == owner && (shared == Shared::Free || !it->second.share)) {
            retire(it->second);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

// used_ returns to 0 through retire, and numbering starts again at the first index.
void Heap::clear() {
    for (auto& [index, b] : blocks_) retire(b);
    blocks_.clear();
    cursor_ = 0;
}

Request global_request(UINT flags) {
    return Request{(flags & GMEM_MOVEABLE) != 0, (flags & GMEM_DISCARDABLE) != 0,
                   (flags & GMEM_ZEROINIT) != 0, (flags & GMEM_SHARE) != 0,
                   (flags & GMEM_MODIFY) != 0,   (flags & (GMEM_NODISCARD | GMEM_NOCOMPACT)) == 0};
}

Request local_request(UINT flags) {
    return Request{(flags & LMEM_MOVEABLE) != 0, (flags & LMEM_DISCARDABLE) != 0,
                   (flags & LMEM_ZEROINIT) != 0, false,
                   (flags & LMEM_MODIFY) != 0,   (flags & (LMEM_NODISCARD | LMEM_NOCOMPACT)) == 0};
}

// The lock count fills the low byte. The discarded bit is the same for both heaps; the discardable
// bit is the caller's.
UINT block_flags(const Block& b, UINT discardable_flag) {
    UINT flags = b.locks;
    if (b.discardable) flags |= discardable_flag;
    if (b.discarded) flags |= GMEM_DISCARDED;
    return flags;
}

// Answers 0 when the budget was set below what is already in use.
DWORD free_bytes(const State& s) {
    DWORD total = s.faults.budget != 0 ? s.faults.budget : kMachineBytes;
    DWORD used = s.bytes_in_use();
    return used >= total ? 0 : total - used;
}

}  // namespace

void set_current_instance_provider(InstanceProvider provider) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.provider = provider;
}

HINSTANCE current_instance() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.instance();
}

void set_move_on_unlock(MoveOnUnlock mode) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.move_on_unlock = mode == MoveOnUnlock::Yes;
}

void fail_nth_allocation(unsigned n) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.faults.countdown = n;
}

void set_memory_budget(DWORD bytes) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.faults.budget = bytes;
}

void fail_allocations_larger_than(DWORD bytes) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.faults.size_limit = bytes;
}

void reset_memory_faults() {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.faults = Faults{};
}

void free_instance_memory(HINSTANCE owner, Shared shared) {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.global.free_owned_by(owner, shared);
    auto it = s.locals.find(owner);
    if (it != s.locals.end()) {
        // Clearing first sends the storage through the quarantine; erasing the heap alone would
        // hand it straight back to the host.
        it->second.clear();
        s.locals.erase(it);
    }
}

// The instance provider is kept. The quarantine is emptied after the global heap because clearing
// that heap fills it.
void reset_memory() {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.global.clear();
    s.locals.clear();
    s.quarantine.clear();
    s.faults = Faults{};
    s.move_on_unlock = false;
}

DWORD memory_free_bytes() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return free_bytes(s);
}

DWORD local_heap_spaces(HINSTANCE instance) {
    State& s = state();
    std::lock_guard guard(s.lock);
    auto it = s.locals.find(instance);
    if (it == s.locals.end()) return DWORD(MAKELONG(kDefaultLocalHeap, kDefaultLocalHeap));
    return DWORD(MAKELONG(it->second.available(), it->second.capacity()));
}

std::size_t global_block_count() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.global.count();
}

std::size_t local_block_count(HINSTANCE instance) {
    State& s = state();
    std::lock_guard guard(s.lock);
    auto it = s.locals.find(instance);
    return it == s.locals.end() ? 0 : it->second.count();
}

DWORD memory_bytes_in_use() {
    State& s = state();
    std::lock_guard guard(s.lock);
    return s.bytes_in_use();
}

}  // namespace session

using session::state;

HGLOBAL GlobalAlloc(UINT fuAlloc, DWORD cbAlloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.global.alloc(session::global_request(fuAlloc), cbAlloc, s.instance());
}

HGLOBAL GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.global.resize(hglb, cbNewSize, session::global_request(fuAlloc));
}

HGLOBAL GlobalFree(HGLOBAL hglb) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.global.release(hglb);
}

void* GlobalLock(HGLOBAL hglb) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.global.lock(hglb);
}

BOOL GlobalUnlock(HGLOBAL hglb) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.global.unlock(hglb);
}

DWORD GlobalSize(HGLOBAL hglb) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    const session::Block* b = s.global.block(hglb);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL hglb) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    const session::Block* b = s.global.block(hglb);
    if (b == nullptr) return 0;
    return session::block_flags(*b, GMEM_DISCARDABLE) | (b->share ? GMEM_SHARE : 0);
}

// Puts the handle in both halves of the result, so 0x000E gives 0x000E000E; 0 when no block holds
// the address.
DWORD GlobalHandle(const void* p) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    WORD h = p ? s.global.handle_of(p) : 0;
    return h ? DWORD(MAKELONG(h, h)) : 0;
}

// The first pass only moves blocks; discardable ones are given up only if that leaves too little.
// The result is the total left, not the largest single block.
DWORD GlobalCompact(DWORD dwMinFree) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.global.compact(false);
    if (dwMinFree > session::free_bytes(s)) s.global.compact(true);
    return session::free_bytes(s);
}

HLOCAL LocalAlloc(UINT fuAllocFlags, UINT fuAlloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    HINSTANCE owner = s.instance();
    return s.local_heap().alloc(session::local_request(fuAllocFlags), fuAlloc, owner);
}

HLOCAL LocalReAlloc(HLOCAL hloc, UINT fuNewSize, UINT fuFlags) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.local_heap().resize(hloc, fuNewSize, session::local_request(fuFlags));
}

HLOCAL LocalFree(HLOCAL hloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.local_heap().release(hloc);
}

void* LocalLock(HLOCAL hloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.local_heap().lock(hloc);
}

BOOL LocalUnlock(HLOCAL hloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return s.local_heap().unlock(hloc);
}

UINT LocalSize(HLOCAL hloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    const session::Block* b = s.local_heap().block(hloc);
    return b ? UINT(b->size) : 0;
}

UINT LocalFlags(HLOCAL hloc) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    const session::Block* b = s.local_heap().block(hloc);
    return b ? session::block_flags(*b, LMEM_DISCARDABLE) : 0;
}

HLOCAL LocalHandle(const void* p) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    return p ? s.local_heap().handle_of(p) : 0;
}

UINT LocalCompact(UINT uMinFree) {
    auto& s = state();
    std::lock_guard guard(s.lock);
    session::Heap& heap = s.local_heap();
    heap.compact(false);
    if (uMinFree > heap.available()) heap.compact(true);
    return UINT(heap.available());
}

// Only the distance between the addresses counts: 0x0100 to 0x1100 sets a capacity of 4096 bytes.
// Blocks already in the heap stay.
BOOL LocalInit(UINT, UINT uStartAddr, UINT uEndAddr) {
    if (uEndAddr <= uStartAddr) return FALSE;
    auto& s = state();
    std::lock_guard guard(s.lock);
    s.local_heap().set_capacity(DWORD(uEndAddr - uStartAddr));
    return TRUE;
}
