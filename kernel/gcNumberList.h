// Owners of kernel lists of integers and of reals (made on the first put, deleted with the
// owner), and point and vector views of a real list (three reals an item).
#pragma once
#include "kernel/gcExport.h"

class mgPoint_c;
class mgVector_c;

class ZEPGCU_API gcIntList_c {
public:
    gcIntList_c() = default;
    ~gcIntList_c();
    gcIntList_c(const gcIntList_c&) = delete;
    gcIntList_c& operator=(const gcIntList_c&) = delete;

    void destroy();
    void add(int value);
    int count() const;
    // 0 without a list or outside [0, count).
    int getAt(int i) const;
    void removeAt(int i);
    void removeAll();
    // Appends other's integers in order; returns how many.
    int append(gcIntList_c* other);
    operator int*() { return &tag; }
    int getTag() const { return tag; }

private:
    int tag = 0;
};

class ZEPGCU_API gcRealList_c {
public:
    gcRealList_c() = default;
    ~gcRealList_c();
    gcRealList_c(const gcRealList_c&) = delete;
    gcRealList_c& operator=(const gcRealList_c&) = delete;

    void destroy();
    // The number of reals (points or vectors in the derived views).
    virtual int count() const;
    void add(int n, double* values);
    void add(double value);
    // Copies n reals from i when 0 <= i and i + n <= the number of reals; else out is untouched.
    void getAt(int i, int n, double* out) const;
    // Overwrites n reals from i under the same bounds; else nothing.
    void replaceAt(int i, int n, double* values) const;
    // The real at i; 0.0 outside the list.
    double getAt(int i) const;
    // Appends all of other's reals in order; returns how many.
    int append(gcRealList_c* other);
    void removeAt(int i);
    void removeAll();
    operator int*() { return &tag; }
    int getTag() const { return tag; }

protected:
    int realCount() const;
    void ensureList();

    int tag = 0;
};

class ZEPGCU_API gcPointList_c : public gcRealList_c {
public:
    int count() const override;
    void add(const mgPoint_c& p);
    // Sets out to point i, for i inside [0, count); else out is untouched.
    void getAt(int i, mgPoint_c* out) const;
    using gcRealList_c::add;
    using gcRealList_c::getAt;
};

class ZEPGCU_API gcVectorList_c : public gcRealList_c {
public:
    int count() const override;
    void add(const mgVector_c& v);
    void getAt(int i, mgVector_c* out) const;
    using gcRealList_c::add;
    using gcRealList_c::getAt;
};
