/*
 * Builds bodies by scribing curves onto a minimal body, and trims bodies by lists of edges and
 * faces. Source edges are first turned into free curves, as copies, trimmed pieces or B-curves,
 * and then go through the same builder as curves supplied directly. That builder can join the
 * curves into one B-curve, scribes them one after another, and can number and list the resulting
 * edges. Curves made on the way are destroyed by the function that made them once the scribe has
 * its own copy. A failed scribe destroys the body and gives null, so a half-built one is not
 * returned.
 */
#include "geometry/gcWireBody.h"
#include "geometry/gcCurve.h"
#include "geometry/gcBcurve.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSessionInternal.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "mfc/CDWordArray.h"
#include <optional>
#include <vector>

namespace {

void deleteEntity(int tag) {
    int t = tag, ifail = 0;
    if (t != 0) gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// One edge of the new body with its end points, cleared once it has been matched.
struct EdgeEntry {
    mgPoint_c start;
    mgPoint_c end;
    gcEdge_w* edge = nullptr;
};

// Scribes the curve (the basis of a trimmed curve, between the trimmed ends) onto the body; the
// scribe makes the edge on a copy of its own, so the caller's curve is never consumed. The first
// new edge into *first. 0 on a kernel fault.
int scribeCurve(gcBody_w* body, gcCurve_w* curve, int param18, int* first) {
    // The ends come from the curve as given, before its basis replaces it, because the basis may
    // reach beyond them.
    mgPoint_c s, e;
    curve->getEndPts(&s, &e);
    gcCurve_w* source = curve;
    if (curve->identity() == gcCurve_w::trimmedType()) {
        source = gc_wrap<gcTrimmedCurve_w>(curve->tag())->getBaseCurve();
        if (!source) return 0;
    }
    int b = body->tag(), c = source->tag(), edges = 0, faces = 0, scribeFault = 0;
    {
        // Scribe mode 1 when asked; a mode that cannot be switched leaves the scribe as it is.
        std::optional<gcInterfaceParameterScope_c> scribeMode;
        // Held in an optional so that nothing is switched when param18 is 0; the block ends its
        // life right after the scribe.
        if (param18) scribeMode.emplace(edsps::INTP_SCRIBE_MODE, 1);
        gc_kernelCall([&] {
            SCRIBE(&b, &c, static_cast<const double*>(s), static_cast<const double*>(e), &edges, &faces,
                   &scribeFault);
        });
    }
    if (scribeFault != 0) {
        deleteEntity(edges);
        deleteEntity(faces);
        return 0;
    }
    int fault = 0;
    if (first) {
        int pos = 1, n = 1;
        gc_kernelCall([&] { GTTGLI(&edges, &pos, &n, first, &fault); });
    }
    // These tags are the kernel's lists; the edges named in them live on in the body.
    deleteEntity(edges);
    deleteEntity(faces);
    return fault == 0 ? 1 : 0;
}

// The edge's own piece of its curve as a new trimmed curve (in the curve's sense); null when the
// edge has no curve data.
gcCurve_w* trimmedCurveOf(gcEdge_w* edge) {
    gcCurve_w* curve = nullptr;
    double t0 = 0.0, t1 = 0.0;
    if (!edge->getCurveData(&curve, nullptr, nullptr, nullptr, &t0, &t1, nullptr, nullptr) || !curve)
        return nullptr;
    // The lower parameter goes first: an edge running from 5 to 2 gives the piece from 2 to 5.
    return gcTrimmedCurve_w::make(curve, t0 < t1 ? t0 : t1, t0 < t1 ? t1 : t0);
}

void listEdgesInCurveOrder(gcBody_w* body, int count, gcCurve_w** curves, gcEntityList_c* list) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    body->getEdges(&n, &edges);
    gcArrayKeeper_c keeper(edges);
    // A lone edge is listed unmatched. This also serves a joined chain, whose one edge need not
    // have the ends of any single curve.
    if (n == 1) {
        list->add(edges[0]);
        return;
    }
    std::vector<EdgeEntry> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        entries[static_cast<size_t>(i)].edge = edges[i];
        edges[i]->getEndPts(&entries[static_cast<size_t>(i)].start, &entries[static_cast<size_t>(i)].end);
    }
    for (int i = 0; i < count; ++i) {
        gcCurve_w* curve = curves[i];
        double range[2] = {};
        curve->getEndParams(range, nullptr);
        mgPoint_c mid, s, e;
        // A curve skipped here, or matched by no edge, adds nothing, so the list can be shorter
        // than count.
        if (!curve->getParamPnt(0.5 * (range[0] + range[1]), &mid, nullptr, nullptr, nullptr)) continue;
        curve->getEndPts(&s, &e);
        for (EdgeEntry& entry : entries) {
            if (!entry.edge) continue;
            const bool ends = (entry.start == s && entry.end == e) || (entry.start == e && entry.end == s);
            // The ends alone cannot tell apart two half circles between the same points; the
            // midpoint can.
            if (ends && entry.edge->isPointOn(mid, 0.0)) {
                list->add(entry.edge);
                // A used edge is out of the running, so a repeated curve cannot list it twice.
                entry.edge = nullptr;
                break;
            }
        }
    }
}
} // namespace

