/*
 * Wraps kernel enquiries and edits on one curve tag: type, parameter range, evaluation, inversion,
 * copying, reversal, length and polylines. Kernel routines run inside gc_kernelCall and fill
 * locals, from which the caller's outputs are set. getEndParams supplies the parameter range that
 * inversion, end points and length build on, while getParamPnt converts a parameter before
 * evaluating. Trimmed curves are a recurring special case, because their shape and parameters come
 * from a basis curve that OUTRCU has to fetch first. getLength tries exact formulas and falls back
 * on the polyline helper that tesselate also uses.
 */
#include "geometry/gcCurve.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>

namespace {
// A parameter this close to the end of a periodic basis, or beyond it, reads as the start.
constexpr double kSeamTol = 9e-9;
// On a trimmed periodic curve a parameter this far below the trimmed start moves up a period.
constexpr double kTrimStartTol = 1e-8;

// Polyline tolerances of the length measures (the angle is pi/10 as the system writes it).
constexpr double kLengthChord = 0.0001;
constexpr double kLengthAngle = 0.31415926535898;
constexpr double kDefaultTessChord = 0.0001;

// The standard form of a curve (OUTCUR).
struct CurveForm {
    // What the fields mean depends on type: for a circle real1 is the radius, for an ellipse real1
    // and real2 are the major and minor radius and vector2 is the major direction. Test the type
    // before reading them.
    int type = 0;
    double point[3] = {};
    double vector1[3] = {};
    double vector2[3] = {};
    double real1 = 0.0;
    double real2 = 0.0;
};

int outputCurve(int tag, CurveForm* form) {
    int ifail = 0;
    gc_kernelCall([&] {
        OUTCUR(&tag, &form->type, form->point, form->vector1, form->vector2, &form->real1,
               &form->real2, &ifail);
    });
    return ifail == 0 ? 1 : 0;
}

double distance(const mgPoint_c& a, const mgPoint_c& b) { return (b - a).len(); }

// The kernel polyline of the curve from start to end, appended to points; the number added.
int polyline(int tag, const mgPoint_c& start, const mgPoint_c& end, double chord, double angle,
             suDynamicArray<mgPoint_c>* points) {
    gcRealList_c list;
    const double third = 0.0;
    int ifail = 0;
    gc_kernelCall([&] {
        OUCOCU(&tag, static_cast<const double*>(start), static_cast<const double*>(end), &chord,
               &angle, &third, list, &ifail);
    });
    if (ifail != 0) return 0;
    // The list holds plain reals, three to a point: 12 reals make 4 points, and point 2 is read
    // from reals 6, 7 and 8.
    const int n = list.count() / 3;
    // Without an array the points are only counted.
    if (points)
        for (int i = 0; i < n; ++i) {
            double xyz[3];
            list.getAt(3 * i, 3, xyz);
            points->Add(mgPoint_c(xyz));
        }
    return n;
}

// Adds up the chords between neighbouring points: (0, 0, 0), (3, 4, 0), (3, 4, 2) give 5 + 2 = 7.
// The array starts empty, so indices 0 to n - 1 are this polyline's own, and with no points the
// loop is skipped and the length is 0.0.
double polylineLength(int tag, const mgPoint_c& start, const mgPoint_c& end) {
    suDynamicArray<mgPoint_c> points;
    const int n = polyline(tag, start, end, kLengthChord, kLengthAngle, &points);
    double length = 0.0;
    for (int i = 1; i < n; ++i) length += distance(points[i - 1], points[i]);
    return length;
}
} // namespace

int gcCurve_w::identity() const {
    if (!isType(gcEnt_w::curveType())) return unknownType();
    return gcEnt_w::identity(-1);
}

int gcCurve_w::curveType(int basisOfTrimmed) const {
    CurveForm form;
    if (!outputCurve(tag(), &form)) return 0;
    if (basisOfTrimmed == 0 || form.type != trimmedType()) return form.type;
    int t = tag(), basis = 0, ifail = 0;
    double sp[3], ep[3], t0 = 0.0, t1 = 0.0;
    gc_kernelCall([&] { OUTRCU(&t, &basis, sp, ep, &t0, &t1, &ifail); });
    if (ifail != 0) return 0;
    // One level is unwrapped; the type of the basis is returned as it comes.
    CurveForm basisForm;
    if (!outputCurve(basis, &basisForm)) return 0;
    return basisForm.type;
}

