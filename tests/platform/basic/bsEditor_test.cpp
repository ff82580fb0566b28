// The editor entry: replaceable handler, and the external editor run on a private copy.
#include "basic/bsEditor.h"
#include "tests/support/TempDir.h"
#include "tests/support/scriptedEditor.h"
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using zep::fixtures::ScriptedEditor;

// Exercises the two ways a program's text gets edited: the dialog call, which passes the block to
// the installed handler, and an external editor object, which runs a shell script written by the
// fixture. The handler is set through a free function and outlasts a single call, so TearDown
// clears it before the temporary directory is dealt with. The scripts live in that directory and
// receive the path of the file to edit as their first argument.
class BasicEditor : public zep::TempDirTest {
protected:
    void TearDown() override {
        // The handler is a local of the test body and is already destroyed here, so its pointer
        // must not stay installed for the next test.
        bsSetEditorHandler(nullptr);
        zep::TempDirTest::TearDown();
    }
    std::string script(const std::string& body) {
        std::string path = (dir() / "editor.sh").string();
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        // The temporary stream closed at the end of its own statement, so the script is complete
        // on disk before it becomes executable.
        chmod(path.c_str(), 0700);
        return path;
    }
};

} // namespace

TEST_F(BasicEditor, DialogHandsTheTextToTheHandler) {
    ScriptedEditor editor;
    editor.steps.push_back({bsEditorSaved, "Sub main()\nEnd Sub\n' changed\n", {}});
    editor.steps.push_back({bsEditorClosed, "Sub main()\nEnd Sub\n' changed\n", {}});
    bsSetEditorHandler(&editor);
    bsEditorBlock block;
    block.text = "Sub main()\nEnd Sub\n";
    block.hostValue = 77;
    ASSERT_EQ(bsEditorDialog(&block), bsEditorSaved);
    ASSERT_NE(block.editedText, nullptr);
    EXPECT_STREQ(block.editedText, "Sub main()\nEnd Sub\n' changed\n");
    EXPECT_EQ(editor.seenTexts.at(0), "Sub main()\nEnd Sub\n");
    EXPECT_EQ(editor.seenHostValues.at(0), 77);
    // The caller owns the edited text and gives it back. The second call is answered with closed,
    // so the field must be null although that step also carries text.
    bsReleaseMemory(block.editedText);

    EXPECT_EQ(bsEditorDialog(&block), bsEditorClosed);
    EXPECT_EQ(block.editedText, nullptr);
}

TEST_F(BasicEditor, ExternalEditorEditsAPrivateCopy) {
    // The script appends a line to the file it is given and records where that file was.
    std::string where = (dir() / "where.txt").string();
    // stat prints the permission bits of the directory that holds the copy, so where.txt receives
    // a mode, not a path; 700 admits the owner alone.
    bsExternalEditor editor(script("echo \"' edited\" >> \"$1\"\nstat -c %a \"$(dirname \"$1\")\" > " + where), false);
    bsEditorBlock block;
    block.text = "Sub main()\nEnd Sub\n";
    block.fileName = "/some/dir/part1.kqb";
    std::string edited;
    ASSERT_EQ(editor.edit(block, edited), bsEditorSaved);
    EXPECT_EQ(edited, "Sub main()\nEnd Sub\n' edited\n");
    std::ifstream in(where);
    std::string mode;
    in >> mode;
    EXPECT_EQ(mode, "700");
}

TEST_F(BasicEditor, ExternalEditorOutcomes) {
    bsEditorBlock block;
    block.text = "x";
    std::string edited;
    EXPECT_EQ(bsExternalEditor(script("exit 0"), false).edit(block, edited), bsEditorClosed); // unchanged
    // The file does change here, but the non-zero exit status discards the edit.
    EXPECT_EQ(bsExternalEditor(script("echo y >> \"$1\"; exit 1"), false).edit(block, edited), bsEditorClosed);
    EXPECT_EQ(bsExternalEditor((dir() / "no-such-editor").string(), false).edit(block, edited),
              bsEditorCannotStart);
    EXPECT_EQ(bsExternalEditor("", false).edit(block, edited), bsEditorClosed);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        // Without a terminal the default answers "cancelled" and never runs the program.
        EXPECT_EQ(bsExternalEditor(script("echo y >> \"$1\""), true).edit(block, edited), bsEditorClosed);
    }
}
