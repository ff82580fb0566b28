/*
 * Puts one read, write and seek interface over two stores: a C stdio stream and a byte vector.
 * With no stream open, the stream version reads nothing, ignores writes and reports 0 for position
 * and length. The in-memory version shares one position between reads and writes, and grows when a
 * write passes the end.
 */
#include "mfc/CFile.h"
#include <algorithm>
#include <cstring>

CFile::~CFile() { CFile::Close(); }

bool CFile::Open(const char* path, UINT flags) {
    Close();
    if (!path) return false;
    const char* mode = "rb";
    if (flags & modeCreate) {
        // The ab+ mode creates a missing file but keeps existing contents, whereas both wb modes
        // truncate.
        mode = (flags & modeNoTruncate) ? "ab+" : ((flags & modeReadWrite) ? "wb+" : "wb");
    } else if (flags & modeReadWrite) {
        // Needs an existing file and keeps its contents, so opening without modeCreate does not
        // create or empty one.
        mode = "rb+";
    } else if (flags & modeWrite) {
        mode = "rb+";
    }
    m_file = std::fopen(path, mode);
    // The initial read position in append mode depends on the C library, so it is set to the start
    // explicitly.
    if (m_file && (flags & modeCreate) && (flags & modeNoTruncate)) std::fseek(m_file, 0, SEEK_SET);
    return m_file != nullptr;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!m_file || !buffer || count == 0) return 0;
    return static_cast<UINT>(std::fread(buffer, 1, count, m_file));
}

void CFile::Write(const void* buffer, UINT count) {
    if (!m_file || !buffer || count == 0) return;
    std::fwrite(buffer, 1, count, m_file);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!m_file) return 0;
    int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    std::fseek(m_file, static_cast<long>(offset), whence);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
    if (!m_file) return 0;
    long p = std::ftell(m_file);
    return p < 0 ? 0 : static_cast<ULONGLONG>(p);
}

ULONGLONG CFile::GetLength() const {
    if (!m_file) return 0;
    // Measuring moves the stream to its end, so the position is saved here and restored
    // afterwards.
    long here = std::ftell(m_file);
    std::fseek(m_file, 0, SEEK_END);
    long size = std::ftell(m_file);
    std::fseek(m_file, here, SEEK_SET);
    return size < 0 ? 0 : static_cast<ULONGLONG>(size);
}

void CFile::Flush() {
    if (m_file) std::fflush(m_file);
}

void CFile::Close() {
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

CMemFile::CMemFile(const void* bytes, UINT count) {
    if (bytes && count) {
        const BYTE* p = static_cast<const BYTE*>(bytes);
        m_bytes.assign(p, p + count);
    }
}

CMemFile::~CMemFile() = default;

UINT CMemFile::Read(void* buffer, UINT count) {
    if (!buffer || m_pos >= m_bytes.size()) return 0;
    // Limits the copy to what is left: with 10 bytes and position 8, a request for 5 gives 2. The
    // test above keeps this subtraction from wrapping.
    size_t n = std::min<size_t>(count, m_bytes.size() - m_pos);
    std::memcpy(buffer, m_bytes.data() + m_pos, n);
    m_pos += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    if (!buffer || count == 0) return;
    // After a seek past the end, the gap before the new bytes is filled with zeros.
    if (m_pos + count > m_bytes.size()) m_bytes.resize(m_pos + count);
    std::memcpy(m_bytes.data() + m_pos, buffer, count);
    m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == current ? static_cast<LONGLONG>(m_pos)
                                    : (from == end ? static_cast<LONGLONG>(m_bytes.size()) : 0);
    LONGLONG target = base + offset;
    // A target before the start becomes 0; one past the end is kept, and the vector grows only on
    // a write.
    m_pos = target < 0 ? 0 : static_cast<size_t>(target);
    return m_pos;
}
