// The file exception: what a failed file operation raises to its caller, with the cause, the
// operating system's error number and the file's name.
#pragma once
#include "mfc/CString.h"
#include "mfc/mfcExport.h"
#include "mfc/mfcTypes.h"

class MFC_API CFileException {
public:
    enum Cause {
        none = 0, genericException = 1, fileNotFound = 2, badPath = 3, tooManyOpenFiles = 4,
        accessDenied = 5, invalidFile = 6, removeCurrentDir = 7, directoryFull = 8, badSeek = 9,
        hardIO = 10, sharingViolation = 11, lockViolation = 12, diskFull = 13, endOfFile = 14
    };
    explicit CFileException(int cause = none, LONG osError = -1, const CString& fileName = CString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};
