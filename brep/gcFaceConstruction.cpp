// New geometry and bodies made from a face, and changes to it in place: seam merging, surface
// fitting, loop removal, a sheet somewhat larger than the face, a sheet extending a planar,
// cylindrical or conical face over a box, edge matching against a body, and face-face curves.
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcKernelTags.h"
#include "brep/gcSheet.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKeeper.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgBBox.h"
#include "mathgeom/mgIntersect.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr double kWidenFraction = 0.01;  // makeBiggerSheet widens by 1 % of the range
constexpr double kNoRoom = 1e-11;

// Widens [a, b] against the surface range [lo, hi] (Algorithms of makeBiggerSheet).
void widenRange(double& a, double& b, double lo, double hi, bool wraps) {
    if (wraps) mg_PutParamInRange(&a, hi, &b);
    const double len = b - a;
    double d = kWidenFraction * len;
    const double room = (hi - lo - len) * 0.5;
    if (d > room) d = room;
    if (d < kNoRoom) return;
    const double oldA = a, oldB = b;
    a = oldA - d;
    if (a < lo) a = (lo + oldA) * 0.5;
    const double upper = (wraps && oldB > hi) ? hi + (hi - lo) : hi;
    b = oldB + d;
    if (b > upper) b = (upper + oldB) * 0.5;
}

void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

int firstTag(int list) {
    if (list == 0) return 0;
    int n = 0, ifail = 0, tag = 0;
    gc_kernelCall([&] { COLIST(&list, &n, &ifail); });
    if (ifail != 0 || n <= 0) return 0;
    const int pos = 1, one = 1;
    gc_kernelCall([&] { GTTGLI(&list, &pos, &one, &tag, &ifail); });
    return ifail == 0 ? tag : 0;
}

void deleteList(int list) {
    if (list == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELIST(&list, &ifail); });
}

// The planar case of createSheetByExtending: a disc of diameter L on a plane through the
// projection of the face box's centre. Returns the face; the minimum body holding it goes
// to body.
int extendPlane(gcFace_w* face, gcSurface_w* copy, double L, int& body) {
    mgBBox_c box;
    if (!face->getBBox(&box)) return 0;
    int faceTag = gc_tagOf(face), surf = 0, sense = 0, ifail = 0;
    gc_kernelCall([&] { IDSOFF(&faceTag, &surf, &sense, &ifail); });
    if (ifail != 0) return 0;
    gcPlane_w* plane = static_cast<gcPlane_w*>(copy);
    const mgPoint_c R = plane->rootPoint();
    const mgUnitVector_c n = plane->normal();
    const mgPoint_c c = box.center();
    const mgPoint_c P = c + ((R - c) % n) * n;
    const double at[3] = {P.x, P.y, P.z}, nrm[3] = {n.x(), n.y(), n.z()};
    int newPlane = 0;
    gc_kernelCall([&] { CRPLSU(at, nrm, &newPlane, &ifail); });
    if (ifail != 0) return 0;
    const double axis[3] = {sense == 1 ? -n.x() : n.x(), sense == 1 ? -n.y() : n.y(), sense == 1 ? -n.z() : n.z()};
    const double radius = L * 0.5;
    int circle = 0;
    gc_kernelCall([&] { CRCICU(at, axis, &radius, &circle, &ifail); });
    if (ifail != 0) {
        deleteEntity(newPlane);
        return 0;
    }
    mgPoint_c s, e;
    gc_wrap<gcCurve_w>(circle)->getEndPts(&s, &e);
    const double origin[3] = {0.0, 0.0, 0.0};
    gc_kernelCall([&] { CRMINO(origin, &body, &ifail); });
    int result = 0;
    if (ifail == 0) {
        int edges = 0, faces = 0;
        gc_kernelCall([&] { SCRIBE(&body, &circle, s, e, &edges, &faces, &ifail); });
        int disc = ifail == 0 ? firstTag(faces) : 0;
        deleteList(edges);
        deleteList(faces);
        if (disc != 0) {
            // The scribed loop runs about the face's outward normal, so the disc already faces
            // the same way; the plane through P replaces the fitted one, keeping that side.
            const int keepSide = 1;
            PK_ENTITY_t fitted = 0;
            gc_kernelCall([&] { return PK_FACE_ask_surf(disc, &fitted); });
            gc_kernelCall([&] { DETGEO(&disc, &ifail); });
            if (ifail == 0) gc_kernelCall([&] { ATTGEO(&disc, &newPlane, &keepSide, &ifail); });
            if (ifail == 0) {
                deleteEntity(fitted);  // the plane the scribe fitted, now used by no face
                // The disc faces the way the face does.
                if (gc_wrap<gcFace_w>(disc)->normal() % face->normal() < 0.0)
                    gc_kernelCall([&] { NEGENT(&body, &ifail); });
                if (ifail == 0) result = disc;
            }
        }
    }
    deleteEntity(circle);
    if (result == 0) deleteEntity(newPlane);  // attached, it goes with its body
    return result;
}

