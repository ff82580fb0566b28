// Editing macros: the write-back, its retry on failure, the editor's failures and help.
#include "tests/support/macroHostTest.h"
#include "basic/bsEditor.h"
#include "macro/ebSummitEngine.h"
#include "tests/support/scriptedEditor.h"

using namespace macrotest;

namespace {

using zep::fixtures::ScriptedEditor;

// Supplies a recognisable value, which the tests look for among the host values the editor
// received.
class Host : public ebEditorHost_c {
public:
    intptr_t editorValue() const override { return 4711; }
};

class EditorTest : public MacroHostTest {
protected:
    void SetUp() override {
        MacroHostTest::SetUp();
        // The handler is a pointer to a member of this fixture, so TearDown clears it before the
        // member goes away.
        bsSetEditorHandler(&editor);
    }
    void TearDown() override {
        bsSetEditorHandler(nullptr);
        MacroHostTest::TearDown();
    }
    ScriptedEditor editor;
    ebSummitEngine_c engine;
};

} // namespace

TEST_F(EditorTest, SavedTextIsWrittenBack) {
    write("m.kqb", "' old\n");
    // A step scripts one opening of the editor: the result code, the text it hands back and the
    // help requests it makes meanwhile. The steps are used up in order.
    editor.steps.push_back({bsEditorSaved, "' new\n", {}});
    Host host;
    // The name has no extension, so the engine reads and writes m.kqb, yet the editor is shown the
    // bare name m.
    EXPECT_EQ(engine.editMacro(CString("m"), &host, 0), 1);
    EXPECT_EQ(read("m.kqb"), "' new\n");
    EXPECT_EQ(editor.seenTexts, std::vector<std::string>{"' old\n"});
    EXPECT_EQ(editor.seenNames, std::vector<std::string>{"m"});
    EXPECT_EQ(editor.seenHostValues, std::vector<intptr_t>{4711});
    EXPECT_EQ(editor.entryNames, std::vector<std::string>{"Main"});
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditorTest, LeavingWithoutSavingWritesNothing) {
    write("m.kqb", "' old\n");
    // The step hands back changed text together with the closed code; the code decides, so the
    // text is dropped.
    editor.steps.push_back({bsEditorClosed, "' ignored\n", {}});
    EXPECT_EQ(engine.editMacro(CString("m.kqb"), nullptr, 0), 1);
    EXPECT_EQ(read("m.kqb"), "' old\n");
    // Without a host object the editor receives 0 as the host value.
    EXPECT_EQ(editor.seenHostValues, std::vector<intptr_t>{0});
    EXPECT_TRUE(messages.empty());
}

