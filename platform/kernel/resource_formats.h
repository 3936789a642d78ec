// Readers of the compiled resource formats (dialog templates, menu templates, accelerator
// tables, images) into plain structures; the byte layouts are described in kernel/resource.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "win16/types.h"

namespace session {

// A menu name or a control's text given by number (0xFF then a WORD) instead of by string.
struct TemplateName {
    bool is_ordinal = false;
    WORD ordinal = 0;
    std::string text;
};

struct DialogItemTemplate {
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    WORD id = 0;
    DWORD style = 0;
    DWORD exstyle = 0;
    // 0x80..0x85 for the predefined classes, 0 for a class given by name. class_name is filled
    // in either way ("BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX").
    BYTE class_code = 0;
    std::string class_name;
    TemplateName text;
    std::vector<BYTE> create_data;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exstyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    bool has_menu = false;
    TemplateName menu;
    std::string class_name;  // empty: the dialog class
    std::string caption;
    bool has_font = false;  // DS_SETFONT
    WORD point_size = 0;
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// A separator (MENUITEM SEPARATOR) is stored as flags 0, id 0 and an empty text.
struct MenuTemplateItem {
    WORD flags = 0;  // MF_* as stored, without MF_END
    WORD id = 0;     // 0 for a popup
    std::string text;
    std::vector<MenuTemplateItem> items;  // a popup's items
};

struct AcceleratorEntry {
    BYTE flags = 0;  // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT; without the end mark 0x80
    WORD key = 0;
    WORD cmd = 0;
};

struct PixelImage {
    int width = 0;
    int height = 0;
    POINT hot_spot{0, 0};
    std::vector<DWORD> pixels;  // 0x00RRGGBB, row-major from the top
    std::vector<BYTE> mask;     // 1 = transparent
};

// Each reader answers false for a truncated or malformed image and leaves *out unspecified.
// `size` bounds the read; a caller that holds only a pointer (LoadMenuIndirect) passes the
// largest size it may read.
[[nodiscard]] bool parse_dialog_template(const void* data, std::size_t size, DialogTemplate* out);
[[nodiscard]] bool parse_menu_template(const void* data, std::size_t size,
                                       std::vector<MenuTemplateItem>* out);
[[nodiscard]] bool parse_accelerator_table(const void* data, std::size_t size,
                                           std::vector<AcceleratorEntry>* out);
[[nodiscard]] bool parse_pixel_image(const void* data, std::size_t size, PixelImage* out);

// The class name of a predefined dialog control class byte (0x80..0x85), or nullptr.
const char* predefined_dialog_class(BYTE code);

}  // namespace session
