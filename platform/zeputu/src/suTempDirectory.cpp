// su_CreateTempDirectory on mkdtemp, which makes a uniquely named directory of mode 0700.
#include "zeputu/suTempDirectory.h"
#include <cstdlib>
#include <sys/stat.h>
#include <string>
#include <vector>

CString su_CreateTempDirectory() {
    const char* base = std::getenv("TMPDIR");
    std::string root = base && *base == '/' ? base : "/tmp";
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::string pattern = (root == "/" ? "" : root) + "/zep-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) return CString();
    // mkdtemp asks for 0700 but the umask may take bits away; the directory must be usable.
    chmod(name.data(), S_IRWXU);
    return CString(std::string(name.data()) + "/");
}
