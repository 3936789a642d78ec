// A DDE client of Program Manager as an installer talks to it: initiate with a broadcast, keep
// the first server that acknowledges, execute commands in shared memory, terminate.
#pragma once

#include <string>
#include <vector>

#include "win16/windows.h"

namespace apps_test {

class DdeClient {
  public:
    // Creates the hidden client window and initiates; FALSE when no server answered.
    bool connect();
    // Posts one execute string and waits for its acknowledgement; the positive bit.
    bool execute(const std::string& commands);
    // Posts WM_DDE_TERMINATE and waits for the server's own; destroys the window.
    void disconnect();

    HWND server() const { return server_; }
    int servers_acknowledged() const { return acks_; }
    // The memory handles the server acknowledged, as freed by the client.
    bool ack_carried_memory() const { return ack_memory_ok_; }
    bool server_terminated() const { return server_terminated_; }

  private:
    static LRESULT ClientProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT on_message(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = 0;
    HWND server_ = 0;
    int acks_ = 0;
    bool ack_memory_ok_ = true;
    bool server_terminated_ = false;
};

}  // namespace apps_test
