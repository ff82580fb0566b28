// Sheets of surfaces trimmed by loops of SP-curves, the path by which surfaces read from other
// systems become faces: the kernel's trimmed-sheet routine driven over a tolerance search, the
// loops rebuilt on a fresh copy of the surface for each further attempt, the precision pass over
// straight tolerant edges and the pass that turns ruled faces into B-surface faces.
#include "brep/gcSheetInternal.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include "geometry/gcCurve.h"
#include "geometry/gcSurface.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcMessageIds.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "kernel/gcSessionInternal.h"

#include <algorithm>
#include <vector>

namespace {
constexpr double kDefaultTolerance = 3e-8;
constexpr double kSecondTolerance = 1e-8;
constexpr int kAttempts = 20;
constexpr int kPrecisionPassEdges = 100;
constexpr double kPrecisionThreshold = 5e-9;
constexpr double kBsurfaceTolerance = 1e-6;
// This and the next code are set by make itself in the ifail and state fields that otherwise carry
// the kernel's answers, so both kinds reach the caller through the same recorded error codes.
constexpr int kCodeRebuildFailed = -60;
constexpr int kCodeAttemptsUsed = -70;
// The call passes a count of 3 along with this array, so the length here and nt in
// callTrimmedSheet have to change together.
constexpr int kTrimTokens[3] = {edsps::TRIM_SHEET_TOKEN_1, edsps::TRIM_SHEET_TOKEN_3, edsps::TRIM_SHEET_TOKEN_2};

utStatus_c sheetFailed() { return utStatus_c(gcMsgSheetFailed, utSeverityWarning); }

// Tag 0 stands for nothing to delete. A failed deletion is dropped silently, since this serves
// cleanup paths that have no way to report it.
void deleteTag(int tag) {
    if (tag == 0) return;
    int t = tag, ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// The collection stores its loop lists under another pointer type. The cast here undoes the one
// made when gc_rebuildTrimLoops adds a list, so entries have to be real gcEntList_w objects.
gcEntList_w* loopAt(const gcEntityList_c& loops, int i) { return reinterpret_cast<gcEntList_w*>(loops.getAt(i)); }

// The loops of a rebuild: every curve, the loop lists, the collection's entries, and the surface.
void deleteRebuild(gcSurface_w* surface, gcEntityList_c& loops) {
    // The order matters: the curve tags are read from a loop list before that list is destroyed,
    // and the surface goes last because the SP-curves are defined on it. A loop that was only
    // partly filled is handled too, which giveUp in gc_rebuildTrimLoops relies on.
    for (int i = 0; i < loops.count(); ++i) {
        gcEntList_w* loop = loopAt(loops, i);
        for (int j = 0; loop && j < loop->count(); ++j) deleteTag(gc_tagOf(loop->getAt(j)));
        if (loop) loop->destroy();
    }
    loops.removeAll();
    if (surface) deleteTag(surface->tag());
}

// The outcome has two parts: ifail tells whether the call itself worked, while state judges the
// sheet it made. A call with ifail 0 can therefore return a body together with a state that is not
// OK.
struct TrimCall {
    int body = 0, state = 0, ifail = 0;
};

TrimCall callTrimmedSheet(gcSurface_w* surface, int flag, const gcEntityList_c& loops, double tolerance, int option) {
    std::vector<int> lists;
    // The kernel gets the tags of the loop lists, not of the curves in them.
    for (int i = 0; i < loops.count(); ++i) lists.push_back(gc_tagOf(loopAt(loops, i)));
    TrimCall c;
    int surf = surface->tag(), n = int(lists.size()), opt = option, nt = 3, nfaces = 0;
    // Only the first tolerance varies during the search in make; this second one is the same for
    // each attempt.
    const double tol2 = kSecondTolerance;
    gc_kernelCall([&] {
        CRTSFA(&surf, &flag, &n, lists.data(), &tolerance, &tol2, &opt, &nt, kTrimTokens, &c.body, &nfaces, &c.state,
               &c.ifail);
    });
    return c;
}

// These are the states that another tolerance may cure. For other states make stops searching at
// once.
bool isToleranceState(int state) {
    return state == edsps::TRIM_STATE_TOLERANCE_TOO_LARGE || state == edsps::TRIM_STATE_TOLERANCE_TOO_SMALL ||
           state == edsps::TRIM_STATE_TOLERANCE_TOO_SMALL_2;
}

// Straight tolerant SP-curve edges whose precision can be reset.
void resetStraightEdgePrecision(gcSheet_w* sheet) {
    int n = 0;
    gcEdge_w** edges = nullptr;
    sheet->getEdges(&n, &edges);
    // Each edge has to pass a chain of tests, cheapest first, and a failed query just leaves that
    // edge as it is. Nothing is reported from here; make checks the whole sheet afterwards and
    // falls back to its backup if the check finds faults.
    for (int i = 0; i < n; ++i) {
        const int e = gc_tagOf(edges[i]);
        PK_EDGE_type_t type{};
        double precision = 0.0;
        if (gc_kernelCall([&] { return PK_EDGE_ask_type(e, &type); }) != 0 ||
            type.precision != edsps::EDGE_TYPE_TOLERANT)
            continue;
        // Written as a negated comparison so that a precision that is not a number is skipped as
        // well. An edge at exactly 5e-9 is also left alone.
        if (gc_kernelCall([&] { return PK_EDGE_ask_precision(e, &precision); }) != 0 ||
            !(precision > kPrecisionThreshold))
            continue;
        PK_ENTITY_t curve = 0;
        PK_CLASS_t cls = 0;
        if (gc_kernelCall([&] { return PK_EDGE_ask_geometry(e, 0, &curve, &cls, nullptr, nullptr, nullptr); }) != 0 ||
            cls != edsps::CLASS_SPCURVE)
            continue;
        PK_SPCURVE_sf_t sp{};
        if (gc_kernelCall([&] { return PK_SPCURVE_ask(curve, &sp); }) != 0) continue;
        PK_BCURVE_sf_t b{};
        if (gc_kernelCall([&] { return PK_BCURVE_ask(sp.curve, &b); }) != 0) continue;
        // The arrays can go at once because only the scalar fields degree and n_vertices are read
        // below.
        gc_kernelCall([&] {
            PK_MEMORY_free(b.vertex);
            PK_MEMORY_free(b.knot);
            PK_MEMORY_free(b.knot_mult);
            return 0;
        });
        // Degree 1 with two vertices is a single straight segment in the surface's parameter
        // space. A polyline of degree 1 with three vertices, for example, does not qualify.
        if (b.degree == 1 && b.n_vertices == 2) {
            int result = 0;
            gc_kernelCall([&] { return PK_EDGE_reset_precision(e, &result); });
        }
    }
    gc_MemoryFree(edges);
}

// The basis of a trimmed curve, else the curve.
gcCurve_w* basisOf(gcCurve_w* c) {
    // A trimmed curve that yields no basis falls through and is returned itself, so the result is
    // null only for a null argument.
    if (c && c->identity() == gcCurve_w::trimmedType()) {
        gcCurve_w* basis = gc_wrap<gcTrimmedCurve_w>(gc_tagOf(c))->getBaseCurve();
        if (basis) return basis;
    }
    return c;
}

// Whether a face on the surface is to become a B-surface face: an extrusion of a circle, or a
// revolution of a line, of a B-curve of degree 1 or of an open B-curve of two vertices. failed is
// set when the B-curve cannot be read.
bool isRuledToConvert(gcSurface_w* surface, bool& failed) {
    // failed is only ever raised here, not cleared, so the caller can pass one flag through all
    // the faces and look at it at the end.
    const int kind = surface->identity();
    gcCurve_w* profile = nullptr;
    if (kind == gcSurface_w::extruType()) {
        gc_wrap<gcExtruSurface_w>(surface->tag())->getData(&profile, nullptr, nullptr);
        // The profile may be wrapped in a trimmed curve, whose type would match none of the tests,
        // so they are made on the basis.
        profile = basisOf(profile);
        return profile && profile->identity() == gcCurve_w::circleType();
    }
    if (kind != gcSurface_w::revolvedType()) return false;
    gc_wrap<gcRevSurface_w>(surface->tag())->getData(&profile, nullptr, nullptr, nullptr, nullptr, nullptr);
    profile = basisOf(profile);
    if (profile == nullptr) return false;
    if (profile->identity() == gcCurve_w::lineType()) return true;
    if (profile->identity() != gcCurve_w::splineCurveType()) return false;
    PK_BCURVE_sf_t b{};
    const int t = profile->tag();
    if (gc_kernelCall([&] { return PK_BCURVE_ask(t, &b); }) != 0) {
        failed = true;
        return false;
    }
    gc_kernelCall([&] {
        PK_MEMORY_free(b.vertex);
        PK_MEMORY_free(b.knot);
        PK_MEMORY_free(b.knot_mult);
        return 0;
    });
    // A B-curve of degree 3 with two vertices counts only when it is neither periodic nor closed,
    // while degree 1 counts with any number of vertices.
    return b.degree == 1 || (b.n_vertices == 2 && b.periodic != edsps::PARAM_PERIODIC && !b.closed);
}

}  // namespace

// Returns 1 with the surface copy and the new loops appended to rebuilt, all of which the caller
// then owns and releases with deleteRebuild. On failure it returns 0, leaves *surfaceCopy null and
// adds nothing to rebuilt. The given surface and loops are only read, so the same source can serve
// many rebuilds.
int gc_rebuildTrimLoops(gcSurface_w* surface, gcEntityList_c& loops, gcSurface_w** surfaceCopy,
                        gcEntityList_c& rebuilt) {
    if (surfaceCopy) *surfaceCopy = nullptr;
    if (surface == nullptr || surfaceCopy == nullptr) return 0;
    int surf = surface->tag(), type = 0, sense = 1, ifail = 0;
    double point[3], dir[3], r1 = 0.0, r2 = 0.0;
    // Of the values read here only the sense is used, to decide whether the copy has to be
    // negated.
    gc_kernelCall([&] { OUTSUR(&surf, &type, point, dir, &r1, &r2, &sense, &ifail); });
    if (ifail != 0) return 0;
    int copy = 0;
    gc_kernelCall([&] { COPYEN(&surf, &copy, &ifail); });
    if (ifail != 0 || copy == 0) return 0;
    // Done before any SP-curve is made, so that the curves are created on the copy in its final
    // orientation.
    if (sense == 0) gc_kernelCall([&] { NEGENT(&copy, &ifail); });
    gcSurface_w* onCopy = gc_wrap<gcSurface_w>(copy);
    gcEntityList_c made;  // the new loop lists, handed over only when every curve was rebuilt
    auto giveUp = [&] {
        deleteRebuild(onCopy, made);
        return 0;
    };
    for (int i = 0; i < loops.count(); ++i) {
        gcEntList_w* loop = loopAt(loops, i);
        gcEntList_w* fresh = gcEntList_w::make();
        if (loop == nullptr || fresh == nullptr) return giveUp();
        // Added while still empty, so that giveUp also finds this list and the curves put into it
        // so far when a later curve fails.
        made.add(reinterpret_cast<gcTopEnt_w*>(fresh));
        for (int j = 0; j < loop->count(); ++j) {
            // The SP-curve of each trimming curve (the basis of a trimmed one), read as data and
            // made again on the copy. Its whole range is the piece, so the new SP-curve itself
            // is the loop's curve and nothing else is left to delete with the rebuild.
            gcCurve_w* curve = reinterpret_cast<gcCurve_w*>(loop->getAt(j));
            if (curve == nullptr) return giveUp();
            gcCurve_w* sp = curve;
            if (curve->identity() == gcCurve_w::trimmedType()) {
                mgPoint_c start, end;
                double t0 = 0.0, t1 = 0.0;
                sp = nullptr;
                // The end points and parameters are required by the call but not used; only the
                // basis curve matters here.
                if (!curve->getTrimmedCurveData(&sp, &start, &end, &t0, &t1) || sp == nullptr) return giveUp();
            }
            gcRealList_c ctrlValues, knotValues;
            int spTag = sp->tag(), dim = 0, order = 0, count = 0, periodic = 0;
            gc_kernelCall([&] { OUSPCU(&spTag, ctrlValues, &dim, &order, &count, knotValues, &periodic, &ifail); });
            if (ifail != 0) return giveUp();
            // The kernel call that makes the curve takes plain arrays, so the values are moved out
            // of the lists. The control values stay flat, with dim numbers for each of the count
            // vertices.
            std::vector<double> pts(size_t(ctrlValues.count())), knots(size_t(knotValues.count()));
            for (int k = 0; k < ctrlValues.count(); ++k) pts[size_t(k)] = ctrlValues.getAt(k);
            for (int k = 0; k < knotValues.count(); ++k) knots[size_t(k)] = knotValues.getAt(k);
            // The periodic property is always passed by address, but with a count of 0 for a curve
            // that is not periodic it has no effect.
            int nprops = periodic ? 1 : 0, prop = edsps::BCURVE_PERIODIC, nMade = 0;
            gcEntityList_c piece;
            gc_kernelCall([&] {
                CRSPCU(&copy, &dim, &order, &count, pts.data(), knots.data(), &nprops, &prop, &nMade, piece, &ifail);
            });
            if (ifail != 0 || piece.count() == 0) return giveUp();
            fresh->add(piece.getAt(0));
        }
    }
    // The entries change hands here: made is emptied without destroying the lists, which rebuilt
    // now refers to.
    for (int i = 0; i < made.count(); ++i) rebuilt.add(made.getAt(i));
    made.removeAll();
    *surfaceCopy = onCopy;
    return 1;
}

// Works on the sheet in place and keeps a backup copy, one of which is destroyed at the end. A
// return of 0 does not mean that faces were converted: a failed check or an unreadable surface
// puts the backup in *sheet and still returns 0. Other values are codes from reading the faces or
// from swapping a face's surface.
int gc_replaceRuledSurfacesByBsurfaces(gcSheet_w** sheet) {
    if (sheet == nullptr || *sheet == nullptr) return 0;
    gcSheet_w* body = *sheet;
    // Copied before the first change, because surfaces are exchanged face by face and a failure
    // halfway could not be undone otherwise.
    gcBody_w* backup = body->copy(gcCopyDropFaceIds, gcCopyAddRefs);
    if (backup == nullptr) return 0;
    int n = 0;
    PK_ENTITY_t* faces = nullptr;
    const int bodyTag = body->tag();
    int code = gc_kernelCall([&] { return PK_BODY_ask_faces(bodyTag, &n, &faces); });
    if (code != 0) {
        backup->destroy(0);
        return code;
    }
    bool failed = false, anyToConvert = false, restored = false;
    for (int i = 0; i < n && code == 0; ++i) {
        const int f = faces[i];
        PK_ENTITY_t surf = 0;
        if (gc_kernelCall([&] { return PK_FACE_ask_surf(f, &surf); }) != 0 || surf == 0) {
            // One failure condemns the whole result, even though the loop goes on: at the end the
            // backup replaces the body, including the faces that were converted.
            failed = true;
            continue;
        }
        gcSurface_w* surface = gc_wrap<gcSurface_w>(surf);
        if (!isRuledToConvert(surface, failed)) continue;
        anyToConvert = true;
        // The tolerances are restored once for the body, just before the first conversion, so a
        // sheet without such faces is not touched.
        if (!restored) {
            restored = true;
            if (body->restoreTolerances() == 1) {
                failed = true;
                continue;  // this face stays; the later ones are converted
            }
        }
        double uRange[2], vRange[2];
        int uForm[2] = {}, vForm[2] = {};
        PK_UVBOX_t faceBox{}, surfBox{};
        if (!surface->parameterization(uRange, vRange, uForm, vForm, nullptr, nullptr, nullptr, nullptr) ||
            gc_kernelCall([&] { return PK_FACE_find_uvbox(f, &faceBox); }) != 0 ||
            gc_kernelCall([&] { return PK_SURF_ask_uvbox(surf, &surfBox); }) != 0) {
            failed = true;
            continue;
        }
        // A periodic direction takes the surface's range, the other the face's.
        PK_UVBOX_t box = faceBox;
        // Entries 0 and 2 of the box are the u limits, 1 and 3 the v limits. With u periodic over
        // 0 to 6.28 and a face covering u 1 to 2, v 0 to 5, the box becomes u 0 to 6.28, v 0 to 5.
        if (uForm[0] == edsps::FORM_PERIODIC) box.param[0] = surfBox.param[0], box.param[2] = surfBox.param[2];
        if (vForm[0] == edsps::FORM_PERIODIC) box.param[1] = surfBox.param[1], box.param[3] = surfBox.param[3];
        PK_ENTITY_t bsurf = 0;
        // Not counted as a failure: the face still has its old surface, so the sheet stays whole
        // and the next face is tried.
        if (gc_kernelCall([&] { return PK_SURF_make_bsurf(surf, box, 0, 0, kBsurfaceTolerance, &bsurf); }) != 0)
            continue;
        // Read while the face still has its old surface, since the next step detaches it. The new
        // surface is attached with this same sense.
        const int sense = gc_wrap<gcFace_w>(f)->oppositeSense() ? 0 : 1;
        int ifail = 0, face = f;
        gc_kernelCall([&] { DETGEO(&face, &ifail); });
        if (ifail == 0) gc_kernelCall([&] { ATTGEO(&face, &bsurf, &sense, &ifail); });
        // Reached when either the detaching or the attaching failed. The new surface then belongs
        // to no face and is deleted, and the code ends the loop because the body may hold a face
        // without a surface.
        if (ifail != 0) {
            code = ifail;
            failed = true;
            deleteTag(bsurf);
        }
    }
    gc_kernelCall([&] { return PK_MEMORY_free(faces); });
    if (anyToConvert) {
        int nopts = 1, opt = edsps::SIMPLIFY_GEOMETRY, changed = 0, ifail = 0;
        gc_kernelCall([&] { SIMPEN(&bodyTag, &nopts, &opt, &changed, &ifail); });
        if (changed != 0) deleteTag(changed);
        int tolerable = 0;
        // A positive result rejects all the conversions together, not just the face at fault.
        if (body->igesCheck(0, tolerable) > 0) failed = true;
    }
    if (failed) {
        // The caller's old sheet pointer is dead after this, so it has to go on with *sheet.
        body->destroy(0);
        *sheet = gc_wrap<gcSheet_w>(backup->tag());
    } else {
        backup->destroy(0);
    }
    return code;
}

// Runs the tolerance search, records the error codes, then applies the precision pass and the
// B-surface pass to the sheet. A warning status does not imply a null *sheet: a sheet with a state
// that is not OK, or one whose later passes failed, is still handed over, so the caller has to
// look at both.
utStatus_c gcSheet_w::make(gcSurface_w* surface, gcEntityList_c& loops, gcSheet_w** sheet, int flag,
                           double tolerance, int retry, int skipPrecision) {
    if (sheet) *sheet = nullptr;
    if (surface == nullptr || sheet == nullptr) return sheetFailed();
    double tol = tolerance > 0.0 ? tolerance : kDefaultTolerance;
    const int option = retry ? edsps::TRIM_SHEET_RETRYING : edsps::TRIM_SHEET_SINGLE_TRY;
    gcInterfaceParameterScope_c trimming(edsps::INTP_PARAM_12, 1);
    const int attempts = retry ? kAttempts : 1;

    // With retries, the loops are rebuilt once on a copy of the surface: the source of the later
    // attempts.
    gcSurface_w* keptSurface = nullptr;
    gcEntityList_c keptLoops;
    // When this rebuild fails, rebuilt stays false and the search ends after the first attempt, as
    // there is no source for another one.
    const bool rebuilt = retry && gc_rebuildTrimLoops(surface, loops, &keptSurface, keptLoops);

    TrimCall last;
    double smallestTooLarge = 1e32, largestTooSmall = 1e-8;
    bool sawTooLarge = false;
    int used = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        ++used;
        if (attempt == 0 || !retry) {
            // The first attempt uses the caller's own surface and loops, which are not deleted
            // here; later attempts work on throwaway copies.
            last = callTrimmedSheet(surface, flag, loops, tol, option);
        } else {
            gcSurface_w* copy = nullptr;
            gcEntityList_c fresh;
            if (!gc_rebuildTrimLoops(keptSurface, keptLoops, &copy, fresh)) {
                // The state of the previous attempt is kept, so a tolerance state and this code
                // are both recorded below. That attempt's body has already been deleted, hence the
                // 0.
                last.ifail = kCodeRebuildFailed;
                last.body = 0;
                break;
            }
            last = callTrimmedSheet(copy, flag, fresh, tol, option);
            // The sheet holds copies of what it was made from: this attempt's loops and surface go.
            deleteRebuild(copy, fresh);
        }
        if (last.state == edsps::TRIM_STATE_OK_2) last.state = edsps::TRIM_STATE_OK;
        if (!retry || !rebuilt || last.ifail != 0 || !isToleranceState(last.state)) break;
        if (attempt + 1 == attempts) break;  // the last attempt's sheet is kept for the caller
        int body = last.body, ifail = 0;
        // A rejected sheet is deleted before the next attempt. If that fails the search stops, and
        // last.body still names the sheet for the handover below.
        gc_kernelCall([&] { DELENT(&body, &ifail); });
        if (ifail != 0) break;
        last.body = 0;
        if (last.state == edsps::TRIM_STATE_TOLERANCE_TOO_LARGE) {
            smallestTooLarge = std::min(smallestTooLarge, tol);
            sawTooLarge = true;
        } else {
            largestTooSmall = std::max(largestTooSmall, tol);
        }
        // Doubles until some tolerance proves too large, then bisects between the bounds. With
        // 3e-8 and 6e-8 too small and 1.2e-7 too large, the next is 9e-8. If 3e-8 is too large at
        // once, the lower bound of 1e-8 gives 2e-8.
        tol = sawTooLarge ? 0.5 * (smallestTooLarge + largestTooSmall) : 2.0 * tol;
    }
    if (rebuilt) deleteRebuild(keptSurface, keptLoops);
    // Replaces the kernel's state when all 20 attempts ended in a tolerance state; the last sheet
    // is still passed on with the failure.
    if (used == attempts && retry && rebuilt && isToleranceState(last.state)) last.state = kCodeAttemptsUsed;

