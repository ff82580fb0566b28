// Export macro of the geometry core library.
#pragma once
#define ZEPGCU_API __attribute__((visibility("default")))
