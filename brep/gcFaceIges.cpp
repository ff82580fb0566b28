// Bodies prepared for the host's IGES writer, which needs every face inside one period of its
// surface: the tests for faces that close on themselves or reach over their surface's seam,
// iso-parameter lines scribed across a face, and split copies of a body or of some of its faces.
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "brep/gcIdentity.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "mathgeom/mgPoint.h"
#include "edsps/ki.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kSpanTolerance = 1e-8;   // face and surface spans compared within this
constexpr double kIsolineOverrun = 1.1e-8; // u-isoline ends pushed past the face's v range
constexpr double kPi = 3.1415926535898;
constexpr double kTwoPi = 6.2831853071796;

void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// The surface's parametrisation (ENSUPA): ranges, form tokens and property tokens per direction.
struct Parametrisation {
    double u[2] = {0, 0}, v[2] = {0, 0};
    int uForm[2] = {0, 0}, vForm[2] = {0, 0};
    std::vector<int> uTokens, vTokens;
    bool has(const std::vector<int>& tokens, int token) const {
        return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
    }
};

bool parametrisationOf(int surface, Parametrisation& p) {
    gcIntList_c uList, vList;
    int nu = 0, nv = 0, ifail = 0;
    gc_kernelCall([&] { ENSUPA(&surface, p.u, p.v, p.uForm, p.vForm, uList, &nu, vList, &nv, &ifail); });
    if (ifail != 0) return false;
    for (int i = 0; i < uList.count(); ++i) p.uTokens.push_back(uList.getAt(i));
    for (int i = 0; i < vList.count(); ++i) p.vTokens.push_back(vList.getAt(i));
    return true;
}

// The face's parameter box (ENPBEN), each range low then high.
bool boxOf(int face, double u[2], double v[2]) {
    int f = face, ifail = 0;
    gc_kernelCall([&] { ENPBEN(&f, u, v, &ifail); });
    if (ifail != 0) return false;
    if (u[0] > u[1]) std::swap(u[0], u[1]);
    if (v[0] > v[1]) std::swap(v[0], v[1]);
    return true;
}

int surfaceTagOf(const gcFace_w* face) {
    gcSurface_w* s = face->getSurface();
    return s ? gc_tagOf(s) : 0;
}

bool surfacePoint(int surface, double u, double v, double out[3]) {
    int s = surface, zero = 0, ifail = 0;
    double values[3] = {};
    gc_kernelCall([&] { ENPOPS(&s, &u, &v, &zero, &zero, &zero, &zero, values, &ifail); });
    if (ifail != 0) return false;
    std::copy(values, values + 3, out);
    return true;
}

// Scribes the curve onto the face between the points; the new faces and edges appended to the
// lists given. False on a kernel fault (the kernel's lists deleted either way); *split tells
// whether new faces came.
bool scribeBetween(int face, int curve, const double* start, const double* end, gcEntityList_c* faces,
                   gcEntityList_c* edges, bool* split) {
    int f = face, c = curve, edgeList = 0, faceList = 0, ifail = 0;
    gc_kernelCall([&] { SCRIBE(&f, &c, start, end, &edgeList, &faceList, &ifail); });
    if (ifail == 0) {
        const int nf = faceList ? gcListOps::count(faceList) : 0;
        if (faces)
            for (int i = 1; i <= nf; ++i) faces->add(gc_wrap<gcTopEnt_w>(gcListOps::tagAt(faceList, i)));
        if (edges && edgeList)
            for (int i = 1; i <= gcListOps::count(edgeList); ++i)
                edges->add(gc_wrap<gcTopEnt_w>(gcListOps::tagAt(edgeList, i)));
        if (split) *split = nf > 0;
    }
    if (edgeList) gcListOps::deleteList(edgeList);
    if (faceList) gcListOps::deleteList(faceList);
    return ifail == 0;
}

// The curve's ends as an edge's trimmed curve takes them: its parameter range with each end kept
// at least 1e-8 away from zero, and the points there.
bool curveEndsAwayFromZero(int curve, double start[3], double end[3]) {
    double range[2] = {0.0, 0.0};
    int c = curve, ends[2] = {0, 0}, props = 0, nprops = 0, ifail = 0;
    gc_kernelCall([&] { ENCUPA(&c, range, ends, &props, &nprops, &ifail); });
    if (props != 0) gcListOps::deleteList(props);
    if (ifail != 0) return false;
    const double hi = std::max(range[0], range[1]), lo = std::min(range[0], range[1]);
    auto away = [&](double t) {
        if (hi > kSpanTolerance) return std::max(t, kSpanTolerance);
        if (lo < -kSpanTolerance) return std::min(t, -kSpanTolerance);
        return kSpanTolerance;
    };
    double t[2] = {away(range[0]), away(range[1])};
    double* out[2] = {start, end};
    for (int i = 0; i < 2; ++i) {
        int zero = 0;
        double value[3] = {};
        gc_kernelCall([&] { ENPOPC(&c, &t[i], &zero, value, &ifail); });
        if (ifail != 0) return false;
        std::copy(value, value + 3, out[i]);
    }
    return true;
}

