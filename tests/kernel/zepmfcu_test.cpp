// The utility library as the geometry core and the host use it.
#include "zepmfcu/suContainers.h"
#include "zepmfcu/suCriticalSection.h"
#include "zepmfcu/suString.h"
#include "zepmfcu/utStatus.h"
#include <gtest/gtest.h>
#include <thread>

TEST(UtilityLibrary, StatusValues) {
    utStatus_c ok;
    EXPECT_TRUE(ok.isOk());
    EXPECT_EQ(ok.getMessageId(), 0);
    // Pins the object to the size of one pointer; a further data member in the class would fail
    // here.
    EXPECT_EQ(sizeof(utStatus_c), sizeof(void*));

    utStatus_c failed(10472, utSeverityWarning);
    EXPECT_FALSE(failed.isOk());
    utStatus_c copy(failed);
    utStatus_c assigned;
    assigned = failed;
    // The original is reset only after both copies were made. They keep 10472 and the warning
    // severity, so neither depends on the state of the object it came from.
    failed.resetToOk();
    EXPECT_TRUE(failed.isOk());
    EXPECT_EQ(copy.getMessageId(), 10472);
    EXPECT_EQ(assigned.getSeverity(), utSeverityWarning);
    // Assigning a status to itself must not drop its content before copying it.
    assigned = assigned;
    EXPECT_EQ(assigned.getMessageId(), 10472);

    suString::setMessageFormat(11950, "Section %d could not be made (100%%)");
    // The number replaces %d and the doubled percent sign becomes a single one.
    CString text = suString::formatString1(11950, 3);
    EXPECT_EQ(text.toUtf8(), "Section 3 could not be made (100%)");
    utStatus_c fromText(text, utSeverityWarning);
    EXPECT_FALSE(fromText.isOk());
    EXPECT_EQ(fromText.getMessageId(), 11950);  // the identifier survives the text
    EXPECT_EQ(fromText.getText(), text);
    suString::setMessageFormat(11952, "%s%s%n");  // never used as a printf format
    EXPECT_EQ(suString::formatString1(11952, 1).toUtf8(), "%s%s%n");
    suString::clearMessageFormats();
    // Without a registered format the text falls back to the identifier and the argument.
    EXPECT_EQ(suString::formatString1(11959, 2).toUtf8(), "message 11959: 2");
    // Text that did not come from a message format has no identifier to recover, so it gives 0
    // even though the status is an error.
    EXPECT_EQ(utStatus_c(CString("free text"), utSeverityError).getMessageId(), 0);
}

TEST(UtilityLibrary, PointerContainers) {
    int a = 0, b = 0;
    suPtrArray arr;
    // addUnique answers 1 when it stored the pointer and 0 when the pointer was already there, so
    // the array holds one entry after both calls.
    EXPECT_EQ(arr.addUnique(&a), 1);
    EXPECT_EQ(arr.addUnique(&a), 0);
    arr.Add(&b);
    EXPECT_EQ(arr.isIn(&b), 1);
    // The array has two entries here; an index past the end yields null.
    EXPECT_EQ(arr.GetAt(5), nullptr);
    EXPECT_EQ(arr.findAndRemove(&a), 1);
    EXPECT_EQ(arr.GetSize(), 1);
    // Source and target are the same array, so the number of entries to copy has to be fixed
    // before it grows: one entry becomes two.
    arr.Append(arr);
    EXPECT_EQ(arr.GetSize(), 2);

    // The map serves as a set: the key is stored as its own value and only its presence matters.
    suPtrMap set(10);
    set.SetAt(&a, &a);
    void* v = nullptr;
    EXPECT_TRUE(set.Lookup(&a, v));
    EXPECT_FALSE(set.Lookup(&b, v));

    suObList list;
    CObject o1, o2;
    EXPECT_EQ(list.addUnique(&o1), 1);
    EXPECT_EQ(list.addUnique(&o1), 0);
    EXPECT_EQ(list.addUnique(&o2), 1);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(UtilityLibrary, CriticalSectionOwnerMark) {
    suCriticalSection_c lock;
    EXPECT_NE(suCriticalSection_c::currentThreadId(), 0u);
    EXPECT_EQ(lock.Lock(), 1);
    EXPECT_EQ(lock.Lock(), 1);  // recursive
    lock.Unlock();
    lock.Unlock();
    lock.markOwner();
    lock.Lock();  // passes: this thread is the owner
    bool otherGotIt = false;
    std::thread t([&] {
        // Calls the base class directly, which goes past the owner mark to the section itself. Had
        // the marked owner's Lock really taken it, this second thread could not get it.
        otherGotIt = lock.CCriticalSection::Lock(50) != 0;
        if (otherGotIt) lock.CCriticalSection::Unlock();
    });
    // otherGotIt is a plain bool written by the other thread, so it may be read only after the
    // join.
    t.join();
    EXPECT_TRUE(otherGotIt);  // the owner's Lock took nothing
    // Pairs with the Lock that took nothing. The mark is cleared only afterwards, so both calls of
    // the pair are made while this thread is the owner.
    lock.Unlock();
    // clearOwner returns the thread that held the mark and leaves 0, which stands for no owner.
    EXPECT_EQ(lock.clearOwner(), suCriticalSection_c::currentThreadId());
    EXPECT_EQ(lock.ownerThreadId.load(), 0u);
}