// The cylindrical and conical case: the profile segment spun a full turn about the axis.
// Returns the face; the spun wire body goes to body.
int extendRevolved(gcSurface_w* copy, double L, int& body) {
    int surf = gc_tagOf(copy), type = 0, ownSense = 0, ifail = 0;
    double O[3] = {0, 0, 0}, dir[3] = {0, 0, 0}, r = 0.0, h = 0.0;
    gc_kernelCall([&] { OUTSUR(&surf, &type, O, dir, &r, &h, &ownSense, &ifail); });
    if (ifail != 0) return 0;
    if (type == gcSurface_w::cylinderType()) h = 0.0;
    const mgPoint_c o(O);
    const mgUnitVector_c a(dir[0], dir[1], dir[2]);
    mgPoint_c g = o - L * a;
    const mgPoint_c e = o + L * a;
    if (std::sin(h) != 0.0 && r / std::tan(h) < L) g = o - (r / std::tan(h)) * a;  // from the apex
    const double rg = r - std::tan(h) * (o - g).len(), re = r + std::tan(h) * (o - e).len();
    const mgUnitVector_c q = a.x() != 0.0 ? mgUnitVector_c(-a.y(), a.x(), 0.0) : mgUnitVector_c(1.0, 0.0, 0.0);
    const mgPoint_c C = g + rg * q, D = e + re * q;
    const mgUnitVector_c along(D - C);
    const double cp[3] = {C.x, C.y, C.z}, dp[3] = {D.x, D.y, D.z}, ad[3] = {along.x(), along.y(), along.z()};
    int line = 0;
    gc_kernelCall([&] { CRLICU(cp, ad, &line, &ifail); });
    if (ifail != 0) return 0;
    double t0 = 0.0, t1 = 0.0;
    int f0 = 0, f1 = 0;
    gc_kernelCall([&] { ENPAPC(&line, cp, &t0, &f0); });
    gc_kernelCall([&] { ENPAPC(&line, dp, &t1, &f1); });
    int trimmed = 0;
    if (f0 == 0 && f1 == 0) gc_kernelCall([&] { CRTRCU(&line, &t0, &t1, &trimmed, &ifail); });
    deleteEntity(line);
    if (trimmed == 0 || ifail != 0) return 0;
    const int noBounds = 0;
    gc_kernelCall([&] { CRBYGE(&trimmed, &noBounds, nullptr, nullptr, &body, &ifail); });
    if (ifail != 0) {
        deleteEntity(trimmed);
        body = 0;
        return 0;
    }
    const double angle = -2.0 * M_PI;
    int lateral = 0, source = 0, count = 0, state = 0;
    gc_kernelCall([&] { SWIENT(&body, O, dir, &angle, &lateral, &source, &count, &state, &ifail); });
    int result = (ifail == 0 && state == edsps::SWEEP_OK && count == 1) ? firstTag(lateral) : 0;
    deleteList(lateral);
    deleteList(source);
    return result;
}

} // namespace

int gcFace_w::eraseSeams() {
    int face = tag(), ifail = 0;
    gc_kernelCall([&] { MERGEN(&face, &ifail); });
    return ifail == 0 ? 1 : 0;
}

int gcFace_w::fitSurface() {
    int result = 0;
    if (gc_kernelCall([&] { return PK_FACE_attach_surf_fitting(tag(), 0, &result); }) != 0) return 0;
    return result == edsps::FIT_SURF_FAILED ? 0 : 1;
}

gcFace_w* gcFace_w::creatAcopy_without_loops(gcEntityList_c& loops) {
    PK_ENTITY_t body = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_body(tag(), &body); }) != 0 || body == 0) return nullptr;
    int list = loops.getTag(), ifail = 0;
    gc_kernelCall([&] { DEHOSH(&body, &list, &ifail); });
    if (ifail != 0) return nullptr;
    return gc_wrap<gcBody_w>(body)->getFirstFace();
}

