/*
 * Implements the status as an owned heap record, absent for success. Copies are deep, so each
 * status frees its own record.
 */
#include "zepmfcu/utStatus.h"
#include "zepmfcu/suString.h"

struct utStatus_c::Record {
    int messageId;
    utSeverity_e severity;
    CString text;
};

// The record makes it a failure, even with message identifier 0 or severity none.
utStatus_c::utStatus_c(int messageId, utSeverity_e severity)
    : m_record(new Record{messageId, severity, CString()}) {}

// The identifier is looked up once, here; later changes to the produced texts do not affect this
// status.
utStatus_c::utStatus_c(const CString& text, utSeverity_e severity)
    : m_record(new Record{suString::messageIdOfText(text), severity, text}) {}

utStatus_c::utStatus_c(const utStatus_c& other)
    : m_record(other.m_record ? new Record(*other.m_record) : nullptr) {}

utStatus_c& utStatus_c::operator=(const utStatus_c& other) {
    if (this != &other) {
        // Copying before deleting keeps the old record if the allocation throws.
        Record* copy = other.m_record ? new Record(*other.m_record) : nullptr;
        delete m_record;
        m_record = copy;
    }
    return *this;
}

utStatus_c::~utStatus_c() { delete m_record; }

void utStatus_c::resetToOk() {
    delete m_record;
    m_record = nullptr;
}

int utStatus_c::getMessageId() const { return m_record ? m_record->messageId : 0; }

utSeverity_e utStatus_c::getSeverity() const { return m_record ? m_record->severity : utSeverityNone; }

CString utStatus_c::getText() const { return m_record ? m_record->text : CString(); }
