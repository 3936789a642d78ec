// Program Manager's DDE server under application and topic "PROGMAN": clients initiate by
// broadcast, post execute strings in shared memory and get them back in the acknowledgement.
#include <cstdlib>

#include "apps/progman/dde_commands.h"
#include "apps/progman/item_icons.h"
#include "apps/progman/progman_state.h"

namespace progman {
namespace {

#define DDE_ACK_POSITIVE 0x8000

std::string Arg(const DdeCommand& c, size_t i) {
    return i < c.args.size() ? c.args[i] : std::string();
}

// "[CreateGroup(name[,file])]": creates the group, or makes an existing one current.
BOOL CreateGroupCommand(const DdeCommand& c) {
    ProgmanState& st = State();
    std::string name = Arg(c, 0);
    if (name.empty()) return FALSE;
    int i = FindGroup(name);
    if (i < 0) i = CreateGroup(name, Arg(c, 1));
    if (i < 0) return FALSE;
    st.current_group = i;
    ActivateGroup(st.groups[(size_t)i].hwnd);
    return TRUE;
}

// "[ShowGroup(name,n)]": n is a show command (1 normal, 2 minimized, 3 maximized, ... 8); 1, 2, 3
// and 5 also bring the group forward, before it takes its new state.
BOOL ShowGroupCommand(const DdeCommand& c) {
    ProgmanState& st = State();
    int i = FindGroup(Arg(c, 0));
    int show = atoi(Arg(c, 1).c_str());
    if (i < 0 || show < 1 || show > 8) return FALSE;
    st.current_group = i;
    HWND hGroup = st.groups[i].hwnd;
    if (show == SW_SHOWNORMAL || show == SW_SHOWMINIMIZED || show == SW_SHOWMAXIMIZED ||
        show == SW_SHOW)
        ActivateGroup(hGroup, OpenIcon::No);
    ShowWindow(hGroup, show);
    return TRUE;
}

// The current group's item of that name, or -1.
int FindItem(const Group& g, const std::string& name) {
    for (size_t i = 0; i < g.items().size(); i++)
        if (lstrcmpi(g.items()[i].name.c_str(), name.c_str()) == 0) return (int)i;
    return -1;
}

// "[AddItem(command[,name[,icon path[,icon index[,x,y[,directory[,hot key[,minimized]]]]]]])]"
// into the current group. It fails, and the group stays as it was, when the group file is
// full.
BOOL AddItemCommand(const DdeCommand& c) {
    ProgmanState& st = State();
    if (st.current_group < 0 || Arg(c, 0).empty()) return FALSE;
    Group& g = st.groups[(size_t)st.current_group];
    Item item;
    item.command = Arg(c, 0);
    item.name = Arg(c, 1);
    if (item.name.empty()) {
        // Named after the program's file, without its extension.
        std::string program = item.command.substr(0, item.command.find(' '));
        size_t slash = program.find_last_of("\\:");
        item.name = program.substr(slash == std::string::npos ? 0 : slash + 1);
        item.name = item.name.substr(0, item.name.find('.'));
        AnsiUpper(item.name.data());
    }
    item.icon_path = Arg(c, 2);
    item.icon_index = (WORD)atoi(Arg(c, 3).c_str());
    bool placed = !Arg(c, 4).empty() && !Arg(c, 5).empty();
    if (placed) item.position = POINT{atoi(Arg(c, 4).c_str()), atoi(Arg(c, 5).c_str())};
    item.directory = Arg(c, 6);
    item.hot_key = (WORD)atoi(Arg(c, 7).c_str());
    item.minimized = atoi(Arg(c, 8).c_str()) != 0;
    DrawDefaultPicture(&item);
    return ChangeGroupQuietly(g, [&](Group& group) {
        if (!placed) item.position = NextFreeCell(group);
        group.items().push_back(item);
        group.selected = (int)group.items().size() - 1;
        if (st.options.auto_arrange) ArrangeItems(group);
    });
}

// "[DeleteItem(name)]": the current group's item of that name.
BOOL DeleteItemCommand(const DdeCommand& c) {
    ProgmanState& st = State();
    if (st.current_group < 0) return FALSE;
    Group& g = st.groups[(size_t)st.current_group];
    int i = FindItem(g, Arg(c, 0));
    if (i < 0) return FALSE;
    return ChangeGroupQuietly(g, [&](Group& group) {
        group.items().erase(group.items().begin() + i);
        if (st.options.auto_arrange) ArrangeItems(group);
    });
}

// "[DeleteGroup(name)]": the group, its window and its file.
BOOL DeleteGroupCommand(const DdeCommand& c) {
    int i = FindGroup(Arg(c, 0));
    if (i < 0) return FALSE;
    DeleteGroup(i);
    return TRUE;
}

struct CommandEntry {
    const char* name;
    BOOL (*run)(const DdeCommand& c);
};

const CommandEntry kCommands[] = {
    {"CreateGroup", CreateGroupCommand}, {"ShowGroup", ShowGroupCommand},
    {"AddItem", AddItemCommand},         {"DeleteItem", DeleteItemCommand},
    {"DeleteGroup", DeleteGroupCommand},
};

BOOL RunCommand(const DdeCommand& c) {
    for (const CommandEntry& entry : kCommands)
        if (lstrcmpi(c.name.c_str(), entry.name) == 0) return entry.run(c);
    return FALSE;
}

// Answers an initiate for our application and topic, or for any (a zero atom).
void Initiate(HWND hWnd, HWND client, LPARAM lParam) {
    char app[64] = "", topic[64] = "";
    if (LOWORD(lParam)) GlobalGetAtomName(LOWORD(lParam), app, sizeof app);
    if (HIWORD(lParam)) GlobalGetAtomName(HIWORD(lParam), topic, sizeof topic);
    BOOL appOk = LOWORD(lParam) == 0 || lstrcmpi(app, "PROGMAN") == 0;
    BOOL topicOk = HIWORD(lParam) == 0 || lstrcmpi(topic, "PROGMAN") == 0;
    if (!appOk || !topicOk) return;
    // The client deletes the atoms of the acknowledgement.
    ATOM aApp = GlobalAddAtom("PROGMAN"), aTopic = GlobalAddAtom("PROGMAN");
    SendMessage(client, WM_DDE_ACK, hWnd, MAKELPARAM(aApp, aTopic));
}

// Runs the commands in order until one fails; the acknowledgement hands the memory back.
void Execute(HWND hWnd, HWND client, LPARAM lParam) {
    HGLOBAL hCommands = HIWORD(lParam);
    LPCSTR text = (LPCSTR)GlobalLock(hCommands);
    BOOL ok = FALSE;
    std::vector<DdeCommand> commands;
    if (text && parse_dde_commands(text, &commands)) {
        ok = TRUE;
        for (const DdeCommand& c : commands)
            if (!(ok = RunCommand(c))) break;
    }
    if (text) GlobalUnlock(hCommands);
    PostMessage(client, WM_DDE_ACK, hWnd, MAKELPARAM(ok ? DDE_ACK_POSITIVE : 0, hCommands));
}

}  // namespace

LRESULT DdeMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DDE_INITIATE:
            if ((HWND)wParam != hWnd) Initiate(hWnd, (HWND)wParam, lParam);
            return 0;
        case WM_DDE_EXECUTE:
            Execute(hWnd, (HWND)wParam, lParam);
            return 0;
        case WM_DDE_TERMINATE:
            PostMessage((HWND)wParam, WM_DDE_TERMINATE, hWnd, 0);
            return 0;
    }
    return 0;
}

}  // namespace progman
