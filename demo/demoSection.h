// The demo host is a list of sections, each in a file of its own, run in order by main.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace demo {

using Section = std::pair<std::string, std::function<void()>>;

inline std::multimap<int, Section>& sections() {
    static std::multimap<int, Section> all;
    return all;
}

struct SectionRegistrar {
    SectionRegistrar(int order, const char* title, void (*run)()) {
        sections().emplace(order, Section(title, run));
    }
};

} // namespace demo

#define ZEP_DEMO_CAT2(a, b) a##b
#define ZEP_DEMO_CAT(a, b) ZEP_DEMO_CAT2(a, b)
#define ZEP_DEMO_SECTION(order, title)                                                    \
    static void ZEP_DEMO_CAT(demoSection_, __LINE__)();                                   \
    static demo::SectionRegistrar ZEP_DEMO_CAT(demoRegistrar_, __LINE__)(                 \
        order, title, &ZEP_DEMO_CAT(demoSection_, __LINE__));                             \
    static void ZEP_DEMO_CAT(demoSection_, __LINE__)()
