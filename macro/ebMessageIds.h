// The host's message identifiers that the macro engine shows or formats. The texts live in the
// host's string table; each comment says when the identifier is used.
#pragma once

enum ebMessageId {
    ebMsgEngineNotStarted = 10108, // creating the engine instance reported an error
    ebMsgCompileFailed = 10110,    // a macro text did not compile
    ebMsgMacroError = 10111,       // a procedure or run-time error: %1 error number, %2 second number
    ebMsgCannotOpen = 10114,       // a macro file cannot be opened; followed directly by the file name
    ebMsgJournalFailed = 10232,    // the journal could not be backed up, renamed or opened
    ebMsgErrorAt = 10936,          // engine error: %1 macro, %2 and %3 numbers, %4 engine text
    ebMsgError = 10937,            // engine error: %1 macro, %2 number, %3 engine text
    ebMsgCannotWrite = 11821,      // a macro file cannot be written
    ebMsgEditorFailed1 = 11822,    // the macro editor dialog returned -1
    ebMsgEditorFailed2 = 11823,    // the macro editor dialog returned -2
    ebMsgEditorFailed3 = 11824,    // the macro editor dialog returned -3
};
