// HX_LEAK_CHECKED is defined where the program runs under AddressSanitizer's leak check (GCC
// and clang spell that differently), for code that must help the check or know it is on.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define HX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HX_LEAK_CHECKED 1
#endif
#endif
