// Byte files for archives: CFile over a disk file, CMemFile over a growable memory block.
#pragma once
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <cstdio>
#include <string>
#include <vector>

// The virtual calls let a caller holding a CFile pointer work on a disk file or a memory block
// alike. CMemFile replaces each of them with its own version over a byte vector and a position.
// Copying is disabled, so two objects never share one FILE handle.
class MFC_API CFile : public CObject {
public:
    enum OpenFlags : UINT {
        // Being zero, this cannot be tested as a bit; it shows as the absence of the write modes.
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    ~CFile() override;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a disk file (narrow path, UTF-8); false when it cannot be opened.
    virtual bool Open(const char* path, UINT flags);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void Flush();
    virtual void Close();
    // Looks at the disk handle only, which CMemFile's own Open leaves null.
    bool IsOpen() const { return m_file != nullptr; }

private:
    std::FILE* m_file = nullptr;
};

class MFC_API CMemFile : public CFile {
public:
    CMemFile() = default;
    // Takes a copy, and the position starts at 0.
    explicit CMemFile(const std::vector<BYTE>& bytes) : m_bytes(bytes) {}
    CMemFile(const void* bytes, UINT count);
    ~CMemFile() override;

    bool Open(const char*, UINT) override { return true; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_pos; }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    void Flush() override {}
    // Keeps the bytes, so data() still works after closing.
    void Close() override {}

    const std::vector<BYTE>& data() const { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
    size_t m_pos = 0;
};
