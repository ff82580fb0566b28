// An editor that plays the user: each opening of the editor takes the next scripted answer and
// text, and may send help requests through the block first; what each opening was shown is kept
// (an empty text or name for none).
#pragma once
#include "basic/bsEditor.h"
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace zep {
namespace fixtures {

class ScriptedEditor : public bsEditorHandler {
public:
    struct Step {
        int32_t answer;
        std::string newText;
        std::vector<std::pair<int32_t, uintptr_t>> helpKeys;
        uint32_t helpRequest = bsHelpRequest;
    };
    // With no step left the editor is closed unchanged.
    int32_t edit(const bsEditorBlock& block, std::string& edited) override;

    std::deque<Step> steps;
    std::vector<std::string> seenTexts;
    std::vector<std::string> seenNames;
    std::vector<intptr_t> seenHostValues;
    std::vector<std::string> entryNames;
};

} // namespace fixtures
} // namespace zep
