/*
 * Offers Windows-style locking over a timed mutex: INFINITE blocks until the lock is held, while
 * another timeout waits that many milliseconds and then returns FALSE.
 */
#include "mfc/CCriticalSection.h"
#include <chrono>

CSyncObject::CSyncObject(const char*) {}
CSyncObject::~CSyncObject() = default;

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) {}
CCriticalSection::~CCriticalSection() = default;

BOOL CCriticalSection::Lock(DWORD timeout) {
    if (timeout == INFINITE) {
        m_section.lock();
        return TRUE;
    }
    return m_section.try_lock_for(std::chrono::milliseconds(timeout)) ? TRUE : FALSE;
}
