// Ray hits and picking on a body: the faces, edges, silhouette curves and vertices a ray
// meets, filtered by the body's visibility marks; the first face hit with its normal.
#include "brep/gcBody.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcKernelTags.h"
#include "brep/gcVertex.h"
#include "geometry/gcSurface.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcKernelLock.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/uoSelectType.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <vector>

namespace {

// Half size of the working cube about the origin; rays start where they enter it.
constexpr double kWorkingHalfSize = 499.9;

// The ray's start clipped to the working cube: the point itself when inside, else where the
// ray enters (slab method). 0 when the ray misses the cube.
int clipRayToWorkingCube(const mgPoint_c& point, const mgUnitVector_c& dir, mgPoint_c& clipped) {
    const double p[3] = {point.x, point.y, point.z};
    const double d[3] = {dir.x(), dir.y(), dir.z()};
    bool inside = true;
    for (int i = 0; i < 3; ++i) inside = inside && std::fabs(p[i]) <= kWorkingHalfSize;
    if (inside) {
        clipped = point;
        return 1;
    }
    // Starting at 0 rejects a cube that lies behind the point: from x = 600 along +x the slab is
    // left at -100.1, which is less than tEnter.
    double tEnter = 0.0, tLeave = 1e300;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of planes, the ray is either outside for good or not limited by
        // them; dividing by d would give no usable parameter.
        if (std::fabs(d[i]) < 1e-300) {
            if (std::fabs(p[i]) > kWorkingHalfSize) return 0;
            continue;
        }
        double t0 = (-kWorkingHalfSize - p[i]) / d[i], t1 = (kWorkingHalfSize - p[i]) / d[i];
        // A negative direction meets the upper plane first. From x = 600 along -x the values
        // 1099.9 and 100.1 are swapped, so the ray enters after 100.1, at x = 499.9.
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tLeave = std::min(tLeave, t1);
    }
    if (tEnter > tLeave) return 0;
    clipped = mgPoint_c(p[0] + tEnter * d[0], p[1] + tEnter * d[1], p[2] + tEnter * d[2]);
    return 1;
}

// A null definition or a failed query counts as not marked, so the entity is treated as visible.
int hasAttrib(int entity, gcAttribDef_w* def) {
    if (def == nullptr) return 0;
    PK_ENTITY_t first = 0;
    if (gc_kernelCall([&] { return PK_ENTITY_ask_first_attrib(entity, gc_tagOf(def), &first); }) != 0) return 0;
    return first != 0 ? 1 : 0;
}

int isInvisibleFace(int face) { return hasAttrib(face, gcPointerAttrib_w::invisibleFace_ad); }

int entityClass(int tag) {
    PK_CLASS_t cls = 0;
    if (gc_kernelCall([&] { return PK_ENTITY_ask_class(tag, &cls); }) != 0) return 0;
    return cls;
}

// Faces at a vertex.
std::vector<int> facesAtVertex(int vertex) { return gc_askTags(PK_VERTEX_ask_faces, vertex); }

// 1 when every face of the list is invisible and there is at least one.
int allInvisible(const std::vector<int>& faces) {
    // An edge or vertex without faces, as on a wire, must not count as hidden; the loop alone
    // would return 1 for it.
    if (faces.empty()) return 0;
    for (int f : faces)
        if (!isInvisibleFace(f)) return 0;
    return 1;
}

int anyInvisible(const std::vector<int>& faces) {
    for (int f : faces)
        if (isInvisibleFace(f)) return 1;
    return 0;
}

// Kernel hits of one kind: the entities and their hit points (three reals each).
struct KindHits {
    // The point of entities[i] starts at points[3 * i].
    std::vector<int> entities;
    std::vector<double> points;
};

void deleteEntity(int tag) {
    if (tag == 0) return;
    int ifail = 0;
    gc_kernelCall([&] { DELENT(&tag, &ifail); });
}

