// Parsing of resource statements. Each statement kind has one function; defaults follow RC:
// a dialog without STYLE is WS_POPUP | WS_BORDER | WS_SYSMENU, CAPTION adds WS_CAPTION, FONT
// adds DS_SETFONT, every control is WS_CHILD | WS_VISIBLE plus its statement's own styles, and
// `NOT style` in a control's style list takes a default away.
#include "rc/parser.h"

#include <array>
#include <filesystem>
#include <map>

#include "rc/encode.h"
#include "rc/expr.h"
#include "rc/xpm.h"

namespace vrc {
namespace {

namespace fs = std::filesystem;

// Turns the preprocessed token list into encoded resources in a single forward pass. statement()
// reads a resource's name and type and picks the function for its body, which fills a plain
// structure, has it encoded and files the bytes through add(). String tables take another path:
// their strings gather in strings_ and become blocks once all statements are read, so they come
// last in the output. Everything shares one cursor, pos_, and relies on the list closing with a
// Tok::End token. A mistake leaves through fail_at, and no partial result is returned.
constexpr std::uint16_t RT_CURSOR = 1, RT_BITMAP = 2, RT_ICON = 3, RT_MENU = 4, RT_DIALOG = 5,
                        RT_STRING = 6, RT_ACCELERATOR = 9;

// WS_CAPTION includes the WS_BORDER bit, so a dialog that gets a caption gets the border bit too.
constexpr std::uint32_t WS_POPUP = 0x80000000, WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000,
                        WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_SYSMENU = 0x00080000,
                        WS_VSCROLL = 0x00200000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                        DS_SETFONT = 0x40;

// These bits go into the accelerator's flag byte unchanged. Bit 0x80 must stay free, because the
// encoder marks the last entry with it.
constexpr std::uint8_t FVIRTKEY = 0x01, FNOINVERT = 0x02, FSHIFT = 0x04, FCONTROL = 0x08,
                       FALT = 0x10;

// The control statements: how their parameters are laid out, their class and default styles.
enum class ControlForm { Text, NoText, Icon, Generic };
// class_code 0 means that the statement names its class itself. The style holds just what is
// particular to the keyword; control() adds WS_CHILD and WS_VISIBLE.
struct ControlKind {
    const char* keyword;
    ControlForm form;
    std::uint8_t class_code;
    std::uint32_t style;
};
constexpr ControlKind kControls[] = {
    {"LTEXT", ControlForm::Text, 0x82, 0x00 | WS_GROUP},
    {"RTEXT", ControlForm::Text, 0x82, 0x02 | WS_GROUP},
    {"CTEXT", ControlForm::Text, 0x82, 0x01 | WS_GROUP},
    {"PUSHBUTTON", ControlForm::Text, 0x80, 0x00 | WS_TABSTOP},
    {"DEFPUSHBUTTON", ControlForm::Text, 0x80, 0x01 | WS_TABSTOP},
    {"CHECKBOX", ControlForm::Text, 0x80, 0x02 | WS_TABSTOP},
    {"AUTOCHECKBOX", ControlForm::Text, 0x80, 0x03 | WS_TABSTOP},
    {"RADIOBUTTON", ControlForm::Text, 0x80, 0x04 | WS_TABSTOP},
    {"AUTORADIOBUTTON", ControlForm::Text, 0x80, 0x09 | WS_TABSTOP},
    {"GROUPBOX", ControlForm::Text, 0x80, 0x07},
    {"EDITTEXT", ControlForm::NoText, 0x81, 0x00 | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", ControlForm::NoText, 0x83, 0x01 | WS_BORDER | WS_VSCROLL},
    {"COMBOBOX", ControlForm::NoText, 0x85, 0x01 | WS_TABSTOP},
    {"SCROLLBAR", ControlForm::NoText, 0x84, 0x00},
    {"ICON", ControlForm::Icon, 0x82, 0x03},
    {"CONTROL", ControlForm::Generic, 0, 0},
};

// The order is part of the format: control_class() turns index k into class code 0x80 + k, so
// BUTTON is 0x80 and COMBOBOX 0x85, matching the codes in kControls. That loop has the count 6
// written out, so a new name needs a change there too.
constexpr const char* kPredefinedClasses[] = {"BUTTON",  "EDIT",      "STATIC",
                                              "LISTBOX", "SCROLLBAR", "COMBOBOX"};

// The flags are written into the menu as they stand. The popup bit 0x10 and the end bit 0x80 are
// not options: menu_item() sets the first and the encoder the second.
struct MenuOption {
    const char* keyword;
    std::uint16_t flag;
};
constexpr MenuOption kMenuOptions[] = {{"GRAYED", 0x0001},    {"INACTIVE", 0x0002},
                                       {"CHECKED", 0x0008},   {"MENUBARBREAK", 0x0020},
                                       {"MENUBREAK", 0x0040}, {"HELP", 0x4000}};

// These words are accepted where RC allows them and then dropped; nothing of them reaches the
// output.
constexpr const char* kMemoryOptions[] = {"PRELOAD",     "LOADONCALL", "FIXED", "MOVEABLE",
                                          "DISCARDABLE", "PURE",       "IMPURE"};

// Upper-cases by the layout of code page 1252, independent of the locale: 0xE9 becomes 0xC9. 0xF7
// is left out because it is the division sign, whose counterpart 0xD7 is the multiplication sign,
// and 0xFF because its capital does not lie 0x20 below it.
std::string upper(std::string s) {
    for (char& c : s) {
        auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
            c = static_cast<char>(u - 0x20);
    }
    return s;
}

std::string describe_key(const ResourceKey& k) {
    return k.name.empty() ? std::to_string(k.number) : "'" + k.name + "'";
}

// Made for one run: run() moves the results out. The token list is held by reference and never
// changed, so the Token references that the methods keep stay valid while the cursor moves on.
class Parser {
  public:
    Parser(const std::vector<Token>& tokens, std::vector<std::string>* inputs)
        : t_(tokens), inputs_(inputs) {}

    std::vector<CompiledResource> run() {
        while (peek().kind != Tok::End) statement();
        // Has to wait for the last statement, since strings of one block may come from several
        // STRINGTABLE statements.
        emit_string_blocks();
        return std::move(out_);
    }

  private:
    // ---- tokens ----
    const Token& peek(std::size_t ahead = 0) const {
        std::size_t at = pos_ + ahead;
        return t_[at < t_.size() ? at : t_.size() - 1];
    }
    // The cursor stops on the last token, so at the end of the input this keeps returning Tok::End
    // instead of running off the list.
    const Token& next() {
        const Token& t = peek();
        if (pos_ < t_.size() - 1) ++pos_;
        return t;
    }
    bool is_punct(const Token& t, const char* p) const {
        return t.kind == Tok::Punct && t.text == p;
    }
    bool accept_punct(const char* p) {
        if (!is_punct(peek(), p)) return false;
        next();
        return true;
    }
    void comma() {
        if (!accept_punct(",")) fail_at(peek(), "',' expected instead of " + describe(peek()));
    }
    bool accept_keyword(const char* k) {
        if (!is_keyword(peek(), k)) return false;
        next();
        return true;
    }
    // BEGIN and "{" are interchangeable, as are END and "}"; the pair is not checked for matching.
    void begin() {
        if (!accept_keyword("BEGIN") && !accept_punct("{"))
            fail_at(peek(), "BEGIN expected instead of " + describe(peek()));
    }
    // False at the end of the input, so each loop over a block must test for Tok::End itself or it
    // would never finish.
    bool at_end() const { return is_keyword(peek(), "END") || is_punct(peek(), "}"); }
    // A missing END is reported at the token that opened the block, because the end of the input
    // says little about which block was left open.
    void end_block(const Token& opener) {
        if (peek().kind == Tok::End) fail_at(opener, "BEGIN without END");
        next();
    }

    // ---- values ----
    std::int64_t number(std::int64_t low, std::int64_t high, const char* what) {
        // Kept so that a range error points at the start of the expression and not at the token
        // after it.
        const Token& start = peek();
        if (start.kind == Tok::String)
            fail_at(start, std::string(what) + " expected instead of a string");
        std::int64_t v = eval_expression(t_, &pos_);
        // The check is made on the 64-bit value, before callers narrow it; 65536 would otherwise
        // turn into 0 unnoticed.
        if (v < low || v > high)
            fail_at(start, std::string(what) + " " + std::to_string(v) + " out of range");
        return v;
    }
    std::int16_t coordinate() {
        return static_cast<std::int16_t>(number(-32768, 32767, "coordinate"));
    }
    // Negative values are allowed and wrap, so a control id of -1 is stored as 0xFFFF.
    std::uint16_t word_value(const char* what) {
        return static_cast<std::uint16_t>(number(-32768, 65535, what));
    }
    std::string string_value(const char* what) {
        if (peek().kind != Tok::String)
            fail_at(peek(), std::string(what) + " expected instead of " + describe(peek()));
        return next().text;
    }
    // A style list: expressions joined by |, where `NOT x` clears x from the defaults. Bits of
    // `type_mask` name a control's type: a type given replaces the default one instead of
    // combining with it (COMBOBOX ... CBS_DROPDOWN is a drop-down, not a drop-down list).
    std::uint32_t style(std::uint32_t defaults, std::uint32_t type_mask = 0) {
        // The two sets are kept apart and clear is applied last, so NOT wins wherever it stands in
        // the list.
        std::uint32_t set = 0, clear = 0;
        do {
            // Operands are read one at a time because a full expression would run over the "|" and
            // then stop at NOT as an unknown name.
            if (accept_keyword("NOT"))
                clear |= static_cast<std::uint32_t>(eval_bitor_operand(t_, &pos_));
            else
                set |= static_cast<std::uint32_t>(eval_bitor_operand(t_, &pos_));
        } while (accept_punct("|"));
        // For COMBOBOX the defaults are 0x50010001. With 0x0002 given and a mask of 0x0003 they
        // drop to 0x50010000 and the result is 0x50010002; plain combining would have given type
        // 3.
        if (set & type_mask) defaults &= ~type_mask;
        return (defaults | set) & ~clear;
    }
    // A resource's name: a number (or a parenthesised expression) or a name, upper-cased.
    ResourceKey key(const char* what) {
        const Token& t = peek();
        ResourceKey k;
        if (t.kind == Tok::Number || is_punct(t, "(")) {
            // The range starts at 1, so a number of 0 is refused.
            k.number = static_cast<std::uint16_t>(number(1, 65535, what));
        } else if (t.kind == Tok::String || t.kind == Tok::Ident) {
            // An empty name is how ResourceKey marks a numeric key, so it cannot be allowed as a
            // name.
            if (t.text.empty()) fail_at(t, std::string(what) + " is empty");
            // With names stored in capitals, "about" and "ABOUT" are the same resource and count
            // as duplicates.
            k.name = upper(next().text);
        } else {
            fail_at(t, std::string(what) + " expected instead of " + describe(t));
        }
        return k;
    }
    void skip_memory_options() {
        // Passes over the list repeat until one finds nothing, so the options may come in any
        // order and number.
        for (bool more = true; more;) {
            more = false;
            for (const char* o : kMemoryOptions) more |= accept_keyword(o);
        }
    }
    // Names need to be unique only within a type: dialog 100 and menu 100 can both exist.
    // Comparing type.number is enough because the types stored here are numeric.
    void add(std::uint16_t type, ResourceKey name, const Token& where, Bytes bytes) {
        for (const auto& r : out_)
            if (r.type.number == type && r.name == name)
                fail_at(where, "duplicate resource " + describe_key(name));
        out_.push_back({ResourceKey{type, ""}, std::move(name), std::move(bytes)});
    }

    // ---- statements ----
    void statement() {
        // Tested before a name is read, because a string table has none. The word can therefore
        // not serve as a bare resource name.
        if (accept_keyword("STRINGTABLE")) return stringtable();
        // Remembered so that a duplicate is reported at the resource's name, although it is
        // noticed only after the whole body has been parsed.
        const Token& name_token = peek();
        ResourceKey name = key("resource name");
        const Token& type = next();
        if (accept_keyword_token(type, "DIALOG")) return dialog(name, name_token);
        if (accept_keyword_token(type, "MENU")) return menu(name, name_token);
        if (accept_keyword_token(type, "ACCELERATORS")) return accelerators(name, name_token);
        if (accept_keyword_token(type, "BITMAP")) return image(RT_BITMAP, name, name_token);
        if (accept_keyword_token(type, "ICON")) return image(RT_ICON, name, name_token);
        if (accept_keyword_token(type, "CURSOR")) return image(RT_CURSOR, name, name_token);
        fail_at(type, "unknown resource type " + describe(type));
    }
    // Unlike accept_keyword, this tests a token already taken from the list; on a match it moves
    // on past the memory options that may follow the type.
    bool accept_keyword_token(const Token& t, const char* k) {
        if (!is_keyword(t, k)) return false;
        skip_memory_options();
        return true;
    }

    void dialog(const ResourceKey& name, const Token& where) {
        Dialog d;
        d.x = coordinate();
        comma();
        d.y = coordinate();
        comma();
        d.cx = coordinate();
        comma();
        d.cy = coordinate();
        bool has_style = false;
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        // End of input needs no test here: Tok::End matches none of the statements and ends in the
        // error at the bottom.
        while (!is_keyword(peek(), "BEGIN") && !is_punct(peek(), "{")) {
            const Token& s = next();
            if (is_keyword(s, "STYLE")) {
                // Starting from 0 makes STYLE replace the default style instead of adding to it.
                d.style = style(0);
                has_style = true;
            } else if (is_keyword(s, "EXSTYLE")) {
                d.exstyle = style(0);
            } else if (is_keyword(s, "CAPTION")) {
                d.caption = string_value("caption");
            } else if (is_keyword(s, "FONT")) {
                d.has_font = true;
                d.point_size = word_value("point size");
                comma();
                d.face = string_value("font face");
            } else if (is_keyword(s, "CLASS")) {
                if (peek().kind != Tok::String && peek().kind != Tok::Ident)
                    fail_at(peek(), "class name expected instead of " + describe(peek()));
                d.class_name = next().text;
            } else if (is_keyword(s, "MENU")) {
                d.has_menu = true;
                d.menu = key("menu name");
            } else {
                fail_at(s, "unknown dialog statement " + describe(s));
            }
        }
        // Done after the loop so that CAPTION and FONT have their effect even when a later STYLE
        // has replaced d.style.
        if (!d.caption.empty()) d.style |= WS_CAPTION;
        if (d.has_font) d.style |= DS_SETFONT;
        // The encoder writes font fields only for has_font, so this bit without a font would
        // announce data that is not there.
        if (has_style && (d.style & DS_SETFONT) && !d.has_font)
            fail_at(where, "DS_SETFONT without a FONT statement");
        const Token& opener = peek();
        begin();
        while (!at_end()) {
            if (peek().kind == Tok::End) fail_at(opener, "BEGIN without END");
            const Token& at = peek();
            // The template stores the number of controls in one byte.
            if (d.controls.size() == 255) fail_at(at, "more than 255 controls in a dialog");
            d.controls.push_back(control());
        }
        end_block(opener);
        add(RT_DIALOG, name, where, encode_dialog(d));
    }

    // The text of a control: a string, or a number given as an ordinal (0xFF, WORD).
    void control_text(DialogControl* c, bool names_allowed) {
        const Token& t = peek();
        if (t.kind == Tok::String) {
            c->text = next().text;
        } else if (names_allowed && t.kind == Tok::Ident) {
            c->text = upper(next().text);
        } else if (starts_expression(t)) {
            c->text_is_ordinal = true;
            c->text_ordinal = word_value("text ordinal");
        } else {
            fail_at(t, "control text expected instead of " + describe(t));
        }
    }
    // The name may be quoted or bare and in any case. For a predefined class the encoder writes
    // class_code and ignores class_name; any other name leaves the code at 0 and is written out.
    void control_class(DialogControl* c) {
        const Token& t = peek();
        if (t.kind != Tok::String && t.kind != Tok::Ident)
            fail_at(t, "control class expected instead of " + describe(t));
        c->class_name = next().text;
        std::string u = upper(c->class_name);
        for (std::uint8_t k = 0; k < 6; ++k)
            if (u == kPredefinedClasses[k]) c->class_code = static_cast<std::uint8_t>(0x80 + k);
    }
    void position(DialogControl* c, bool size) {
        c->x = coordinate();
        comma();
        c->y = coordinate();
        // ICON may stop after x and y, which leaves the size at 0.
        if (!size) return;
        comma();
        c->cx = coordinate();
        comma();
        c->cy = coordinate();
    }
    // Optional trailing ", style [, exstyle]".
    void trailing_styles(DialogControl* c, std::uint32_t defaults) {
        // Set first, so a statement without a style list keeps its defaults. An extended style can
        // only follow a style.
        c->style = defaults;
        if (!accept_punct(",")) return;
        // 0x85 is the combo box code; the low two bits of its style are its type, so a type given
        // replaces the default one.
        c->style = style(defaults, c->class_code == 0x85 ? 0x0003 : 0);
        if (accept_punct(",")) c->exstyle = style(0);
    }

    DialogControl control() {
        const Token& keyword = next();
        const ControlKind* kind = nullptr;
        for (const auto& k : kControls)
            if (is_keyword(keyword, k.keyword)) kind = &k;
        if (!kind) fail_at(keyword, "unknown control statement " + describe(keyword));
        DialogControl c;
        c.class_code = kind->class_code;
        // These defaults are handed to style(), so NOT WS_VISIBLE or NOT WS_TABSTOP in the list
        // can remove them.
        const std::uint32_t base = WS_CHILD | WS_VISIBLE | kind->style;
        switch (kind->form) {
            case ControlForm::Text:
                control_text(&c, false);
                comma();
                c.id = word_value("control id");
                comma();
                position(&c, true);
                trailing_styles(&c, base);
                break;
            case ControlForm::NoText:
                c.id = word_value("control id");
                comma();
                position(&c, true);
                trailing_styles(&c, base);
                break;
            case ControlForm::Icon:
                control_text(&c, true);
                comma();
                c.id = word_value("control id");
                comma();
                position(&c, false);
                c.style = base;
                // The size is optional, but a style can be given only after it: a third number is
                // read as cx and must be followed by cy.
                if (accept_punct(",")) {
                    c.cx = coordinate();
                    comma();
                    c.cy = coordinate();
                    trailing_styles(&c, base);
                }
                break;
            case ControlForm::Generic:
                control_text(&c, false);
                comma();
                c.id = word_value("control id");
                comma();
                control_class(&c);
                comma();
                // CONTROL has its style before the position, and it is required. The table gives
                // it no style of its own, so the defaults are just WS_CHILD and WS_VISIBLE.
                c.style = style(base);
                comma();
                position(&c, true);
                if (accept_punct(",")) c.exstyle = style(0);
                break;
        }
        return c;
    }

    void menu(const ResourceKey& name, const Token& where) {
        std::vector<MenuNode> items = menu_block();
        add(RT_MENU, name, where, encode_menu(items));
    }
    // Calls itself through menu_item() for nested popups, each level taking its own BEGIN and END.
    std::vector<MenuNode> menu_block() {
        const Token& opener = peek();
        begin();
        std::vector<MenuNode> items;
        while (!at_end()) {
            if (peek().kind == Tok::End) fail_at(opener, "BEGIN without END");
            items.push_back(menu_item());
        }
        end_block(opener);
        // The encoder ends a level by flagging its last item, so a level without items could not
        // be written.
        if (items.empty()) fail_at(opener, "empty menu");
        return items;
    }
    std::uint16_t menu_options() {
        std::uint16_t flags = 0;
        for (;;) {
            // Looks past an optional comma before taking anything, so options may be separated by
            // commas or just spaces. A comma with no option after it is an error.
            bool comma_first = is_punct(peek(), ",");
            const Token& t = peek(comma_first ? 1 : 0);
            const MenuOption* option = nullptr;
            for (const auto& o : kMenuOptions)
                if (is_keyword(t, o.keyword)) option = &o;
            if (!option) {
                if (comma_first) fail_at(t, "menu option expected instead of " + describe(t));
                return flags;
            }
            if (comma_first) next();
            next();
            flags |= option->flag;
        }
    }
    MenuNode menu_item() {
        const Token& t = next();
        MenuNode node;
        if (is_keyword(t, "MENUITEM")) {
            // A separator is the default node: flags 0, id 0 and empty text.
            if (accept_keyword("SEPARATOR")) return node;
            node.text = string_value("menu item text");
            comma();
            node.id = word_value("menu item id");
            node.flags = menu_options();
        } else if (is_keyword(t, "POPUP")) {
            node.text = string_value("popup text");
            // 0x10 is the bit by which the encoder recognises a popup, leaves out its id and
            // writes its items.
            node.flags = static_cast<std::uint16_t>(menu_options() | 0x10);
            node.items = menu_block();
        } else {
            fail_at(t, "MENUITEM or POPUP expected instead of " + describe(t));
        }
        return node;
    }

    void accelerators(const ResourceKey& name, const Token& where) {
        const Token& opener = peek();
        begin();
        std::vector<Accelerator> entries;
        while (!at_end()) {
            if (peek().kind == Tok::End) fail_at(opener, "BEGIN without END");
            entries.push_back(accelerator());
        }
        end_block(opener);
        // As with menus, the end is a flag on the last entry, so an empty table has no encoding.
        if (entries.empty()) fail_at(opener, "empty accelerator table");
        add(RT_ACCELERATOR, name, where, encode_accelerators(entries));
    }
    Accelerator accelerator() {
        const Token& event = peek();
        Accelerator a;
        bool control_char = false;
        if (event.kind == Tok::String) {
            next();
            const std::string& s = event.text;
            // "^C" gives 'C' - 'A' + 1 = 3, the control character. A lone "^" has size 1 and is
            // taken below as the character itself.
            if (s.size() == 2 && s[0] == '^') {
                char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
                if (c < 'A' || c > 'Z') fail_at(event, "\"^\" must be followed by a letter");
                a.key = static_cast<std::uint16_t>(c - 'A' + 1);
                control_char = true;
            } else if (s.size() == 1) {
                a.key = static_cast<unsigned char>(s[0]);
            } else {
                fail_at(event, "accelerator key must be one character or \"^\" and a letter");
            }
        } else {
            // Anything but a string is read as a number, such as a virtual key code.
            a.key = word_value("accelerator key");
        }
        comma();
        a.cmd = word_value("command id");
        bool ascii = false;
        for (;;) {
            // The same lookahead as in menu_options(): the comma is taken only together with the
            // option after it.
            bool comma_first = is_punct(peek(), ",");
            const Token& t = peek(comma_first ? 1 : 0);
            std::uint8_t flag = 0;
            if (is_keyword(t, "VIRTKEY"))
                flag = FVIRTKEY;
            else if (is_keyword(t, "NOINVERT"))
                flag = FNOINVERT;
            else if (is_keyword(t, "SHIFT"))
                flag = FSHIFT;
            else if (is_keyword(t, "CONTROL"))
                flag = FCONTROL;
            else if (is_keyword(t, "ALT"))
                flag = FALT;
            else if (!is_keyword(t, "ASCII")) {
                if (comma_first)
                    fail_at(t, "accelerator option expected instead of " + describe(t));
                break;
            }
            // The other options have a non-zero flag, so 0 here means ASCII. It is remembered only
            // to catch a clash with VIRTKEY and is not written out.
            if (flag == 0) ascii = true;
            if (comma_first) next();
            next();
            a.flags |= flag;
        }
        bool virtkey = a.flags & FVIRTKEY;
        // Checked after the loop because the options may come in any order. ALT is the one
        // modifier allowed without VIRTKEY.
        if (virtkey && ascii) fail_at(event, "accelerator is both VIRTKEY and ASCII");
        if (virtkey && control_char) fail_at(event, "\"^\" keys cannot be VIRTKEY");
        if (!virtkey && (a.flags & (FSHIFT | FCONTROL)))
            fail_at(event, "SHIFT and CONTROL need VIRTKEY");
        // Letters name virtual keys by their capitals.
        if (virtkey && event.kind == Tok::String && a.key >= 'a' && a.key <= 'z') a.key -= 0x20;
        return a;
    }

    void stringtable() {
        skip_memory_options();
        const Token& opener = peek();
        begin();
        while (!at_end()) {
            if (peek().kind == Tok::End) fail_at(opener, "BEGIN without END");
            const Token& at = peek();
            auto id = static_cast<std::uint16_t>(number(0, 65535, "string id"));
            // The comma between id and text is optional, and the result is ignored for that
            // reason.
            accept_punct(",");
            std::string text = string_value("string");
            // A string block stores each length in one byte.
            if (text.size() > 255)
                fail_at(at, "string " + std::to_string(id) + " is longer than 255 characters");
            // strings_ is shared by all string tables, so an id used again in a later table is
            // caught as well; emplace leaves the first text in place.
            if (!strings_.emplace(id, text).second)
                fail_at(at, "string " + std::to_string(id) + " defined twice");
        }
        end_block(opener);
    }
    // Groups the strings by sixteen: id 100 goes to block 100 / 16 + 1 = 7, slot 4. Blocks are
    // created only for ids in use, their other slots stay empty, and the map puts them out in
    // ascending order. The highest id, 65535, gives block 4096.
    void emit_string_blocks() {
        std::map<std::uint16_t, std::array<std::string, 16>> blocks;
        for (const auto& [id, text] : strings_)
            blocks[static_cast<std::uint16_t>(id / 16 + 1)][id % 16] = text;
        for (const auto& [block, texts] : blocks)
            out_.push_back(
                {ResourceKey{RT_STRING, ""}, ResourceKey{block, ""}, encode_string_block(texts)});
    }

    void image(std::uint16_t type, const ResourceKey& name, const Token& where) {
        const Token& file = next();
        if (file.kind != Tok::String && file.kind != Tok::Ident)
            fail_at(file, "image file name expected instead of " + describe(file));
        fs::path path = file.text;
        // A relative name is looked up beside the file that contains the statement, not in the
        // working directory: icons/a.xpm in res/app.rc means res/icons/a.xpm.
        if (path.is_relative() && file.file) path = fs::path(*file.file).parent_path() / path;
        std::string p = path.lexically_normal().string();
        // With an error code the test returns false instead of throwing, so a file system error is
        // also reported as an image that cannot be opened.
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) fail_at(file, "cannot open image '" + file.text + "'");
        // Recorded before the image is read, so the dependency list of a successful run holds
        // every image used.
        inputs_->push_back(p);
        XpmImage img = read_xpm(p);
        if (type == RT_BITMAP && img.transparent)
            fail_at(file, "bitmap '" + file.text +
                              "' has transparent (None) pixels; only icons and cursors may");
        if (type == RT_CURSOR && !img.has_hot_spot)
            fail_at(file, "cursor '" + file.text +
                              "' has no hot spot (x_hotspot y_hotspot in its values line)");
        add(type, name, where, encode_image(img, type == RT_CURSOR));
    }

    const std::vector<Token>& t_;
    std::size_t pos_ = 0;
    // Belongs to the caller; image() appends the paths of the images to it.
    std::vector<std::string>* inputs_;
    std::vector<CompiledResource> out_;
    std::map<std::uint16_t, std::string> strings_;
};

}  // namespace

std::vector<CompiledResource> parse_resources(const std::vector<Token>& tokens,
                                              std::vector<std::string>* inputs) {
    return Parser(tokens, inputs).run();
}

}  // namespace vrc
