// Export macro of the macro engine library zepebu.
#pragma once
#define ZEPEBU_API __attribute__((visibility("default")))
