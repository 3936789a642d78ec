// JSON writing for window dumps.
#include "host/json.h"

#include <cstdio>

#include "kernel/codepage.h"

namespace host {
namespace {

// Encodes one code point in one, two or three bytes, which reaches U+FFFF; there is no four-byte
// branch, so a larger value must not be passed in. U+20AC, for example, takes the last branch and
// becomes E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes carry 5 + 6 bits: U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The array holds the four edges in the order left, top, right, bottom, not a position with a
// width and height.
std::string rect_json(const RECT& r) {
    return "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
}

// JSON has no hexadecimal numbers, so the value goes out as a string with its quotes included. The
// text takes 12 characters and the terminator, which fits the 16-byte buffer.
std::string hex32(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "\"0x%08X\"", static_cast<unsigned>(value));
    return text;
}

const char* boolean(bool value) {
    return value ? "true" : "false";
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where plain char is signed, a byte such as 0xE9 would be negative and would pass for a
        // control character in the range test below.
        const auto byte = static_cast<unsigned char>(ch);
        switch (byte) {
            case '"':
                out += "\\\"";
                // Inside the switch, `continue` moves on to the next character of the text; only
                // the default case reaches the code after the switch.
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\n':
                out += "\\n";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\t':
                out += "\\t";
                continue;
            default:
                break;
        }
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            out += escaped;
        } else {
            append_utf8(out, session::ansi_to_unicode(byte));
        }
    }
    return out + "\"";
}

namespace {

// {"count":N,"selection":N,"items":["...",...]}
std::string list_json(const session::driver::ListContents& list) {
    std::string items;
    // An empty `items` marks the first entry. This holds even when the first text is empty,
    // because json_string still adds its two quotes.
    for (const std::string& item : list.items)
        items += (items.empty() ? "" : ",") + json_string(item);
    return "{\"count\":" + std::to_string(list.count) +
           ",\"selection\":" + std::to_string(list.selection) + ",\"items\":[" + items + "]}";
}

}  // namespace

std::string windows_json(const std::vector<session::driver::WindowInfo>& windows) {
    std::string out = "[";
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const auto& w = windows[i];
        // The separator goes before each object but the first, so no comma trails the last one,
        // which JSON would reject.
        out += i == 0 ? "\n  {" : ",\n  {";
        out += "\"handle\":" + std::to_string(w.hwnd);
        out += ",\"parent\":" + std::to_string(w.parent);
        out += ",\"owner\":" + std::to_string(w.owner);
        out += ",\"class\":" + json_string(w.class_name);
        out += ",\"title\":" + json_string(w.title);
        out += ",\"id\":" + std::to_string(w.id);
        out += ",\"window_rect\":" + rect_json(w.window_rect);
        out += ",\"client_rect\":" + rect_json(w.client_rect);
        out += ",\"style\":" + hex32(w.style);
        out += ",\"ex_style\":" + hex32(w.ex_style);
        // The std::string is needed here: boolean() gives a plain C string, and two of those
        // cannot be joined with +.
        out += std::string(",\"visible\":") + boolean(w.visible);
        out += std::string(",\"enabled\":") + boolean(w.enabled);
        out += std::string(",\"minimized\":") + boolean(w.minimized);
        out += std::string(",\"maximized\":") + boolean(w.maximized);
        out += ",\"module\":" + json_string(w.module);
        out += ",\"z_order\":" + std::to_string(w.z_order);
        out += std::string(",\"focus\":") + boolean(w.focus);
        out += std::string(",\"active\":") + boolean(w.active);
        // The "list" key is left out altogether for a window without list contents, so a reader
        // must test for it.
        if (w.list) out += ",\"list\":" + list_json(*w.list);
        out += "}";
    }
    // No windows give "[]" on a single line; otherwise the closing bracket gets a line of its own.
    return out + (windows.empty() ? "]\n" : "\n]\n");
}

}  // namespace host
