// The host's description of a rib: thickness, draft angle, the wire edge the rib is rooted at,
// and the property bits that choose the sides, the material side and the draft.
#pragma once
#include "kernel/gcExport.h"

// Property bits of a rib; the library reads those it names, the others are the host's.
enum gcRibProp_e : unsigned int {
    gcRibNoBody = 1u << 0,          // the regenerator makes no rib body
    gcRibBothSides = 1u << 1,       // t/2 on each side of the wire's plane
    gcRibBackSide = 1u << 2,        // all of t behind the wire's plane (front without bits 1, 2)
    gcRibHostBit3 = 1u << 3,        // the host's; allowed only with gcRibNoBody
    gcRibFlipMaterial = 1u << 4,    // the material side of the wire reversed
    gcRibHostBit5 = 1u << 5,
    gcRibHostBit6 = 1u << 6,
    gcRibDraft = 1u << 7,           // cut to the depth where the drafted walls meet, walls tapered
    gcRibFlipDraft = 1u << 8,       // the draft reversed; allowed only with gcRibDraft
    gcRibHostBit9 = 1u << 9,
    gcRibHostBit10 = 1u << 10,
};

// The record the host fills and hands, by pointer, to the rib regenerator, which keeps it.
class ZEPGCU_API gcRibSpec_c {
public:
    static constexpr unsigned int defaultProps = gcRibBothSides | gcRibHostBit5 | gcRibHostBit6;  // 98

    explicit gcRibSpec_c(unsigned int props = defaultProps);

    // d1 the thickness, d3 the draft angle (radians); d2 and d4 are the host's. In the record
    // they stand d1, d3, d2, d4.
    void setDimValues(double d1, double d2, double d3, double d4);
    void setProp(gcRibProp_e bit, int on);
    // 1 when any of the bits is set.
    int hasProp(unsigned int bits) const;
    unsigned int getRibPropRep() const { return m_props; }
    void setRibPropRep(unsigned int props) { m_props = props; }
    unsigned long getReferenceEdge() const { return m_referenceEdge; }
    void setReferenceEdge(unsigned long id) { m_referenceEdge = id; }
    // 1 when the property set is consistent: below 1025, not both sides bits, bit 3 only with
    // bit 0, bit 8 only with bit 7.
    int checkOk() const;

    double thickness() const { return m_dim1; }
    double draftAngle() const { return m_dim3; }

    double m_dim1 = 0.0;
    double m_dim3 = 0.0;
    double m_dim2 = 0.0;
    double m_dim4 = 0.0;
    unsigned long m_referenceEdge = 0;
    unsigned int m_props;
};
