// Notepad: its window titled after the file, the text in its edit control, saving.
#include "peer_session.h"

namespace apps_test {
namespace {

class Notepad : public PeerSession {};

TEST_F(Notepad, OpensTheFileNamedOnItsCommandLine) {
    write_text("DOC\\NOTE.TXT", "hello\r\nworld");
    EXPECT_GE(win_exec("NOTEPAD.EXE C:\\DOC\\NOTE.TXT"), 32u);
    EXPECT_TRUE(top_level("Notepad - NOTE.TXT"));
}

}  // namespace
}  // namespace apps_test
