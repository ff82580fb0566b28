// Export macro of the MFC stand-in library.
#pragma once
#define MFC_API __attribute__((visibility("default")))