// The kernel's preparation before edge and silhouette picks: option 24 with (radius / 2, 0, 0)
// rendered on a throw-away minimum body.
void preparePick(double pickRadius) {
    const double origin[3] = {0.0, 0.0, 0.0};
    int minBody = 0, ifail = 0;
    gc_kernelCall([&] { CRMINO(origin, &minBody, &ifail); });
    // Without the minimum body there is nothing to render, so the preparation is skipped and the
    // pick still runs.
    if (ifail != 0 || minBody == 0) return;
    int chords = 0;
    const int realType = edsps::LIST_TYPE_REAL;
    gc_kernelCall([&] { CRLIST(&realType, &chords, &ifail); });
    if (ifail == 0) {
        // A pick radius of 0.01 gives the option the values (0.005, 0, 0).
        const double values[3] = {pickRadius * 0.5, 0.0, 0.0};
        const int pos = 0, three = 3;
        gc_kernelCall([&] { PTRLLI(&chords, &pos, &three, values, &ifail); });
        const int nopts = 1, opts[1] = {edsps::RROPT_CURVE_CHORD}, data[1] = {chords}, noTransform = 0;
        gc_kernelCall([&] { RRVIND(&nopts, opts, data, &minBody, &noTransform, &ifail); });
        // The list and the body are deleted whether or not the render call succeeded, so no pick
        // leaves them in the session.
        gc_kernelCall([&] { DELIST(&chords, &ifail); });
    }
    deleteEntity(minBody);
}

// The hits a kernel query handed back as a tag list and a point list (read only when `read`),
// both lists then deleted; none when the points fall short of the entities.
KindHits takeHits(bool read, int entityList, int pointList) {
    KindHits out;
    if (read) {
        out.entities = gc_listTags(entityList);
        out.points = gc_listReals(pointList);
        // Callers index three reals per entity: two entities need six, and with fewer they would
        // read past the end.
        if (out.points.size() < 3 * out.entities.size()) out.entities.clear(), out.points.clear();
    }
    int ifail = 0;
    // Tag 0 means that the kernel made no list. Lists are deleted even if they were not read.
    for (int l : {entityList, pointList})
        if (l != 0) gc_kernelCall([&] { DELIST(&l, &ifail); });
    return out;
}

KindHits pick(int body, const double* ray, double pickRadius, int entityType) {
    // The tags start at 0 so that after a failed pick takeHits does not delete lists that were
    // never made.
    int count = 0, entities = 0, points = 0, ifail = 0;
    const int method = edsps::PICK_METHOD_DISTANCE;
    gc_kernelCall([&] { PICKEN(&body, ray, &pickRadius, &method, &entityType, &count, &entities, &points, &ifail); });
    return takeHits(ifail == 0, entities, points);
}

} // namespace

