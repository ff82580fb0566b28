// Gap join: clash counting between two bodies, the doubling face offset, and the manifold check.
#include "features/gcGapJoin.h"
#include "brep/gcBody.h"
#include "brep/gcFace.h"
#include "geometry/gcKernelXformInternal.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgXform.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kFirstStep = 0.0001;
constexpr int kMaxSteps = 50;
constexpr int kClashEncloses = 5;
constexpr int kClashAbuts = 7;
constexpr int kCheckSelfIntersection = 512;  // genericCheck bit 9: check 16608

// The clash records of the target against the tool, both placed by one identity transform.
struct ClashRecords {
    PK_TOPOL_clash_t* records = nullptr;
    int count = 0;
    ~ClashRecords() { gc_MemoryFree(records); }
};

int clash(gcBody_w* target, gcBody_w* tool, ClashRecords& out) {
    int xform = 0;
    const mgXform_c identity;
    if (!gc_makeKernelXform(&identity, &xform) || xform == 0) return 0;
    PK_TOPOL_clash_o_t options{};
    options.o_t_version = 1;
    options.want_topols = 1;
    options.want_touching = 1;
    const PK_ENTITY_t t = target->tag(), tl = tool->tag();
    const int fault = gc_kernelCall([&] {
        return PK_TOPOL_clash(1, &t, &xform, 1, &tl, &xform, &options, &out.count, &out.records);
    });
    gc_kernelCall([&] { return PK_ENTITY_delete(1, &xform); });
    if (fault != 0) {
        gc_MemoryFree(out.records);
        out.records = nullptr;
        out.count = 0;
        return 0;
    }
    return 1;
}

int stillClashes(gcBody_w* P, gcBody_w* Q, int f, int g) {
    ClashRecords c;
    if (!clash(P, Q, c)) return 0;
    for (int i = 0; i < c.count; ++i)
        if (c.records[i].target == f && c.records[i].tool == g) return 1;
    return 0;
}

// OFFABY of the one face of the body by d; 1 when the kernel reports it done.
int offsetOneFace(gcBody_w* body, gcFace_w* face, double d, double tolerance) {
    gcEntityList_c faces;
    faces.add(face);
    gcRealList_c values;
    values.add(d);
    int b = body->tag(), zero = 0, held = 0, extra = 0, result = 0, ifail = 0;
    const double noDistance = 0.0;
    int* offsetFaces = faces;
    int* offsetValues = values;
    gc_kernelCall([&] {
        OFFABY(&b, &noDistance, &zero, &held, offsetFaces, offsetValues, &tolerance, &zero, &extra, &result, &ifail);
    });
    return ifail == 0 && (result == edsps::OFFSET_OK || result == edsps::OFFSET_OK_TOO);
}

// Offsets face f of body P by d, tried first on a copy; 1 when the body's own face moved.
int offsetFace(gcBody_w* P, gcFace_w* f, double d) {
    const double tolerance = d < 0.0 ? 1e-6 : std::max(0.01 * d, 1e-6);
    f->setTrackingId(static_cast<unsigned int>(f->tag()));
    gcBody_w* copy = P->copy(1, 0);
    gcAttrib_w::destroyAllOnBody(P, gcPointerAttrib_w::trackFace_ad);
    if (copy == nullptr) return 0;
    gcFace_w* trial = nullptr;
    for (gcFace_w* c = copy->getFirstFace(); c != nullptr && trial == nullptr; c = c->getNextInBody())
        if (c->getTrackingId() == static_cast<unsigned int>(f->tag())) trial = c;
    const int tried = trial != nullptr && offsetOneFace(copy, trial, d, tolerance);
    copy->destroy(0);
    if (!tried) return 0;
    // The trial worked; the real offset is checked as well, so that a move is never assumed.
    return offsetOneFace(P, f, d, tolerance);
}