std::vector<gcFace_w*> facesOf(gcBody_w* body) {
    gcEntityList_c list;
    body->getFaces(&list);
    std::vector<gcFace_w*> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(static_cast<gcFace_w*>(list.getAt(i)));
    return out;
}

// A face the export passes look at: its box can be had and its check passes.
bool usable(gcFace_w* face, double u[2], double v[2]) { return boxOf(gc_tagOf(face), u, v) && face->isVtxOnFace(); }

// The isoline scribes of the members, with the lists as pointers (null: not wanted).
int scribeU(gcFace_w* face, double u, gcEntityList_c* faceList, gcEntityList_c* edges) {
    double fu[2], fv[2];
    const int surface = surfaceTagOf(face);
    if (surface == 0 || !boxOf(gc_tagOf(face), fu, fv)) return 0;
    int s = surface, direction = edsps::ISO_CONSTANT_U, curve = 0, ifail = 0;
    gc_kernelCall([&] { CRCPCU(&s, &direction, &u, &curve, &ifail); });
    if (ifail != 0 || curve == 0) return 0;
    bool done = false, split = false;
    double start[3], end[3];
    if (surfacePoint(surface, u, fv[0] - kIsolineOverrun, start) &&
        surfacePoint(surface, u, fv[1] + kIsolineOverrun, end))
        done = scribeBetween(gc_tagOf(face), curve, start, end, faceList, edges, &split);
    if (!done) {
        // Again between the curve's own ends.
        mgPoint_c a, b;
        gc_wrap<gcCurve_w>(curve)->getEndPts(&a, &b);
        done = scribeBetween(gc_tagOf(face), curve, static_cast<const double*>(a), static_cast<const double*>(b), faceList,
                             edges, &split);
    }
    // The scribe made its edges on copies: the curve is not the body's.
    deleteEntity(curve);
    return done && split ? 1 : 0;
}

int scribeV(gcFace_w* face, double v, gcEntityList_c* faceList, gcEntityList_c* edges, int curveEnds) {
    double fu[2], fv[2];
    const int surface = surfaceTagOf(face);
    if (surface == 0 || !boxOf(gc_tagOf(face), fu, fv)) return 0;
    int s = surface, direction = edsps::ISO_CONSTANT_V, curve = 0, ifail = 0;
    gc_kernelCall([&] { CRCPCU(&s, &direction, &v, &curve, &ifail); });
    if (ifail == 0 && curve != 0) {
        double start[3], end[3];
        bool ends = true;
        if (curveEnds) {
            ends = curveEndsAwayFromZero(curve, start, end);
        } else {
            ends = surfacePoint(surface, fu[0], v, start) && surfacePoint(surface, fu[1], v, end);
        }
        if (ends) scribeBetween(gc_tagOf(face), curve, start, end, faceList, edges, nullptr);
        deleteEntity(curve);
    }
    return 1;
}

} // namespace

int gcFace_w::isUClosedPeriodic() const {
    const int surface = surfaceTagOf(this);
    Parametrisation p;
    if (surface == 0 || !parametrisationOf(surface, p)) return 0;
    if (!p.has(p.uTokens, edsps::FORM_PERIODIC) || !p.has(p.uTokens, edsps::FORM_CLOSED_SINGULAR)) return 0;
    double u[2], v[2];
    if (!boxOf(tag(), u, v)) return 0;
    if (std::fabs(std::fabs(u[1] - u[0]) - std::fabs(p.u[1] - p.u[0])) <= kSpanTolerance) return 1;
    // A face between two collapsed ends that stops short of both.
    const bool collapsed = p.vForm[0] == edsps::FORM_DEGENERATE && p.vForm[1] == edsps::FORM_DEGENERATE;
    return collapsed && std::fabs(v[0] - p.v[0]) > kSpanTolerance && std::fabs(v[1] - p.v[1]) > kSpanTolerance ? 1
                                                                                                              : 0;
}

int gcFace_w::isVClosedPeriodic() const {
    const int surface = surfaceTagOf(this);
    Parametrisation p;
    if (surface == 0 || !parametrisationOf(surface, p)) return 0;
    double u[2], v[2];
    if (!boxOf(tag(), u, v)) return 0;
    const double span = std::fabs(v[1] - v[0]);
    if (isSpherical() && std::fabs(span - kPi) < kSpanTolerance) return 1;
    bool periodic = p.has(p.vTokens, edsps::FORM_PERIODIC);
    const bool closesOnItself = p.has(p.vTokens, edsps::FORM_CLOSED_SINGULAR);
    const bool bounded = p.has(p.vTokens, edsps::FORM_BOUNDED);
    if (bounded && closesOnItself && std::fabs(span - kTwoPi) > kSpanTolerance) periodic = false;
    return periodic && closesOnItself ? 1 : 0;
}

