// The interactive front-end: a window on the host showing the session, behind an interface so
// that the host library does not depend on the windowing library that implements it.
#pragma once

#include <memory>
#include <string>

namespace host {

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // Opens a window for a screen of width x height pixels shown `scale` times larger; false
    // and `error` when there is no display to open it on.
    virtual bool open(int width, int height, int scale, std::string& error) = 0;
    // Shows the running session and feeds it the host's input until the window is closed.
    virtual void run() = 0;
};

using FrontEndFactory = std::unique_ptr<FrontEnd> (*)();

}  // namespace host
