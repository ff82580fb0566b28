// The editor entry: the block's text goes to the editor handler; the default runs the user's
// editor program on a copy in a private temporary directory.
#include "basic/bsEditor.h"
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

bsEditorHandler::~bsEditorHandler() = default;

// The command is not looked at until edit runs, so an empty one is accepted here and simply
// answers closed there.
bsExternalEditor::bsExternalEditor(const std::string& command, bool requireTerminal)
    : m_command(command), m_requireTerminal(requireTerminal) {}

namespace {

// Stream extraction swallows runs of blanks, tabs and line breaks, and quotes have no meaning:
// "vim -n" gives two words, while a program path holding a space falls apart into several. An
// empty command gives no words.
std::vector<std::string> splitAtBlanks(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// The last component of the macro's name, so the editor shows a familiar name; never a path.
std::string editFileName(const char* fileName) {
    // "/a/b.kqb" becomes "b.kqb". A null name or one ending in a slash leaves nothing, and "." or
    // ".." would name a directory, so these take the fixed name.
    std::string name = fileName ? std::filesystem::path(fileName).filename().string() : "";
    if (name.empty() || name == "." || name == "..") name = "macro.kqb";
    return name;
}

} // namespace

// Writes the text to a fresh directory, waits for the editor and reads the file back. The output
// argument is assigned only when the result is saved; every other result leaves it alone.
int32_t bsExternalEditor::edit(const bsEditorBlock& block, std::string& edited) {
    if (m_requireTerminal && !(isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))) return bsEditorClosed;
    std::vector<std::string> argv = splitAtBlanks(m_command);
    if (argv.empty()) return bsEditorClosed;

    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "zepedit-XXXXXX").string();
    if (ec) pattern = "/tmp/zepedit-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> dirName(pattern.begin(), pattern.end());
    dirName.push_back('\0');
    if (!mkdtemp(dirName.data())) return bsEditorCannotPrepare; // mode 0700
    std::filesystem::path dir(dirName.data());
    std::filesystem::path file = dir / editFileName(block.fileName);
    std::string original = block.text ? block.text : "";
    int32_t result = bsEditorClosed;
    {
        // The inner block closes the file before the editor starts. Binary mode here and when
        // reading back keeps line ends as they are, so the later comparison sees only real edits.
        std::ofstream out(file, std::ios::binary);
        out << original;
        if (!out.flush()) result = bsEditorCannotPrepare;
    }
    // Closed doubles as "nothing has failed yet" up to this point.
    if (result == bsEditorClosed) {
        // The file name has to be added before the pointers are collected: args points into the
        // strings of argv, and growing argv afterwards could leave them dangling.
        argv.push_back(file.string());
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            result = bsEditorCannotStart;
        } else if (pid == 0) {
            // execvp returns only when it fails. _exit then ends the child without flushing stream
            // buffers or running exit handlers inherited from the parent; 127 tells the parent
            // that the program never ran.
            execvp(args[0], args.data());
            _exit(127);
        } else {
            int status = 0;
            // A signal may interrupt the wait, which is then simply repeated.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
            // An editor killed by a signal is reported like one that could not start.
            if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
                result = bsEditorCannotStart;
            } else if (WEXITSTATUS(status) == 0) {
                std::ifstream in(file, std::ios::binary);
                if (!in) {
                    result = bsEditorCannotReadBack;
                } else {
                    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    if (in.bad()) result = bsEditorCannotReadBack;
                    else if (text != original) {
                        // Text saved without a change counts as closed, so the caller gets new
                        // text only when it differs.
                        edited = text;
                        result = bsEditorSaved;
                    }
                }
            }
            // A non-zero exit is the user leaving the editor without saving.
        }
    }
    std::filesystem::remove_all(dir, ec);
    return result;
}

namespace {

bsEditorHandler* currentHandler = nullptr;

// The user's editor as the environment names it now.
bsExternalEditor defaultHandler() {
    // The environment is read at each dialog. An empty VISUAL falls through to EDITOR; with
    // neither set the command is empty and edit answers closed.
    const char* visual = std::getenv("VISUAL");
    const char* editor = std::getenv("EDITOR");
    return bsExternalEditor(visual && *visual ? visual : editor ? editor : "", true);
}

} // namespace

void bsSetEditorHandler(bsEditorHandler* handler) { currentHandler = handler; }

int32_t bsEditorDialog(bsEditorBlock* block) {
    // The size field must match this library's own block layout, otherwise none of the other
    // fields is read.
    if (!block || block->size != sizeof(bsEditorBlock)) return bsEditorCannotStart;
    block->editedText = nullptr;
    std::string edited;
    int32_t result;
    try {
        if (currentHandler) {
            result = currentHandler->edit(*block, edited);
        } else {
            bsExternalEditor handler = defaultHandler();
            result = handler.edit(*block, edited);
        }
        if (result == bsEditorSaved) {
            // Allocated with new[] to match the delete[] in bsReleaseMemory(char*); the extra byte
            // carries the terminator. The caller owns the copy.
            char* copy = new char[edited.size() + 1];
            std::memcpy(copy, edited.c_str(), edited.size() + 1);
            block->editedText = copy;
        }
    } catch (...) {
        // Exceptions stop here and become a result code; editedText is still null then, as it is
        // set only after the copy succeeded.
        result = bsEditorCannotStart;
    }
    return result;
}
