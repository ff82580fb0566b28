// Host message texts: a replaceable table from message identifier to a printf format with
// one integer, as the host's string table supplies them.
#pragma once
#include "zepmfcu/zepmfcuExport.h"
#include "mfc/CString.h"

class ZEPMFCU_API suString {
public:
    // The host's text for the message with the number inserted (one %d). Without a table
    // entry the text is "message <id>: <number>".
    static CString formatString1(int messageId, int number);

    // Installs (or, with a null format, removes) the format of one message.
    static void setMessageFormat(int messageId, const char* utf8Format);
    static void clearMessageFormats();

    // The identifier of the message that produced this exact text, 0 when none did.
    static int messageIdOfText(const CString& text);
};
