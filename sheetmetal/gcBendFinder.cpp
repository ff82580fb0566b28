// The search for the sharp bends of a part, the test of each candidate edge and the merge of
// bends split by the part's topology.
#include "sheetmetal/gcBendFinder.h"
#include "sheetmetal/gcBendData.h"
#include "sheetmetal/gcBendDataInternal.h"
#include "sheetmetal/gcOppositeFaces.h"
#include "brep/gcBody.h"
#include "brep/gcCoEdge.h"
#include "brep/gcEdge.h"
#include "brep/gcFace.h"
#include "brep/gcLoop.h"
#include "kernel/gcEntityList.h"
#include "kernel/gcMessageIds.h"
#include "mfc/CMapPtrToPtr.h"
#include <cmath>
#include <set>
#include <vector>

namespace {

// The length tolerance for comparing thicknesses, both between the two sides of one candidate and
// between a bend and the thinnest sheet found.
constexpr double kSame = 1e-8;

gcEdge_w* edgeOf(const gcCoEdge_w* c) { return c != nullptr ? c->edge() : nullptr; }

// A missing edge counts as convex, as an edge with fewer than two faces does.
bool convex(const gcEdge_w* e) { return e == nullptr || e->isConvexEdge() != 0; }

// False also when the face has no loop on the edge.
bool peripheralOn(const gcFace_w* f, gcEdge_w* e) {
    gcLoop_w* loop = f->getLoopOnEdge(e);
    return loop != nullptr && loop->isPeripheral();
}

// Of the faces across the sheet from a side face, the nearest; of equally near ones, the one
// nearest the edge (touching excepted).
gcFace_w* chooseOpposite(gcFace_w* side, gcEdge_w* edge, const gcEntityList_c& list) {
    // A lone candidate is taken without being measured.
    if (list.count() == 1) return static_cast<gcFace_w*>(list.getAt(0));
    double best = 1000.0;
    gcFace_w* chosen = nullptr;
    std::vector<gcFace_w*> ties;
    for (int i = 0; i < list.count(); ++i) {
        auto* g = static_cast<gcFace_w*>(list.getAt(i));
        const double d = gc_getDistBetweenFaces(side, g);
        // Skipped because a negative value would otherwise beat every real distance.
        if (d < 0.0) continue;
        if (d < best) {
            best = d;
            chosen = g;
            // A nearer face makes the ties gathered so far worthless. With distances 3, 3, 2 the
            // second face is a tie until the third clears it.
            ties.clear();
        } else if (d == best) {
            ties.push_back(g);
        }
    }
    if (ties.empty()) return chosen;
    // The ties hold only the later faces of equal distance, so the first one must join them to
    // compete in the second round.
    ties.push_back(chosen);
    double best2 = 1000.0;
    for (gcFace_w* g : ties) {
        double d2 = -1.0;
        // A face that touches the edge is passed over. If all of them touch it, the face chosen by
        // the first round stands.
        if (g->closestApproach(edge, nullptr, nullptr, &d2, nullptr, nullptr) && d2 >= 1e-8 && d2 < best2) {
            best2 = d2;
            chosen = g;
        }
    }
    return chosen;
}

}  // namespace

smCandidateBend_s::smCandidateBend_s(gcEdge_w* e, gcCoEdge_w* selected) : edge(e), selectedCoedge(selected) {
    coedge = e != nullptr ? e->coEdge() : nullptr;
    partnerCoedge = coedge != nullptr ? coedge->partner() : nullptr;
    face = smBend::faceOfCoedge(coedge);
    partnerFace = smBend::faceOfCoedge(partnerCoedge);
}

