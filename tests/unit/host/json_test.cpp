// JSON strings and the window dump.
#include "host/json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, StringsEscapeQuotesBackslashesAndControls) {
    const struct {
        const char* text;
        const char* json;
    } cases[] = {
        {"", "\"\""},
        {"Program Manager", "\"Program Manager\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\WINDOWS", "\"C:\\\\WINDOWS\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {"\x01\x1f\x7f", "\"\\u0001\\u001F\\u007F\""},
    };
    for (const auto& c : cases) EXPECT_EQ(host::json_string(c.text), c.json) << c.text;
}

TEST(Json, AnsiTextComesOutAsUtf8) {
    // e-acute (Latin-1 range), the euro sign and a curly quote (0x80-0x9F range), and an
    // unassigned byte that maps to itself.
    EXPECT_EQ(host::json_string("caf\xE9"), "\"caf\xC3\xA9\"");
    // Byte 0x80 stands for U+20AC in the Windows ANSI code page, which takes three bytes in UTF-8;
    // 0xE9 is U+00E9 and takes two.
    EXPECT_EQ(host::json_string("\x80"), "\"\xE2\x82\xAC\"");
    // The x between the quotes also ends the hex escape before it. A letter from a to f there
    // would be read as part of the escape.
    EXPECT_EQ(host::json_string("\x93x\x94"), "\"\xE2\x80\x9Cx\xE2\x80\x9D\"");
    EXPECT_EQ(host::json_string("\x81"), "\"\xC2\x81\"");
    EXPECT_EQ(host::json_string("\xFF"), "\"\xC3\xBF\"");
}

TEST(Json, WindowDumpCarriesEveryField) {
    session::driver::WindowInfo w{};
    w.hwnd = 5;
    w.parent = 1;
    w.owner = 2;
    w.class_name = "Demo";
    w.title = "A \"quoted\" title";
    w.id = 101;
    w.window_rect = {10, 20, 300, 200};
    w.client_rect = {14, 42, 296, 196};
    w.style = 0x00CF0000;
    w.ex_style = 0x8;
    w.visible = true;
    w.enabled = false;
    w.minimized = true;
    w.maximized = false;
    w.focus = true;
    w.active = false;
    w.module = "DEMO";
    w.z_order = 3;
    const std::string json = host::windows_json({w});
    // The whole text is compared, so key order, spacing and the final newline are all fixed.
    // Styles are strings of eight hex digits, with 0x8 padded to 0x00000008.
    EXPECT_EQ(json,
              "[\n  {\"handle\":5,\"parent\":1,\"owner\":2,\"class\":\"Demo\","
              "\"title\":\"A \\\"quoted\\\" title\",\"id\":101,\"window_rect\":[10,20,300,200],"
              "\"client_rect\":[14,42,296,196],\"style\":\"0x00CF0000\","
              "\"ex_style\":\"0x00000008\",\"visible\":true,\"enabled\":false,"
              "\"minimized\":true,\"maximized\":false,\"module\":\"DEMO\",\"z_order\":3,"
              "\"focus\":true,\"active\":false}\n]\n");
    EXPECT_EQ(host::windows_json({}), "[]\n");
}

}  // namespace
