// A wide string of UTF-16 code units (unsigned short, as the host's signatures give);
// narrow text is UTF-8, the system code page here.
#pragma once
#include "mfc/mfcExport.h"
#include <string>
#include <cstddef>

class MFC_API CString {
public:
    typedef unsigned short Unit;

    CString() = default;
    CString(const Unit* text);
    CString(const Unit* text, int count);
    CString(const char* utf8);
    CString(const std::string& utf8);
    CString(const std::u16string& units) : m_units(units) {}

    int GetLength() const { return static_cast<int>(m_units.size()); }
    bool IsEmpty() const { return m_units.empty(); }
    void Empty() { m_units.clear(); }
    // Null-terminated UTF-16 text, valid until the string changes.
    const Unit* GetString() const { return reinterpret_cast<const Unit*>(m_units.c_str()); }
    operator const Unit*() const { return GetString(); }
    Unit GetAt(int i) const { return static_cast<Unit>(m_units.at(static_cast<size_t>(i))); }
    Unit operator[](int i) const { return GetAt(i); }

    CString& operator=(const Unit* text);
    CString& operator=(const char* utf8);
    CString& operator+=(const CString& other) { m_units += other.m_units; return *this; }
    CString& operator+=(const char* utf8);
    CString& operator+=(Unit unit) { m_units.push_back(static_cast<char16_t>(unit)); return *this; }
    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    bool operator==(const CString& o) const { return m_units == o.m_units; }
    bool operator!=(const CString& o) const { return m_units != o.m_units; }
    bool operator<(const CString& o) const { return m_units < o.m_units; }
    int Compare(const CString& o) const { return m_units.compare(o.m_units); }
    int Find(const CString& sub, int start = 0) const;
    CString Left(int n) const;
    CString Mid(int first, int n = -1) const;
    CString Right(int n) const;
    void MakeLower();
    void MakeUpper();

    // printf-style formatting from a narrow (UTF-8) format; %s takes UTF-8 text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Loads the text of the host's string resource id (setResourceString); without one the
    // text becomes "IDS_<id>" and the result is 0, else nonzero.
    int LoadString(unsigned int id);
    // The host's string table: installs, or with null removes, the text of resource id.
    static void setResourceString(unsigned int id, const char* utf8);

    std::string toUtf8() const;
    static CString fromUtf8(const std::string& utf8) { return CString(utf8); }
    const std::u16string& units() const { return m_units; }

private:
    std::u16string m_units;
};

// UTF-8 <-> UTF-16 conversion used by CString; invalid sequences become U+FFFD.
MFC_API std::u16string mfc_Utf8ToUtf16(const std::string& utf8);
MFC_API std::string mfc_Utf16ToUtf8(const std::u16string& units);
