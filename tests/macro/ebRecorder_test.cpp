// Journal and macro files: headers, preamble, where each line goes, and the file moves.
#include "tests/support/macroHostTest.h"
#include "macro/ebEngine.h"
#include "mfc/CFileException.h"
#include "zeputu/suTempDirectory.h"
#include <sys/stat.h>

using namespace macrotest;

namespace {
// Journals start with these lines, and so do macros begun with 1 as the second argument. Sub
// main() is opened here and closed only when the macro is saved.
const std::string preamble = "Dim kqApp As Object\nDim Part As Object\nDim Gtol As Object\nSub main()\n"
                             "Set kqApp = CreateObject (\"Quandor.Application\")\n";
// The path in the header is the one the macro was started under, extension included, so it stays
// the same when the file is moved later.
std::string macroHeader(const std::string& path) {
    return MacroHostTest::stars + "\n' " + path + " - macro recorded on 01/02/24 by tester\n" + MacroHostTest::stars + "\n";
}
} // namespace

TEST_F(MacroHostTest, JournalAndMacroReceiveTheirLines) {
    ebEngine_c engine;
    // Journal and macro are open together here, so each line below can be traced into one file,
    // both or neither.
    engine.startJournal();
    ASSERT_EQ(engine.startMacroFile(CString("m1"), 1), 1);
    EXPECT_EQ(engine.isRecording(), 1);
    engine.writeLine(CString("kqApp.OpenDoc \"a.prt\""));
    // writeText adds no line end, so the two calls form the single line Part.Rebuild.
    engine.writeText(CString("Part."));
    engine.writeText(CString("Rebuild\n"));
    // Pausing affects the macro only. The next writeLine still reaches the journal, and the
    // writeMacroLine after it reaches nothing.
    engine.m_paused = 1;
    EXPECT_EQ(engine.isRecording(), 0);
    EXPECT_EQ(engine.isPaused(), 1);
    engine.writeLine(CString("' while paused"));
    engine.writeMacroLine(CString("' macro only, paused"));
    engine.m_paused = 0;
    engine.writeMacroLine(CString("' macro only"));
    engine.writeJournalLine(CString("' journal only"));
    EXPECT_EQ(engine.saveMacroFile(CString("m1.kqb")), 1); // its own path: only finished
    EXPECT_EQ(engine.isRecording(), 0);
    // The macro is finished but the journal is still open, so this line goes to the journal alone.
    // After stopJournal, further lines are dropped without a message.
    engine.writeLine(CString("' no macro"));
    engine.stopJournal();
    engine.writeLine(CString("' after the journal"));
    engine.writeJournalLine(CString("' after the journal"));

    // The journal has an empty line between header and preamble, which the macro lacks, and it
    // gets no End Sub when it stops.
    EXPECT_EQ(read("kqzJRNL.kqj"),
              stars + "\n' kqzJRNL.kqj - journal recorded on 01/02/24 by tester\n" + stars + "\n\n" + preamble +
                  "kqApp.OpenDoc \"a.prt\"\nPart.Rebuild\n' while paused\n' journal only\n' no macro\n");
    EXPECT_EQ(read("m1.kqb"), macroHeader("m1.kqb") + preamble +
                                  "kqApp.OpenDoc \"a.prt\"\nPart.Rebuild\n' macro only\nEnd Sub\n");
    EXPECT_TRUE(messages.empty());
}

TEST_F(MacroHostTest, MacroWithoutPreambleAndTextEncoding) {
    ebEngine_c engine;
    ASSERT_EQ(engine.startMacroFile(CString("plain"), 0), 1);
    // The line must come out in one piece although it has to be converted in several.
    std::string longLine(5000, 'x');
    engine.writeLine(CString(longLine));                          // longer than the conversion buffer
    engine.writeLine(CString(u"' Maße \u2013 \u00e9t\u00e9"));    // written as UTF-8
    engine.writeLine(CString("' 100% %s %n"));                     // never used as a format
    engine.endMacroFile();
    // endMacroFile closes the file without End Sub; that line is written by saveMacroFile.
    EXPECT_EQ(read("plain.kqb"), macroHeader("plain.kqb") + longLine + "\n' Maße – été\n' 100% %s %n\n");
}

