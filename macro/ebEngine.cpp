// The recorder: journal and macro files, their headers and preamble, and menu picks.
#include "macro/ebEngine.h"
#include "macro/ebInternal.h"
#include "mfc/CFileException.h"
#include "zeputu/suTempDirectory.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

ebEditorHost_c::~ebEditorHost_c() = default;

namespace {

// Every text reaches a file through this buffer, in pieces that fit it.
char conversionBuffer[2055];

// A bare file name, so the journal and its backup lie in the process's current directory.
const char* const journalName = "kqzJRNL.kqj";
const char* const journalBackupName = "kqzJRNL.BAK";

// The apostrophe makes the line a Basic comment; with the space and 78 stars it is 80 characters
// long.
const CString& starLine() {
    static const CString line(std::string("' ") + std::string(78, '*'));
    return line;
}

// Sub main() is left open here; saveMacroFile writes the closing End Sub.
const char* const preamble[] = {
    "Dim kqApp As Object",
    "Dim Part As Object",
    "Dim Gtol As Object",
    "Sub main()",
    "Set kqApp = CreateObject (\"Quandor.Application\")",
};

std::string narrow(const CString& s) { return s.toUtf8(); }

// Turns an errno value into a CFileException cause; values not listed become genericException, and
// saveMacroFile passes the number itself along as well.
int causeOf(int error) {
    switch (error) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EROFS: return CFileException::accessDenied;
    case ENOSPC: return CFileException::diskFull;
    case EMFILE: return CFileException::tooManyOpenFiles;
    default: return CFileException::genericException;
    }
}

} // namespace

ebEngine_c::ebEngine_c() = default;

ebEngine_c::~ebEngine_c() {
    // Close both files so that buffered macro lines reach the disk.
    if (m_macroFile) std::fclose(m_macroFile);
    if (m_journalFile) std::fclose(m_journalFile);
}

int ebEngine_c::runMacro(const CString&, int) { return 0; }
int ebEngine_c::checkMacro(const CString&, int, int) { return 0; }
int ebEngine_c::editMacro(const CString&, ebEditorHost_c*, int) { return 0; }
int ebEngine_c::spareOperation() { return 0; }

// Recording and paused both need an open macro file, so without one both answers are 0 whatever
// m_paused holds.
int ebEngine_c::isRecording() const { return m_macroFile && m_paused == 0 ? 1 : 0; }
int ebEngine_c::isPaused() const { return m_macroFile && m_paused != 0 ? 1 : 0; }

void ebEngine_c::writeToFile(std::FILE* file, const CString& text) {
    if (!file) return;
    std::string bytes = narrow(text);
    size_t done = 0;
    do {
        // One byte is kept for the terminator, so a piece has at most 2054 bytes: 5000 bytes go
        // out as 2054, 2054 and 892. A character split between pieces is whole again in the file.
        // The buffer is shared by all engines, so calls must not overlap.
        size_t n = std::min(bytes.size() - done, sizeof conversionBuffer - 1);
        std::memcpy(conversionBuffer, bytes.data() + done, n);
        conversionBuffer[n] = '\0';
        std::fwrite(conversionBuffer, 1, n, file);
        done += n;
    } while (done < bytes.size());
}

void ebEngine_c::startJournal() {
    if (m_journalFile) {
        std::fclose(m_journalFile);
        m_journalFile = nullptr;
    }
    // Cleared before anything can fail, so an early return leaves journalling off.
    m_journalling = 0;
    namespace fs = std::filesystem;
    std::error_code ec;
    bool ok = true;
    if (fs::exists(journalName, ec)) {
        // The old backup goes first because rename does not replace an existing file on every
        // platform. If a step fails, ok keeps the fopen below from truncating the previous
        // journal.
        if (fs::exists(journalBackupName, ec) && std::remove(journalBackupName) != 0) ok = false;
        if (ok && std::rename(journalName, journalBackupName) != 0) ok = false;
    }
    std::FILE* f = ok ? std::fopen(journalName, "w") : nullptr;
    if (!f) {
        eb_messageBox(ebMsgJournalFailed);
        return;
    }
    // Without buffering each write reaches the system at once, so the journal keeps its lines if
    // the program crashes. Macro files stay buffered until they are closed.
    std::setvbuf(f, nullptr, _IONBF, 0);
    m_journalFile = f;
    m_journalling = 1;
    CString header = CString("' ") + CString(journalName) + CString(" - journal recorded on ") + eb_dateText() +
                     CString(" by ") + eb_userName();
    writeToFile(m_journalFile, starLine() + CString("\n"));
    writeToFile(m_journalFile, header + CString("\n"));
    writeToFile(m_journalFile, starLine() + CString("\n"));
    writeToFile(m_journalFile, CString("\n"));
    for (const char* line : preamble) writeToFile(m_journalFile, CString(line) + CString("\n"));
}

void ebEngine_c::stopJournal() {
    if (m_journalFile) std::fclose(m_journalFile);
    m_journalFile = nullptr;
    m_journalling = 0;
}

void ebEngine_c::writeJournalText(const CString& text) {
    if (m_journalling && m_journalFile) writeToFile(m_journalFile, text);
}

void ebEngine_c::writeJournalLine(const CString& text) { writeJournalText(text + CString("\n")); }

// Text that arrives while the macro is paused is dropped, not kept for later. The result is 1 even
// then, so it does not tell whether anything was written.
int ebEngine_c::writeMacroTextOnly(const CString& text) {
    if (m_macroFile && m_paused == 0) writeToFile(m_macroFile, text);
    return 1;
}