// The tests build on each other: the candidate lists give the distances, equal distances allow the
// end test, and only then are the opposite faces picked. Failures without a message leave state at
// -1, so the return value, not state, tells whether the edge is a bend.
int smCandidateBend_s::evaluate() {
    if (edge == nullptr || face == nullptr || partnerFace == nullptr) return 0;
    if (!face->isPlanar() || !partnerFace->isPlanar()) return 0;
    if (edge->isConvexEdge()) {
        state = gcMsgBendEdgeConvex;
        return 0;
    }
    gcFace_w* const sides[2] = {face, partnerFace};
    gcEntityList_c lists[2];
    for (int k = 0; k < 2; ++k) {
        CMapPtrToPtr cache;
        if (!gc_getOFCandidatesOldWay(sides[k], edge, &cache, &lists[k], &distance[k], 0.0) || lists[k].count() == 0)
            return 0;
    }
    // One outer loop is enough; an edge that lies on an inner loop of both faces is refused.
    if (!peripheralOn(face, edge) && !peripheralOn(partnerFace, edge)) return 0;
    // Distances of 2.0 and 2.0 pass, while 2.0 and 1.5 are reported as not of constant thickness.
    if (std::fabs(distance[0] - distance[1]) > kSame) {
        state = gcMsgBendNotConstantThickness;
        return 0;
    }
    gcCoEdge_w* c = edge->getCoEdgeOnFace(face);
    if (c == nullptr) return 0;
    // The partner runs the opposite way along the edge, so its next coedge leaves from the point
    // where c starts. That is why previous is paired with next below.
    gcCoEdge_w* p = c->partner();
    // At each end the edges before and after the bend on its two sides: one must be convex.
    const gcCoEdge_w* ends[2][2] = {{c->previous(), p != nullptr ? p->next() : nullptr},
                                    {c->next(), p != nullptr ? p->previous() : nullptr}};
    for (const auto& pair : ends)
        if (!convex(edgeOf(pair[0])) && !convex(edgeOf(pair[1]))) {
            state = gcMsgBendEndBothConcave;
            return 0;
        }
    // checkEnds and makeBend read these faces, so evaluate has to succeed before either is called.
    for (int k = 0; k < 2; ++k) oppositeFace[k] = chooseOpposite(sides[k], edge, lists[k]);
    if (!oppositeFacesMeet()) {
        state = gcMsgBendNotConstantThickness;
        return 0;
    }
    if (!gc_facesOverlapAcross(face, oppositeFace[0])) return 0;
    return gc_facesOverlapAcross(partnerFace, oppositeFace[1]);
}

int smCandidateBend_s::oppositeFacesMeet() const {
    gcFace_w* a = oppositeFace[0];
    gcFace_w* b = oppositeFace[1];
    if (a == nullptr || b == nullptr) return 0;
    return (a == b || gcFace_w::commonEdge(a, b, nullptr) != nullptr || gcFace_w::connectingFace(a, b) != nullptr)
               ? 1
               : 0;
}

// Walks the coedges before and after the bend on both sides. The state is set to incomplete first
// so that the early returns report it, and goes back to -1 only when all four neighbours pass.
int smCandidateBend_s::checkEnds() {
    state = gcMsgBendEndIncomplete;
    gcCoEdge_w* const coedges[2] = {coedge, partnerCoedge};
    gcFace_w* const sides[2] = {face, partnerFace};
    for (int k = 0; k < 2; ++k) {
        if (coedges[k] == nullptr) return 0;
        for (gcCoEdge_w* n : {coedges[k]->next(), coedges[k]->previous()}) {
            gcFace_w* neighbour = smBend::faceAcrossCoedge(n);
            if (neighbour == nullptr) return 0;
            // Concave neighbours and end faces square to the side are accepted. A convex, slanted
            // end face fails only if it also shares an edge with the face across the sheet.
            if (convex(edgeOf(n)) && !gc_facesPerpendicularAtCommonEdge(sides[k], neighbour) &&
                oppositeFace[k] != nullptr && gcFace_w::commonEdge(neighbour, oppositeFace[k], nullptr) != nullptr) {
                state = gcMsgBendEndTouchesFarFace;
                return 0;
            }
        }
    }
    state = -1;
    return 1;
}

// distance[0] can stand for the thickness of both sides because evaluate accepts only distances
// that agree within 1e-8.
gcBendData_c* smCandidateBend_s::makeBend(double radius) {
    bend = new gcBendData_c(gcBendData_c::sharpBend);
    bend->init(coedge, partnerCoedge, oppositeFace[0], oppositeFace[1], distance[0]);
    bend->setBendRadius(radius);
    return bend;
}

void smCandidateBend_s::getOppositeFaces(gcFace_w** first, gcFace_w** second) const {
    if (first != nullptr) *first = oppositeFace[0];
    if (second != nullptr) *second = oppositeFace[1];
}

int smCandidateBend_s::findOtherBendEdge(const suPtrArray& bends) const {
    for (INT_PTR i = 0; i < bends.GetSize(); ++i) {
        auto* b = static_cast<const gcBendData_c*>(bends.GetAt(i));
        if (b == nullptr) continue;
        gcFace_w* o0 = b->getBendRegionOtherFace(gcBendData_c::fixedSide);
        gcFace_w* o1 = b->getBendRegionOtherFace(gcBendData_c::movingSide);
        // Which face counts as the first depends on the edge's coedge order, so both orders have
        // to match.
        if ((o0 == face && o1 == partnerFace) || (o0 == partnerFace && o1 == face)) return static_cast<int>(i);
    }
    return -1;
}

int gc_facesPerpendicularAtCommonEdge(gcFace_w* a, gcFace_w* b) {
    if (a == nullptr || b == nullptr) return 0;
    suPtrArray faces, edges;
    faces.Add(b);
    a->getCommonEdges(&faces, &edges, 0);
    auto* e = static_cast<gcEdge_w*>(edges.GetAt(0));
    mgPoint_c mid;
    if (e == nullptr || !e->getMidData(&mid, nullptr, nullptr)) return 0;
    mgUnitVector_c na, nb;
    a->getSurfNormal(mid, &na, nullptr);
    b->getSurfNormal(mid, &nb, nullptr);
    return std::fabs(na % nb) <= 1e-8 ? 1 : 0;
}

