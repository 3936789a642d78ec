// The session's side of the memory manager: which instance owns the local heap being used,
// debug switches that make moving blocks really move, and fault injection for out-of-memory
// paths.
#pragma once

#include <cstddef>

#include "win16/types.h"

namespace session {

// The instance whose local heap and local atom table the calling task uses, and which owns the
// global blocks it allocates. Without a provider it is the instance of the program the loader
// started on the calling thread (running_instance), or 0.
using InstanceProvider = HINSTANCE (*)();
void set_current_instance_provider(InstanceProvider provider);
HINSTANCE current_instance();

// With Yes, a moveable block moves every time its lock count drops to 0, so a pointer kept
// across an unlock points at poisoned memory (0xDD bytes) instead of the data.
enum class MoveOnUnlock { No, Yes };
void set_move_on_unlock(MoveOnUnlock mode);

// Fault injection. An allocation is any request for new storage: GlobalAlloc, LocalAlloc, and
// a GlobalReAlloc/LocalReAlloc that grows a block or brings a discarded one back.
// n = 1 fails the next allocation, 2 the one after, ...; 0 turns it off. Only one fails.
void fail_nth_allocation(unsigned n);
// Fails allocations that would take the bytes in use (global and local) above the budget.
void set_memory_budget(DWORD bytes);
// Fails every single allocation larger than the given size.
void fail_allocations_larger_than(DWORD bytes);
// Turns every fault off (budget, size limit, Nth allocation).
void reset_memory_faults();

// Frees the blocks an instance owns (its global blocks without GMEM_SHARE, its local heap);
// called when the task of that instance ends. Its GMEM_SHARE blocks stay until the module
// goes (Shared::Free).
enum class Shared { Keep, Free };
void free_instance_memory(HINSTANCE owner, Shared shared = Shared::Keep);
// Frees every block and resets the switches (session shut-down, test fixtures).
void reset_memory();

// Free bytes as GetFreeSpace reports them without an override: what the budget leaves, or what
// a 16 MB machine would have left.
DWORD memory_free_bytes();

// An instance's local heap as GetHeapSpaces reports it: free bytes in the low word, the heap's
// size in the high word.
DWORD local_heap_spaces(HINSTANCE instance);

// Introspection for leak checks.
std::size_t global_block_count();
std::size_t local_block_count(HINSTANCE instance);
DWORD memory_bytes_in_use();

}  // namespace session
