// Export macro of the utility library zeputu.
#pragma once
#define ZEPUTU_API __attribute__((visibility("default")))