    int recorded = 0;
    // The state comes first and ifail second, numbered without gaps, so a lone ifail gets index 0.
    // The count is written only when there is something to report.
    if (last.state != edsps::TRIM_STATE_OK && last.state != 0) gcBody_w::setIgesErrorCode(recorded++, last.state);
    if (last.ifail != 0) gcBody_w::setIgesErrorCode(recorded++, last.ifail);
    if (recorded > 0) gcBody_w::setIgesErrorCount(recorded);
    if (last.ifail != 0) return sheetFailed();
    if (last.state != edsps::TRIM_STATE_OK) {
        PK_LOGICAL_t is = 0;
        const int body = last.body;
        // The tag is wrapped only if the kernel confirms that it is still an entity.
        if (body != 0 && gc_kernelCall([&] { return PK_ENTITY_is(body, &is); }) == 0 && is)
            *sheet = gc_wrap<gcSheet_w>(body);
        return sheetFailed();
    }

    gcSheet_w* result = gc_wrap<gcSheet_w>(last.body);
    *sheet = result;
    if (!skipPrecision) {
        int nEdges = 0;
        gcEdge_w** edges = nullptr;
        result->getEdges(&nEdges, &edges);
        // Only the number of edges is needed here; the pass fetches its own array.
        gc_MemoryFree(edges);
        if (nEdges <= kPrecisionPassEdges) {
            gcBody_w* backup = result->copy(gcCopyDropFaceIds, gcCopyAddRefs);
            if (backup == nullptr) return sheetFailed();
            resetStraightEdgePrecision(result);
            int tolerable = 0;
            // If resetting the precisions broke the sheet, the untouched copy takes its place, and
            // *sheet has to follow because the first sheet is destroyed.
            if (result->igesCheck(0, tolerable) > 0) {
                result->destroy(0);
                result = gc_wrap<gcSheet_w>(backup->tag());
                *sheet = result;
            } else {
                backup->destroy(0);
            }
        }
    }
    // This may exchange the sheet behind *sheet, so result must not be used after it.
    if (gc_replaceRuledSurfacesByBsurfaces(sheet) != 0) return sheetFailed();
    return utStatus_c();
}
