/*
 * Holds text as UTF-16 units and converts UTF-8 on the way in and out, so positions and cuts count
 * units, not characters. Format also builds UTF-8 first and then decodes it. Malformed text
 * becomes U+FFFD in either direction instead of failing. LoadString and setResourceString share
 * one process-wide table under a mutex.
 */
#include "mfc/CString.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

std::u16string mfc_Utf8ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // These defaults cover a byte that cannot start a sequence, such as a stray continuation
        // byte: one U+FFFD, then on to the next byte.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
        } else if ((c >> 4) == 0xE) {
            len = 3;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            if (i + len > n) {
                cp = 0xFFFD;
                len = 1;
            } else {
                // Strips the length bits from the lead byte: for E2 82 AC the mask is 0x0F,
                // leaving 2, and the two continuation bytes build that up to 0x20AC.
                char32_t v = c & (0x7F >> len);
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) { ok = false; break; }
                    v = (v << 6) | (cc & 0x3F);
                }
                // Smallest value each sequence length may carry; a lower one is an overlong form,
                // so C0 80 is not accepted as zero.
                static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
                if (!ok || v < minimum[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
                    cp = 0xFFFD;
                    // Skips the lead byte only, so valid text after it survives: E2 41 42 gives
                    // U+FFFD, A, B.
                    len = 1;
                } else {
                    cp = v;
                }
            }
        }
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D
            // and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string mfc_Utf16ToUtf8(const std::u16string& u) {
    std::string out;
    out.reserve(u.size());
    for (size_t i = 0; i < u.size(); ++i) {
        char32_t cp = u[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (u[i + 1] - 0xDC00);
            // The low half is used up here; otherwise the next pass would take it for an unpaired
            // surrogate.
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // An unpaired surrogate has no valid UTF-8 form.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

CString::CString(const Unit* text) {
    if (text) {
        while (*text) m_units.push_back(static_cast<char16_t>(*text++));
    }
}

// Copies exactly count units, zeros included; null text or a count below 1 gives an empty string.
CString::CString(const Unit* text, int count) {
    for (int i = 0; text && i < count; ++i) m_units.push_back(static_cast<char16_t>(text[i]));
}

CString::CString(const char* utf8) {
    if (utf8) m_units = mfc_Utf8ToUtf16(utf8);
}

CString::CString(const std::string& utf8) : m_units(mfc_Utf8ToUtf16(utf8)) {}

// Null text empties the string, as the constructor yields no units.
CString& CString::operator=(const Unit* text) {
    *this = CString(text);
    return *this;
}

CString& CString::operator=(const char* utf8) {
    *this = CString(utf8);
    return *this;
}

CString& CString::operator+=(const char* utf8) {
    // Unlike assignment, appending null leaves the text as it was.
    if (utf8) m_units += mfc_Utf8ToUtf16(utf8);
    return *this;
}

int CString::Find(const CString& sub, int start) const {
    if (start < 0) start = 0;
    // A start beyond the end finds nothing and gives -1.
    size_t pos = m_units.find(sub.m_units, static_cast<size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int n) const {
    n = std::clamp(n, 0, GetLength());
    return CString(m_units.substr(0, static_cast<size_t>(n)));
}

CString CString::Mid(int first, int n) const {
    first = std::clamp(first, 0, GetLength());
    int avail = GetLength() - first;
    // A negative n means the rest of the string; on 6 units, Mid(4, 10) gives the last 2.
    if (n < 0 || n > avail) n = avail;
    return CString(m_units.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
    n = std::clamp(n, 0, GetLength());
    return CString(m_units.substr(m_units.size() - static_cast<size_t>(n)));
}

void CString::MakeLower() {
    // Changes ASCII letters only, so accented and other letters keep their case.
    for (auto& c : m_units)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
}

void CString::MakeUpper() {
    for (auto& c : m_units)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
}

void CString::Format(const char* format, ...) {
    if (!format) {
        Empty();
        return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // writing pass.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A formatting error or an empty result leaves text empty, which clears the string.
    if (needed > 0) {
        // The extra byte is for the terminator, which vsnprintf leaves out of its return value.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    m_units = mfc_Utf8ToUtf16(text);
}

std::string CString::toUtf8() const { return mfc_Utf16ToUtf8(m_units); }

namespace {
// The host's string resources: filled once at start-up, read from any thread.
std::mutex& resourceMutex() {
    // Built on first use, so static initialisers elsewhere can already register strings.
    static std::mutex m;
    return m;
}
std::map<unsigned int, std::u16string>& resources() {
    static std::map<unsigned int, std::u16string> table;
    return table;
}
}  // namespace

int CString::LoadString(unsigned int id) {
    std::lock_guard<std::mutex> lock(resourceMutex());
    auto it = resources().find(id);
    if (it == resources().end()) {
        // An unknown id still yields visible text: 42 gives "IDS_42", with 0 returned to tell it
        // from a real string.
        m_units = mfc_Utf8ToUtf16("IDS_" + std::to_string(id));
        return 0;
    }
    m_units = it->second;
    return 1;
}

void CString::setResourceString(unsigned int id, const char* utf8) {
    std::lock_guard<std::mutex> lock(resourceMutex());
    // Null removes the entry, so LoadString falls back to the placeholder; a known id is
    // overwritten.
    if (utf8 == nullptr) resources().erase(id);
    else resources()[id] = mfc_Utf8ToUtf16(utf8);
}
