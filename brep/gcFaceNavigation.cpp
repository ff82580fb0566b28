// Face navigation and checks: from a face to its body, shell, loops, fins, edges and vertices,
// the faces around it, and the kernel's checks of a face.
#include "brep/gcFace.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcLoop.h"
#include "brep/gcShell.h"
#include "brep/gcVertex.h"
#include "brep/gcKernelTags.h"
#include "kernel/gcAttrib.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcEnvironment.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcNumberList.h"
#include "kernel/gcSession.h"
#include "mathgeom/mgPoint.h"
#include "zepmfcu/suContainers.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <cmath>
#include <vector>

namespace {

// An edge end closer than this to the given point counts as lying at it; getConnectingEdgeAt
// compares strictly, so an end exactly this far away does not match.
const double kConnectTolerance = 1e-6;
const double kParallelSlack = 1e-16;

std::vector<int> loopsOf(int face) { return gc_askTags(PK_FACE_ask_loops, face); }

std::vector<int> finsOf(int loop) { return gc_askTags(PK_LOOP_ask_fins, loop); }

std::vector<int> edgesOf(int face) { return gc_askTags(PK_FACE_ask_edges, face); }

// The fins of the face, loop by loop in kernel order, each loop in its own order.
std::vector<int> finsOfFace(int face) {
    std::vector<int> fins;
    for (int loop : loopsOf(face)) {
        std::vector<int> more = finsOf(loop);
        fins.insert(fins.end(), more.begin(), more.end());
    }
    return fins;
}

// A failed query yields 0 in place of a loop type token. Callers compare the result directly with
// the token they want, so they have no separate failure path.
int loopKind(int loop) {
    int kind = 0, fail = 0;
    gc_kernelCall([&] { ENLOTY(&loop, &kind, &fail); });
    return fail == 0 ? kind : 0;
}

// A kernel tag array handed out as wrapper pointers (kernel memory, wider than tags).
template <class W>
W** widen(int n, PK_ENTITY_t* tags) {
    // The cast holds only because the widened array has pointer-sized elements. Callers leave the
    // original tags alone after this call, and treat a null result as an empty array.
    return reinterpret_cast<W**>(gc_WidenTagArray(n, tags));
}

// The faces of an edge in kernel order.
std::vector<int> facesOfEdge(int edge) {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    // A failed query looks the same as an edge without faces, which makes lastOtherFace answer 0.
    if (gc_kernelCall([&] { return PK_EDGE_ask_faces(edge, &n, &tags); }) != 0) return {};
    return gc_takeTags(n, tags);
}

// The last face of the edge, in kernel order, other than face; 0 when none or when the edge
// does not bound face at all.
int lastOtherFace(int edge, int face) {
    // The loop keeps overwriting found, so the last match wins. For an edge with faces 7, 9, 12
    // and face 9 the answer is 12; for faces 7, 12 and face 9 it is 0, because bounds stays false.
    // An edge that has the same face on both sides also gives 0.
    int found = 0;
    bool bounds = false;
    for (int f : facesOfEdge(edge)) {
        if (f != face) found = f;
        else bounds = true;
    }
    return bounds ? found : 0;
}

// Runs the kernel's face check with the options; fault tokens and entities go to the given
// lists (fresh local ones when null). Returns the fault count; *fault the failure code.
int runCheck(int face, const std::vector<int>& options, gcIntList_c* faults,
             gcEntityList_c* ents, int* fault) {
    gcIntList_c localFaults;
    gcEntityList_c localEnts;
    gcEntityList_c extra;
    gcIntList_c& tokens = faults ? *faults : localFaults;
    gcEntityList_c& entities = ents ? *ents : localEnts;
    // The limit of one fault makes the result a yes-or-no answer more than a tally, which is how
    // the callers below read it.
    int maxFaults = 1, nopts = static_cast<int>(options.size()), nfaults = 0, fail = 0;
    // The lists convert to pointers to their kernel tags, so the list objects must stay alive
    // until the kernel call is over.
    int* tokenTag = tokens;
    int* entityTag = entities;
    int* extraTag = extra;
    gc_kernelCall([&] {
        CHCKEN(&face, &maxFaults, &nopts, options.data(), tokenTag, entityTag, extraTag,
               &nfaults, &fail);
    });
    // The third list is not passed on to any caller, so its contents are disposed of here, whether
    // the check succeeded or not.
    extra.deleteAll();
    if (fault) *fault = fail;
    // A check that could not run returns 0, just like a face without faults. A caller that must
    // tell the two apart has to pass fault, as isVtxOnFace does.
    return fail == 0 ? nfaults : 0;
}

} // namespace

