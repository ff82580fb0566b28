// Export macro of the math library zepmgu.
#pragma once
#define ZEPMGU_API __attribute__((visibility("default")))
