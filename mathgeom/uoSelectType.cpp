// Selection-type sets over a CDWordArray of codes, kept in the order they were added.
#include "mathgeom/uoSelectType.h"

namespace {

// The cast goes through int32_t so that -1 is stored as 0xFFFFFFFF and fromStored turns it back
// into -1. Searches compare codes in this stored form.
DWORD toStored(uoSelTypes_e code) { return static_cast<DWORD>(static_cast<int32_t>(code)); }
uoSelTypes_e fromStored(DWORD value) { return static_cast<uoSelTypes_e>(static_cast<int32_t>(value)); }

} // namespace

uoSelectType_e::uoSelectType_e() {}

uoSelectType_e::uoSelectType_e(uoSelTypes_e const& code) {
    // Only this constructor filters 0 and -1; add() stores them like other codes, so the operators
    // below must cope with a set that holds 0.
    if (code != 0 && code != -1) m_types.Add(toStored(code));
}

uoSelectType_e::uoSelectType_e(uoSelectType_e const& other) { m_types.Copy(other.m_types); }

uoSelectType_e::~uoSelectType_e() {}

uoSelectType_e& uoSelectType_e::operator=(uoSelectType_e const& other) {
    // Emptying first would lose the codes of a set assigned to itself.
    if (this != &other) {
        m_types.RemoveAll();
        // The source holds no duplicates, so its codes are appended in order without the search
        // add() makes.
        for (int i = 0; i < static_cast<int>(other.m_types.GetSize()); ++i) m_types.Add(other.m_types.GetAt(i));
    }
    return *this;
}

// Linear search giving the position of code, or -1. Adding, removing and the membership tests all
// rest on it.
int uoSelectType_e::indexOf(uoSelTypes_e code) const {
    const DWORD stored = toStored(code);
    for (int i = 0; i < static_cast<int>(m_types.GetSize()); ++i)
        if (m_types.GetAt(i) == stored) return i;
    return -1;
}

void uoSelectType_e::add(uoSelTypes_e const& code) {
    // This check keeps the set free of duplicates, which is why unset can stop after one removal.
    if (indexOf(code) < 0) m_types.Add(toStored(code));
}

void uoSelectType_e::unset(uoSelTypes_e const& code) {
    int i = indexOf(code);
    if (i >= 0) m_types.RemoveAt(i);
}

void uoSelectType_e::unset(uoSelectType_e const& other) {
    // Work from a copy: other may be this set.
    CDWordArray codes;
    // Walking the live array while removing from it would skip codes: with {5, 7}, removing 5
    // moves 7 to index 0 and the loop ends at index 1.
    codes.Copy(other.m_types);
    for (int i = 0; i < static_cast<int>(codes.GetSize()); ++i) unset(fromStored(codes.GetAt(i)));
}

int uoSelectType_e::getNumOfTypes() const { return static_cast<int>(m_types.GetSize()); }

uoSelectType_e uoSelectType_e::operator|(uoSelectType_e const& other) const {
    uoSelectType_e result;
    // Both loops go through add(), so {3, 5} | {5, 2} gives {3, 5, 2}.
    for (int i = 0; i < static_cast<int>(m_types.GetSize()); ++i) result.add(fromStored(m_types.GetAt(i)));
    for (int i = 0; i < static_cast<int>(other.m_types.GetSize()); ++i) result.add(fromStored(other.m_types.GetAt(i)));
    return result;
}

uoSelectType_e uoSelectType_e::operator|(uoSelTypes_e code) const {
    uoSelectType_e result;
    for (int i = 0; i < static_cast<int>(m_types.GetSize()); ++i) result.add(fromStored(m_types.GetAt(i)));
    // A code of 0 or -1 becomes a member here, unlike in the constructor.
    result.add(code);
    return result;
}

int uoSelectType_e::operator&(uoSelTypes_e const& code) const {
    if (code == 0) return m_types.GetSize() == 0 ? 1 : 0;
    return indexOf(code) >= 0 ? 1 : 0;
}

int uoSelectType_e::operator&(uoSelectType_e const& other) const {
    const int n = static_cast<int>(other.m_types.GetSize());
    // An empty other shares nothing, so two empty sets give 0 here but 1 with ==.
    if (n == 0) return 0;
    const bool empty = m_types.GetSize() == 0;
    for (int i = 0; i < n; ++i) {
        uoSelTypes_e code = fromStored(other.m_types.GetAt(i));
        if (indexOf(code) >= 0) return 1;
        // A 0 in other that is not stored here still matches when this set is empty.
        if (code == 0 && empty) return 1;
    }
    return 0;
}

int uoSelectType_e::operator==(uoSelectType_e const& other) const {
    const bool thisEmpty = m_types.GetSize() == 0;
    const bool otherEmpty = other.m_types.GetSize() == 0;
    if (thisEmpty && otherEmpty) return 1;
    if (thisEmpty || otherEmpty) return 0;
    // The test runs one way, so operand order matters: {1, 2, 3} == {1, 2} gives 1, while {1, 2}
    // == {1, 2, 3} gives 0.
    for (int i = 0; i < static_cast<int>(other.m_types.GetSize()); ++i) {
        uoSelTypes_e code = fromStored(other.m_types.GetAt(i));
        // The test for 0 comes before the search, so a 0 in other gives 0 even if this set stores
        // one.
        if (code == 0 || indexOf(code) < 0) return 0;
    }
    return 1;
}

kqSelectType_e uoSelectType_e::uoTypeToAuType(uoSelTypes_e const& code) {
    return static_cast<kqSelectType_e>(static_cast<int32_t>(code));
}

uoSelectType_e operator|(uoSelTypes_e a, uoSelTypes_e b) {
    uoSelectType_e result;
    result.add(a);
    result.add(b);
    return result;
}
