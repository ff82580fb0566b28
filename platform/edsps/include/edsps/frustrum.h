// The frustrum: the 25 callbacks through which the kernel reaches files, memory, foreign
// geometry and graphics output. The host implements them and registers one record with
// PK_SESSION_register_frustrum before starting the session. Every argument is passed by
// address; integers are 32-bit; the last argument is the ifail (0 for success).
#pragma once

extern "C" {

// Session of the frustrum.
typedef void (*FSTART_f)(int* ifail);
typedef void (*FABORT_f)(int* ifail);
typedef void (*FSTOP_f)(int* ifail);

// Memory: FMALLO (byte count, block out, ifail); FMFREE (byte count, block, ifail).
typedef void (*FMALLO_f)(const int* nbytes, void** block, int* ifail);
typedef void (*FMFREE_f)(const int* nbytes, void** block, int* ifail);

// Graphics output: segment type, tag count, tags, geometry count, geometry reals,
// line-type count, line types, ifail.
typedef void (*GOSGMT_f)(const int* segtype, const int* ntags, const int* tags, const int* ngeom,
                         const double* geom, const int* nlntp, const int* lntp, int* ifail);
typedef GOSGMT_f GOOPSG_f;
typedef GOSGMT_f GOCLSG_f;
// Pixel output: four arguments by address, then the ifail.
typedef void (*GOPIXL_f)(const int* type, const int* count, const double* data, const int* index,
                         int* ifail);
typedef GOPIXL_f GOOPPX_f;
typedef GOPIXL_f GOCLPX_f;

// Files.
// FFOPRD: guise, format, key, key length, skip-header flag (1: skip), stream id out, ifail.
typedef void (*FFOPRD_f)(const int* guise, const int* format, const char* key, const int* keylen,
                         const int* skiphdr, int* strid, int* ifail);
// FFOPWR: guise, format, key, key length, part-2 header text, its length, stream id out, ifail.
typedef void (*FFOPWR_f)(const int* guise, const int* format, const char* key, const int* keylen,
                         const char* pd2hdr, const int* pd2len, int* strid, int* ifail);
// FFCLOS: guise, stream id, close action (2 removes a written file), ifail.
typedef void (*FFCLOS_f)(const int* guise, const int* strid, const int* action, int* ifail);
// FFREAD: guise, stream id, maximum count, buffer, count read out, ifail (4 at the end).
typedef void (*FFREAD_f)(const int* guise, const int* strid, const int* nmax, char* buffer,
                         int* nactual, int* ifail);
// FFWRIT: guise, stream id, count, buffer, ifail.
typedef void (*FFWRIT_f)(const int* guise, const int* strid, const int* nchars, const char* buffer,
                         int* ifail);
// FFOPRB: guise (1), minimum size, maximum size, actual size out, stream id out, ifail.
typedef void (*FFOPRB_f)(const int* guise, const int* minsize, const int* maxsize, int* actsize,
                         int* strid, int* ifail);
// FFSEEK / FFTELL: rollback file only.
typedef void (*FFSEEK_f)(const int* guise, const int* strid, const int* position, int* ifail);
typedef void (*FFTELL_f)(const int* guise, const int* strid, int* position, int* ifail);

// Foreign geometry. The handle is one machine word chosen by the host at creation.
// FGCRCU / FGCRSU: key, key length, int count, ints, real count, reals, flags (not used),
// handle out, ifail.
typedef void (*FGCRCU_f)(const char* key, const int* keylen, const int* nints, const int* ints,
                         const int* nreals, const double* reals, int* flags, void** handle,
                         int* ifail);
typedef FGCRCU_f FGCRSU_f;
// FGEVCU: ints, reals, handle, t, derivative order, vectors out (point, C', C''), ifail.
typedef void (*FGEVCU_f)(const int* ints, const double* reals, void* const* handle, const double* t,
                         const int* nderiv, double* out, int* ifail);
// FGEVSU: ints, reals, handle, u, v, u order, v order, shape (2 rectangular), vectors out, ifail.
typedef void (*FGEVSU_f)(const int* ints, const double* reals, void* const* handle, const double* u,
                         const double* v, const int* nu, const int* nv, const int* shape,
                         double* out, int* ifail);
// FGPRCU: ints, reals, handle, range[2] out, flag out, ifail (3: no range to report).
typedef void (*FGPRCU_f)(const int* ints, const double* reals, void* const* handle, double* range,
                         int* flag, int* ifail);
// FGPRSU: ints, reals, handle, box[4] out (u low, u high, v low, v high), flags[2] out, ifail.
typedef void (*FGPRSU_f)(const int* ints, const double* reals, void* const* handle, double* box,
                         int* flags, int* ifail);

// The record registered with the session, in slot order 1..25.
typedef struct PK_SESSION_frustrum_s {
    FSTART_f fstart;   // 1
    FABORT_f fabort;   // 2
    FSTOP_f fstop;     // 3
    FMALLO_f fmallo;   // 4
    FMFREE_f fmfree;   // 5
    GOSGMT_f gosgmt;   // 6
    GOOPSG_f goopsg;   // 7
    GOCLSG_f goclsg;   // 8
    GOPIXL_f gopixl;   // 9
    GOOPPX_f gooppx;   // 10
    GOCLPX_f goclpx;   // 11
    FFOPRD_f ffoprd;   // 12
    FFOPWR_f ffopwr;   // 13
    FFCLOS_f ffclos;   // 14
    FFREAD_f ffread;   // 15
    FFWRIT_f ffwrit;   // 16
    FFOPRB_f ffoprb;   // 17
    FFSEEK_f ffseek;   // 18
    FFTELL_f fftell;   // 19
    FGCRCU_f fgcrcu;   // 20
    FGCRSU_f fgcrsu;   // 21
    FGEVCU_f fgevcu;   // 22
    FGEVSU_f fgevsu;   // 23
    FGPRCU_f fgprcu;   // 24
    FGPRSU_f fgprsu;   // 25
} PK_SESSION_frustrum_t;

} // extern "C"
