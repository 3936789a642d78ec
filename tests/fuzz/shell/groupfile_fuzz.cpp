// A Program Manager group file from arbitrary bytes: one the check accepts must give its name,
// every item and every tag without reading outside the bytes (the address sanitizer watches).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shell/progman/groupfile.h"

namespace {

void CountTag(WORD, const BYTE* data, WORD cbData, void* context) {
    // Touch the tag's data so that a tag reaching outside the file is caught.
    unsigned sum = 0;
    for (WORD i = 0; i < cbData; i++) sum += data[i];
    *static_cast<unsigned*>(context) += sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size > 65535) return 0;
    // A copy of exactly the input's length, so reading one byte past it is an error.
    std::vector<BYTE> bytes(data, data + size);
    GroupFile gf;
    if (!OpenGroupFile(&gf, bytes.data(), (WORD)size)) return 0;
    char name[41], item[41], command[80];
    GroupName(&gf, name);
    unsigned sum = 0;
    for (WORD slot = 0; slot < gf.slots; slot++) {
        if (GroupItem(&gf, slot, item, command) &&
            (std::strlen(item) > 40 || std::strlen(command) > 79))
            std::abort();
        ForEachItemTag(&gf, slot, CountTag, &sum);
    }
    return sum == 0xFFFFFFFF;  // keeps the sum alive
}
