// Launching items, files and typed commands: the command line, start directory and window size
// each start request gets, the questions put to the user, and the failures.
#include <cstring>

#include "launch_fixture.h"
#include "shell/core/state.h"

namespace launchtest {
namespace {

using menutest::messages;

// Starts programs in every way the engine offers here, from menu items, by file association, from
// typed lines and from the start-up document, and checks the request that reaches RecordStart in
// place of the loader. The fixture's globals steer a test: loaderResult is the loader's answer,
// while chosenDocument and chosenProgram are the user's, with empty or 0 meaning cancelled. The
// lists started, questions and messages record what happened. SetUp empties started and questions
// once per test, so a test that launches repeatedly clears started itself before using Only, which
// expects exactly one request.
class ProgramItems : public LaunchTest {};

TEST_F(ProgramItems, DocumentAndDefaultDirectoryGiveDirectoryAndCommand) {
    // Whatever lies in the start directory loses its path. Without the default-directory flag
    // notepad runs in the document's c:\docs and gets "a.txt"; with it, notepad runs in its own
    // c:\windows, so the program is shortened and the document keeps its full path.
    struct Case {
        const char* cmd;
        const char* dir;
        BOOL always;
        const char* document;
        const char* expected;
    } cases[] = {
        {"c:\\windows\\notepad.exe", "", FALSE, "c:\\docs\\a.txt",
         "c:\\docs> c:\\windows\\notepad.exe a.txt"},
        {"c:\\windows\\notepad.exe", "", TRUE, "c:\\docs\\a.txt",
         "c:\\windows> notepad.exe c:\\docs\\a.txt"},
        {"notepad.exe ^.txt", "", FALSE, "c:\\docs\\memo.wri", "c:\\docs> notepad.exe memo.txt"},
        {"notepad.exe ^.txt", "c:\\apps", TRUE, "c:\\docs\\memo.wri",
         "c:\\apps> notepad.exe c:\\docs\\memo.txt"},
        {"c:\\apps\\edit.exe", "", FALSE, nullptr, "c:\\apps> edit.exe"},
        {"c:\\apps\\edit.exe /r", "c:\\docs", FALSE, nullptr, "c:\\docs> c:\\apps\\edit.exe /r"},
        // A relative document is taken in a full start directory.
        {"c:\\apps\\edit.exe", "c:\\docs", FALSE, "a.txt", "c:\\docs> c:\\apps\\edit.exe a.txt"},
        // A caret in the program word is no placeholder: no question, started at once.
        {"c:\\apps\\ed^t.exe", "", FALSE, nullptr, "c:\\apps> ed^t.exe"},
    };
    for (const Case& c : cases) {
        started.clear();
        int node = Program(c.cmd, c.dir, "", 1, c.always);
        EXPECT_EQ(LaunchProgramItem(node, c.document, nullptr, 1), LR_STARTED) << c.cmd;
        EXPECT_EQ(Only(), c.expected) << c.cmd;
    }
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProgramItems, WindowSizeComesFromTheItemUnlessTheCallerGivesOne) {
    // The item's size 3 means maximized. A caller passing 1 leaves the choice to the item, while 2
    // overrides it with minimized.
    int node = Program("c:\\apps\\edit.exe", "", "", 3);
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_STARTED);
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 2), LR_STARTED);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].show, (UINT)SW_SHOWMAXIMIZED);
    EXPECT_EQ(started[1].show, (UINT)SW_SHOWMINIMIZED);
}

TEST_F(ProgramItems, PlaceholderWithoutDocumentAsksForOne) {
    int node = Program("c:\\apps\\edit.exe ^");
    // No document is chosen yet, so the question counts as cancelled: nothing starts and no
    // message appears.
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_CANCELLED);
    EXPECT_TRUE(started.empty());
    chosenDocument = "c:\\docs\\a.txt";
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_STARTED);
    EXPECT_EQ(Only(), "c:\\docs> c:\\apps\\edit.exe a.txt");
    // The question is put again on the second launch; an earlier answer or refusal is not
    // remembered.
    const std::vector<std::string> asked = {"document:" + std::to_string(node),
                                            "document:" + std::to_string(node)};
    EXPECT_EQ(questions, asked);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProgramItems, CommandNamingADocumentOpensItByAssociation) {
    WriteWinIni("[Extensions]\nwri=write.exe ^.wri\n");
    // The item's command is a document, not a program, so the engine takes the command for wri
    // from WIN.INI and runs it in the document's directory.
    int node = Program("c:\\docs\\memo.wri");
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_STARTED);
    EXPECT_EQ(Only(), "c:\\docs> write.exe memo.wri");
}