gcFaceSeamStraddleType_e gcFace_w::straddlesSurfaceSeam(double* surfaceU, double* surfaceV, double* faceU,
                                                          double* faceV) {
    const int surface = surfaceTagOf(this);
    Parametrisation p;
    if (surface == 0 || !parametrisationOf(surface, p)) return gcFaceWithinSeam;
    if (surfaceU) std::copy(p.u, p.u + 2, surfaceU);
    if (surfaceV) std::copy(p.v, p.v + 2, surfaceV);
    auto closedForm = [](const int form[2]) {
        for (int i = 0; i < 2; ++i)
            if (form[i] == edsps::FORM_PERIODIC || form[i] == edsps::FORM_CLOSED) return true;
        return false;
    };
    double u[2], v[2];
    if (!boxOf(tag(), u, v)) return gcFaceWithinSeam;
    if (faceU) std::copy(u, u + 2, faceU);
    if (faceV) std::copy(v, v + 2, faceV);
    if (closedForm(p.uForm) && (u[1] > p.u[1] || u[0] < p.u[0])) return gcFaceStraddlesUSeam;
    if (closedForm(p.vForm) && (v[1] > p.v[1] || v[0] < p.v[0])) return gcFaceStraddlesVSeam;
    return gcFaceWithinSeam;
}

int gcFace_w::scribeUIsoline(double u, gcEntityList_c& faces, gcEntityList_c* edges) {
    return scribeU(this, u, &faces, edges);  // a null reference for faces: not wanted
}

int gcFace_w::scribeVIsoline(double v, gcEntityList_c& faces, gcEntityList_c* edges, int curveEnds) {
    return scribeV(this, v, &faces, edges, curveEnds);
}

gcBody_w* gcBody_w::copyForIges() {
    // Face identities are kept; their references are added once the splits have made every piece.
    gcBody_w* copy = this->copy(1, 1);
    if (!copy) return nullptr;
    double u[2], v[2];
    for (gcFace_w* f : facesOf(copy))
        if (usable(f, u, v) && f->isUClosedPeriodic()) {
            scribeU(f, u[0], nullptr, nullptr);
            scribeU(f, 0.5 * (u[0] + u[1]), nullptr, nullptr);
        }
    for (gcFace_w* f : facesOf(copy))
        if (usable(f, u, v) && f->isVClosedPeriodic()) {
            double at = 0.5 * (v[0] + v[1]);
            if (f->isToroidal() && v[0] < kPi && kPi < v[1]) at = kPi;
            scribeV(f, at, nullptr, nullptr, 1);
        }
    for (gcFace_w* f : facesOf(copy))
        if (usable(f, u, v) && f->straddlesSurfaceSeam(nullptr, nullptr, nullptr, nullptr) == gcFaceStraddlesUSeam)
            scribeU(f, 0.0, nullptr, nullptr);
    for (gcFace_w* f : facesOf(copy))
        if (usable(f, u, v) && f->straddlesSurfaceSeam(nullptr, nullptr, nullptr, nullptr) == gcFaceStraddlesVSeam)
            scribeV(f, 0.0, nullptr, nullptr, 1);
    gc_addFaceIdRefs(copy);
    return copy;
}

gcBody_w* gcBody_w::FaceForIges(gcEntityList_c* faces, gcEntityList_c& out) {
    gcBody_w* copy = this->copy(1, 1);
    if (!copy) return nullptr;
    // The i-th face of the copy stands for the i-th face of this body.
    const std::vector<gcFace_w*> source = facesOf(this), copied = facesOf(copy);
    for (int k = 0; faces && k < faces->count(); ++k) {
        const auto at = std::find(source.begin(), source.end(), faces->getAt(k));
        if (at == source.end() || size_t(at - source.begin()) >= copied.size()) continue;
        gcFace_w* f = copied[size_t(at - source.begin())];
        double u[2], v[2];
        if (!usable(f, u, v)) continue;
        if (f->isUClosedPeriodic()) {
            f->scribeUIsoline(u[0], out, nullptr);
            f->scribeUIsoline(0.5 * (u[0] + u[1]), out, nullptr);
        }
        if (f->isVClosedPeriodic()) {
            f->scribeVIsoline(v[0], out, nullptr, 1);
            f->scribeVIsoline(0.5 * (v[0] + v[1]), out, nullptr, 1);
        }
        const gcFaceSeamStraddleType_e straddle = f->straddlesSurfaceSeam(nullptr, nullptr, nullptr, nullptr);
        if (straddle == gcFaceStraddlesUSeam) f->scribeUIsoline(0.0, out, nullptr);
        if (straddle == gcFaceStraddlesVSeam) f->scribeVIsoline(0.0, out, nullptr, 1);
        out.add(f);
    }
    gc_addFaceIdRefs(copy);
    return copy;
}
