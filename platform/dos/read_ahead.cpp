// Serving small reads from one host read per block.
#include "dos/read_ahead.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace session {
namespace {

// As large as the host's own tools read; a read of at least this much goes straight to the host.
constexpr size_t kBlock = 32 * 1024;

}  // namespace

long ReadAhead::read(int fd, char* out, long count) {
    std::lock_guard guard(lock_);
    long done = 0;
    while (done < count) {
        const size_t wanted = size_t(count - done);
        if (at_ < end_) {
            const size_t n = std::min(end_ - at_, wanted);
            std::memcpy(out + done, block_.get() + at_, n);
            at_ += n;
            done += long(n);
            continue;
        }
        // The block held the file's end: a read reaching it ends there, and the next asks the host
        // again (the file may have grown by then).
        const bool at_end = ended_;
        ended_ = false;
        if (at_end && done > 0) break;
        const bool direct = wanted >= kBlock;
        if (!direct && !block_) block_.reset(new char[kBlock]);
        ssize_t n = ::read(fd, direct ? out + done : block_.get(), direct ? wanted : kBlock);
        if (n < 0) return -1;
        if (n == 0) break;
        if (direct) {
            done += long(n);
            if (size_t(n) < wanted) break;  // a file's read comes short only at its end
        } else {
            at_ = 0;
            end_ = size_t(n);
            ended_ = end_ < kBlock;
        }
    }
    return done;
}

void ReadAhead::drop(int fd) {
    std::lock_guard guard(lock_);
    if (end_ > at_) lseek(fd, -off_t(end_ - at_), SEEK_CUR);
    at_ = end_ = 0;
    ended_ = false;
}

}  // namespace session