gcSheet_w* gcFace_w::makeBiggerSheet() {
    PK_UVBOX_t box{};
    if (gc_kernelCall([&] { return PK_FACE_find_uvbox(tag(), &box); }) != 0) return nullptr;
    gcSurface_w* surface = getSurface();
    if (surface == nullptr) return nullptr;
    PK_PARAM_sf_t params[2] = {};
    if (gc_kernelCall([&] { return PK_SURF_ask_params(gc_tagOf(surface), params); }) != 0) return nullptr;
    widenRange(box.param[0], box.param[2], params[0].range[0], params[0].range[1],
               params[0].periodic != edsps::PARAM_NOT_PERIODIC);
    if (surface->identity() != edsps::CLASS_TORUS)
        widenRange(box.param[1], box.param[3], params[1].range[0], params[1].range[1],
                   params[1].periodic != edsps::PARAM_NOT_PERIODIC);
    PK_ENTITY_t sheet = 0;
    if (gc_kernelCall([&] { return PK_SURF_make_sheet_body(gc_tagOf(surface), box, &sheet); }) != 0) return nullptr;
    return gc_wrap<gcSheet_w>(sheet);
}

gcBody_w* gcFace_w::createSheetByExtending(double* box) {
    if (box == nullptr) return nullptr;
    const double L = (mgPoint_c(box[3], box[4], box[5]) - mgPoint_c(box[0], box[1], box[2])).len();
    gcSurface_w* surface = getSurface();
    if (surface == nullptr || !(L > 0.0)) return nullptr;
    const int kind = surface->identity();
    if (kind != gcSurface_w::planeType() && kind != gcSurface_w::cylinderType() && kind != gcSurface_w::coneType())
        return nullptr;
    gcSurface_w* copy = surface->copy();
    if (copy == nullptr) return nullptr;
    int holder = 0;  // the minimum body or spun wire that holds the face found
    int found = kind == gcSurface_w::planeType() ? extendPlane(this, copy, L, holder) : extendRevolved(copy, L, holder);
    int sheet = 0;
    if (found != 0) {
        int ifail = 0;
        const int one = 1;
        gc_kernelCall([&] { CRSHFA(&one, &found, &sheet, &ifail); });
        if (ifail != 0) sheet = 0;
    }
    // The intermediate entities are not the caller's: they go.
    deleteEntity(holder);
    deleteEntity(gc_tagOf(copy));
    return gc_wrap<gcBody_w>(sheet);
}

void gcFace_w::getMatchedEdges(gcBody_w* body, suPtrArray& faceEdges, suPtrArray& bodyEdges, suPtrArray& codes) {
    if (body == nullptr) return;
    int nf = 0;
    gcEdge_w** own = nullptr;
    getEdges(&nf, &own);
    gcArrayKeeper_c ownKeeper(own);
    if (nf == 0 || own == nullptr) return;
    int nb = 0;
    gcEdge_w** all = nullptr;
    body->getEdges(&nb, &all);
    gcArrayKeeper_c allKeeper(all);
    for (int i = 0; i < nf; ++i)
        for (int j = 0; j < nb && all != nullptr; ++j) {
            int r = own[i]->isMatched(all[j]);
            if (r == 0) continue;
            faceEdges.Add(own[i]);
            bodyEdges.Add(all[j]);
            codes.Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(r)));
        }
}

// The pieces of the iso-parameter curve of the face's surface at value (direction 13715:
// constant u, 13716: constant v) that lie on the face, each as a new wire body in order along
// the curve; their number.
static int isoWires(gcFace_w* face, gcSurface_w* surface, int direction, double value, const double* across,
                    suPtrArray* wires) {
    int surf = gc_tagOf(surface), curve = 0, ifail = 0;
    gc_kernelCall([&] { CRCPCU(&surf, &direction, &value, &curve, &ifail); });
    if (ifail != 0 || curve == 0) return 0;
    // The curve between the face's limits across it, widened a little.
    const double lo = across[0] - 1.1e-8, hi = across[1] + 1.1e-8;
    mgPoint_c a, b;
    const bool constantU = direction == edsps::ISO_CONSTANT_U;
    surface->evaluatePoint(constantU ? value : lo, constantU ? lo : value, &a);
    surface->evaluatePoint(constantU ? value : hi, constantU ? hi : value, &b);
    double ta = 0.0, tb = 0.0;
    int fa = 0, fb = 0;
    gc_kernelCall([&] { ENPAPC(&curve, a, &ta, &fa); });
    gc_kernelCall([&] { ENPAPC(&curve, b, &tb, &fb); });
    int made = 0;
    if (fa == 0 && fb == 0) {
        gcRealList_c params;
        int n = 0, faceTag = gc_tagOf(face);
        int* list = static_cast<int*>(params);
        const bool whole = (a - b).len() < 1e-6;  // a closed curve round the face: all of it
        gc_kernelCall([&] {
            INCUFA(&curve, whole ? nullptr : (const double*)a, whole ? nullptr : (const double*)b, &faceTag, nullptr,
                   list, nullptr, nullptr, nullptr, &n, &ifail);
        });
        std::vector<double> cuts;
        if (whole) {
            double range[2] = {0.0, 0.0};
            int ends[2] = {0, 0}, props = 0, nprops = 0;
            gc_kernelCall([&] { ENCUPA(&curve, range, ends, &props, &nprops, &ifail); });
            if (props != 0) gc_kernelCall([&] { DELIST(&props, &ifail); });
            ta = range[0], tb = range[1];
        } else if (tb < ta) {
            std::swap(ta, tb);
        }
        cuts.push_back(ta);
        for (int i = 0; i < params.count(); ++i) cuts.push_back(params.getAt(i));
        cuts.push_back(tb);
        std::sort(cuts.begin(), cuts.end());
        for (size_t i = 0; i + 1 < cuts.size(); ++i) {
            const double t0 = cuts[i], t1 = cuts[i + 1];
            if (t1 - t0 <= 1e-9) continue;
            mgPoint_c mid;
            gc_wrap<gcCurve_w>(curve)->getParamPnt(0.5 * (t0 + t1), &mid, nullptr, nullptr, nullptr);
            if (face->isPointOn(mid) != 1) continue;  // a stretch off the face
            int trimmed = 0, wire = 0;
            gc_kernelCall([&] { CRTRCU(&curve, &t0, &t1, &trimmed, &ifail); });
            if (ifail != 0 || trimmed == 0) continue;
            const int noBounds = 0;
            gc_kernelCall([&] { CRBYGE(&trimmed, &noBounds, nullptr, nullptr, &wire, &ifail); });
            if (ifail != 0 || wire == 0) {
                deleteEntity(trimmed);
                continue;
            }
            wires->Add(gc_wrap<gcBody_w>(wire));
            ++made;
        }
    }
    deleteEntity(curve);
    return made;
}