void gcCurve_w::getEndParams(double* const params, int* periodic) const {
    double range[2] = {};
    int ends[2] = {}, nprops = 0, ifail = 0, t = tag();
    gcIntList_c props;
    gc_kernelCall([&] { ENCUPA(&t, range, ends, props, &nprops, &ifail); });
    // A failed enquiry leaves params as the caller set them, which is why the callers here zero
    // their arrays first.
    if (ifail == 0 && params) {
        params[0] = range[0];
        params[1] = range[1];
    }
    if (!periodic) return;
    int flag = 0;
    if (ifail == 0) {
        const auto periodicOrClosed = [](int form) {
            return form == edsps::FORM_PERIODIC || form == edsps::FORM_CLOSED;
        };
        if (periodicOrClosed(ends[0]) || periodicOrClosed(ends[1])) {
            // The ends decide first: one periodic or closed end is enough. The property list is
            // searched only when neither end is open, so a single open end otherwise settles the
            // flag at 0.
            flag = 1;
        } else if (ends[0] != edsps::FORM_OPEN && ends[1] != edsps::FORM_OPEN) {
            const int n = props.count();
            for (int i = 0; i < n; ++i) {
                const int token = props.getAt(i);
                if (periodicOrClosed(token) || token == edsps::FORM_CLOSED_SINGULAR) {
                    flag = 1;
                    break;
                }
            }
        }
    }
    *periodic = flag;
}

int gcCurve_w::putParamInRange(double* t0, double* t1) {
    double range[2] = {};
    int periodic = 0;
    getEndParams(range, &periodic);
    if (!periodic || !t0) return 0;
    // The end parameter doubles as the period, which presumes a periodic range that starts at 0,
    // such as [0, 2 pi].
    mg_PutParamInRange(t0, range[1], t1);
    return 1;
}

int gcCurve_w::getParamPnt(double t, mgPoint_c* point, mgVector_c* d1, mgVector_c* d2,
                           mgUnitVector_c* tangent) const {
    // Asks for no more derivatives than the outputs need; a tangent alone still needs the first.
    // The results lie in out as point 0 to 2, first derivative 3 to 5, second 6 to 8.
    const int nderiv = d2 ? 2 : ((d1 || tangent) ? 1 : 0);
    // Starting from t gives the evaluation a defined argument even if the conversion writes
    // nothing.
    double pkT = t;
    double out[9] = {};
    PK_LOGICAL_t different = 0;
    gc_kernelCall([&] { return PK_CURVE_convert_parm_to_pk(tag(), t, &pkT); });
    const int fault = gc_kernelCall([&] { return PK_CURVE_eval(tag(), pkT, nderiv, out); });
    gc_kernelCall([&] { return PK_CURVE_ask_parm_different(tag(), &different); });

    // Derivatives point along increasing routine-interface parameter, except on trimmed
    // curves, whose derivatives are passed on as the kernel evaluates them.
    const bool negate = different && nderiv > 0 && identity() != trimmedType();
    const mgVector_c first(out + 3);
    if (point) *point = mgPoint_c(out);
    if (d1) *d1 = negate ? -first : first;
    // The second derivative keeps its sign: when a parameter runs the other way, the first
    // derivative flips once but the second flips twice. A first derivative (2, 0, 0) becomes (-2,
    // 0, 0) while the second stays as it is.
    if (d2) *d2 = mgVector_c(out + 6);
    if (tangent) {
        const mgUnitVector_c unit(first);
        *tangent = negate ? -unit : unit;
    }
    // The outputs are filled even when this gives 0, so the result decides whether they mean
    // anything.
    return fault == 0 ? 1 : 0;
}

int gcCurve_w::getPtParam(mgPoint_c const& point, double* t) const {
    if (!t) return 0;
    // A trimmed curve is inverted on its basis, whose parameters it shares; the result is then
    // moved to the period the trimmed piece lies in.
    const bool trimmed = identity() == trimmedType();
    gcCurve_w* basis = trimmed
        ? gc_wrap<gcTrimmedCurve_w>(tag())->getBaseCurve()
        : const_cast<gcCurve_w*>(this);
    if (!basis) return 0;

    double range[2] = {};
    int periodic = 0;
    basis->getEndParams(range, &periodic);

    int b = basis->tag(), ifail = 0;
    double param = 0.0;
    gc_kernelCall([&] { ENPAPC(&b, static_cast<const double*>(point), &param, &ifail); });
    if (ifail != 0) return 0;

    if (periodic) {
        const double period = range[1] - range[0];
        // The order of these two shifts matters. With period 6.2832, a point at the seam first
        // drops to about 0; on a piece trimmed to [5, 6.2832] the next test then lifts it back to
        // 6.2832.
        if (range[1] - param < kSeamTol) param -= period;
        if (trimmed) {
            double own[2] = {};
            getEndParams(own, nullptr);
            // On a piece trimmed to [5, 7.5] the basis may give 0.5, which becomes 6.7832. The
            // tolerance keeps a value a hair below the start, such as 4.999999995, from jumping a
            // whole period to the far side.
            if (own[0] - kTrimStartTol > param) param += period;
        }
    }
    *t = param;
    return 1;
}

