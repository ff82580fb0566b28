// Byte-level helpers for the archive record tests: records built by hand, stored through a
// memory archive, and loaded back.
#pragma once
#include "mfc/CArchive.h"
#include "mfc/CFile.h"
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace mgtest {

using Bytes = std::vector<BYTE>;

// Appends a double as its 8 little-endian IEEE bytes, whatever the machine's byte order.
inline void appendDouble(Bytes& out, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<BYTE>(bits >> (8 * i)));
}

// The bytes that write puts into a storing archive.
inline Bytes stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.data();
}

inline void load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// True when read stops on bytes through the archive's end-of-data exception.
inline bool loadFailsAtEndOfData(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        load(bytes, read);
    } catch (const CArchiveException& e) {
        return e.m_cause == CArchiveException::endOfFile;
    }
    return false;
}

} // namespace mgtest