TEST_F(ProgramItems, TooLongCommandGivesMessage50AndStartsNothing) {
    // The command has 122 characters and is valid alone. A blank and even the document's bare name
    // of 11 characters would make 134, over the limit of 127.
    std::string cmd = "c:\\apps\\edit.exe " + std::string(105, 'x');
    int node = Program(cmd.c_str(), "c:\\docs");
    EXPECT_EQ(LaunchProgramItem(node, "c:\\windows\\notepad.exe", nullptr, 1), LR_TOOLONG);
    // A placeholder that cannot be filled whole is not started half-filled either.
    cmd = "c:\\apps\\edit.exe ^ " + std::string(100, 'x');
    // This line has 119 characters. Putting even the bare 11-character name in place of the caret
    // gives 129, again too long.
    node = Program(cmd.c_str(), "c:\\docs");
    EXPECT_EQ(LaunchProgramItem(node, "c:\\windows\\notepad.exe", nullptr, 1), LR_TOOLONG);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(messages, (std::vector<int>{LR_TOOLONG, LR_TOOLONG}));
}

TEST_F(ProgramItems, MissingDirectoryGivesMessage52) {
    int node = Program("c:\\apps\\edit.exe", "c:\\gone");
    // The directory is checked before the loader is called, so no request is recorded.
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_BADDIR);
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(messages, std::vector<int>{LR_BADDIR});
}

TEST_F(ProgramItems, MissingProgramIsReportedOnceUntilAReplacementIsChosen) {
    loaderResult = 2;
    int node = Program("c:\\apps\\gone.exe /x");
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_NOTFOUND);
    // The recorder notes a request before it answers, so a failed start is counted too.
    EXPECT_EQ(started.size(), 1u);
    EXPECT_EQ(messages, std::vector<int>{LR_NOTFOUND});  // by the stand-in, not twice

    // A chooser that replaces the program: the item starts over with its new command line.
    static int replaced;
    replaced = 0;
    LAUNCHCHOICES choices = kChoices;
    // The lambda cannot capture anything, because it is stored as a plain function pointer; that
    // is why replaced is static.
    choices.ReplaceMissingProgram = [](int n, LPCSTR name) {
        questions.push_back(std::string("replace:") + name);
        LPITEMCOPY copy = NewProgramItem("Prog", "c:\\apps\\edit.exe /x", "", "", "*.*");
        // The new item takes the place of node n, so the retry finds the new command under the
        // number it already has.
        replaced = ReplaceFromCopy(copy, n);
        // The loader must succeed from here on, or the retry would fail like the first attempt.
        loaderResult = 33;
        return (BOOL)replaced;
    };
    SetLaunchChoices(&choices);
    started.clear();
    loaderResult = 2;
    EXPECT_EQ(LaunchProgramItem(node, nullptr, nullptr, 1), LR_STARTED);
    EXPECT_TRUE(replaced);
    EXPECT_EQ(questions, std::vector<std::string>{"replace:GONE.EXE"});
    // The first request is the failed one for gone.exe, the second the retry with the replaced
    // item.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].command, "edit.exe /x");
}