TEST_F(MacroHostTest, StartingAJournalKeepsThePreviousOneAsBackup) {
    write("kqzJRNL.kqj", "old journal\n");
    write("kqzJRNL.BAK", "older journal\n");
    {
        // The inner scope destroys the engine, which closes the second journal before the files
        // are read.
        ebEngine_c engine;
        engine.startJournal();
        engine.writeLine(CString("' first"));
        // The first start moved the old journal over the older backup. This one moves the first
        // journal over that, so the backup holds the first line and the old text is gone.
        engine.startJournal(); // again while journalling: the first one is closed whole
        engine.writeLine(CString("' second"));
    }
    std::string journal = read("kqzJRNL.kqj");
    std::string backup = read("kqzJRNL.BAK");
    EXPECT_NE(journal.find("' second\n"), std::string::npos);
    EXPECT_EQ(journal.find("' first"), std::string::npos);
    EXPECT_NE(backup.find("' first\n"), std::string::npos);
    EXPECT_EQ(backup.find("old journal"), std::string::npos);
}

TEST_F(MacroHostTest, JournalThatCannotStartIsReported) {
    write("kqzJRNL.kqj", "old\n");
    // The backup's name is taken by a directory with something in it, which cannot be removed like
    // a file. The start then gives up before it touches the existing journal.
    std::filesystem::create_directories("kqzJRNL.BAK/inside"); // a backup that cannot be deleted
    ebEngine_c engine;
    engine.startJournal();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 10232);
    // No journal is open after the failed start, so the line is dropped and raises no second
    // message.
    engine.writeJournalLine(CString("' lost"));
    EXPECT_EQ(read("kqzJRNL.kqj"), "old\n");
}

TEST_F(MacroHostTest, NewMacroOrDestructionFlushesTheOpenOne) {
    {
        ebEngine_c engine;
        engine.startMacroFile(CString("a"), 0);
        engine.writeLine(CString("' line of a"));
        // Starting b closes a, so later lines go to b. Neither file gets End Sub, because neither
        // was saved.
        engine.startMacroFile(CString("b"), 0);
        engine.writeLine(CString("' line of b"));
    }
    EXPECT_EQ(read("a.kqb"), macroHeader("a.kqb") + "' line of a\n");
    EXPECT_EQ(read("b.kqb"), macroHeader("b.kqb") + "' line of b\n");
}

TEST_F(MacroHostTest, MacroThatCannotBeOpened) {
    ebEngine_c engine;
    // The directory does not exist and is not made. The failure leaves no macro open, and the
    // message names the full file with its extension.
    EXPECT_EQ(engine.startMacroFile(CString("no/such/dir/m"), 1), 0);
    EXPECT_EQ(engine.isRecording(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, 10114);
    EXPECT_EQ(messages[0].text, "Cannot open the file no/such/dir/m.kqb");
}

TEST_F(MacroHostTest, SavingMovesTheMacro) {
    ebEngine_c engine;
    // Paused: no End Sub, but closed and moved; an existing dest is replaced.
    write("dest.kqb", "old dest\n");
    engine.startMacroFile(CString("m"), 0);
    engine.writeLine(CString("' one"));
    engine.m_paused = 1;
    EXPECT_EQ(engine.saveMacroFile(CString("dest.kqb")), 1);
    // The header still names m.kqb, since it was written at the start and moving the file does not
    // rewrite it.
    EXPECT_EQ(read("dest.kqb"), macroHeader("m.kqb") + "' one\n");
    EXPECT_FALSE(exists("m.kqb"));

    // After endMacroFile the file is still moved, without End Sub.
    engine.startMacroFile(CString("n"), 0);
    engine.endMacroFile();
    // The path of the last macro is remembered after the file is closed, which is what lets it
    // still be moved.
    EXPECT_EQ(engine.saveMacroFile(CString("n2.kqb")), 1);
    EXPECT_EQ(read("n2.kqb"), macroHeader("n.kqb"));

    // A name that differs in letter case only is another file here, so the macro moves.
    write("Probe", "");
    // Finds out how the file system treats names: if Probe is also found as probe, letter case
    // does not count there. The old name would then still be found after the move, so its absence
    // is checked only where case counts.
    bool caseSensitive = !exists("probe");
    engine.startMacroFile(CString("case"), 0);
    EXPECT_EQ(engine.saveMacroFile(CString("CASE.kqb")), 1);
    EXPECT_EQ(exists("CASE.kqb"), true);
    if (caseSensitive) {
        EXPECT_FALSE(exists("case.kqb"));
    }
}

TEST_F(MacroHostTest, FailedMoveRaisesTheFileExceptionAndKeepsTheMacro) {
    ebEngine_c engine;
    engine.startMacroFile(CString("keep"), 0);
    try {
        engine.saveMacroFile(CString("no/such/dir/dest.kqb"));
        // Reached only when the save returned normally; it records the failure and leaves the
        // test.
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, CString("no/such/dir/dest.kqb"));
    }
    EXPECT_EQ(engine.isRecording(), 0);
    // End Sub is written and the file closed before the move is tried, so after the failure the
    // macro is complete under its first name.
    EXPECT_EQ(read("keep.kqb"), macroHeader("keep.kqb") + "End Sub\n");
}

