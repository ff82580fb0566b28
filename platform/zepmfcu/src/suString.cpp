#include "zepmfcu/suString.h"
#include <map>
#include <mutex>
#include <string>

namespace {
struct MessageTable {
    std::mutex guard;
    std::map<int, std::string> formats;
    // Texts already produced, so a status made from one keeps the identifier.
    std::map<std::u16string, int> produced;
};
MessageTable& table() {
    static MessageTable t;
    return t;
}
// Replaces the first %d (or %i) with the number and %% with %; other text stays as it is,
// so a table entry can never act as a printf format.
std::string substitute(const std::string& format, int number) {
    std::string out;
    bool used = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            char c = format[i + 1];
            if (c == '%') { out += '%'; ++i; continue; }
            if ((c == 'd' || c == 'i') && !used) { out += std::to_string(number); used = true; ++i; continue; }
        }
        out += format[i];
    }
    return out;
}
} // namespace

CString suString::formatString1(int messageId, int number) {
    MessageTable& t = table();
    std::lock_guard<std::mutex> hold(t.guard);
    CString text;
    auto it = t.formats.find(messageId);
    if (it != t.formats.end()) {
        text = CString(substitute(it->second, number));
    } else {
        text.Format("message %d: %d", messageId, number);
    }
    if (t.produced.size() > 4096) t.produced.clear();
    t.produced[text.units()] = messageId;
    return text;
}

void suString::setMessageFormat(int messageId, const char* utf8Format) {
    MessageTable& t = table();
    std::lock_guard<std::mutex> hold(t.guard);
    if (utf8Format) t.formats[messageId] = utf8Format;
    else t.formats.erase(messageId);
}

void suString::clearMessageFormats() {
    MessageTable& t = table();
    std::lock_guard<std::mutex> hold(t.guard);
    t.formats.clear();
}

int suString::messageIdOfText(const CString& text) {
    MessageTable& t = table();
    std::lock_guard<std::mutex> hold(t.guard);
    auto it = t.produced.find(text.units());
    return it == t.produced.end() ? 0 : it->second;
}