TEST_F(ProgramItems, DocumentOtherAndProjectItemsRunThroughTheirProgram) {
    int program = Program("c:\\apps\\edit.exe", "", "", 3);
    int doc = Document(program, "c:\\docs\\a.txt");
    // This kind of item holds no path. It asks for a document on each launch and runs it with the
    // program item above it.
    int other = Add(program, NewShortItem(IK_OTHER));
    EXPECT_EQ(LaunchDocumentItem(doc), LR_STARTED);
    EXPECT_EQ(Only(), "c:\\docs> c:\\apps\\edit.exe a.txt");
    EXPECT_EQ(started[0].show, (UINT)SW_SHOWMAXIMIZED);  // the document's 1: the program's size

    started.clear();
    EXPECT_EQ(LaunchOtherItem(other), LR_CANCELLED);
    chosenDocument = "c:\\docs\\memo.wri";
    EXPECT_EQ(LaunchOtherItem(other), LR_STARTED);
    EXPECT_EQ(Only(), "c:\\docs> c:\\apps\\edit.exe memo.wri");

    // The menu model's execute query reaches the engine through the links.
    started.clear();
    // The document item runs edit.exe with a.txt; the program item then runs it alone, in its own
    // directory and so without a path.
    QueryItem(IK_DOCUMENT, IQ_EXECUTE, doc);
    QueryItem(IK_PROGRAM, IQ_EXECUTE, program);
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].command, "edit.exe");
}

TEST_F(ProgramItems, ProjectStartsItsMembersInOrderUntilEscape) {
    int project = Add(TOPMENU_NODE, NewProjectItem("Work"));
    Program("c:\\apps\\edit.exe /1", "", "", 1, FALSE, project);
    // The divider is a member that starts nothing, so four members give three requests.
    Add(project, NewShortItem(IK_DIVIDER));
    // This document lies under a project, not under a program item, so its program comes from the
    // WIN.INI entry written below.
    Document(project, "c:\\docs\\memo.wri");
    Program("c:\\apps\\edit.exe /3", "", "", 1, FALSE, project);
    WriteWinIni("[Extensions]\nwri=write.exe ^.wri\n");
    LaunchProject(project);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].command, "edit.exe /1");
    EXPECT_EQ(started[1].command, "write.exe memo.wri");
    EXPECT_EQ(started[2].command, "edit.exe /3");

    started.clear();
    escapeAfter = 1;  // Escape pressed while the first member started
    LaunchProject(project);
    // Escape is looked at between members: once one request is recorded the link answers TRUE and
    // the remaining members are left out.
    EXPECT_EQ(started.size(), 1u);
    LaunchProject(Add(TOPMENU_NODE, NewProjectItem("Empty")));
    // An empty project adds nothing; the one request is still that of the interrupted project.
    EXPECT_EQ(started.size(), 1u);

    // The project marked to start with the program runs through the menu model's execute query.
    started.clear();
    escapeAfter = 1000;
    // NodeData gives a pointer into the tree's block, so the option byte is set before the block
    // is unpinned and the pointer is not used afterwards.
    LPBYTE item = NodeData(hConfigTree, project);
    item[MI_OPTION] = 1;
    NodeBlockUnpin(hConfigTree);
    RunStartupProject();
    EXPECT_EQ(started.size(), 3u);
}

class Associations : public LaunchTest {};

TEST_F(Associations, WindowsAssociationComesFirstThenOwnLists) {
    WriteWinIni(
        "[Extensions]\ntxt=notepad.exe ^.txt\nvue=viewer.exe\n"
        "wri=C:\\VANTSHEL\\VANTSHEL.EXE ^.wri\n");
    // Each extension in an item's list is followed by a blank, the last one too. TXT is also in
    // WIN.INI, which wins; WRI there names VANTSHEL itself, so this list decides.
    Program("c:\\apps\\edit.exe", "", "TXT WRI ");
    // OpenAsText is a flag added to the window size. It runs the command for txt on a file of
    // another type, and b.dat keeps its ending although that command says "^.txt". A PIF file goes
    // to pifedit instead.
    struct Case {
        const char* file;
        BYTE size;
        const char* expected;
    } cases[] = {
        {"c:\\docs\\a.txt", 1, "c:\\docs> notepad.exe a.txt"},
        {"c:\\docs\\pic.vue", 1, "c:\\docs> viewer.exe"},  // no "^": the file is not added
        // A mirror hands the extension to the program item that lists it.
        {"c:\\docs\\memo.wri", 1, "c:\\docs> c:\\apps\\edit.exe memo.wri"},
        {"c:\\apps\\edit.exe", 1, "c:\\apps> c:\\apps\\edit.exe"},
        {"c:\\docs\\b.dat", 1 | OpenAsText, "c:\\docs> notepad.exe b.dat"},
        {"c:\\windows\\dosprmpt.pif", 1 | OpenAsText, "c:\\windows> pifedit dosprmpt.pif"},
    };
    for (const Case& c : cases) {
        started.clear();
        EXPECT_EQ(OpenByAssociation(c.file, nullptr, c.size), LR_STARTED) << c.file;
        EXPECT_EQ(Only(), c.expected) << c.file;
    }
    EXPECT_TRUE(questions.empty());
}

