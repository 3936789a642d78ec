// Group files for the import's tests, laid out as Program Manager writes them: the header, the
// item records, the texts and, for Windows 3.1 files, the tagged section.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "unit/shell_menu/menu_fixture.h"

namespace grouptest {

using menutest::Bytes;
using menutest::Put;

struct Item {
    Item(std::string n, std::string c, std::string dir = "", bool min = false)
        : name(std::move(n)), command(std::move(c)), appDir(std::move(dir)), minimized(min) {}
    std::string name, command;
    std::string appDir;      // tag 0x8101 when not empty
    bool minimized = false;  // tag 0x8103
};

struct GroupSpec {
    GroupSpec(std::string n, std::vector<Item> i, bool t = false)
        : name(std::move(n)), items(std::move(i)), tagged(t) {}
    std::string name;
    std::vector<Item> items;  // an item with an empty name leaves its slot empty
    bool tagged = false;
};

// The genuine Windows installations beside the project (shared/fixtures); empty when they
// are not there.
inline std::filesystem::path InstallationsDir() {
    const std::filesystem::path dir = VANTRELL_INSTALLATIONS;
    return std::filesystem::exists(dir) ? dir : std::filesystem::path();
}

inline Bytes GroupFileBytes(const GroupSpec& g) {
    const std::size_t slots = g.items.size();
    Bytes b(34 + 2 * slots + 24 * slots, 0);
    b[0] = 'P', b[1] = 'M', b[2] = 'C', b[3] = 'C';
    Put(b, 32, (WORD)slots);
    auto text = [&b](const std::string& s) {
        WORD at = (WORD)b.size();
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(0);
        return at;
    };
    Put(b, 22, text(g.name));
    for (std::size_t i = 0; i < slots; i++) {
        if (g.items[i].name.empty()) continue;
        WORD record = (WORD)(34 + 2 * slots + 24 * i);
        Put(b, 34 + 2 * i, record);
        Put(b, record + 18, text(g.items[i].name));
        Put(b, record + 20, text(g.items[i].command));
    }
    Put(b, 6, (WORD)b.size());
    if (!g.tagged) return b;
    auto tag = [&b](WORD id, WORD item, const Bytes& data) {
        std::size_t at = b.size();
        b.resize(at + 6);
        Put(b, at, id);
        Put(b, at + 2, item);
        Put(b, at + 4, (WORD)(6 + data.size()));
        b.insert(b.end(), data.begin(), data.end());
    };
    tag(0x8000, 0xFFFF, Bytes{'P', 'M', 'C', 'C'});
    for (std::size_t i = 0; i < slots; i++) {
        const Item& it = g.items[i];
        if (!it.appDir.empty()) {
            Bytes dir(it.appDir.begin(), it.appDir.end());
            dir.push_back(0);
            tag(0x8101, (WORD)i, dir);
        }
        if (it.minimized) tag(0x8103, (WORD)i, Bytes{});
    }
    std::size_t end = b.size();
    b.resize(end + 6);
    Put(b, end, 0xFFFF);
    Put(b, end + 2, 0xFFFF);
    return b;
}

}  // namespace grouptest