int ebEngine_c::startMacroFile(const CString& name, int fullHeader) {
    // A macro still open is finished first, so none of its buffered lines are lost.
    endMacroFile();
    // The extension is added here, so name comes without it: "part" gives "part.kqb". The path is
    // kept after the file closes, because saving and aborting need it.
    m_macroPath = name + CString(".kqb");
    std::FILE* f = std::fopen(narrow(m_macroPath).c_str(), "w");
    if (!f) {
        eb_messageBoxText(ebMsgCannotOpen, eb_loadString(ebMsgCannotOpen) + m_macroPath);
        return 0;
    }
    m_macroFile = f;
    m_paused = 0;
    CString header = CString("' ") + m_macroPath + CString(" - macro recorded on ") + eb_dateText() +
                     CString(" by ") + eb_userName();
    writeToFile(m_macroFile, starLine() + CString("\n"));
    writeToFile(m_macroFile, header + CString("\n"));
    writeToFile(m_macroFile, starLine() + CString("\n"));
    if (fullHeader)
        for (const char* line : preamble) writeToFile(m_macroFile, CString(line) + CString("\n"));
    return 1;
}

// On success path holds the directory and name without ".kqb", a form removeMacroFile accepts. The
// name is appended with no separator added here, so the directory text must already end in one.
// The preamble is left out, and the declarations the document type needs are written instead;
// other types get only kqApp.
int ebEngine_c::startTempRelMacroFile(const CString& name, kqDocumentTypes_e docType, CString& path) {
    path = su_CreateTempDirectory();
    if (path.IsEmpty()) return 0;
    path += name;
    if (!startMacroFile(path, 0)) return 0;
    writeMacroLine(CString("Dim kqApp As Object"));
    if (docType == kqPartDocument) writeMacroLine(CString("Dim Part As Object"));
    else if (docType == kqAssemblyDocument) writeMacroLine(CString("Dim Assembly As Object"));
    return 1;
}

int ebEngine_c::endMacroFile() {
    if (m_macroFile) std::fclose(m_macroFile);
    m_macroFile = nullptr;
    return 1;
}

int ebEngine_c::saveMacroFile(const CString& dest) {
    if (m_macroFile && m_paused == 0) writeMacroLine(CString("End Sub"));
    // Closing first puts the buffered lines on disk before the file is moved or copied.
    endMacroFile();
    namespace fs = std::filesystem;
    std::string from = narrow(m_macroPath);
    std::string to = narrow(dest);
    if (from == to) return 1;
    // The same file under another spelling (a case-insensitive file system): nothing to move.
    std::error_code ec;
    if (fs::exists(from, ec) && fs::exists(to, ec) && fs::equivalent(from, to, ec)) return 1;
    // rename replaces dest in one step, so dest survives a failed move.
    if (std::rename(from.c_str(), to.c_str()) == 0) return 1;
    // errno is saved at once, since later library calls may change it.
    int error = errno;
    if (error == EXDEV) {
        // Temporary macros live on another file system: copy, then remove the original.
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (!ec) {
            // The copy is complete by now, so a failure to remove the original does not fail the
            // save.
            fs::remove(from, ec);
            return 1;
        }
        // The copy's own error replaces EXDEV, so the exception tells why the copy failed.
        error = ec.value();
    }
    throw CFileException(causeOf(error), error, dest);
}

// The file is closed before it is deleted, as Windows refuses to delete a file held open this way.
// The result is 1 even if the deletion fails.
int ebEngine_c::abortMacroFile() {
    endMacroFile();
    removeMacroFile(m_macroPath);
    return 1;
}

int ebEngine_c::removeMacroFile(const CString& name) {
    CString path = name.Find(CString(".kqb")) >= 0 ? name : name + CString(".kqb");
    return std::remove(narrow(path).c_str()) == 0 ? 1 : 0;
}

// Each target applies its own test, so pausing the macro does not stop the journal.
int ebEngine_c::writeText(const CString& text) {
    writeJournalText(text);
    writeMacroTextOnly(text);
    return 1;
}

int ebEngine_c::writeLine(const CString& text) { return writeText(text + CString("\n")); }

int ebEngine_c::writeMacroLine(const CString& text) { return writeMacroTextOnly(text + CString("\n")); }

// Gives the text that stands before the dot in a recorded call. "uiPartDoc_c" gives Part, while
// "uiPartView_c" gives 'PROBLEM: uiPartView_c, whose apostrophe turns the recorded line into a
// Basic comment. A class not listed, such as "Foo", gives New:Foo.
CString ebEngine_c::macroVariableFor(const CString& className) {
    static const char* const views[] = {"uiModelView_c", "uiPartView_c", "uiAssemblyView_c", "uiDrawingView_c"};
    static const char* const docs[] = {"uiModelDoc_c", "uiPartDoc_c", "uiAssemblyDoc_c", "uiDrawingDoc_c"};
    for (const char* v : views)
        if (className == CString(v)) return CString("'PROBLEM: ") + className;
    for (const char* d : docs)
        if (className == CString(d)) return CString("Part");
    if (className == CString("CVoApp")) return CString("kqApp");
    return CString("New:") + className;
}

// Class "uiPartDoc_c" with member "Save" records Part.Save. The result tells only whether a macro
// file is open; while it is paused the line goes to the journal alone.
int ebEngine_c::recordMenuPickInMacro(const CString& className, const CString& member, const CString&) {
    writeLine(macroVariableFor(className) + CString(".") + member);
    return m_macroFile ? 1 : 0;
}

const CString& ebEngine_c::getHelpFileName() const { return m_helpFileName; }
void ebEngine_c::setHelpFileName(const CString& name) { m_helpFileName = name; }