gcFace_w* gcFace_w::getNextInBody() {
    PK_ENTITY_t next = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_next_in_body(tag(), &next); }) != 0) return nullptr;
    return gc_wrap<gcFace_w>(next);
}

gcBody_w* gcFace_w::getBody() const {
    PK_ENTITY_t body = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_body(tag(), &body); }) != 0) return nullptr;
    return gc_wrap<gcBody_w>(body);
}

// Of the shells on the two sides of the face, returns the one that encloses material, trying the
// front first. Null if the query fails or neither side qualifies.
gcShell_w* gcFace_w::getShell() const {
    PK_ENTITY_t front = 0, back = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_shells(tag(), &front, &back); }) != 0)
        return nullptr;
    for (PK_ENTITY_t shell : {front, back}) {
        gcShell_w* s = gc_wrap<gcShell_w>(shell);
        // The tag is tested first so that enclosesMaterial is not asked of a side that has no
        // shell.
        if (shell != 0 && s->enclosesMaterial()) return s;
    }
    return nullptr;
}

gcLoop_w* gcFace_w::getFirstLoop() const {
    PK_ENTITY_t loop = 0;
    if (gc_kernelCall([&] { return PK_FACE_ask_first_loop(tag(), &loop); }) != 0) return nullptr;
    return gc_wrap<gcLoop_w>(loop);
}

// Returns the loop count. With loops given, the array is kernel memory that passes to the caller;
// without it, the array is freed here and only the count is returned.
int gcFace_w::getLoops(gcLoop_w*** loops) const {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_ask_loops(tag(), &n, &tags); }) != 0) n = 0;
    if (loops) *loops = widen<gcLoop_w>(n, tags);
    else gc_MemoryFree(tags);
    // Without an array the count must drop to 0, or the caller would index through a null pointer.
    if (loops && !*loops) n = 0;
    return n;
}

// The return value is 1 even when the kernel query fails; failure shows only as a count of 0.
int gcFace_w::getLoops(int* count, gcLoop_w*** loops) const {
    int n = getLoops(loops);
    if (count) *count = n;
    return 1;
}

// Returns the first loop the kernel classifies as outer. A face whose loops are all of other kinds
// gives null, so callers can't assume that a face with loops has a peripheral one.
gcLoop_w* gcFace_w::getPeripheralLoop() const {
    for (int loop : loopsOf(tag()))
        if (loopKind(loop) == edsps::LOOP_TYPE_OUTER) return gc_wrap<gcLoop_w>(loop);
    return nullptr;
}

// Appends to loops without clearing it and returns how many were added. Holes are set aside in the
// first pass, since whether they count depends on the total number of fins in the other loops. An
// outer loop of one closed edge with two holes gives 3 loops; an outer loop of four edges with the
// same holes gives 1.
int gcFace_w::getNonHoleLoops(suPtrArray* loops) const {
    std::vector<int> all = loopsOf(tag());
    if (all.empty() || !loops) return 0;
    std::vector<int> holes;
    int appended = 0, fins = 0;
    for (int loop : all) {
        if (loopKind(loop) == edsps::LOOP_TYPE_HOLE) {
            holes.push_back(loop);
            continue;
        }
        int n = static_cast<int>(finsOf(loop).size());
        // A loop without fins has no edge to offer, so it is neither added nor counted.
        if (n < 1) continue;
        loops->Add(gc_wrap<void>(loop));
        fins += n;
        ++appended;
    }
    // One closed edge as outer boundary says too little about the face: its holes count too.
    if (fins < 2 && !holes.empty()) {
        for (int hole : holes) loops->Add(gc_wrap<void>(hole));
        appended += static_cast<int>(holes.size());
    }
    return appended;
}

