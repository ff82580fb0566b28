// Export macro of the utility library.
#pragma once
#define ZEPMFCU_API __attribute__((visibility("default")))
