// The dialog templates of VANTSHEL and INSTALL: within one dialog no two controls share a
// mnemonic, so every Alt+letter reaches the control its label names.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "kernel/resource.h"
#include "kernel/resource_formats.h"

extern const session::ResourceTable vantshel_resources;
extern const session::ResourceTable install_resources;

namespace {

// The letter after the first single "&" of a text, upper case; 0 for none.
char mnemonic_of(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return char(std::toupper((unsigned char)text[i + 1]));
    }
    return 0;
}

// "DIALOG: K taken by "A" and "B"" for each letter used twice in a dialog of the table.
std::vector<std::string> shared_mnemonics(const session::ResourceTable& table) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < table.count; ++i) {
        const session::ResourceEntry& e = table.entries[i];
        if (e.type.number != 5 || e.name.name == nullptr) continue;  // RT_DIALOG by name
        session::DialogTemplate tmpl;
        EXPECT_TRUE(session::parse_dialog_template(e.data, e.size, &tmpl)) << e.name.name;
        std::map<char, std::string> taken;
        for (const session::DialogItemTemplate& item : tmpl.items) {
            if (item.text.is_ordinal) continue;
            char letter = mnemonic_of(item.text.text);
            if (letter == 0) continue;
            auto [at, fresh] = taken.emplace(letter, item.text.text);
            if (!fresh)
                faults.push_back(std::string(e.name.name) + ": " + letter + " taken by \"" +
                                 at->second + "\" and \"" + item.text.text + "\"");
        }
    }
    return faults;
}

TEST(DialogMnemonics, NoTwoControlsOfADialogShareOne) {
    for (const session::ResourceTable* table : {&vantshel_resources, &install_resources})
        EXPECT_EQ(shared_mnemonics(*table), std::vector<std::string>{});
}

}  // namespace