// Searches from the edge's fins rather than the face's loops. If the edge is used twice by this
// face, the loop of the first fin in kernel order is returned.
gcLoop_w* gcFace_w::getLoopOnEdge(gcEdge_w* edge) const {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    int edgeTag = gc_tagOf(edge);
    if (edgeTag == 0 || gc_kernelCall([&] { return PK_EDGE_ask_fins(edgeTag, &n, &tags); }) != 0)
        return nullptr;
    for (int fin : gc_takeTags(n, tags)) {
        PK_ENTITY_t loop = 0, face = 0;
        // A fin that belongs to no loop can't lead to a face, so it is passed over and the search
        // goes on.
        if (gc_kernelCall([&] { return PK_FIN_ask_loop(fin, &loop); }) != 0 || loop == 0) continue;
        if (gc_kernelCall([&] { return PK_LOOP_ask_face(loop, &face); }) != 0) continue;
        if (face == tag()) return gc_wrap<gcLoop_w>(loop);
    }
    return nullptr;
}

// The array is kernel memory handed to the caller, as in getLoops. The return value is 1 even on
// failure, with a count of 0.
int gcFace_w::getEdges(int* count, gcEdge_w*** edges) const {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_ask_edges(tag(), &n, &tags); }) != 0) n = 0;
    if (edges) {
        *edges = widen<gcEdge_w>(n, tags);
        if (!*edges) n = 0;
    } else {
        gc_MemoryFree(tags);
    }
    if (count) *count = n;
    return 1;
}

gcEdge_w* gcFace_w::getOneEdge(int* count) const {
    std::vector<int> edges = edgesOf(tag());
    if (count) *count = static_cast<int>(edges.size());
    return edges.empty() ? nullptr : gc_wrap<gcEdge_w>(edges.front());
}

int gcFace_w::getVerts(int* count, gcVertex_w*** verts) const {
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    if (gc_kernelCall([&] { return PK_FACE_ask_vertices(tag(), &n, &tags); }) != 0) n = 0;
    if (verts) {
        *verts = widen<gcVertex_w>(n, tags);
        if (!*verts) n = 0;
    } else {
        gc_MemoryFree(tags);
    }
    if (count) *count = n;
    return 1;
}

// Unlike getEdges and getVerts, the array comes from new[], so the caller must release it with
// delete[]. It is null when the face has no fins.
int gcFace_w::getCoEdges(int* count, gcCoEdge_w*** coedges) const {
    gcEntityList_c list;
    for (int fin : finsOfFace(tag())) list.add(gc_wrap<gcTopEnt_w>(fin));
    int n = list.count();
    gcCoEdge_w** out = nullptr;
    if (n > 0) {
        out = new gcCoEdge_w*[n];
        for (int i = 0; i < n; ++i) out[i] = static_cast<gcCoEdge_w*>(list.getAt(i));
    }
    if (count) *count = n;
    if (coedges) *coedges = out;
    else delete[] out;
    return 1;
}

// Fills parallel arrays in fin order: entry i of each describes the same fin. It is all or
// nothing: one fin without an edge, or without a partner face when partners are wanted, discards
// everything and returns 0 with null arrays. In that case count is left unwritten. The arrays come
// from new[] and belong to the caller.
int gcFace_w::getEdgesWithDirPartner(int* count, gcEdge_w*** edges, gcFace_w*** partners,
                                     int** dirs) const {
    auto refuse = [&]() {
        if (edges) *edges = nullptr;
        if (partners) *partners = nullptr;
        if (dirs) *dirs = nullptr;
        return 0;
    };
    int n = 0;
    gcCoEdge_w** fins = nullptr;
    getCoEdges(&n, &fins);
    // Copying the fins lets their array be freed at once, so the early exit in the loop has only
    // the output arrays to release.
    std::vector<gcCoEdge_w*> finList(fins, fins + n);
    delete[] fins;

    gcEdge_w** edgeOut = n > 0 ? new gcEdge_w*[n] : nullptr;
    gcFace_w** partnerOut = (n > 0 && partners) ? new gcFace_w*[n] : nullptr;
    int* dirOut = (n > 0 && dirs) ? new int[n] : nullptr;
    for (int i = 0; i < n; ++i) {
        gcEdge_w* edge = finList[i]->edge();
        // The partner is looked up only if asked for; otherwise an edge bounding this face alone
        // is acceptable.
        int other = (edge && partners) ? lastOtherFace(gc_tagOf(edge), tag()) : 0;
        if (!edge || (partners && other == 0)) {
            delete[] edgeOut;
            delete[] partnerOut;
            delete[] dirOut;
            return refuse();
        }
        edgeOut[i] = edge;
        if (partnerOut) partnerOut[i] = gc_wrap<gcFace_w>(other);
        if (dirOut) dirOut[i] = finList[i]->sameDirectionAsEdge() ? 1 : 0;
    }
    if (count) *count = n;
    if (edges) *edges = edgeOut;
    else delete[] edgeOut;
    if (partners) *partners = partnerOut;
    if (dirs) *dirs = dirOut;
    return 1;
}