void gcCurve_w::getEndPts(mgPoint_c* start, mgPoint_c* end) const {
    double range[2] = {};
    getEndParams(range, nullptr);
    getParamPnt(range[0], start, nullptr, nullptr, nullptr);
    getParamPnt(range[1], end, nullptr, nullptr, nullptr);
}

int gcCurve_w::getCircleData(double* radius, mgPoint_c* centre, mgUnitVector_c* axis) const {
    // A trimmed circle reports the trimmed type and is turned away here; fetch its basis first, as
    // getLength does.
    if (identity() != circleType()) return 0;
    CurveForm form;
    if (!outputCurve(tag(), &form)) return 0;
    if (radius) *radius = form.real1;
    if (centre) *centre = mgPoint_c(form.point);
    if (axis) *axis = mgUnitVector_c(form.vector1);
    return 1;
}

int gcCurve_w::getEllipseData(mgPoint_c* centre, mgUnitVector_c* axis, mgUnitVector_c* majorDir,
                              double* majorRadius, double* minorRadius) const {
    if (identity() != ellipseType()) return 0;
    CurveForm form;
    if (!outputCurve(tag(), &form)) return 0;
    if (centre) *centre = mgPoint_c(form.point);
    if (axis) *axis = mgUnitVector_c(form.vector1);
    if (majorDir) *majorDir = mgUnitVector_c(form.vector2);
    if (majorRadius) *majorRadius = form.real1;
    if (minorRadius) *minorRadius = form.real2;
    return 1;
}

int gcCurve_w::getTrimmedCurveData(gcCurve_w** basis, mgPoint_c* start, mgPoint_c* end,
                                   double* t0, double* t1) const {
    // Wrapping the same tag again only gives access to the trimmed-curve method; no kernel entity
    // is made.
    return gc_wrap<gcTrimmedCurve_w>(tag())->getData(basis, start, end, t0, t1);
}

int gcTrimmedCurve_w::getData(gcCurve_w** basis, mgPoint_c* start, mgPoint_c* end, double* t0,
                              double* t1) const {
    // With every output checked before the enquiry, and the enquiry checked before the first
    // write, a caller gets all five values or none.
    if (!basis || !start || !end || !t0 || !t1 || isNull()) return 0;
    int t = tag(), b = 0, ifail = 0;
    double sp[3], ep[3], p0 = 0.0, p1 = 0.0;
    gc_kernelCall([&] { OUTRCU(&t, &b, sp, ep, &p0, &p1, &ifail); });
    if (ifail != 0) return 0;
    *basis = gc_wrap<gcCurve_w>(b);
    *start = mgPoint_c(sp);
    *end = mgPoint_c(ep);
    *t0 = p0;
    *t1 = p1;
    return 1;
}

gcCurve_w* gcTrimmedCurve_w::getBaseCurve() {
    if (isNull()) return nullptr;
    int t = tag(), b = 0, ifail = 0;
    // OUTRCU returns the whole record, so the end points and parameters need room although only
    // the basis is used.
    double sp[3], ep[3], p0 = 0.0, p1 = 0.0;
    gc_kernelCall([&] { OUTRCU(&t, &b, sp, ep, &p0, &p1, &ifail); });
    return ifail == 0 ? gc_wrap<gcCurve_w>(b) : nullptr;
}

gcCurve_w* gcCurve_w::copy() const {
    if (isNull()) return nullptr;
    int t = tag(), result = 0, ifail = 0;
    gc_kernelCall([&] { COPYEN(&t, &result, &ifail); });
    return ifail == 0 ? gc_wrap<gcCurve_w>(result) : nullptr;
}

int gcCurve_w::isSame(gcCurve_w const* other) const {
    if (isNull() || !other) return 0;
    int a = tag(), b = other->tag(), equal = 0, ifail = 0;
    gc_kernelCall([&] { ENEQGE(&a, &b, &equal, &ifail); });
    // 0 also covers a comparison that failed, so it does not prove that the curves differ.
    return (ifail == 0 && equal) ? 1 : 0;
}

