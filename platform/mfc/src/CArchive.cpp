/*
 * Passes bytes between a caller's buffer and a CFile, with the mode given at construction deciding
 * which direction is allowed.
 */
#include "mfc/CArchive.h"

CArchive::CArchive(CFile* file, UINT mode) : m_file(file), m_mode(mode) {}

CArchive::~CArchive() = default;

UINT CArchive::Read(void* buffer, UINT count) {
    // Tested before the direction, so an empty request returns 0 even on a storing archive.
    if (!m_file || !buffer || count == 0) return 0;
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    return m_file->Read(buffer, count);
}

void CArchive::Write(const void* buffer, UINT count) {
    if (!m_file || !buffer || count == 0) return;
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    m_file->Write(buffer, count);
}

void CArchive::Flush() {
    if (m_file && IsStoring()) m_file->Flush();
}

// Flushes only; the file stays open and attached.
void CArchive::Close() { Flush(); }

CArchive& CArchive::put(const void* p, UINT n) {
    Write(p, n);
    return *this;
}

CArchive& CArchive::get(void* p, UINT n) {
    // A short read throws, although the bytes that did arrive are already in p.
    if (Read(p, n) != n) throw CArchiveException(CArchiveException::endOfFile);
    return *this;
}
