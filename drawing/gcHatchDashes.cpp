/*
 * Cuts a hatch segment into the dashes and gaps of the current hatch definition, then keeps the
 * dashes that lie in visible pieces. The first step reads the shared scale, definition and frame,
 * and collects the pieces in the bucket as scratch lines, gaps carrying code -1. The second step
 * empties that collection and adds hatch lines for an entity, so it has to run after the dashes of
 * a segment are laid and before those of another entity.
 */
#include "drawing/gcHatchDashes.h"
#include "drawing/gcHatch.h"
#include "edsps/graphicsTokens.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "zepmfcu/gcBucket.h"
#include "zepmfcu/gcXhatch.h"
#include <algorithm>
#include <cmath>

namespace {

// Both e and len are signed distances from p1 along the pattern direction, so with len -10 and e
// -4 the point lies 0.4 of the way to p2. len must not be zero.
mgPoint_c along(const mgPoint_c& p1, const mgPoint_c& p2, double len, double e) {
    const double f = e / len;
    return mgPoint_c(p1.x + f * (p2.x - p1.x), p1.y + f * (p2.y - p1.y), p1.z + f * (p2.z - p1.z));
}

double dot(const mgVector_c& a, const mgVector_c& b) { return a % b; }

bool finite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

void gc_addScratchChain(gcBucket_c* bucket, const std::vector<mgPoint_c>& points, const std::vector<int>& codes,
                        int forward) {
    if (!bucket) return;
    // The test for empty points keeps the unsigned size() - 1 from wrapping round.
    const int k = static_cast<int>(std::min(codes.size(), points.size() > 0 ? points.size() - 1 : 0));
    if (forward) {
        for (int j = 0; j < k; ++j) bucket->addScratchLine(points[j], points[j + 1], -1, -1, codes[j]);
    } else {
        // A backward chain was built from P2 to P1, so going last to first yields the pieces from
        // the P1 end. Each piece still has point j as its first end.
        for (int j = k - 1; j >= 0; --j) bucket->addScratchLine(points[j], points[j + 1], -1, -1, codes[j]);
    }
}

void gc_addHatchDashes(const double* geometry, int code, gcBucket_c* bucket) {
    if (!geometry || !bucket) return;
    const mgPoint_c p1(geometry[0], geometry[1], geometry[2]);
    const mgPoint_c p2(geometry[3], geometry[4], geometry[5]);
    const gcXhatchDef_c* def = gc_currentHatchDef;
    const double s = gc_hatchScale;
    const mgXform_c& frame = gc_getHatchXform();

    const double a = def ? def->getDrawAngle() : 0.0;
    const mgVector_c d = mgUnitVector_c(std::cos(a), std::sin(a), 0.0) * frame;
    // Signed length along the pattern direction: negative when the segment runs against it. A
    // segment that is too short, or square to the direction, adds nothing.
    const double len = dot(p2 - p1, d);
    if (!std::isfinite(len) || std::fabs(len) < 1e-8) return;
    const double lo = std::min(0.0, len), hi = std::max(0.0, len);
    const bool forward = len > 0;

    std::vector<mgPoint_c> chain;
    std::vector<int> codes;
    auto solid = [&] {
        chain = {p1, p2};
        codes = {code};
        gc_addScratchChain(bucket, chain, codes, 1);
    };

    if (!def) return solid();
    double inc = def->getIncrement() * s, off = def->getOffset() * s;
    const double patternLength = def->getPatternLength() * s;
    const suDynamicArray<double>& lengths = def->getDrawLengthArray();
    const int count = lengths.getSize();
    double cycle = 0.0; // the length one pass over the draw lengths really covers
    for (int i = 0; i < count; ++i) cycle += std::fabs(lengths[i] * s);
    // A solid pattern, or one the walk could not get through: one solid line.
    if (!finite({inc, off, patternLength, cycle}) || patternLength < 1e-8 || count == 0 || cycle < 1e-8)
        return solid();
    if (inc < 0) {
        inc = -inc;
        off = -off;
    }
    const mgVector_c n = mgUnitVector_c(-std::sin(a), std::cos(a), 0.0) * frame;
    mgPoint_c origin(def->getStartLoc().x() * s, def->getStartLoc().y() * s, def->getStartLoc().z() * s);
    origin = origin * frame;

    // The number of the hatch line through P1, counted from the one through the start.
    double k = 0.0;
    // Rounds to the nearest line, so a P1 slightly off its line still gets the right number: h 4.9
    // with inc 2 gives 2, h -3.1 gives -2. With no spacing k stays 0 and the division is avoided.
    if (inc > 1e-12) {
        const double h = dot(p1 - origin, n);
        k = std::trunc(h > 0 ? h / inc + 0.5 : h / inc - 0.5);
    }
    const double start = dot(origin - p1, d) + k * off;
    // Finds the last pattern start at or before lo. With lo 0, start 3 and pattern length 5, m is
    // -0.6, truncation gives 0, the correction -1, and pos becomes -2.
    const double m = (lo - start) / patternLength;
    if (!std::isfinite(m)) return solid();
    double j = std::trunc(m);
    if (m < 0 && m < j - 1e-8) j -= 1.0;
    double pos = start + j * patternLength;
    // Too many pieces to be seen as dashes (or a start too far off): draw it solid.
    if (!std::isfinite(pos) || (hi - pos) / cycle * count > gc_maxHatchPieces) return solid();

    chain.push_back(forward ? p1 : p2);
    if (pos < hi) {
        int i = 0;
        double next = pos;
        long steps = 0; // a backstop: the walk ends even if rounding stalls it
        do {
            const double dl = lengths[i] * s;
            i = (i + 1) % count;
            next = pos + std::fabs(dl);
            // Pieces ending before the segment are passed over, and the chain's first point clips
            // the one that straddles lo. With lengths 3 and -2, pos -2 and hi 10, the chain gets
            // points at 1, 3, 6, 8 and 10, starting and ending with a dash.
            if (next > lo) {
                chain.push_back(along(p1, p2, len, std::min(next, hi)));
                codes.push_back(dl >= -1e-8 ? code : -1);
            }
            pos = next;
        } while (next < hi && ++steps < 2L * gc_maxHatchPieces + count);
    }
    gc_addScratchChain(bucket, chain, codes, forward ? 1 : 0);
}

void gc_resolveHatchVisibility(int m, const int* lineTypes, const double* geometry, gcBucket_c* bucket,
                               int entity) {
    if (!bucket || bucket->collectedCount() == 0) return;
    const int n = bucket->collectedCount();
    // Copied first, because the bucket's list is emptied before any return below; without
    // visibility data the dashes are dropped.
    std::vector<gcBucketLine_c> lines(bucket->collectedLines->getHandle(), bucket->collectedLines->getHandle() + n);
    bucket->collectedLines->free();
    if (m <= 0 || !lineTypes) return;

    if (m == 1) {
        if (lineTypes[0] != edsps::VIS_VISIBLE) return;
        for (const gcBucketLine_c& l : lines)
            if (l.code != -1) bucket->addHatchLine(l.p1, l.p2, entity, 0, 10);
        return;
    }
    if (!geometry) return;
    // Pieces along P0 -> Pm: piece k runs from Pk to Pk+1. Each dash is split at the
    // boundaries inside it, and each part takes the visibility of the piece it lies in.
    const mgPoint_c p0(geometry[0], geometry[1], geometry[2]);
    const mgPoint_c pm(geometry[3 * m], geometry[3 * m + 1], geometry[3 * m + 2]);
    const mgVector_c axis = pm - p0;
    const double axis2 = axis % axis;
    // Position along P0 to Pm, 0 at P0 and 1 at Pm; if the two coincide everything gets 0.
    auto param = [&](const mgPoint_c& p) { return axis2 > 1e-24 ? ((p - p0) % axis) / axis2 : 0.0; };
    std::vector<double> bounds(static_cast<size_t>(m + 1));
    for (int b = 0; b <= m; ++b)
        bounds[b] = param(mgPoint_c(geometry[3 * b], geometry[3 * b + 1], geometry[3 * b + 2]));
    // The last inner boundary not beyond t decides, so values outside 0 to 1 fall into the first
    // or last piece. With bounds 0, 0.4, 1 a t of 0.7 gives piece 1.
    auto pieceOf = [&](double t) {
        int k = 0;
        for (int b = 1; b < m; ++b)
            if (t >= bounds[b]) k = b;
        return k;
    };
    // A distance of 1e-9 expressed as a parameter; boundaries this close to a dash's end make no
    // cut, which avoids sliver lines.
    const double eps = axis2 > 1e-24 ? 1e-9 / std::sqrt(axis2) : 0.0;
    for (const gcBucketLine_c& l : lines) {
        if (l.code == -1) continue;
        const double ta = param(l.p1), tb = param(l.p2);
        std::vector<double> cuts = {ta};
        for (int b = 1; b < m; ++b) {
            const double t = bounds[b];
            if (t > std::min(ta, tb) + eps && t < std::max(ta, tb) - eps) cuts.push_back(t);
        }
        // A dash may run against the axis, so the cuts follow its own direction: from 0.9 to 0.2
        // with a boundary at 0.4 they are 0.9, 0.4, 0.2.
        std::sort(cuts.begin() + 1, cuts.end(), [&](double x, double y) { return ta < tb ? x < y : x > y; });
        cuts.push_back(tb);
        for (size_t c = 0; c + 1 < cuts.size(); ++c) {
            const double t0 = cuts[c], t1 = cuts[c + 1];
            // The middle of the part is tested because its ends may lie exactly on a boundary.
            const int k = pieceOf(0.5 * (t0 + t1));
            if (lineTypes[k] != edsps::VIS_VISIBLE) continue;
            auto at = [&](double t) {
                // Ends are returned exactly, without rounding. The division is reached only for
                // inner cuts, which exist only when ta and tb differ.
                if (t == ta) return l.p1;
                if (t == tb) return l.p2;
                const double f = (t - ta) / (tb - ta);
                return mgPoint_c(l.p1.x + f * (l.p2.x - l.p1.x), l.p1.y + f * (l.p2.y - l.p1.y),
                                 l.p1.z + f * (l.p2.z - l.p1.z));
            };
            bucket->addHatchLine(at(t0), at(t1), entity, 0, 10);
        }
    }
}
