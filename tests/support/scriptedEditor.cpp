/*
 * Records what each opening of the editor was given, then plays the next step from a queue: its
 * help requests first, then its text and answer.
 */
#include "tests/support/scriptedEditor.h"
#include <gtest/gtest.h>

namespace zep {
namespace fixtures {

int32_t ScriptedEditor::edit(const bsEditorBlock& block, std::string& edited) {
    seenTexts.push_back(block.text ? block.text : "");
    seenNames.push_back(block.fileName ? block.fileName : "");
    seenHostValues.push_back(block.hostValue);
    entryNames.push_back(block.entryName);
    if (steps.empty()) return bsEditorClosed;
    // A copy, since pop_front destroys the element that front() refers to.
    Step s = steps.front();
    steps.pop_front();
    for (auto& key : s.helpKeys)
        EXPECT_EQ(block.helpCallback(nullptr, s.helpRequest, key.first, key.second, block.helpData), 0);
    edited = s.newText;
    return s.answer;
}

} // namespace fixtures
} // namespace zep
