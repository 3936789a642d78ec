// Program Manager started on the PROGMAN.INI, WIN.INI and group files of real Windows 3.0 and
// 3.1 installations: every group shows, and a change made through its dialogs leaves the rest
// of the genuine file as it was.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "apps/progman/group_file.h"
#include "apps/progman/item_icons.h"
#include "progman_session.h"

namespace apps_test {
namespace {

namespace fs = std::filesystem;

class ProgmanOnInstallation : public Progman, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        for (const auto& entry :
             fs::directory_iterator(fs::path(VANTRELL_INSTALLATIONS) / GetParam())) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            write_file("WINDOWS\\" + entry.path().filename().string(), bytes);
        }
        start_progman();
    }
    std::vector<BYTE> file_bytes(const std::string& dos_path) const {
        std::string text = read_text(dos_path);
        return std::vector<BYTE>(text.begin(), text.end());
    }
    // The group names the installation's group files hold.
    std::multiset<std::string> names_in_files() const {
        std::multiset<std::string> names;
        for (const auto& entry :
             fs::directory_iterator(fs::path(VANTRELL_INSTALLATIONS) / GetParam()))
            if (entry.path().extension() == ".GRP") {
                std::vector<BYTE> bytes =
                    file_bytes("WINDOWS\\" + entry.path().filename().string());
                auto g = progman::read_group_file(bytes.data(), bytes.size());
                if (g) names.insert(g->name);
            }
        return names;
    }
};

TEST_P(ProgmanOnInstallation, ShowsEveryGroup) {
    std::vector<std::string> titles = group_titles();
    std::multiset<std::string> shown(titles.begin(), titles.end());
    EXPECT_EQ(shown, names_in_files());
    EXPECT_GE(shown.size(), 3u);
}

// The group in front is the last of [Settings] Order=, or of [Groups]. Shown as a window, its
// first item is selected and Properties edits the item; as an icon, the group. Renamed and
// named back, the file is the genuine one again.
TEST_P(ProgmanOnInstallation, APropertiesChangeKeepsTheRestOfTheGenuineFile) {
    const bool win31 = std::string(GetParam()) == "win31";
    const std::string file = win31 ? "WINDOWS\\GAMES.GRP" : "WINDOWS\\MAIN.GRP";
    const char* dialog = win31 ? "Program Group Properties" : "Program Item Properties";
    const std::vector<BYTE> genuine = file_bytes(file);
    auto g = progman::read_group_file(genuine.data(), genuine.size());
    ASSERT_TRUE(g);
    auto name_of = [&](const progman::GroupFileContents& c) {
        return win31 ? c.name : c.items[0].name;
    };
    const std::string original = name_of(*g);

    s().key("Alt+Enter");
    ASSERT_TRUE(top_level(dialog));
    s().type("Renamed");
    s().key("Enter");
    std::vector<BYTE> changed = file_bytes(file);
    auto back = progman::read_group_file(changed.data(), changed.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(name_of(*back), "Renamed");
    ASSERT_EQ(back->items.size(), g->items.size());
    for (size_t i = win31 ? 0 : 1; i < back->items.size(); i++)
        EXPECT_EQ(back->items[i].name, g->items[i].name);

    s().key("Alt+Enter");
    s().type(original);
    s().key("Enter");
    EXPECT_EQ(file_bytes(file), genuine);
}

// The pictures the files carry (monochrome, some of half height) are shown, not a stand-in.
TEST_P(ProgmanOnInstallation, EveryItemShowsItsOwnPicture) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(VANTRELL_INSTALLATIONS) / GetParam())) {
        if (entry.path().extension() != ".GRP") continue;
        std::vector<BYTE> bytes = file_bytes("WINDOWS\\" + entry.path().filename().string());
        auto g = progman::read_group_file(bytes.data(), bytes.size());
        ASSERT_TRUE(g);
        run_task([&] {
            HICON stand_in = LoadIcon(0, IDI_APPLICATION);
            for (const progman::GroupFileItem& item : g->items) {
                HICON icon = progman::CreateItemIcon(item);
                EXPECT_NE(icon, stand_in) << entry.path() << " " << item.name;
                if (icon != stand_in) DestroyIcon(icon);
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ProgmanOnInstallation, ::testing::Values("win30", "win31"));

}  // namespace
}  // namespace apps_test