// Where more than two faces meet at the edge, this gives the last other one in kernel order, the
// same choice as getEdgesWithDirPartner.
gcFace_w* gcFace_w::getPartner(gcEdge_w* edge) const {
    int edgeTag = gc_tagOf(edge);
    if (edgeTag == 0) return nullptr;
    return gc_wrap<gcFace_w>(lastOtherFace(edgeTag, tag()));
}

// The result depends on edges. If f1 and f2 share e3 and then e8 in f1's order, a null list stops
// at e3 and returns it, while a given list receives both and e8 is returned.
gcEdge_w* gcFace_w::commonEdge(const gcFace_w* f1, const gcFace_w* f2, suPtrArray* edges) {
    if (gc_tagOf(f1) == 0 || gc_tagOf(f2) == 0) return nullptr;
    std::vector<int> second = edgesOf(gc_tagOf(f2));
    gcEdge_w* found = nullptr;
    for (int e : edgesOf(gc_tagOf(f1))) {
        bool shared = false;
        for (int other : second) shared = shared || other == e;
        if (!shared) continue;
        found = gc_wrap<gcEdge_w>(e);
        if (!edges) break;
        edges->Add(found);
    }
    return found;
}

// Finds a face adjacent to both f1 and f2 by intersecting their neighbours. With several
// candidates, the first in f1's fin order wins.
gcFace_w* gcFace_w::connectingFace(gcFace_w* f1, gcFace_w* f2) {
    if (gc_tagOf(f1) == 0 || gc_tagOf(f2) == 0) return nullptr;
    // The faces across the fins of a face, in fin order.
    auto facesAcross = [](gcFace_w* face) {
        std::vector<gcFace_w*> out;
        int n = 0;
        gcCoEdge_w** fins = nullptr;
        face->getCoEdges(&n, &fins);
        for (int i = 0; i < n; ++i) {
            gcCoEdge_w* partner = fins[i]->partner();
            gcLoop_w* loop = partner ? partner->loop() : nullptr;
            gcFace_w* across = loop ? loop->face() : nullptr;
            if (across) out.push_back(across);
        }
        delete[] fins;
        return out;
    };
    std::vector<gcFace_w*> second = facesAcross(f2);
    for (gcFace_w* f : facesAcross(f1))
        for (gcFace_w* g : second)
            if (f == g) return f;
    return nullptr;
}

// Returns the first edge of the face, other than skip, that starts or ends at the point. The skip
// test compares wrapper pointers, not geometry.
gcEdge_w* gcFace_w::getConnectingEdgeAt(gcEdge_w* skip, const mgPoint_c& point) {
    for (int e : edgesOf(tag())) {
        gcEdge_w* edge = gc_wrap<gcEdge_w>(e);
        if (edge == skip) continue;
        mgPoint_c start, end;
        edge->getEndPts(&start, &end);
        if ((start - point).len() < kConnectTolerance || (end - point).len() < kConnectTolerance)
            return edge;
    }
    return nullptr;
}

namespace {

// |c . dir| / |c| for the chord c of an open edge; -1 for a closed edge or one without ends.
double chordAlignment(gcEdge_w* edge, const mgUnitVector_c& dir) {
    mgPoint_c start, end;
    if (edge->getEndPts(&start, &end) < 0 || start == end) return -1.0;
    mgVector_c chord = end - start;
    double length = chord.len();
    // Written as a negation so that a NaN length is rejected along with zero before the division.
    if (!(length > 0.0)) return -1.0;
    // Since dir is a unit vector, this is the absolute cosine of the angle between them: chord (3,
    // 4, 0) against (1, 0, 0) gives 3 / 5 = 0.6. The absolute value makes opposite directions
    // equal.
    return std::fabs(chord % dir) / length;
}

} // namespace