TEST_F(Associations, SeveralOrNoProgramsAskTheUser) {
    // The only Windows entry points back to VANTSHEL, so the choice falls to the program items.
    WriteWinIni("[Extensions]\ntxt=c:\\vantshel\\vantshel.exe ^.txt\n");
    Program("c:\\apps\\edit.exe", "", "TXT ");
    int second = Program("c:\\windows\\notepad.exe", "", "INI TXT ");
    EXPECT_EQ(OpenByAssociation("c:\\docs\\a.txt", nullptr, 1), LR_CANCELLED);
    EXPECT_EQ(OpenByAssociation("c:\\docs\\x.xyz", nullptr, 1), LR_CANCELLED);
    EXPECT_EQ(OpenByAssociation("c:\\docs\\noext", nullptr, 1), LR_CANCELLED);
    // Two items list TXT, so the user chooses among them. XYZ and a name without an ending belong
    // to no program, which leads to the other question.
    const std::vector<std::string> asked = {"among:TXT:A.TXT", "unassociated:X.XYZ",
                                            "unassociated:NOEXT"};
    EXPECT_EQ(questions, asked);
    EXPECT_TRUE(started.empty());
    // The answer is the node number of a program item, here the second one that lists TXT.
    chosenProgram = second;
    EXPECT_EQ(OpenByAssociation("c:\\docs\\a.txt", nullptr, 1), LR_STARTED);
    EXPECT_EQ(Only(), "c:\\docs> c:\\windows\\notepad.exe a.txt");
    EXPECT_TRUE(messages.empty());
}

TEST_F(Associations, OpenAsTextWithoutTextAssociationGivesMessage56) {
    WriteWinIni("[Extensions]\nwri=write.exe ^.wri\n");
    // The file has an association of its own, but with the flag set only one for txt counts; there
    // is no falling back to write.exe.
    EXPECT_EQ(OpenByAssociation("c:\\docs\\memo.wri", nullptr, 1 | OpenAsText), LR_NOTEXT);
    EXPECT_EQ(messages, std::vector<int>{LR_NOTEXT});
    EXPECT_TRUE(started.empty());
    EXPECT_TRUE(questions.empty());
}

TEST_F(Associations, TooLongWindowsCommandGivesMessage50) {
    // The entry has 124 characters and fits by itself. With the full path in place of the caret it
    // grows to 139, and even the bare "a.txt" would make 128.
    WriteWinIni("[Extensions]\ntxt=notepad.exe " + std::string(110, 'o') + " ^\n");
    EXPECT_EQ(OpenByAssociation("c:\\windows\\a.txt", "c:\\docs", 1), LR_TOOLONG);
    EXPECT_EQ(messages, std::vector<int>{LR_TOOLONG});
    EXPECT_TRUE(started.empty());
}

class TypedCommands : public LaunchTest {};

