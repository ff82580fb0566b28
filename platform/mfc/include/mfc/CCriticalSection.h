// Synchronisation objects: CSyncObject and the recursive CCriticalSection.
#pragma once
#include "mfc/CObject.h"
#include "mfc/mfcTypes.h"
#include <mutex>

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

class MFC_API CSyncObject : public CObject {
public:
    explicit CSyncObject(const char* name = nullptr);
    ~CSyncObject() override;
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
};

// A critical section: recursive for the thread that holds it, which must leave it as
// often as it entered.
class MFC_API CCriticalSection : public CSyncObject {
public:
    CCriticalSection();
    ~CCriticalSection() override;

    BOOL Lock() { m_section.lock(); return TRUE; }
    // A finite time-out waits at most that many milliseconds; FALSE when it ran out.
    BOOL Lock(DWORD timeout) override;
    BOOL Unlock() override { m_section.unlock(); return TRUE; }

private:
    std::recursive_timed_mutex m_section;
};