// Starting from 0 with a strict comparison leaves out perpendicular edges and the -1 of unsuitable
// ones, so the result can be null. On a tie the earlier edge stays. Curved edges are judged by
// their chord alone.
gcEdge_w* gcFace_w::findClosestToParallelEdge(const mgUnitVector_c& dir) {
    gcEdge_w* best = nullptr;
    double bestAlignment = 0.0;
    for (int e : edgesOf(tag())) {
        double r = chordAlignment(gc_wrap<gcEdge_w>(e), dir);
        if (r > bestAlignment) {
            bestAlignment = r;
            best = gc_wrap<gcEdge_w>(e);
        }
    }
    return best;
}

int gcFace_w::findAllParallelEdges(const mgUnitVector_c& dir, gcEntityList_c* list) {
    int found = 0;
    for (int e : edgesOf(tag())) {
        double r = chordAlignment(gc_wrap<gcEdge_w>(e), dir);
        if (r < 0.0 || !(r - 1.0 > -kParallelSlack)) continue;
        if (list) list->add(gc_wrap<gcTopEnt_w>(e));
        ++found;
    }
    return found;
}

// n picks how many options to use from the front of the table, so their order matters: 3 runs the
// edge, extra and vertex options. A value outside 1 to 8 runs all eight.
int gcFace_w::check(gcIntList_c* faults, gcEntityList_c* ents, int n) {
    static const int options[8] = {edsps::CHECK_OPT_EDGES,  edsps::CHECK_OPT_EXTRA,
                                   edsps::CHECK_OPT_VERTICES, edsps::CHECK_OPT_FACES,
                                   edsps::CHECK_OPT_SHELLS,  edsps::CHECK_OPT_SELF_INTERSECTION,
                                   edsps::CHECK_OPT_FACE_FACE, edsps::CHECK_OPT_LOOPS};
    int used = (n >= 1 && n <= 8) ? n : 8;
    return runCheck(tag(), std::vector<int>(options, options + used), faults, ents, nullptr);
}

int gcFace_w::check() { return check(nullptr, nullptr, 0); }

// Self-intersection is tested only while body checking is switched on in the environment, so the
// answer for the same face can change with that setting.
int gcFace_w::isBadLoopOrSelfIntersect() const {
    std::vector<int> options = {edsps::CHECK_OPT_EDGES, edsps::CHECK_OPT_FACE_FACE};
    if (gcEnvironment_c::get()->getBodyCheckingOn()) options.push_back(edsps::CHECK_OPT_SELF_INTERSECTION);
    return runCheck(tag(), options, nullptr, nullptr, nullptr) > 0 ? 1 : 0;
}

int gcFace_w::isSelfIntersecting() const {
    const std::vector<int> options = {edsps::CHECK_OPT_EDGES, edsps::CHECK_OPT_SELF_INTERSECTION};
    return runCheck(tag(), options, nullptr, nullptr, nullptr) >= 1 ? 1 : 0;
}

// Of the faults found, only a self-intersecting wire disqualifies the face; others are tolerated.
// The face must also yield a parameter box, and a check that fails to run counts as a refusal.
int gcFace_w::isVtxOnFace() const {
    gcIntList_c tokens;
    int fail = 0;
    runCheck(tag(), {edsps::CHECK_OPT_SHELLS}, &tokens, nullptr, &fail);
    if (fail != 0) return 0;
    for (int i = 0; i < tokens.count(); ++i)
        if (tokens.getAt(i) == edsps::CHECK_FAULT_WIRE_SELF_INTERSECTING) return 0;
    double urange[2], vrange[2];
    int face = tag();
    gc_kernelCall([&] { ENPBEN(&face, urange, vrange, &fail); });
    return fail == 0 ? 1 : 0;
}

int gcFace_w::isInconsistent(gcFace_w* other) {
    PK_FACE_check_pair_o_t options;
    options.o_t_version = 1;
    options.max_faults = 1;
    int n = 0;
    PK_check_fault_t* faults = nullptr;
    int fail = gc_kernelCall(
        [&] { return PK_FACE_check_pair(tag(), gc_tagOf(other), &options, &n, &faults); });
    gc_MemoryFree(faults);
    // A failed pair check returns 0, the same as a consistent pair.
    return (fail == 0 && n > 0) ? 1 : 0;
}

void gcFace_w::dump() {}