TEST_F(MacroHostTest, SavingAcrossFileSystemsCopies) {
    // Temporary macros on another file system than their destination: rename cannot move
    // them, so the macro is copied and the original removed.
    char pattern[] = "/dev/shm/zeptest-XXXXXX";
    // mkdtemp fills in the final characters in place, so the pattern has to be a writable array.
    // It returns null when the directory cannot be made, and the test is then skipped.
    if (!mkdtemp(pattern)) GTEST_SKIP() << "no second file system";
    std::string other = pattern;
    struct stat a, b;
    // Equal device numbers mean that both directories are on one file system, where a rename would
    // succeed and the copy would never be tried.
    if (stat(other.c_str(), &a) != 0 || stat(dir().c_str(), &b) != 0 || a.st_dev == b.st_dev) {
        // The skip leaves the test at once, so the directory is removed first.
        std::filesystem::remove_all(other);
        GTEST_SKIP() << "no second file system";
    }
    setenv("TMPDIR", other.c_str(), 1);
    ebEngine_c engine;
    CString path;
    // The path comes back without the extension, which is why .kqb is added when the original is
    // looked for below.
    ASSERT_EQ(engine.startTempRelMacroFile(CString("t"), kqPartDocument, path), 1);
    engine.writeLine(CString("' across"));
    EXPECT_EQ(engine.saveMacroFile(CString((dir() / "arrived.kqb").string())), 1);
    EXPECT_NE(read("arrived.kqb").find("' across\nEnd Sub\n"), std::string::npos);
    EXPECT_FALSE(exists((path + CString(".kqb")).toUtf8()));
    std::filesystem::remove_all(other);
}

TEST_F(MacroHostTest, AbortAndRemove) {
    ebEngine_c engine;
    engine.startMacroFile(CString("gone"), 1);
    // Aborting deletes the file that was being recorded instead of leaving it half written.
    EXPECT_EQ(engine.abortMacroFile(), 1);
    EXPECT_FALSE(exists("gone.kqb"));

    write("x.kqb.old", "");
    write("x.kqb", "");
    write("x.KQB.kqb", "");
    EXPECT_EQ(engine.removeMacroFile(CString("x.kqb.old")), 1); // ".kqb" anywhere: unchanged
    EXPECT_FALSE(exists("x.kqb.old"));
    // The name lacks .kqb, so the extension is added and x.kqb is deleted.
    EXPECT_EQ(engine.removeMacroFile(CString("x")), 1);
    EXPECT_FALSE(exists("x.kqb"));
    EXPECT_EQ(engine.removeMacroFile(CString("x.KQB")), 1); // case-sensitive search
    EXPECT_FALSE(exists("x.KQB.kqb"));
    // The file went with the earlier call, so there is nothing to delete and the result is 0.
    EXPECT_EQ(engine.removeMacroFile(CString("x")), 0);
}