// Works in two passes, because isSame is given the whole array and the indices must hold while
// bends are compared. Merges can chain: if the third bend matches only the second and the second
// matches the first, the third hangs on the second, which hangs on the first.
void gc_mergeSameBends(suPtrArray& bends, suPtrArray* others) {
    auto at = [&](INT_PTR i) { return static_cast<gcBendData_c*>(bends.GetAt(i)); };
    std::vector<bool> merged(static_cast<size_t>(bends.GetSize()), false);
    for (INT_PTR j = bends.GetSize() - 1; j >= 0; --j)
        for (INT_PTR k = 0; k < j; ++k)
            if (at(j)->isSame(*at(k), bends)) {
                merged[static_cast<size_t>(j)] = true;
                at(k)->addAdjacentBend(at(j));
                break;
            }
    // Removing from the end keeps the lower indices in line with the merged flags.
    for (INT_PTR j = bends.GetSize() - 1; j >= 0; --j) {
        if (!merged[static_cast<size_t>(j)]) continue;
        if (others != nullptr) others->findAndRemove(at(j));
        bends.RemoveAt(j);
    }
}

// Runs in stages: each edge is evaluated and the accepted ones get a bend, the thinnest sheet is
// found, thicker bends are dropped, the ends of the rest are checked, and pieces are merged last.
// The thinnest sheet is known only after all edges are seen, so the records are kept until then.
gcBendFinder::gcBendFinder(gcBody_w* body, suPtrArray* picks, double radius, double thicknessBound)
    : thickness(thicknessBound) {
    std::set<gcCoEdge_w*> picked;
    if (picks != nullptr)
        for (INT_PTR i = 0; i < picks->GetSize(); ++i) picked.insert(static_cast<gcCoEdge_w*>(picks->GetAt(i)));
    std::vector<smCandidateBend_s*> accepted, failed;
    for (gcEdge_w* e = body != nullptr ? body->getFirstEdge() : nullptr; e != nullptr; e = e->getNextInBody()) {
        // Each pick serves one edge, through either of its coedges.
        gcCoEdge_w* first = e->coEdge();
        gcCoEdge_w* pick = nullptr;
        // Erasing the pick uses it up. If both coedges of an edge were picked, the first one found
        // is recorded and the edge still gives a single record.
        for (gcCoEdge_w* c : {first, first != nullptr ? first->partner() : nullptr})
            if (pick == nullptr && c != nullptr && picked.erase(c) != 0) pick = c;
        smCandidateBend_s candidate(e, pick);
        const int isBend = candidate.evaluate();
        // Failures that nobody picked are dropped here, so all records in failed carry a pick.
        if (!isBend && pick == nullptr) continue;
        auto* kept = new smCandidateBend_s(candidate);
        if (isBend) {
            kept->makeBend(radius);
            accepted.push_back(kept);
        } else {
            failed.push_back(kept);
        }
    }
    if (accepted.empty() && failed.empty()) return;
    // The bound is the starting value, so it also limits the result. With a bound of 10 and sheets
    // of 2, 2 and 5, t becomes 2 and the bend of 5 goes; with a bound of 1 all three go.
    double t = thicknessBound;
    for (const smCandidateBend_s* c : accepted)
        if (c->distance[0] < t) t = c->distance[0];
    for (smCandidateBend_s* c : accepted) {
        if (c->distance[0] > t + kSame) {
            delete c->bend;
        } else {
            Add(c->bend);
            // A failed end check does not reject the bend; it only stores the reason on it.
            if (!c->checkEnds()) c->bend->setEndCheckStatus(c->state);
            if (c->selectedCoedge == nullptr) unselectedBends.Add(c->bend);
        }
        // The bend outlives its record: the caller takes it from the array.
        delete c;
    }
    // Merged pieces must leave the unselected list as well, and the count is taken afterwards so
    // that it covers whole bends only.
    gc_mergeSameBends(*this, &unselectedBends);
    bendCount = static_cast<int>(GetSize());
    if (bendCount > 0) thickness = t;
    for (smCandidateBend_s* c : failed) (c->selectedCoedge != nullptr ? failedPicks : failedOthers).Add(c);
}

gcBendFinder::~gcBendFinder() {
    for (INT_PTR i = 0; i < failedPicks.GetSize(); ++i) delete static_cast<smCandidateBend_s*>(failedPicks.GetAt(i));
    failedPicks.RemoveAll();
    failedOthers.RemoveAll();
    unselectedBends.RemoveAll();
    RemoveAll();
}