gcBody_w* gc_makeBodyFromCurves(int count, gcCurve_w** curves, int join, CDWordArray* ids,
                                gcEdge_w** firstEdge, int param18, gcEntityList_c* edgeList) {
    gcBody_w* body = gcBody_w::createMinBody();
    if (!body) return nullptr;
    if (count > 0 && !curves) {
        body->destroy(0);
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        if (!curves[i]) {
            body->destroy(0);
            return nullptr;
        }
    // Joined, the chain is scribed as one B-curve. The join replaces the curves it is given, so
    // it works on copies; the joined curve is the body's only through the scribe's own copy.
    gcCurve_w* joined = nullptr;
    if (join && count >= 2) {
        std::vector<gcCurve_w*> copies;
        for (int i = 0; i < count; ++i)
            if (gcCurve_w* c = curves[i]->copy()) copies.push_back(c);
        // If a copy or the join fails, joined stays null and the curves are scribed one by one
        // without an error.
        if (static_cast<int>(copies.size()) == count)
            joined = gc_joinCurvesToBcurve(count, copies.data(), 0, 0, 0, 0, nullptr, nullptr);
        for (gcCurve_w* c : copies)
            if (c != joined) c->destroy();
    }
    gcCurve_w** scribed = joined ? &joined : curves;
    const int nScribed = joined ? 1 : count;
    for (int i = 0; i < nScribed; ++i) {
        // With three separate curves and two ids, the third edge gets none. A joined chain uses
        // only the first id.
        const bool wantFirst = (ids && i < ids->GetSize()) || (i == 0 && firstEdge);
        int first = 0;
        if (!scribeCurve(body, scribed[i], param18, wantFirst ? &first : nullptr)) {
            if (joined) joined->destroy();
            body->destroy(0);
            return nullptr;
        }
        if (wantFirst) {
            gcEdge_w* edge = gc_wrap<gcEdge_w>(first);
            if (ids && i < ids->GetSize()) edge->assignId(ids->GetAt(i));
            // The pointer is valid only if a body comes back: a later curve that fails destroys
            // the body with this edge in it.
            if (i == 0 && firstEdge) *firstEdge = edge;
        }
    }
    if (joined) joined->destroy();
    if (edgeList && count > 0) listEdgesInCurveOrder(body, count, curves, edgeList);
    return body;
}

gcBody_w* gc_makeBodyFromEdges(int count, gcEdge_w** edges, int convert, int join, CDWordArray* ids,
                               int keepEllipses) {
    if (count <= 0 || !edges) return nullptr;
    std::vector<gcCurve_w*> made;
    for (int i = 0; i < count; ++i) {
        gcEdge_w* edge = edges[i];
        // Edges skipped here use up no id, since ids follow the curves made: for edges A, null, B
        // the second id goes to B.
        if (!edge) continue;
        gcCurve_w* own = edge->getCurve();
        if (!own) continue;
        gcCurve_w* curve = nullptr;
        const int type = edge->curveType();
        mgPoint_c es, ee;
        edge->getEndPts(&es, &ee);
        if (type == gcCurve_w::splineCurveType()) {
            mgPoint_c cs, ce;
            own->getEndPts(&cs, &ce);
            // An edge that covers its whole spline, in either sense, gets a plain copy; otherwise
            // only its own piece is cut out.
            curve = ((cs == es && ce == ee) || (cs == ee && ce == es)) ? own->copy()
                                                                        : trimmedCurveOf(edge);
        } else if (!convert && (type == gcCurve_w::lineType() || type == gcCurve_w::circleType() ||
                                (keepEllipses && type == gcCurve_w::ellipseType()))) {
            // Lines and circles come here when convert is 0, ellipses only with keepEllipses set
            // as well; other types become B-curves.
            curve = trimmedCurveOf(edge);
        } else {
            gcCurve_w* trimmed = trimmedCurveOf(edge);
            curve = trimmed ? trimmed->makeBsplineCurve(1.0, 0, 1, 1, 0, 0) : nullptr;
            // The conversion may hand back its input, which must then survive.
            if (curve != trimmed && trimmed) trimmed->destroy();
        }
        // The source body's own curve is never handed on.
        if (curve == own) curve = own->copy();
        if (curve) made.push_back(curve);
    }
    gcBody_w* body = made.empty() ? nullptr
                                  : gc_makeBodyFromCurves(static_cast<int>(made.size()), made.data(), join,
                                                          ids, nullptr, 0, nullptr);
    // Needed whether or not a body was made, since the scribe works on its own copies.
    for (gcCurve_w* c : made) c->destroy();
    if (!body) return nullptr;
    PK_ENTITY_t face = 0;
    const int b = body->tag();
    if (gc_kernelCall([&] { return PK_BODY_ask_first_face(b, &face); }) == 0 && face != 0) {
        int f = face, type = 0, surface = 0, state = 0, ifail = 0;
        gc_kernelCall([&] { CRFASU(&f, &type, &surface, &state, &ifail); });
    }
    return body;
}

void gc_trimBody(gcBody_w* body, int nEdges, gcTopEnt_w** edges, int nFaces, gcTopEnt_w** faces, int keep) {
    std::vector<PK_ENTITY_t> e, f;
    for (int i = 0; i < nEdges && edges; ++i) e.push_back(gc_tagOf(edges[i]));
    for (int i = 0; i < nFaces && faces; ++i) f.push_back(gc_tagOf(faces[i]));
    const int b = gc_tagOf(body);
    gc_kernelCall([&] {
        // An empty list goes as null, because data() of an empty vector need not be null. The
        // kernel's code is dropped, so a caller is not told of a failed trim.
        return PK_BODY_trim(b, nEdges, e.empty() ? nullptr : e.data(), nFaces, f.empty() ? nullptr : f.data(),
                            keep);
    });
}