TEST_F(MacroHostTest, MenuPicksBecomeStatements) {
    ebEngine_c engine;
    // Without an open macro a pick is not recorded and the result is 0.
    EXPECT_EQ(engine.recordMenuPickInMacro(CString("uiPartDoc_c"), CString("Rebuild"), CString()), 0);
    engine.startMacroFile(CString("picks"), 0);
    // The class name decides the start of the statement. The four view classes give a PROBLEM
    // comment, the four document classes give Part, and CVoApp gives kqApp. Other names are
    // written after New:, among them the last one, which differs from a document class in letter
    // case only.
    const char* const classes[] = {"uiModelView_c", "uiPartView_c", "uiAssemblyView_c", "uiDrawingView_c",
                                   "uiModelDoc_c", "uiPartDoc_c", "uiAssemblyDoc_c", "uiDrawingDoc_c",
                                   "CVoApp", "Foo", "uipartdoc_c"};
    for (const char* c : classes)
        EXPECT_EQ(engine.recordMenuPickInMacro(CString(c), CString("Rebuild"), CString("ignored")), 1);
    engine.m_paused = 1;
    // While paused the pick is still answered with 1, but no line for it appears in the file. The
    // third argument of the earlier picks does not appear there either.
    EXPECT_EQ(engine.recordMenuPickInMacro(CString("CVoApp"), CString("Paused"), CString()), 1);
    engine.endMacroFile();
    EXPECT_EQ(read("picks.kqb"), macroHeader("picks.kqb") +
                                     "'PROBLEM: uiModelView_c.Rebuild\n'PROBLEM: uiPartView_c.Rebuild\n"
                                     "'PROBLEM: uiAssemblyView_c.Rebuild\n'PROBLEM: uiDrawingView_c.Rebuild\n"
                                     "Part.Rebuild\nPart.Rebuild\nPart.Rebuild\nPart.Rebuild\n"
                                     "kqApp.Rebuild\nNew:Foo.Rebuild\nNew:uipartdoc_c.Rebuild\n");
}

TEST_F(MacroHostTest, TemporaryMacrosLiveInAPrivateDirectory) {
    ebEngine_c engine;
    struct Case {
        kqDocumentTypes_e type;
        const char* lines;
    };
    // The document type decides which variable is declared beside kqApp; a type that is neither
    // part nor assembly gets kqApp alone. None of these files opens a Sub main().
    const Case cases[] = {{kqPartDocument, "Dim kqApp As Object\nDim Part As Object\n"},
                          {kqAssemblyDocument, "Dim kqApp As Object\nDim Assembly As Object\n"},
                          {static_cast<kqDocumentTypes_e>(3), "Dim kqApp As Object\n"}};
    for (const Case& c : cases) {
        CString path;
        ASSERT_EQ(engine.startTempRelMacroFile(CString("temp"), c.type, path), 1);
        std::string p = path.toUtf8();
        EXPECT_EQ(p.rfind(tmpDir() + "/zep-", 0), 0u) << p;
        // The last five characters are compared, the length of "/temp", so the given name is used
        // unchanged inside the new directory.
        EXPECT_EQ(p.substr(p.size() - 5), "/temp");
        engine.endMacroFile();
        EXPECT_EQ(read(p + ".kqb"), macroHeader(p + ".kqb") + c.lines);
        struct stat info;
        ASSERT_EQ(stat(std::filesystem::path(p).parent_path().c_str(), &info), 0);
        // Only the owner may read, write or enter the directory; the mask removes the file type
        // bits from the mode first.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    setenv("TMPDIR", (dir() / "missing").c_str(), 1);
    // Starts with some text, so the check below shows that a failed start empties the path and
    // does not leave an old one to be used by mistake.
    CString path("unchanged");
    EXPECT_EQ(engine.startTempRelMacroFile(CString("temp"), kqPartDocument, path), 0);
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(MacroHostTest, TempDirectoriesArePrivateAndNew) {
    CString a = su_CreateTempDirectory();
    CString b = su_CreateTempDirectory();
    ASSERT_FALSE(a.IsEmpty());
    // Two calls in a row must give different directories, so one caller never shares the files of
    // another.
    EXPECT_NE(a, b);
    std::string path = a.toUtf8();
    // The path ends in a slash, so a file name can be appended to it directly.
    EXPECT_EQ(path.back(), '/');
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}
