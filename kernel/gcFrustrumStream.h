// The kernel's file streams: the eleven file callbacks of the frustrum over buffered C
// streams, the table of open streams (ids 1 to 32), and the file-name rule.
#pragma once
#include "kernel/gcExport.h"
#include <cstdio>
#include <string>

class CString;

// One open kernel stream. Archive-backed streams derive from it.
class gcFrustrumStream_c {
public:
    gcFrustrumStream_c(int guise, int format, int mode, const std::string& fileName,
                       const std::string& key, std::FILE* file);
    virtual ~gcFrustrumStream_c();
    gcFrustrumStream_c(const gcFrustrumStream_c&) = delete;
    gcFrustrumStream_c& operator=(const gcFrustrumStream_c&) = delete;

    // Closes the file and unlinks the stream; 14 (and the stream stays open) when the
    // runtime's close fails, else 0. The caller frees the record.
    virtual int close();
    // Reads one line (line mode, or a text stream) or a block of at most maxCount bytes.
    virtual void read(char* buffer, int lineMode, int maxCount, int* countRead, int* ifail);
    // Writes exactly count bytes.
    virtual void write(const char* data, int lineMode, int count, int* ifail);
    // Frees the id slot and takes the stream out of the open-stream list.
    void unlink();
    // Back to the first byte (a file that has no header).
    virtual void rewind();

    gcFrustrumStream_c* next = nullptr;
    gcFrustrumStream_c* prev = nullptr;
    int id = -1;
    int guise;
    int format;
    int mode;  // 1 read, 2 write, 3 rollback
    std::string fileName;
    std::string key;
    std::FILE* file;
};

// Module state of the frustrum (unguarded: the kernel lock keeps file traffic on one thread).
extern ZEPGCU_API int gc_frustrumStartCount;
extern ZEPGCU_API int gc_openStreamCount;

// Enters a new stream in the open-stream list with the lowest free id (1..32);
// false when all 32 ids are taken.
bool gc_AddStream(gcFrustrumStream_c* stream);
// Closes (when close is set) and frees a stream that never reached the kernel.
void gc_DiscardStream(gcFrustrumStream_c* stream);
// The open stream with this id and guise; null when there is none (exported for the readers'
// fuzz target).
ZEPGCU_API gcFrustrumStream_c* gc_FindStream(int id, int guise);
// ifail 1 when the narrow name breaks the file-name rule, else 0.
void gc_CheckFileName(const char* name, int* ifail);
int gc_FileNameIsValid(const std::string& name);
// The short name form "d<guise><format>ps|ng<nn>k|?"; ifail 99 when it would not fit.
ZEPGCU_API void gc_MakeShortFileName(const int* guise, const int* format, const int* number,
                                     char* name, int* length, int* ifail);

// The frustrum's session and file callbacks (kernel calling convention).
ZEPGCU_API void FSTART(int* ifail);
ZEPGCU_API void FABORT(int* ifail);
ZEPGCU_API void FSTOP(int* ifail);
ZEPGCU_API void FFOPRD(const int* guise, const int* format, const char* key, const int* keylen,
                       const int* skiphdr, int* strid, int* ifail);
ZEPGCU_API void FFOPWR(const int* guise, const int* format, const char* key, const int* keylen,
                       const char* pd2hdr, const int* pd2len, int* strid, int* ifail);
ZEPGCU_API void FFCLOS(const int* guise, const int* strid, const int* action, int* ifail);
ZEPGCU_API void FFREAD(const int* guise, const int* strid, const int* nmax, char* buffer,
                       int* nactual, int* ifail);
ZEPGCU_API void FFWRIT(const int* guise, const int* strid, const int* nchars, const char* buffer,
                       int* ifail);
ZEPGCU_API void FFOPRB(const int* guise, const int* minsize, const int* maxsize, int* actsize,
                       int* strid, int* ifail);
ZEPGCU_API void FFSEEK(const int* guise, const int* strid, const int* position, int* ifail);
ZEPGCU_API void FFTELL(const int* guise, const int* strid, int* position, int* ifail);