// Collects the hits of each selected kind, turns them into depths along the ray and applies the
// body's visibility marks. Hits are appended to the list, and depths[i] belongs to the i-th one
// this call adds. The caller must delete[] depths. Entries are grouped by kind, not sorted by
// depth across kinds.
int gcBody_w::getRayHits(const mgPoint_c* start, const mgUnitVector_c* direction, double pickRadius,
                         const uoSelectType_e& selection, gcEntityList_c* hits, double*& depths,
                         mgPoint_c* firstHit) const {
    // Set before any early return, so the caller may delete[] the pointer whatever the outcome.
    depths = nullptr;
    if (start == nullptr || direction == nullptr || hits == nullptr || isNull()) return 0;
    mgPoint_c clipped;
    if (!clipRayToWorkingCube(*start, *direction, clipped)) return 0;

    int line = 0, ifail = 0;
    const double p0[3] = {clipped.x, clipped.y, clipped.z};
    const double dir[3] = {direction->x(), direction->y(), direction->z()};
    // The line is needed to turn hit points into parameters, so it must live until every kind has
    // been through params.
    gc_kernelCall([&] { CRLICU(p0, dir, &line, &ifail); });
    if (ifail != 0 || line == 0) return 0;
    // Line parameters count from the clipped start; depths from the caller's start.
    const double offset = (*start - clipped) % *direction;
    const double ray[6] = {p0[0], p0[1], p0[2], dir[0], dir[1], dir[2]};
    const int body = tag();

    KindHits faces, edges, silhouettes, vertices;
    if ((selection & uo_GenSelFACES) || (selection & uo_GenSelREFSURFACES)) {
        int n = 0, pointList = 0, faceList = 0;
        // 0 asks for all faces along the ray, where getFirstRayHit passes 1 to get the first only.
        const int all = 0;
        gc_kernelCall([&] { RAYFIR(&body, ray, &all, &n, &pointList, &faceList, &ifail); });
        faces = takeHits(ifail == 0 && n > 0, faceList, pointList);
    }
    if (selection & uo_GenSelEDGES) {
        preparePick(pickRadius);
        edges = pick(body, ray, pickRadius, edsps::PICK_EDGES);
    }
    if (selection & uo_GenSelSILHOUETTES) {
        preparePick(pickRadius);
        silhouettes = pick(body, ray, pickRadius, edsps::PICK_CURVES);
    }
    if (selection & uo_GenSelVERTICES) vertices = pick(body, ray, pickRadius, edsps::PICK_VERTICES);

    // Line parameter of every hit point; the first point of each kind that hit goes to
    // firstHit, so the value left there is that of the last kind (faces .. vertices) hit.
    auto params = [&](const KindHits& k) {
        std::vector<double> out;
        for (size_t i = 0; i < k.entities.size(); ++i) {
            double t = 0.0;
            int fault = 0;
            gc_kernelCall([&] { ENPAPC(&line, &k.points[3 * i], &t, &fault); });
            out.push_back(t - offset);
        }
        if (firstHit != nullptr && !k.entities.empty()) *firstHit = mgPoint_c(&k.points[0]);
        return out;
    };
    // The declarators are evaluated from left to right, and that order decides which kind leaves
    // its point in firstHit. Reordering them changes the result.
    std::vector<double> faceDepths = params(faces), edgeDepths = params(edges),
                        silhouetteDepths = params(silhouettes), vertexDepths = params(vertices);
    deleteEntity(line);

    std::vector<int> candidates;
    std::vector<double> candidateDepths;
    // Entities and depths are extended together, so that one index serves both.
    auto append = [&](const KindHits& k, const std::vector<double>& d) {
        candidates.insert(candidates.end(), k.entities.begin(), k.entities.end());
        candidateDepths.insert(candidateDepths.end(), d.begin(), d.end());
    };
    // Vertices come first and faces last, so a caller that takes the first entry gets the smallest
    // kind of entity hit.
    append(vertices, vertexDepths);
    append(edges, edgeDepths);
    append(silhouettes, silhouetteDepths);
    append(faces, faceDepths);
    if (candidates.empty()) return 0;

    // Sized for the case that nothing is dropped; only the first kept values are meaningful.
    double* out = new double[candidates.size()];
    int kept = 0;
    // This mark is tested before trackBody_ad and so wins on a body with both. An edge or vertex
    // is dropped here only when all of its faces are invisible, a milder rule than that of
    // processVisibleEntities.
    if (hasAttrib(body, gcPointerAttrib_w::surfaceCutBody_ad)) {
        for (size_t i = 0; i < candidates.size(); ++i) {
            int e = candidates[i];
            int cls = entityClass(e);
            int drop = 0;
            if (cls == gcTopEnt_w::faceType()) drop = isInvisibleFace(e);
            else if (cls == gcTopEnt_w::edgeType()) drop = allInvisible(gc_askTags(PK_EDGE_ask_faces, e));
            else if (cls == gcTopEnt_w::vertexType()) drop = allInvisible(facesAtVertex(e));
            if (drop) continue;
            hits->add(gc_wrap<gcTopEnt_w>(e));
            // kept advances only for hits that stay, which keeps the depths in step with the list.
            out[kept++] = candidateDepths[i];
        }
    } else if (hasAttrib(body, gcPointerAttrib_w::trackBody_ad)) {
        // All depths are filled in first, because processVisibleEntities closes the gaps in this
        // same array.
        for (size_t i = 0; i < candidates.size(); ++i) out[i] = candidateDepths[i];
        kept = processVisibleEntities(hits, int(candidates.size()), candidates.data(), out);
    } else {
        for (size_t i = 0; i < candidates.size(); ++i) {
            hits->add(gc_wrap<gcTopEnt_w>(candidates[i]));
            out[kept++] = candidateDepths[i];
        }
    }
    if (kept == 0) {
        // With every candidate dropped, the caller gets null and a count of 0, the same as for a
        // ray that hit nothing.
        delete[] out;
        out = nullptr;
    }
    depths = out;
    return kept;
}

