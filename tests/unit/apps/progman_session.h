// A test session with Program Manager: starting it, its frame and groups, PROGMAN.INI, and
// conversations with its DDE server as an installer holds them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/progman/groups.h"
#include "dde_client.h"
#include "peer_session.h"

namespace apps_test {

class Progman : public PeerSession {
  protected:
    void start_progman() {
        ASSERT_GE(win_exec("PROGMAN.EXE"), 32u);
        ASSERT_TRUE(top_level("Program Manager"));
    }
    // By its class: a maximized group puts its name into the frame's caption.
    HWND frame() const {
        auto w = top_level_of_class("Progman");
        return w ? w->hwnd : HWND(0);
    }
    std::vector<std::string> group_titles() const {
        std::vector<std::string> titles;
        for (const auto& w : children_of(frame())) titles.push_back(w.title);
        return titles;
    }
    std::string progman_ini(const char* section, const char* key) {
        char value[128] = "";
        run_task(
            [&] { GetPrivateProfileString(section, key, "", value, sizeof value, "PROGMAN.INI"); });
        return value;
    }

    // A control of the top-level window titled `dialog`, by its id.
    std::optional<harness::WindowInfo> control(const std::string& dialog, int id) const {
        auto d = top_level(dialog);
        if (!d) return std::nullopt;
        for (const harness::WindowInfo& w : children_of(d->hwnd))
            if (w.id == id) return w;
        return std::nullopt;
    }
    std::string text_of(const std::string& dialog, int id) const {
        auto w = control(dialog, id);
        return w ? w->title : std::string("<no control>");
    }

    // What an installer's conversation saw.
    struct Conversation {
        bool connected = false;
        std::vector<bool> answers;
        bool finished = false;
        int servers = 0;
        bool memory_returned = false;
        bool server_terminated = false;
    };
    Conversation converse(const std::vector<std::string>& commands) {
        Conversation c;
        run_task([&] {
            DdeClient client;
            c.connected = client.connect();
            c.servers = client.servers_acknowledged();
            if (c.connected)
                for (const std::string& command : commands)
                    c.answers.push_back(client.execute(command));
            c.memory_returned = client.ack_carried_memory();
            client.disconnect();
            c.server_terminated = client.server_terminated();
            c.finished = true;
        });
        return c;
    }
};

}  // namespace apps_test
