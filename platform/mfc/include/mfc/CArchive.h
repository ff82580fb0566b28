// A binary archive over a CFile: raw little-endian values, no framing of its own.
// Extracting a value past the end of the data throws CArchiveException (endOfFile);
// Read returns the count it could deliver.
#pragma once
#include "mfc/CFile.h"
#include "mfc/CString.h"
#include "mfc/mfcTypes.h"

class MFC_API CArchiveException {
public:
    enum Cause { none = 0, generic = 1, readOnly = 2, endOfFile = 3, writeOnly = 4, badIndex = 5,
                 badClass = 6, badSchema = 7 };
    explicit CArchiveException(int cause = none) : m_cause(cause) {}
    int m_cause;
};

class MFC_API CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }
    CFile* GetFile() const { return m_file; }

    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    void Flush();
    void Close();

    CArchive& operator<<(BYTE v) { return put(&v, sizeof v); }
    CArchive& operator<<(WORD v) { return put(&v, sizeof v); }
    CArchive& operator<<(short v) { return put(&v, sizeof v); }
    CArchive& operator<<(DWORD v) { return put(&v, sizeof v); }
    CArchive& operator<<(LONG v) { return put(&v, sizeof v); }
    CArchive& operator<<(float v) { return put(&v, sizeof v); }
    CArchive& operator<<(double v) { return put(&v, sizeof v); }
    CArchive& operator<<(LONGLONG v) { return put(&v, sizeof v); }
    CArchive& operator<<(ULONGLONG v) { return put(&v, sizeof v); }

    CArchive& operator>>(BYTE& v) { return get(&v, sizeof v); }
    CArchive& operator>>(WORD& v) { return get(&v, sizeof v); }
    CArchive& operator>>(short& v) { return get(&v, sizeof v); }
    CArchive& operator>>(DWORD& v) { return get(&v, sizeof v); }
    CArchive& operator>>(LONG& v) { return get(&v, sizeof v); }
    CArchive& operator>>(float& v) { return get(&v, sizeof v); }
    CArchive& operator>>(double& v) { return get(&v, sizeof v); }
    CArchive& operator>>(LONGLONG& v) { return get(&v, sizeof v); }
    CArchive& operator>>(ULONGLONG& v) { return get(&v, sizeof v); }

private:
    // Values are stored in the machine's (little-endian) byte order, as the format requires.
    CArchive& put(const void* p, UINT n);
    CArchive& get(void* p, UINT n);

    CFile* m_file;
    UINT m_mode;
};