TEST_F(TypedCommands, SignsSetTheSizeAndDocumentsGoByAssociation) {
    WriteWinIni("[Extensions]\ntxt=notepad.exe ^.txt\n");
    char line[CMDLINE_LEN];
    // Blanks before and after the sign are skipped. A minus means minimized and a plus maximized,
    // whatever size the caller passes.
    lstrcpy(line, "  -  c:\\apps\\edit.exe /q");
    EXPECT_EQ(RunCommandLine(line, nullptr, 1), LR_STARTED);
    // A typed document ends the command, so the word after it is dropped and the file opens by
    // association.
    lstrcpy(line, "+c:\\docs\\a.txt ignored");
    EXPECT_EQ(RunCommandLine(line, nullptr, 1), LR_STARTED);
    ASSERT_EQ(started.size(), 2u);
    // Unlike a program item's command, a typed one keeps its full path although it runs in the
    // program's directory.
    EXPECT_EQ(started[0].command, "c:\\apps\\edit.exe /q");
    EXPECT_EQ(started[0].directory, "c:\\apps");
    EXPECT_EQ(started[0].show, (UINT)SW_SHOWMINIMIZED);
    EXPECT_EQ(started[1].command, "notepad.exe a.txt");
    EXPECT_EQ(started[1].show, (UINT)SW_SHOWMAXIMIZED);
    lstrcpy(line, "   ");
    // A blank line, or a sign with nothing after it, is reported only through the result: no
    // message and no request.
    EXPECT_EQ(RunCommandLine(line, nullptr, 1), LR_EMPTY);
    lstrcpy(line, " + ");
    EXPECT_EQ(RunCommandLine(line, nullptr, 1), LR_EMPTY);
    EXPECT_EQ(started.size(), 2u);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TypedCommands, LoaderFailuresBecomeMessagesAndResults) {
    // A loader answer above 32 means started. Codes 2 and 3 are reported as a missing program, 10,
    // 12 and 15 as the wrong Windows version, and the other failures tested as 49.
    struct Case {
        UINT code;
        int result;
    } cases[] = {
        {33, LR_STARTED},      {2, LR_NOTFOUND},      {3, LR_NOTFOUND}, {10, LR_WRONGWINDOWS},
        {12, LR_WRONGWINDOWS}, {15, LR_WRONGWINDOWS}, {11, 49},         {20, 49}};
    for (const Case& c : cases) {
        messages.clear();
        loaderResult = c.code;
        char line[CMDLINE_LEN] = "calc.exe";
        EXPECT_EQ(RunCommandLine(line, "c:\\docs", 1), c.result) << c.code;
        // A message carries the same number as the result, so a failure is expected to show
        // exactly its own result and a success nothing.
        std::vector<int> shown;
        if (c.result != LR_STARTED) shown.push_back(c.result);
        EXPECT_EQ(messages, shown) << c.code;
    }
    // From an item the missing program is the caller's to report.
    messages.clear();
    loaderResult = 2;
    // The last argument says that an item is starting the program, which keeps the message back so
    // that a replacement can be offered first.
    EXPECT_EQ(StartProgram("calc.exe", nullptr, 1, TRUE), LR_NOTFOUND);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TypedCommands, StartProgramRemembersFullStartDirectories) {
    // The history is loaded before the start, so that there is a list to add to and hHistory can
    // be read below.
    EXPECT_TRUE(LoadHistory());
    EXPECT_EQ(StartProgram("c:\\apps\\edit.exe", nullptr, 1, FALSE), LR_STARTED);
    int paths = HistoryListNode(HL_PATHS);
    char first[PATH_LEN];
    NodeCopyChildString(hHistory, paths, 1, first, sizeof first);
    // No start directory was given, so the one worked out from the program's path is remembered,
    // as the first entry.
    EXPECT_STREQ(first, "c:\\apps");
}

TEST_F(TypedCommands, StartupDocumentOpensInItsDirectoryWithItsShowCommand) {
    WriteWinIni("[Extensions]\ntxt=notepad.exe ^.txt\n");
    lstrcpy(S.pending.text, "a.txt");
    lstrcpy(S.pending.directory, "c:\\docs");
    // The engine knows only its own window sizes, so this show command reaches the loader as plain
    // minimized.
    S.pending.show = SW_SHOWMINNOACTIVE;
    OpenStartupDocument();
    EXPECT_EQ(Only(), "c:\\docs> notepad.exe a.txt");
    EXPECT_EQ(started[0].show, (UINT)SW_SHOWMINIMIZED);

    started.clear();
    S.pending.directory[0] = 0;  // a command line too long to keep its directory
    OpenStartupDocument();
    // Without its directory a relative document cannot be located, so message 59 appears and
    // nothing is started.
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(messages, std::vector<int>{59});
}

}  // namespace
}  // namespace launchtest
