// Shared by the loft makers of the core (geometry and modelling): the option set of one call of
// the kernel's loft routine, and the knot refinement that lets face conditions hold between the
// knot points of the sections.
#pragma once
#include <vector>

class gcCurve_w;
class gcSurface_w;

// The kernel options of one CRLFPS call; the values it made are deleted with it.
class gcLoftOptions_c {
public:
    gcLoftOptions_c() = default;
    gcLoftOptions_c(const gcLoftOptions_c&) = delete;
    gcLoftOptions_c& operator=(const gcLoftOptions_c&) = delete;
    ~gcLoftOptions_c();
    void add(int token, int value = 0) {
        tokens_.push_back(token);
        values_.push_back(value);
    }
    // An option whose value this call made (and deletes); nothing when the value is 0.
    void addOwned(int token, int value) {
        if (value == 0) return;
        add(token, value);
        owned_.push_back(value);
    }
    int count() const { return int(tokens_.size()); }
    // The loft through the sections; null on a kernel fault.
    gcSurface_w* loft(const std::vector<gcCurve_w*>& sections) const;

private:
    std::vector<int> tokens_, values_, owned_;
};

// Inserts into every section (B-curves) the knots that split each span of the first section's
// distinct knots into pieces no longer than 0.1, so that face conditions hold between knot
// points too.
void gc_refineSectionsForFaces(std::vector<gcCurve_w*>& sections);
