// Export macro of the math library zepmgu.
#pragma once
#define ZEPMGU_API __attribute__((visibility("default")))
// An exported inline function or member: the body stands in the header so that a host's loops
// compile to plain arithmetic, and the library emits and exports one copy for callers that take
// its address (members need the attribute of their own: inline members are hidden otherwise).
#define ZEPMGU_INLINE ZEPMGU_API inline