TEST_F(EditorTest, FailedWriteReopensOnTheEditedText) {
    // A .kqj is written back to name.kqj.kqb; a directory of that name makes the write fail.
    write("j.kqj", "' journal\n");
    std::filesystem::create_directory("j.kqj.kqb");
    // Traced through: the editor opens on the journal text and saves, the write fails, it opens on
    // the first edit and saves, the write fails again, it opens on the second edit and is closed.
    // That gives three texts seen and two messages, and the closing step is what ends the loop.
    editor.steps.push_back({bsEditorSaved, "' first edit\n", {}});
    editor.steps.push_back({bsEditorSaved, "' second edit\n", {}});
    editor.steps.push_back({bsEditorClosed, "", {}});
    // The result is 1 although nothing was stored: it does not tell whether an edit reached the
    // disk. A macro that cannot be opened gives 0, as a later test shows.
    EXPECT_EQ(engine.editMacro(CString("j.kqj"), nullptr, 0), 1);
    EXPECT_EQ(editor.seenTexts, (std::vector<std::string>{"' journal\n", "' first edit\n", "' second edit\n"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].id, 11821);
    EXPECT_EQ(messages[1].id, 11821);
    EXPECT_EQ(read("j.kqj"), "' journal\n");

    // Once writable, the edit arrives at name.kqj.kqb; x.KQB goes to x.KQB.kqb likewise.
    std::filesystem::remove("j.kqj.kqb");
    editor.steps.push_back({bsEditorSaved, "' saved\n", {}});
    EXPECT_EQ(engine.editMacro(CString("j.kqj"), nullptr, 0), 1);
    EXPECT_EQ(read("j.kqj.kqb"), "' saved\n");
    // The extension is compared with its letter case, so .KQB does not count as a macro extension
    // and .kqb is added behind it. The file that was read stays as it was.
    write("x.KQB", "' x\n");
    editor.steps.push_back({bsEditorSaved, "' x saved\n", {}});
    EXPECT_EQ(engine.editMacro(CString("x.KQB"), nullptr, 0), 1);
    EXPECT_EQ(read("x.KQB.kqb"), "' x saved\n");
    EXPECT_EQ(read("x.KQB"), "' x\n");
}

TEST_F(EditorTest, EditorFailuresAndMissingFiles) {
    write("m.kqb", "' m\n");
    const std::pair<int32_t, int> cases[] = {
        {bsEditorCannotStart, 11822}, {bsEditorCannotPrepare, 11823}, {bsEditorCannotReadBack, 11824}};
    // Each pair holds the editor's failure code and the message expected for it. A failure is
    // reported once and the editor is not opened again, unlike after a failed write.
    for (const auto& c : cases) {
        messages.clear();
        editor.steps.push_back({c.first, "", {}});
        EXPECT_EQ(engine.editMacro(CString("m"), nullptr, 0), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].id, c.second);
    }
    messages.clear();
    EXPECT_EQ(engine.editMacro(CString("absent"), nullptr, 0), 0);
    ASSERT_EQ(messages.size(), 1u);
    // The message shows the name as the caller gave it, without the extension.
    EXPECT_EQ(messages[0].text, "Cannot open the file absent");
    EXPECT_EQ(read("m.kqb"), "' m\n");
}

TEST_F(EditorTest, HelpRequestsReachTheHelpViewer) {
    write("m.kqb", "' m\n");
    engine.setHelpFileName(CString("macros.hlp"));
    // The keyword travels as an address inside the data word and is read back after both edits, so
    // its storage has to outlive them.
    static const char keyword[] = "CreateObject";
    // The first character of each pair selects the request and the second is its data. A comma
    // asks for a context, a full stop for a keyword, 1 for the contents, and 2 for the contents
    // followed by the search command. Any other character, here x, is itself used as the context
    // and its 99 is ignored. That makes 1 + 1 + 1 + 2 + 1 = 6 entries.
    editor.steps.push_back({bsEditorClosed, "", {{',', 0x10005}, {'.', reinterpret_cast<uintptr_t>(keyword)},
                                                 {'1', 0}, {'2', 0}, {'x', 99}}});
    // Has the same request as a valid step but a different last field, so it must add nothing to
    // the six.
    editor.steps.push_back({bsEditorClosed, "", {{'1', 0}}, 268}); // not a help request
    engine.editMacro(CString("m"), nullptr, 0);
    engine.editMacro(CString("m"), nullptr, 0);
    ASSERT_EQ(help.size(), 6u);
    for (const HelpRequest& h : help) EXPECT_EQ(h.file, "macros.hlp");
    EXPECT_EQ(help[0].command, ebHelpContext);
    EXPECT_EQ(help[0].data, 5u); // low 16 bits of the data word
    EXPECT_EQ(help[1].command, ebHelpKey);
    EXPECT_STREQ(reinterpret_cast<const char*>(help[1].data), "CreateObject");
    EXPECT_EQ(help[2].command, ebHelpContents);
    EXPECT_EQ(help[3].command, ebHelpContents); // contents before the search
    EXPECT_EQ(help[4].command, ebHelpCommand);
    EXPECT_STREQ(reinterpret_cast<const char*>(help[4].data), "Search()");
    EXPECT_EQ(help[5].command, ebHelpContext);
    EXPECT_EQ(help[5].data, static_cast<uintptr_t>('x'));
}
