// Export macro of the Basic engine library.
#pragma once
#define BASIC_API __attribute__((visibility("default")))