// Adds the visible candidates to the list and moves their depths to the front of the array. One
// invisible face at a vertex is enough to hide that vertex and the edges and faces that use it.
// Entities of other classes, such as silhouette curves, are kept.
int gcBody_w::processVisibleEntities(gcEntityList_c* list, int count, int* candidates, double* depths) {
    if (list == nullptr || candidates == nullptr || count <= 0) return 0;
    int kept = 0;
    // Vertex 0 stands for a missing end and hides nothing.
    auto anyAtVertex = [](int vertex) { return vertex != 0 && anyInvisible(facesAtVertex(vertex)); };
    for (int i = 0; i < count; ++i) {
        int e = candidates[i];
        int cls = entityClass(e);
        int drop = 0;
        if (cls == gcTopEnt_w::faceType()) {
            drop = isInvisibleFace(e);
            // A visible face is also dropped when any of its vertices touches an invisible face.
            for (int v : gc_askTags(PK_FACE_ask_vertices, e))
                if (!drop && anyAtVertex(v)) drop = 1;
        } else if (cls == gcTopEnt_w::edgeType()) {
            PK_ENTITY_t ends[2] = {0, 0};
            gc_kernelCall([&] { return PK_EDGE_ask_vertices(e, ends); });
            // A closed edge without vertices has no ends to test, so its own faces decide.
            if (ends[0] == 0 && ends[1] == 0) drop = anyInvisible(gc_askTags(PK_EDGE_ask_faces, e));
            else drop = anyAtVertex(ends[0]) || anyAtVertex(ends[1]);
        } else if (cls == gcTopEnt_w::vertexType()) {
            drop = anyAtVertex(e);
        }
        if (drop) continue;
        list->add(gc_wrap<gcTopEnt_w>(e));
        // kept never exceeds i, so no unread depth is overwritten. Depths 5, 7, 9 with the second
        // dropped become 5, 9, 9 with a result of 2.
        if (depths != nullptr) depths[kept] = depths[i];
        ++kept;
    }
    return kept;
}

// Asks for the nearest face only. Unlike getRayHits it neither clips the start to the working cube
// nor looks at visibility marks. Each output pointer may be null.
int gcBody_w::getFirstRayHit(const mgPoint_c& start, const mgUnitVector_c& direction, gcFace_w** face,
                             mgPoint_c* hit, gcSurfaceParam_c* params, mgUnitVector_c* normal) const {
    // Only face is reset on a miss; hit, params and normal then keep the caller's values.
    if (face != nullptr) *face = nullptr;
    if (isNull()) return 0;
    const int body = tag();
    const double ray[6] = {start.x, start.y, start.z, direction.x(), direction.y(), direction.z()};
    int n = 0, pointList = 0, faceList = 0, ifail = 0;
    const int firstOnly = 1;
    gc_kernelCall([&] { RAYFIR(&body, ray, &firstOnly, &n, &pointList, &faceList, &ifail); });
    std::vector<double> points;
    std::vector<int> faces;
    if (ifail == 0 && n > 0) {
        points = gc_listReals(pointList);
        faces = gc_listTags(faceList);
    }
    int lists[2] = {pointList, faceList};
    // Both lists are deleted before the results are judged, so the early return below leaves none
    // behind.
    for (int l : lists)
        if (l != 0) gc_kernelCall([&] { DELIST(&l, &ifail); });
    if (faces.empty() || points.size() < 3) return 0;

    gcFace_w* first = gc_wrap<gcFace_w>(faces[0]);
    mgPoint_c at(&points[0]);
    if (face != nullptr) *face = first;
    if (hit != nullptr) *hit = at;
    if (params != nullptr || normal != nullptr) {
        gcSurface_w* surface = first->getSurface();
        gcSurfaceParam_c uv;
        // The surface parameters of the hit are needed for the normal too, so they are computed
        // even if only the normal was asked for.
        if (surface != nullptr && surface->reverseEvaluate(at, &uv)) {
            if (params != nullptr) *params = uv;
            if (normal != nullptr) {
                mgVector_c n3;
                if (surface->evaluate(uv.u(), uv.v(), 0, 0, 1, nullptr, nullptr, &n3)) {
                    // The surface normal is turned to the face's side: on a face of opposite sense
                    // (0, 0, 1) becomes (0, 0, -1).
                    if (first->oppositeSense()) n3 = -n3;
                    *normal = mgUnitVector_c(n3);
                }
            }
        }
    }
    // 1 means that a face was hit; params and normal are written only if the surface could be
    // evaluated there.
    return 1;
}
