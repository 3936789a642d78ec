// The files of the default session, written straight into the root's drive folders with
// upper-case names, as DOS would have created them.
#include "host/default_session.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "apps/progman/group_file.h"
#include "host/session_root.h"
#include "kernel/module_image.h"
#include "kernel/ne_format.h"

// VANTSHEL's user's guide, the distribution's README.TXT (built from shell/resources).
extern const unsigned char vantshel_readme[];
// The array is declared without a bound, so sizeof cannot tell its length and the size comes as
// its own symbol.
extern const std::size_t vantshel_readme_size;

namespace host {
namespace {

namespace fs = std::filesystem;

// WIN.INI up to its load= value, and after it; Vantrell's own section when it is installed.
constexpr std::string_view kWinIniUpToLoad =
    "[windows]\r\n"
    "spooler=yes\r\n"
    "load=";
// Goes straight after "load=" without a line end of its own; the next piece supplies it.
constexpr std::string_view kVantrellLoad = "C:\\VANTSHEL\\VANTSHEL.EXE";
// Starts with the line end that closes the load= line, whether or not a program was put there.
constexpr std::string_view kWinIniAfterLoad =
    "\r\n"
    "run=\r\n"
    "Beep=yes\r\n"
    "NullPort=None\r\n"
    "BorderWidth=3\r\n"
    "CursorBlinkRate=530\r\n"
    "DoubleClickSpeed=452\r\n"
    "Programs=com exe bat pif\r\n"
    "Documents=\r\n"
    "DeviceNotSelectedTimeout=15\r\n"
    "TransmissionRetryTimeout=45\r\n"
    "KeyboardSpeed=31\r\n"
    "ScreenSaveActive=0\r\n"
    "ScreenSaveTimeOut=120\r\n"
    "\r\n"
    "[Desktop]\r\n"
    "Pattern=(None)\r\n"
    "Wallpaper=(None)\r\n"
    "TileWallpaper=0\r\n"
    "GridGranularity=0\r\n"
    "IconSpacing=75\r\n"
    "\r\n"
    "[Extensions]\r\n"
    "txt=notepad.exe ^.txt\r\n"
    "ini=notepad.exe ^.ini\r\n"
    "wri=write.exe ^.wri\r\n"
    "crd=cardfile.exe ^.crd\r\n"
    "\r\n"
    "[intl]\r\n"
    "sLanguage=enu\r\n"
    "sCountry=United States\r\n"
    "iCountry=1\r\n"
    "iDate=0\r\n"
    "iTime=0\r\n"
    "iTLZero=0\r\n"
    "iCurrency=0\r\n"
    "iCurrDigits=2\r\n"
    "iNegCurr=0\r\n"
    "iLzero=1\r\n"
    "iDigits=2\r\n"
    "iMeasure=1\r\n"
    "s1159=AM\r\n"
    "s2359=PM\r\n"
    "sCurrency=$\r\n"
    "sThousand=,\r\n"
    "sDecimal=.\r\n"
    "sDate=/\r\n"
    "sTime=:\r\n"
    "sList=,\r\n"
    "sShortDate=M/d/yy\r\n"
    "sLongDate=dddd, MMMM dd, yyyy\r\n"
    "\r\n"
    "[ports]\r\n"
    "LPT1:=\r\n"
    "LPT2:=\r\n"
    "COM1:=9600,n,8,1,x\r\n"
    "COM2:=9600,n,8,1,x\r\n"
    "FILE:=\r\n";
// Appended after the last section, so it starts with a blank line to set it off from [ports].
constexpr std::string_view kVantrellSection =
    "\r\n"
    "[Vantrell]\r\n"
    "Dir=c:\\vantshel\r\n";

constexpr std::string_view kSystemIni =
    "[boot]\r\n"
    "shell=progman.exe\r\n"
    "system.drv=system.drv\r\n"
    "display.drv=vga.drv\r\n"
    "keyboard.drv=keyboard.drv\r\n"
    "mouse.drv=mouse.drv\r\n"
    "\r\n"
    "[boot.description]\r\n"
    "display.drv=VGA\r\n"
    "keyboard.typ=Enhanced 101 or 102 key US and Non US keyboards\r\n"
    "\r\n"
    "[keyboard]\r\n"
    "subtype=\r\n"
    "type=4\r\n"
    "\r\n"
    "[386Enh]\r\n"
    "device=*vpicd\r\n";

// PROGMAN.INI up to its group order, and its groups; the Vantrell group is the third.
constexpr std::string_view kProgmanIniUpToOrder =
    "[Settings]\r\n"
    "Window=40 20 600 420 1\r\n"
    "SaveSettings=1\r\n"
    "MinOnRun=0\r\n"
    "AutoArrange=1\r\n"
    "Order=";
// The first line end closes the Order= line, whose numbers are added in between; the second leaves
// a blank line before [Groups].
constexpr std::string_view kProgmanGroups =
    "\r\n"
    "\r\n"
    "[Groups]\r\n"
    "Group1=C:\\WINDOWS\\MAIN.GRP\r\n"
    "Group2=C:\\WINDOWS\\ACCESSOR.GRP\r\n";
// Must directly follow kProgmanGroups, because it relies on still being inside the [Groups]
// section.
constexpr std::string_view kProgmanVantrellGroup = "Group3=C:\\WINDOWS\\VANTRELL.GRP\r\n";

// The PATH line is the one path_from_batch finds when the session starts from this file; it yields
// "C:\WINDOWS;C:\DOS".
constexpr std::string_view kAutoexecBat =
    "@ECHO OFF\r\n"
    "PROMPT $P$G\r\n"
    "PATH C:\\WINDOWS;C:\\DOS\r\n"
    "SET TEMP=C:\\WINDOWS\\TEMP\r\n";

constexpr std::string_view kConfigSys =
    "FILES=30\r\n"
    "BUFFERS=20\r\n";

// A program's file as the loader reads it: the builtin image's own when one is registered,
// otherwise an NE file with that module name and description (the generic program runs it).
std::vector<BYTE> module_bytes(const char* name, const char* description, bool library = false) {
    // The image is looked up by module name alone. The description and the library flag given by
    // the caller count only for the NE file written when there is none.
    if (const session::ModuleImage* image = session::find_module_image(name))
        return session::module_file(*image);
    session::NeModuleInfo info;
    info.module_name = name;
    info.description = description;
    info.is_library = library;
    return session::write_ne_file(info);
}

// A plain 32 x 32 icon: a window with a coloured caption on a white body.
void draw_icon(progman::GroupFileItem& item, BYTE caption) {
    // The AND plane has one bit a pixel, 32 x 32 / 8 = 128 bytes, and the XOR plane four bits, 32
    // x 32 / 2 = 512. AND bits of zero make the whole square opaque.
    item.and_plane.assign(128, 0x00);
    item.xor_plane.assign(512, 0x00);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The frame is two pixels wide at the sides and three high at top and bottom. That
            // leaves rows 3 to 8 for the caption and 9 to 28 for the body.
            bool frame = x < 2 || x > 29 || y < 3 || y > 28;
            BYTE colour = frame ? 0x0 : y < 9 ? caption : 0xF;
            // A row takes 16 bytes with two pixels in each, so x = 5, y = 4 lands in byte 4 * 16 +
            // 2 = 66.
            BYTE& pair = item.xor_plane[size_t(y * 16 + x / 2)];
            // The even pixel is the high half of the byte and the odd one the low half; the mask
            // keeps the neighbour's half. With caption 0xE, x = 4 makes the byte 0xE0 and x = 5
            // then makes it 0xEE. `caption` must stay within 0 to 15, or it would spill into the
            // other pixel.
            pair = BYTE(x % 2 ? (pair & 0xF0) | colour : (pair & 0x0F) | (colour << 4));
        }
}

progman::GroupFileItem item(const char* name, const char* command, BYTE caption, int slot) {
    progman::GroupFileItem i;
    i.name = name;
    i.command = command;
    // Five icons to a row, 75 apart across and 60 down: slot 7 is column 2 of row 1, at (166, 68).
    i.position = POINT{16 + (slot % 5) * 75, 8 + (slot / 5) * 60};
    draw_icon(i, caption);
    return i;
}

progman::GroupFileContents group(const char* name, RECT normal,
                                 std::vector<progman::GroupFileItem> items) {
    progman::GroupFileContents g;
    g.name = name;
    g.normal = normal;
    // Moved rather than copied, since each item carries its two icon planes. The `items` parameter
    // is a copy of its own, so the caller loses nothing.
    for (progman::GroupFileItem& i : items) g.items.emplace_back(std::move(i));
    return g;
}

// A program information file for the DOS prompt: title and program of the 3.0 header.
std::vector<BYTE> dos_prompt_pif() {
    // Bytes that no field below covers stay zero.
    std::vector<BYTE> pif(545, 0);
    // Writes a field of fixed width: longer text is cut, shorter text is filled up with `pad`. The
    // indexing is unchecked, so `at + width` must stay within the 545 bytes.
    auto put = [&](size_t at, std::string_view text, size_t width, char pad) {
        for (size_t i = 0; i < width; ++i) pif[at + i] = BYTE(i < text.size() ? text[i] : pad);
    };
    // The title is padded with blanks and the program name with zeros, so the two calls pass
    // different pad characters.
    put(0x02, "DOS Prompt", 30, ' ');
    put(0x24, "COMMAND.COM", 63, 0);
    return pif;
}

// Writes files below one host folder, with a subfolder for each drive letter. A failed file does
// not stop the later ones: failed() then names the last file that could not be written, and is
// empty while all went well. The caller checks it once, at the end.
class Writer {
  public:
    explicit Writer(fs::path drives) : drives_(std::move(drives)) {}
    // `path` is "C:\DIR\NAME.EXT"; folders and names are made in upper case.
    void file(std::string_view path, std::string_view text) {
        bytes(path, std::vector<BYTE>(text.begin(), text.end()));
    }
    void bytes(std::string_view path, const std::vector<BYTE>& data) {
        fs::path host = host_path(path);
        // The error code is not examined here: if the folder is missing, the stream below cannot
        // open and the failure shows at the flush.
        fs::create_directories(host.parent_path(), ec_);
        std::ofstream out(host, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
        // Buffered data may fail to reach the disk only at this point, so the flush is what gets
        // tested. A stream that never opened is caught here too.
        if (!out.flush()) failed_ = path;
    }
    void folder(std::string_view path) { fs::create_directories(host_path(path), ec_); }
    const std::string& failed() const { return failed_; }

  private:
    fs::path host_path(std::string_view path) const {
        fs::path out = drives_ / std::string(1, path[0]);
        std::string part;
        for (char c : path.substr(3)) {
            if (c == '\\') {
                out /= part;
                part.clear();
            } else {
                // Raises only a to z, without the locale; other bytes pass unchanged.
                part += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
        }
        // A path ending in a backslash leaves `part` empty and names the folder itself.
        return part.empty() ? out : out / part;
    }
    fs::path drives_;
    std::error_code ec_;
    std::string failed_;
};

// `dir` must end in a backslash, since the file names are simply appended. The same four files
// serve as the disk in drive A: and as the installed copy.
void write_distribution(Writer& w, const std::string& dir) {
    w.bytes(dir + "VANTSHEL.EXE", module_bytes("VANTSHEL", "Vantrell"));
    w.bytes(dir + "VANTHOOK.DLL", module_bytes("VANTHOOK", "Vantrell Hook Library", true));
    w.bytes(dir + "README.TXT",
            std::vector<BYTE>(vantshel_readme, vantshel_readme + vantshel_readme_size));
    w.bytes(dir + "INSTALL.EXE", module_bytes("INSTALL", "Vantrell Installer"));
}

// The .GRP paths must agree with the Group lines of PROGMAN.INI, and the commands with the files
// write_windows creates. Each item's last number is its slot in the icon grid, counted from 0
// within its group.
void write_groups(Writer& w, Vantrell vantrell) {
    w.bytes(
        "C:\\WINDOWS\\MAIN.GRP",
        progman::write_group_file(
            group("Main", RECT{30, 30, 450, 230},
                  {item("File Manager", "C:\\WINDOWS\\WINFILE.EXE", 0xE, 0),
                   item("Control Panel", "C:\\WINDOWS\\CONTROL.EXE", 0xA, 1),
                   item("Clipboard Viewer", "C:\\WINDOWS\\CLIPBRD.EXE", 0xB, 2),
                   item("DOS Prompt", "C:\\WINDOWS\\DOSPRMPT.PIF", 0x0, 3),
                   item("Read Me", "C:\\WINDOWS\\NOTEPAD.EXE C:\\WINDOWS\\README.TXT", 0xD, 4)}))
            .value());
    w.bytes("C:\\WINDOWS\\ACCESSOR.GRP",
            progman::write_group_file(group("Accessories", RECT{50, 60, 470, 260},
                                            {item("Write", "C:\\WINDOWS\\WRITE.EXE", 0x9, 0),
                                             item("Notepad", "C:\\WINDOWS\\NOTEPAD.EXE", 0x1, 1),
                                             item("Cardfile", "C:\\WINDOWS\\CARDFILE.EXE", 0xC, 2),
                                             item("Calculator", "C:\\WINDOWS\\CALC.EXE", 0x8, 3),
                                             item("Clock", "C:\\WINDOWS\\CLOCK.EXE", 0x3, 4)}))
                .value());
    // Without the installation PROGMAN.INI lists two groups only, so the third file is left out as
    // well.
    if (vantrell == Vantrell::NotInstalled) return;
    // As the installer leaves it: its three items through Program Manager's AddItem.
    w.bytes("C:\\WINDOWS\\VANTRELL.GRP",
            progman::write_group_file(
                group("Vantrell", RECT{70, 90, 490, 290},
                      {item("Vantrell", "c:\\vantshel\\vantshel.exe", 0x4, 0),
                       item("Read Me", "notepad c:\\vantshel\\readme.txt", 0xD, 1),
                       item("Deinstall", "c:\\vantshel\\install.exe -", 0x5, 2)}))
                .value());
}

void write_windows(Writer& w, Vantrell vantrell) {
    // This flag keeps the variants consistent: the load= program, the [Vantrell] section, the
    // group order with its Group3 line, and the closing sentence of README.TXT all follow it.
    const bool installed = vantrell == Vantrell::Installed;
    std::string win_ini(kWinIniUpToLoad);
    win_ini += (installed ? kVantrellLoad : "");
    win_ini += kWinIniAfterLoad;
    win_ini += (installed ? kVantrellSection : "");
    w.file("C:\\WINDOWS\\WIN.INI", win_ini);
    w.file("C:\\WINDOWS\\SYSTEM.INI", kSystemIni);
    std::string progman_ini(kProgmanIniUpToOrder);
    // Each number refers to a GroupN line, so 3 may appear only when kProgmanVantrellGroup is
    // appended below. The leading blank separates the first number from "Order=".
    progman_ini += installed ? " 2 3 1" : " 2 1";
    progman_ini += kProgmanGroups;
    progman_ini += (installed ? kProgmanVantrellGroup : "");
    w.file("C:\\WINDOWS\\PROGMAN.INI", progman_ini);
    w.folder("C:\\WINDOWS\\SYSTEM");
    w.folder("C:\\WINDOWS\\TEMP");
    // `file` is the name on disk that group items and SYSTEM.INI's shell= line refer to; `module`
    // is the name module_bytes looks up.
    struct Program {
        const char* file;
        const char* module;
        const char* description;
    } programs[] = {
        {"PROGMAN.EXE", "PROGMAN", "Program Manager"},
        {"NOTEPAD.EXE", "NOTEPAD", "Notepad"},
        {"WRITE.EXE", "WRITE", "Write"},
        {"CARDFILE.EXE", "CARDFILE", "Cardfile"},
        {"CALC.EXE", "CALC", "Calculator"},
        {"CLOCK.EXE", "CLOCK", "Clock"},
        {"WINFILE.EXE", "WINFILE", "File Manager"},
        {"CONTROL.EXE", "CONTROL", "Control Panel"},
        {"CLIPBRD.EXE", "CLIPBRD", "Clipboard Viewer"},
    };
    for (const Program& p : programs)
        w.bytes(std::string("C:\\WINDOWS\\") + p.file, module_bytes(p.module, p.description));
    // The DOS Prompt item in the Main group starts this file.
    w.bytes("C:\\WINDOWS\\DOSPRMPT.PIF", dos_prompt_pif());
    w.file("C:\\WINDOWS\\README.TXT",
           std::string("Welcome to the session.\r\n\r\nThe groups Main and Accessories hold the "
                       "usual programs; ") +
               (installed ? "Vantrell is installed in C:\\VANTSHEL.\r\n"
                          : "to install Vantrell, run A:\\INSTALL.EXE.\r\n"));
    write_groups(w, vantrell);
}

void write_samples(Writer& w) {
    w.file("C:\\DOCS\\LETTER.TXT",
           "Dear Pat,\r\n\r\nThanks for the disks. Everything arrived safely.\r\n\r\nChris\r\n");
    w.file("C:\\DOCS\\TODO.TXT", "- back up the hard disk\r\n- order more floppy disks\r\n");
    w.file("C:\\DOCS\\REPORT.WRI", "Quarterly report (draft)\r\n");
    w.file("C:\\DOCS\\PHONE.CRD", "MGC");
}

}  // namespace

// session.ini alone decides: a root that has only drive folders does not count as a session. With
// the error code, a failed query answers false instead of throwing.
bool has_session(const fs::path& root) {
    std::error_code ec;
    return fs::is_regular_file(session_ini_path(root), ec);
}

bool create_default_session(const fs::path& root, std::string& message, Vantrell vantrell) {
    // An existing session is never overwritten; this check comes before anything is created.
    if (has_session(root)) {
        message = "a session already exists in " + root.string();
        return false;
    }
    std::error_code ec;
    fs::create_directories(drive_folder(root, 'A'), ec);
    fs::create_directories(drive_folder(root, 'C'), ec);
    if (ec) {
        message = "cannot create the session folder " + root.string() + ": " + ec.message();
        return false;
    }
    // Writer adds the drive letter itself, so it is given the folder that holds the drives rather
    // than one drive.
    Writer w(root / "drives");
    w.file("C:\\AUTOEXEC.BAT", kAutoexecBat);
    w.file("C:\\CONFIG.SYS", kConfigSys);
    w.bytes("C:\\COMMAND.COM", {0xB4, 0x4C, 0xCD, 0x21});  // a DOS program that just ends
    write_windows(w, vantrell);
    // The copy in C:\VANTSHEL exists only when Vantrell is installed, while the disk in drive A:
    // is filled either way, so INSTALL.EXE is there for both variants.
    if (vantrell == Vantrell::Installed) write_distribution(w, "C:\\VANTSHEL\\");
    write_distribution(w, "A:\\");
    write_samples(w);

    SessionConfig config;
    const auto normal = session::DriveState::Normal;
    config.drives = {{'A', session::DriveType::Removable, "", std::nullopt, normal},
                     {'C', session::DriveType::Fixed, "VANTRELL", std::nullopt, normal}};
    // The configuration is written last, and only if every file before it succeeded. After a
    // failed file the root therefore still has no session as has_session sees it, and creation can
    // be tried again.
    if (!w.failed().empty() || !write_session_config(root, config)) {
        // An empty failed() here means that the configuration itself could not be written, so no
        // file is named.
        message = "cannot write the new session in " + root.string() +
                  (w.failed().empty() ? "" : ": " + w.failed());
        return false;
    }
    message = "Created a new session in " + root.string() + " (drive C: is " +
              drive_folder(root, 'C').string() + ", the Vantrell disk in drive A: is " +
              drive_folder(root, 'A').string() + ")";
    return true;
}

}  // namespace host