gcCurve_w& gcCurve_w::operator*=(mgXform_c const& xform) {
    if (!isNull()) gc_transformEntity(tag(), xform);
    return *this;
}

gcCurve_w* gcCurve_w::reverse() {
    int t = tag(), ifail = 0;
    if (!isNull()) gc_kernelCall([&] { NEGENT(&t, &ifail); });
    return this;
}

// The object pointer is the tag itself, so after the deletion no pointer to this curve may be used
// again.
void gcCurve_w::destroy() {
    if (isNull()) return;
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

double gcCurve_w::getLength(double* range) const {
    CurveForm form;
    // The result is not tested: a type still at 0 matches none of the exact cases and leads to the
    // polyline.
    outputCurve(tag(), &form);
    double t[2] = {};
    if (range) {
        t[0] = range[0];
        t[1] = range[1];
    } else {
        getEndParams(t, nullptr);
    }

    if (form.type == lineType()) {
        mgPoint_c p0, p1;
        getParamPnt(t[0], &p0, nullptr, nullptr, nullptr);
        getParamPnt(t[1], &p1, nullptr, nullptr, nullptr);
        return distance(p0, p1);
    }
    // Arc length is angle times radius: [0, 1.5708] on radius 2 gives about 3.1416. The fabs makes
    // a descending range measure the same.
    if (form.type == circleType()) return std::fabs((t[1] - t[0]) * form.real1);
    if (form.type == trimmedType()) {
        // Trimmed lines and circles are measured exactly over the whole trimmed curve.
        gcCurve_w* basis = nullptr;
        mgPoint_c s, e;
        double s0 = 0.0, s1 = 0.0;
        if (getTrimmedCurveData(&basis, &s, &e, &s0, &s1)) {
            // The basis is asked for its own type, since the trimmed curve's form holds no radius.
            // Parameters 1 to 3 on a basis circle of radius 5 give 10; a basis of another kind
            // falls through to the polyline.
            const int basisType = basis->curveType(0);
            if (basisType == lineType()) return distance(s, e);
            double r = 0.0;
            if (basisType == circleType() && basis->getCircleData(&r, nullptr, nullptr))
                return std::fabs((s1 - s0) * r);
        }
    }
    // The kernel polyline is bounded by points, not parameters, so the range is evaluated first.
    mgPoint_c p0, p1;
    getParamPnt(t[0], &p0, nullptr, nullptr, nullptr);
    getParamPnt(t[1], &p1, nullptr, nullptr, nullptr);
    return polylineLength(tag(), p0, p1);
}

int gcCurve_w::getNearestPt(mgPoint_c const& point, double* t, mgPoint_c* nearest,
                            double* dist) const {
    double closest[3] = {}, params[2] = {}, d = 0.0;
    gcEntityList_c entities;
    gcIntList_c tokens;
    // CLPTEN is called with zero options, so noOpts merely fills the argument's place.
    int c = tag(), nopts = 0, noOpts = 0, ifail = 0;
    gc_kernelCall([&] {
        CLPTEN(static_cast<const double*>(point), &c, &nopts, &noOpts, closest, params, &d,
               entities, tokens, &ifail);
    });
    if (ifail != 0) return 0;
    if (t) *t = params[0];
    if (nearest) *nearest = mgPoint_c(closest);
    if (dist) *dist = d;
    return 1;
}

int gcCurve_w::tesselate(double t0, double t1, suDynamicArray<mgPoint_c>* points, double tol) {
    double p0[3] = {}, p1[3] = {};
    const int nderiv = 0;
    int c = tag(), ifail = 0;
    // ENPOPC belongs to the routine interface and takes t0 and t1 as they are, without the
    // conversion getParamPnt needs. The overload taking points then does the work.
    gc_kernelCall([&] { ENPOPC(&c, &t0, &nderiv, p0, &ifail); });
    gc_kernelCall([&] { ENPOPC(&c, &t1, &nderiv, p1, &ifail); });
    return tesselate(mgPoint_c(p0), mgPoint_c(p1), points, tol);
}

int gcCurve_w::tesselate(mgPoint_c const& start, mgPoint_c const& end,
                         suDynamicArray<mgPoint_c>* points, double tol) {
    // Zero is passed on as a tolerance in its own right; only a negative value, such as -1,
    // selects 0.0001.
    const double chord = tol >= 0.0 ? tol : kDefaultTessChord;
    return polyline(tag(), start, end, chord, 0.0, points);
}
