/*
 * Holds the rib's dimensions and property bits; setters accept inconsistent combinations, which
 * are detected only when checkOk is called.
 */
#include "features/gcRibSpec.h"

namespace {
// Bit 10 passes only alone: 1024 is below the limit, 1024 | 1 = 1025 is not.
constexpr unsigned int kPropLimit = 1025;
}

gcRibSpec_c::gcRibSpec_c(unsigned int props) : m_props(props) {}

void gcRibSpec_c::setDimValues(double d1, double d2, double d3, double d4) {
    m_dim1 = d1;
    m_dim2 = d2;
    m_dim3 = d3;
    m_dim4 = d4;
}

void gcRibSpec_c::setProp(gcRibProp_e bit, int on) {
    if (on != 0)
        m_props |= bit;
    else
        m_props &= ~static_cast<unsigned int>(bit);
}

int gcRibSpec_c::hasProp(unsigned int bits) const { return (m_props & bits) != 0 ? 1 : 0; }

int gcRibSpec_c::checkOk() const {
    const unsigned int p = m_props;
    if (p >= kPropLimit) return 0;
    if ((p & gcRibBothSides) && (p & gcRibBackSide)) return 0;
    // Bit 3 alone (8) fails; with gcRibNoBody (9) it passes.
    if ((p & gcRibHostBit3) && !(p & gcRibNoBody)) return 0;
    if ((p & gcRibFlipDraft) && !(p & gcRibDraft)) return 0;
    return 1;
}
