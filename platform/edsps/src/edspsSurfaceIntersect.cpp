// Intersections of two surfaces (INSUSU): the curves where they meet inside a search box, as new
// free trimmed curves.
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"

#include <Bnd_Box.hxx>
#include <BndLib_Add3dCurve.hxx>
#include <GeomAPI_IntSS.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace edsps;

namespace {

// Intersects two surfaces and turns each curve found into a new trimmed-curve entity. Control runs
// in two phases: arguments are checked and the bounded pieces gathered in local vectors, and then
// the entities are made and the output lists filled. Lines are cut to the search box by clipLine,
// while bounded curves keep their full range. Each piece must then pass meetsBox. Because the
// pieces wait in local vectors, a fault while intersecting or trimming creates no entities.
constexpr double kIntersectTol = 1e-7;

struct SearchBox {
    double lo[3], hi[3];
};

// The part of a line inside the box (slab clipping); false when it misses the box.
bool clipLine(const gp_Lin& line, const SearchBox& box, double& a, double& z) {
    a = -std::numeric_limits<double>::infinity();
    z = std::numeric_limits<double>::infinity();
    const double o[3] = {line.Location().X(), line.Location().Y(), line.Location().Z()};
    const double d[3] = {line.Direction().X(), line.Direction().Y(), line.Direction().Z()};
    for (int k = 0; k < 3; ++k) {
        // A line parallel to this slab would divide by almost zero; it is either outside for its
        // whole length or not limited by this axis.
        if (std::fabs(d[k]) < 1e-15) {
            if (o[k] < box.lo[k] || o[k] > box.hi[k]) return false;
            continue;
        }
        double t0 = (box.lo[k] - o[k]) / d[k], t1 = (box.hi[k] - o[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        a = std::max(a, t0);
        z = std::min(z, t1);
    }
    return z - a > Precision::Confusion();
}

// Compares bounding boxes only, so true means the curve may enter the box, not that it does. Boxes
// that just touch count as meeting.
bool meetsBox(const Handle(Geom_Curve)& c, const SearchBox& box) {
    Bnd_Box b;
    BndLib_Add3dCurve::Add(GeomAdaptor_Curve(c), kIntersectTol, b);
    if (b.IsVoid()) return false;
    double x0, y0, z0, x1, y1, z1;
    b.Get(x0, y0, z0, x1, y1, z1);
    return !(x1 < box.lo[0] || x0 > box.hi[0] || y1 < box.lo[1] || y0 > box.hi[1] || z1 < box.lo[2] ||
             z0 > box.hi[2]);
}

}  // namespace

extern "C" {

void INSUSU(const int* surface1, const int* surface2, const int* nopts, const int* opts, const int* optData,
            const int* reserved, int* curveList, int* rangeList, int* formList, int* ifail) {
    kiCall("INSUSU", ifail, [&] {
        Handle(Geom_Surface) s1 = needSurface(needArg(surface1));
        Handle(Geom_Surface) s2 = needSurface(needArg(surface2));
        needArg(curveList);
        if (*curveList != 0) needList(*curveList, LIST_TYPE_TAG);
        if (rangeList != nullptr && *rangeList != 0) needList(*rangeList, LIST_TYPE_REAL);
        if (formList != nullptr && *formList != 0) needList(*formList, LIST_TYPE_INT);
        if (reserved != nullptr && *reserved != 0) fail(FAULT_BAD_VALUE);

        // The search box: the option's six reals, else the modelling size box.
        SearchBox box{{-kBoxHalfSide, -kBoxHalfSide, -kBoxHalfSide}, {kBoxHalfSide, kBoxHalfSide, kBoxHalfSide}};
        // A null count means no options.
        const int n = nopts == nullptr ? 0 : *nopts;
        if (n < 0 || n > 1 || (n == 1 && (opts == nullptr || opts[0] != INTERSECT_OPT_BOX))) fail(FAULT_BAD_VALUE);
        if (n == 1) {
            const ListData& reals = needList(needArg(optData), LIST_TYPE_REAL);
            if (reals.reals.size() != 6) fail(FAULT_BAD_VALUE);
            // The reals hold three low corners, then three high: 0, 0, 0, 10, 20, 30 gives lo (0,
            // 0, 0) and hi (10, 20, 30). Equal low and high values are accepted.
            for (int k = 0; k < 3; ++k) {
                box.lo[k] = reals.reals[size_t(k)];
                box.hi[k] = reals.reals[size_t(k) + 3];
                if (!std::isfinite(box.lo[k]) || !std::isfinite(box.hi[k]) || box.hi[k] < box.lo[k])
                    fail(FAULT_BAD_VALUE);
            }
        }

        GeomAPI_IntSS inter(s1, s2, kIntersectTol);
        if (!inter.IsDone()) fail(FAULT_ALGORITHM);
        std::vector<Handle(Geom_Curve)> pieces;
        std::vector<int> pieceForms;
        for (int i = 1; i <= inter.NbLines(); ++i) {
            Handle(Geom_Curve) c = inter.Line(i);
            if (c.IsNull()) continue;
            if (auto t = Handle(Geom_TrimmedCurve)::DownCast(c)) c = t->BasisCurve();
            double a = c->FirstParameter(), z = c->LastParameter();
            if (Precision::IsInfinite(a) || Precision::IsInfinite(z)) {
                auto line = Handle(Geom_Line)::DownCast(c);
                // One such curve fails the whole call, whereas a line that misses the box is just
                // left out.
                if (line.IsNull()) fail(FAULT_NOT_BUILT);  // parabolas and hyperbolas
                if (!clipLine(line->Lin(), box, a, z)) continue;
            } else if (c->IsPeriodic()) {
                z = a + c->Period();
            }
            Handle(Geom_Curve) basis = Handle(Geom_Curve)::DownCast(c->Copy());
            Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(basis, a, z);
            if (!meetsBox(piece, box)) continue;
            pieces.push_back(piece);
            // Asked of c, because a Geom_TrimmedCurve never reports itself periodic. The entry
            // shares its index with the piece.
            pieceForms.push_back(c->IsPeriodic() ? FORM_PERIODIC : FORM_OPEN);
        }

        ListData& cl = outputList(curveList, LIST_TYPE_TAG);
        ListData* rl = rangeList != nullptr ? &outputList(rangeList, LIST_TYPE_REAL) : nullptr;
        ListData* fl = formList != nullptr ? &outputList(formList, LIST_TYPE_INT) : nullptr;
        for (size_t i = 0; i < pieces.size(); ++i) {  // trimmed curves, as CRTRCU makes them
            const Handle(Geom_Curve)& c = pieces[i];
            int tag = newEntity(Kind::Curve, CLASS_TRIMMED_CURVE);
            session().table[size_t(tag)]->curve = c;
            session().geometryTag[c.get()] = tag;
            cl.ints.push_back(tag);
            // Ranges are appended flat, two reals per curve, in the order of the tags.
            if (rl != nullptr) rl->reals.insert(rl->reals.end(), {c->FirstParameter(), c->LastParameter()});
            if (fl != nullptr) fl->ints.push_back(pieceForms[i]);
        }
    });
}

}  // extern "C"
