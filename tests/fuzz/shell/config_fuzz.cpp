// VANTSHEL.CFG from arbitrary bytes: loading it must either take it or fall back to the default
// tree, and a tree taken must answer every item query, sort, build the hot-key table and check
// hot keys without reading outside the image.
#include <cstdlib>
#include <initializer_list>

#include "fuzz_drive.h"
#include "shell/menu/config.h"
#include "shell/menu/configfile.h"
#include "shell/menu/hotkeys.h"
#include "shell/menu/itemquery.h"
#include "shell/menu/menulinks.h"

namespace {

BYTE table[256];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MENULINKS links = {.GetHotKeyTable = [] { return (LPBYTE)table; }};
    SetMenuLinks(&links);
    fuzzdrive::WriteWindowsFile(CONFIG_FILE, data, size);
    if (!LoadConfig(0, FALSE)) std::abort();  // the default tree is always there to fall back on
    for (int node = NodeNextPreorder(hConfigTree, 0); node;
         node = NodeNextPreorder(hConfigTree, node)) {
        LPBYTE item = NodeData(hConfigTree, node);
        for (int query : {IQ_NAME, IQ_ICON, IQ_LABEL, IQ_HOTKEY, IQ_HASATTRS, IQ_PREFHOTKEY}) {
            LRESULT r = QueryItem(item[MI_KIND], query, (LPARAM)(std::uintptr_t)item);
            if (query == IQ_NAME && r) (void)lstrlen((LPCSTR)(std::uintptr_t)r);
        }
        NodeBlockUnpin(hConfigTree);
        QueryItem(NodeKind(node), IQ_LISTING, node);
        QueryItem(NodeKind(node), IQ_EXECUTE, node);
    }
    RebuildHotKeyTable();
    CheckHotKey(0, 0xC041, 0);
    SortMenu(TOPMENU_NODE);
    SetConfigTree(0);
    return 0;
}