int gcFace_w::makeMeshLines(int nu, int nv, suPtrArray*, suPtrArray* wires) {
    if (wires == nullptr || nu < 0 || nv < 0) return 0;
    gcSurface_w* surface = getSurface();
    if (surface == nullptr) return 0;
    double uRange[2] = {0, 0}, vRange[2] = {0, 0};
    int uForm[2] = {0, 0}, vForm[2] = {0, 0};
    if (!surface->parameterization(uRange, vRange, uForm, vForm, nullptr, nullptr, nullptr, nullptr)) return 0;
    double u[2] = {0, 0}, v[2] = {0, 0};
    int face = tag(), ifail = 0;
    gc_kernelCall([&] { ENPBEN(&face, u, v, &ifail); });
    if (ifail != 0) return 0;
    double su = (u[1] - u[0]) / (nu + 1), sv = (v[1] - v[0]) / (nv + 1);
    if (uForm[0] == edsps::FORM_PERIODIC) nu += 2, su = (u[1] - u[0]) / nu;
    if (vForm[0] == edsps::FORM_PERIODIC) nv += 2, sv = (v[1] - v[0]) / nv;
    // Lines strictly inside the face's range: a position at its end lies on no face.
    for (int i = 1; i <= nu; ++i) {
        const double at = u[0] + i * su;
        if (at > u[0] && at < u[1]) isoWires(this, surface, edsps::ISO_CONSTANT_U, at, v, wires);
    }
    for (int j = 1; j <= nv; ++j) {
        const double at = v[0] + j * sv;
        if (at > v[0] && at < v[1]) isoWires(this, surface, edsps::ISO_CONSTANT_V, at, u, wires);
    }
    return 1;
}

int gcFace_w::faceXface(gcFace_w* other, gcEntityList_c& curves, int toBspline) {
    if (other == nullptr) return 0;
    int a = tag(), b = gc_tagOf(other), list = 0, count = 0, faces = 0, ifail = 0;
    gc_kernelCall([&] { INFAFA(&a, &b, &list, &count, &faces, &ifail); });
    deleteList(faces);
    if (ifail != 0 || count <= 0) {
        deleteList(list);
        return 0;
    }
    std::vector<int> made(count, 0);
    const int pos = 1;
    gc_kernelCall([&] { GTTGLI(&list, &pos, &count, made.data(), &ifail); });
    deleteList(list);
    if (ifail != 0) return 0;
    for (int c : made) {
        if (c == 0) continue;
        gcCurve_w* curve = gc_wrap<gcCurve_w>(c);
        if (toBspline) {
            // Lines and circles stay as they are; everything else becomes a B-curve.
            gcCurve_w* converted = curve->makeBsplineCurve(1.0, 0, 1, 1, 0, 0);
            if (converted != nullptr && converted != curve) {
                curve->destroy();
                curve = converted;
            }
        }
        curves.add(gc_wrap<gcTopEnt_w>(curve->tag()));
    }
    return curves.count() > 0 ? 1 : 0;
}
