// The status value of modelling operations: success, or a failure carrying a host message
// identifier (or a ready text) and a severity. One pointer wide; null means success.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mfc/CString.h"

enum utSeverity_e {
    utSeverityNone = 0,
    utSeverityInfo = 1,
    utSeverityWarning = 2,
    utSeverityError = 3,
};

class ZEPMFCU_API utStatus_c {
public:
    utStatus_c() = default;
    utStatus_c(int messageId, utSeverity_e severity);
    // A failure with a ready text. When the text came from suString::formatString1 the
    // status also keeps that message's identifier.
    utStatus_c(const CString& text, utSeverity_e severity);
    utStatus_c(const utStatus_c& other);
    utStatus_c& operator=(const utStatus_c& other);
    ~utStatus_c();

    bool isOk() const { return m_record == nullptr; }
    void resetToOk();

    // 0 for success; a status made from a text that no formatter produced has 0 too.
    int getMessageId() const;
    utSeverity_e getSeverity() const;
    // Empty unless the status was made from a text.
    CString getText() const;

private:
    struct Record;
    Record* m_record = nullptr;
};
