// Host bytes read ahead of a DOS handle's small reads, so that a file read 512 bytes at a time
// costs the host one read per block instead of one per call.
#pragma once

#include <sys/types.h>

#include <memory>
#include <mutex>

namespace session {

// While bytes are held, the host file's position stands that many bytes past the handle's.
// Writes through the session's handles drop them (file_handles.cpp); what another host program
// writes over bytes already held shows from the handle's next seek.
class ReadAhead {
  public:
    // Reads up to `count` bytes at the handle's position into `out`: the bytes held first, then
    // whole blocks from `fd`. The bytes read (fewer only at the end of the file), or -1 when the
    // host fails.
    long read(int fd, char* out, long count);
    // Moves the host file's position back to the handle's and forgets the bytes held: before
    // anything that uses or moves the position, and when the file's bytes change under them.
    void drop(int fd);

  private:
    std::mutex lock_;
    std::unique_ptr<char[]> block_;  // made at the first small read, left uninitialised
    size_t at_ = 0;                  // the next byte to hand out
    size_t end_ = 0;                 // past the last byte held
    bool ended_ = false;             // the host's read of the block was short: the file ended there
};

}  // namespace session