// Moves face f of P in doubling steps until it no longer clashes with face g of Q; the
// distance moved, or 0 (and no move) when it never stops clashing or an offset fails.
double stepSearch(gcBody_w* P, int f, gcBody_w* Q, int g) {
    gcFace_w* face = gc_wrap<gcFace_w>(f);
    double step = kFirstStep, total = 0.0;
    for (int i = 0; i <= kMaxSteps; ++i) {
        if (i > 0) {
            if (!offsetFace(P, face, step)) {
                if (total != 0.0) offsetFace(P, face, -total);
                return 0.0;
            }
            total += step;
            step *= 2.0;  // the first move is 0.0001, then 0.0002, 0.0004, ...
        }
        if (!stillClashes(P, Q, f, g)) return total;
    }
    if (total != 0.0) offsetFace(P, face, -total);
    return 0.0;
}

// The faces of one side that take part in most records, of those the smallest in area.
struct Selection {
    std::vector<int> faces;
    int count = -1;
    double area = 0.0;

    void consider(int face, int n) {
        double a = 0.0;
        if (!gc_wrap<gcFace_w>(face)->getArea(&a, 0.001)) return;
        if (n > count || (n == count && a < area - 1e-8)) {
            faces.assign(1, face);
            count = n;
            area = a;
        } else if (n == count && std::fabs(a - area) <= 1e-8) {
            if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
            area = a;
        }
    }
};

// Every pair of the two selections, the moving body's selection outermost; 1 when any moved.
int sweep(gcBody_w* P, const Selection& moving, gcBody_w* Q, const Selection& partner) {
    int moved = 0;
    for (int f : moving.faces)
        for (int g : partner.faces)
            if (stepSearch(P, f, Q, g) != 0.0) moved = 1;
    return moved;
}

}  // namespace

void gc_JoinExtendGapFaces(gcBody_w* target, gcBody_w* tool) {
    if (target == nullptr || tool == nullptr || !target->isValid() || !tool->isValid() || target == tool) return;
    ClashRecords c;
    if (!clash(target, tool, c)) return;
    for (int i = 0; i < c.count; ++i)
        if (c.records[i].clash_type == kClashEncloses || c.records[i].clash_type == kClashAbuts) return;

    Selection first, second;
    for (int i = 0; i < c.count; ++i) {
        const PK_TOPOL_clash_t& r = c.records[i];
        if (r.target_class != edsps::CLASS_FACE || r.tool_class != edsps::CLASS_FACE) continue;
        int ca = 0, cb = 0;
        for (int k = 0; k < c.count; ++k) {
            if (c.records[k].target == r.target) ++ca;
            if (c.records[k].tool == r.tool) ++cb;
        }
        first.consider(r.target, ca);
        second.consider(r.tool, cb);
    }
    if (first.faces.empty() || second.faces.empty()) return;
    if (second.area > first.area) {
        if (!sweep(target, first, tool, second)) sweep(tool, second, target, first);
    } else {
        if (!sweep(tool, second, target, first)) sweep(target, first, tool, second);
    }
}

gcBody_w* gc_JoinMakeManifoldBody(gcBody_w* body) {
    if (body == nullptr || !body->isValid()) return nullptr;
    // The split runs on a copy: the host's body stays whole whatever the answer.
    gcBody_w* copy = body->copy(1, 0);
    if (copy == nullptr) return nullptr;
    int n = 0;
    PK_ENTITY_t* pieces = nullptr;
    const int c = copy->tag();
    const int fault = gc_kernelCall([&] { return PK_BODY_make_manifold_bodies(c, &n, &pieces); });
    gcArrayKeeper_c keeper(pieces);
    const int manifold = fault == 0 && n == 1;
    for (int i = 0; i < n && pieces != nullptr; ++i)
        if (gcBody_w* piece = gc_wrap<gcBody_w>(pieces[i]); piece->isValid() && piece != copy) piece->destroy(0);
    if (copy->isValid()) copy->destroy(0);
    if (!manifold) return nullptr;
    return body->genericCheck(kCheckSelfIntersection, nullptr) == 0 ? body : nullptr;
}
