// Geometry family: planes, points, transforms, applying a transform in place, foreign curves
// and surfaces evaluated through the frustrum, and evaluation.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsSizeBox.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepBuilderAPI_Transform.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierCurve.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax3.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Lin.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <functional>

namespace edsps {

namespace {

// History of an algorithm that maps every sub-shape to exactly one image.
class ModifiedShapeHistory : public ShapeHistory {
public:
    // The callable is stored as given. In APPTRA it captures the transform algorithm by reference,
    // so that algorithm has to live until the commit that reads this history has returned.
    explicit ModifiedShapeHistory(std::function<TopoDS_Shape(const TopoDS_Shape&)> f) : map_(std::move(f)) {}
    // A null image adds nothing to out, which is how a shape the algorithm never saw is reported
    // as having no successor. imageIn returns such a null when ModifiedShape throws.
    void images(const TopoDS_Shape& old, std::vector<TopoDS_Shape>& out) const override {
        TopoDS_Shape s = map_(old);
        if (!s.IsNull()) out.push_back(s);
    }

private:
    std::function<TopoDS_Shape(const TopoDS_Shape&)> map_;
};

// Common path of CRFGCU and CRFGSU: check the counts and arrays, let the frustrum callback build
// its own data, then create the entity. The tag is made last, so a refused or aborted callback
// leaves no half-made entity behind.
int makeForeign(bool surface, const int* keylen, const char* key, const int* nints, const int* ints,
                const int* nreals, const double* reals) {
    Session& s = session();
    int kl = needArg(keylen), ni = needArg(nints), nr = needArg(nreals);
    if (kl < 0 || ni < 0 || nr < 0) fail(FAULT_BAD_VALUE);
    // A null array is accepted as long as its count is zero; only a positive count needs a
    // pointer.
    if ((kl > 0 && key == nullptr) || (ni > 0 && ints == nullptr) || (nr > 0 && reals == nullptr))
        fail(FAULT_NULL_ARGUMENT);
    FGCRCU_f create = surface ? s.frustrum.fgcrsu : s.frustrum.fgcrcu;
    if (create == nullptr) fail(FAULT_FRUSTRUM);
    auto data = std::make_unique<ForeignData>();
    data->surface = surface;
    data->key.assign(key == nullptr ? "" : key, size_t(kl));
    data->ints.assign(ints, ints + ni);
    data->reals.assign(reals, reals + nr);
    data->ints.push_back(0);   // the evaluators may read data even when none was given
    data->reals.push_back(0.0);
    int flags = 0, ifail = 0;
    void* handle = nullptr;
    // ni and nr still hold the caller's counts, so the padding element at the end of each array is
    // not announced to the callback. For nints = 0 it gets a count of 0 and a pointer to one
    // readable zero.
    create(data->key.data(), &kl, &ni, data->ints.data(), &nr, data->reals.data(), &flags, &handle, &ifail);
    // An abort requested during the callback is tested first and decides the fault, whatever ifail
    // and handle came back.
    if (s.abortRequested) fail(FAULT_NO_MEMORY);
    if (ifail != 0 || handle == nullptr) fail(FAULT_FRUSTRUM);
    data->handle = handle;
    // The padding goes again, so the entity keeps exactly the numbers the caller gave.
    // PK_CURVE_eval and PK_SURF_eval pad their own copies before each callback.
    data->ints.pop_back();
    data->reals.pop_back();
    int tag = newEntity(surface ? Kind::Surface : Kind::Curve, surface ? CLASS_FOREIGN_SURFACE : CLASS_FOREIGN_CURVE);
    s.table[size_t(tag)]->foreign = std::move(data);
    return tag;
}

// An order the evaluator does not support is blamed on the caller's argument; other non-zero codes
// count as a frustrum failure.
int foreignFault(int ifail) { return ifail == FG_BAD_ORDER ? FAULT_BAD_VALUE : FAULT_FRUSTRUM; }

// True when the matrix's block (divided by w) is a rotation times a uniform scale, a
// reflection allowed: its columns are orthogonal and of one length. t gets it then.
// gp_Trsf::SetValues alone accepts any block and orthogonalises it to a wrong scale.
bool similarityOf(const std::array<double, 16>& m, gp_Trsf& t) {
    // The matrix is stored by rows: m[4 * i + a] is row i, column a, the translation sits in m[3],
    // m[7], m[11], and w in m[15] must not be zero (CRETFM refuses that). The perspective terms
    // m[12] to m[14] are not looked at, so a caller that cares must test them itself.
    double w = m[15];
    double len2 = 0.0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double dot = 0.0;
            for (int i = 0; i < 3; ++i) dot += m[size_t(4 * i + a)] * m[size_t(4 * i + b)] / (w * w);
            if (a == 0 && b == 0) len2 = dot;
            // The first pass (a = b = 0) sets len2 before anything is compared with it. The
            // tolerance is relative to len2, so the overall scale does not matter. With w = 1, a
            // diagonal of 2, 2, 2 gives dots of 4 on the diagonal and 0 elsewhere and passes; 1,
            // 1, 2 gives 4 against len2 = 1 for the third column and fails. Columns shorter than
            // 1e-12 are refused.
            if (len2 < 1e-24 || std::fabs(dot - (a == b ? len2 : 0.0)) > 1e-9 * len2) return false;
        }
    try {
        t.SetValues(m[0] / w, m[1] / w, m[2] / w, m[3] / w, m[4] / w, m[5] / w, m[6] / w, m[7] / w, m[8] / w,
                    m[9] / w, m[10] / w, m[11] / w);
    } catch (const Standard_Failure&) {
        return false;
    }
    return true;
}

// The affine part of a matrix (divided by w) as a general transform.
gp_GTrsf generalOf(const std::array<double, 16>& m) {
    // Only the upper three rows are used, so perspective terms are dropped silently. APPTRA
    // rejects them before it applies the result.
    double w = m[15];
    gp_GTrsf g;
    g.SetVectorialPart(gp_Mat(m[0] / w, m[1] / w, m[2] / w, m[4] / w, m[5] / w, m[6] / w, m[8] / w, m[9] / w,
                              m[10] / w));
    g.SetTranslationPart(gp_XYZ(m[3] / w, m[7] / w, m[11] / w));
    return g;
}

// The product of two 4 x 4 matrices, b's on the left: a first, then b.
std::array<double, 16> matrixProduct(const std::array<double, 16>& b, const std::array<double, 16>& a) {
    // The sums accumulate into p, so it has to start at zero. Points are columns, which is why the
    // right-hand factor acts first: with a a shift by 1 in x and b a scale by 2, p[3] = 2 * 1 + 0
    // * 1 = 2, so the origin lands at 2; the other order would give 1.
    std::array<double, 16> p{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) p[size_t(4 * i + j)] += b[size_t(4 * i + k)] * a[size_t(4 * k + j)];
    return p;
}

// Positions take both the linear part and the translation; directions go through mappedVector
// instead.
gp_Pnt mapped(const gp_GTrsf& g, const gp_Pnt& p) {
    gp_XYZ x = p.XYZ();
    g.Transforms(x);
    return gp_Pnt(x);
}

// Directions ignore the translation, and the image is not of unit length. A surface normal must
// not be sent through here, because a shear or uneven scale does not keep it perpendicular to the
// surface.
gp_Vec mappedVector(const gp_GTrsf& g, const gp_Vec& v) { return gp_Vec(g.VectorialPart() * v.XYZ()); }

// A free curve or surface under a general (non-similarity) affine map, changed in place
// where its kind survives the map exactly: lines, planes (the normal is the image of the u
// and v directions' cross product, so the surface's sense follows its parametrisation), and
// B-spline or Bezier geometry (poles mapped, weights kept). Other kinds would change kind
// (a circle becomes an ellipse): 9004.
void transformFreeGeometryGeneral(Entity& e, const gp_GTrsf& g) {
    // The cast looks at the outermost type only, so a trimmed curve over a line is refused like
    // any other unsupported kind. The geometry object itself is changed, not replaced, and a
    // failure part way would leave it half mapped; APPTRA therefore runs this on a copy first.
    if (e.kind == Kind::Curve) {
        if (auto line = Handle(Geom_Line)::DownCast(e.curve)) {
            gp_Vec d = mappedVector(g, gp_Vec(line->Position().Direction()));
            // gp_Dir normalises the image, so the line's parameter stays a true distance and does
            // not carry over: when x is stretched by 2, the point at t = 3 on an x-directed line
            // through the origin is found at t = 6 afterwards. A direction mapped to zero makes
            // gp_Dir throw.
            line->SetLin(gp_Lin(mapped(g, line->Position().Location()), gp_Dir(d)));
        } else if (auto bs = Handle(Geom_BSplineCurve)::DownCast(e.curve)) {
            // An affine map of the poles gives the exact image, rational curves included, and the
            // knots stay, so each parameter still names the image of the same point. Pole indices
            // start at 1.
            for (int i = 1; i <= bs->NbPoles(); ++i) bs->SetPole(i, mapped(g, bs->Pole(i)));
        } else if (auto bz = Handle(Geom_BezierCurve)::DownCast(e.curve)) {
            for (int i = 1; i <= bz->NbPoles(); ++i) bz->SetPole(i, mapped(g, bz->Pole(i)));
        } else {
            fail(FAULT_BAD_VALUE);
        }
        return;
    }
    if (auto plane = Handle(Geom_Plane)::DownCast(e.surface)) {
        const gp_Ax3& ax = plane->Position();
        gp_Vec x = mappedVector(g, gp_Vec(ax.XDirection())), y = mappedVector(g, gp_Vec(ax.YDirection()));
        // Under a diagonal of 1, 1, -2 the axes x and y of a horizontal plane are unchanged, so
        // the normal stays +z, whereas mapping the normal as a vector would flip it. The axis
        // system is orthonormal again, so after a stretch or shear the same (u, v) no longer names
        // the image of the old point.
        plane->SetPosition(gp_Ax3(mapped(g, ax.Location()), gp_Dir(x.Crossed(y)), gp_Dir(x)));
    } else if (auto bs = Handle(Geom_BSplineSurface)::DownCast(e.surface)) {
        for (int i = 1; i <= bs->NbUPoles(); ++i)
            for (int j = 1; j <= bs->NbVPoles(); ++j) bs->SetPole(i, j, mapped(g, bs->Pole(i, j)));
    } else if (auto bz = Handle(Geom_BezierSurface)::DownCast(e.surface)) {
        for (int i = 1; i <= bz->NbUPoles(); ++i)
            for (int j = 1; j <= bz->NbVPoles(); ++j) bz->SetPole(i, j, mapped(g, bz->Pole(i, j)));
    } else {
        fail(FAULT_BAD_VALUE);
    }
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void CRPLSU(const double* point, const double* normal, int* plane, int* ifail) {
    kiCall("CRPLSU", ifail, [&] {
        gp_Pnt p = boxPoint(point);
        gp_Dir n = toDir(normal);
        // The output pointer is checked before any geometry gets a tag, so a null argument creates
        // nothing. The other creators here keep the same order.
        int& out = needArg(plane);
        // With only a point and a normal, gp_Ax3 picks the x direction itself, so callers cannot
        // rely on where u points.
        Handle(Geom_Plane) surf = new Geom_Plane(gp_Ax3(p, n));
        out = geometryTagFor(surf, 0, true);
    });
}

void CRETFM(const double* m, int* transform, int* ifail) {
    kiCall("CRETFM", ifail, [&] {
        if (m == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(transform);
        std::array<double, 16> stored;
        for (int i = 0; i < 16; ++i) {
            // This has to come before the threshold tests: a NaN compares false with everything
            // and would slip through both of them.
            if (!std::isfinite(m[i])) fail(FAULT_BAD_VALUE);
            stored[size_t(i)] = m[i];
        }
        // Every later use divides by this element.
        if (std::fabs(stored[15]) < 1e-12) fail(FAULT_BAD_VALUE);
        // The matrix is kept as given (perspective terms included) for OUTRAN. A similarity
        // is also held as a gp_Trsf; a general block (non-uniform, sheared) is the stored
        // matrix alone, applied by APPTRA as a general transform.
        gp_Trsf t;
        if (!similarityOf(stored, t)) {
            // Only blocks that are not similarities get here. A uniform scale of 1e-6 has a
            // determinant of 1e-18 but is accepted above, while a diagonal of 1e-6, 1e-6, 2e-6 is
            // refused as flattening space.
            if (std::fabs(generalOf(stored).VectorialPart().Determinant()) < 1e-15) fail(FAULT_BAD_VALUE);
            // A general transform carries the identity in trsf, which cannot be told from a real
            // identity. Code that uses a transform must therefore classify the stored matrix with
            // similarityOf, as APPTRA and PK_TRANSF_transform do.
            t = gp_Trsf();
        }
        int tag = newEntity(Kind::Transform, CLASS_TRANSFORM);
        session().table[size_t(tag)]->trsf = t;
        setTransformMatrix(tag, stored);
        out = tag;
    });
}

void APPTRA(const int* entity, const int* transform, int* ifail) {
    kiCall("APPTRA", ifail, [&] {
        Entity& e = need(needArg(entity));
        gp_Trsf t = needKind(needArg(transform), Kind::Transform).trsf;
        std::array<double, 16> km = transformMatrix(*transform);
        if (std::fabs(km[12]) > 1e-12 || std::fabs(km[13]) > 1e-12 || std::fabs(km[14]) > 1e-12)
            fail(FAULT_BAD_VALUE);  // a perspective cannot be applied to geometry
        // For a similarity this also refills t from the stored matrix. When general is true, t is
        // not meaningful and the branches below must use g or km.
        const bool general = !similarityOf(km, t);
        const gp_GTrsf g = generalOf(km);
        switch (e.kind) {
            case Kind::Body: {
                int tag = needArg(entity);
                if (general) {
                    // Faces and edges become B-spline geometry, through the commit step.
                    int rc = PK_BODY_transform(tag, *transform, 0.0);
                    if (rc != 0) fail(rc);
                    return;
                }
                // The size box is tested before the transform is built and again on the finished
                // shape. Both tests come before the commit, so a refusal leaves the body
                // untouched.
                needImageNearBox(e.bodyData->shape, gp_GTrsf(t));
                // The last argument asks for copied geometry. Without it Open CASCADE would
                // express a rigid motion as a location on the shape and go on sharing the old
                // curves and surfaces.
                BRepBuilderAPI_Transform op(e.bodyData->shape, t, true);
                if (!op.IsDone()) fail(FAULT_ALGORITHM);
                needShapeInBox(op.Shape());
                ModifiedShapeHistory h([&](const TopoDS_Shape& s) { return imageIn(op, s); });
                CommitRequest req;
                req.body = tag;
                req.lumps.push_back(op.Shape());
                req.history = &h;
                // Passing the present type keeps it, where 0 would have it worked out from the
                // shape.
                req.resultType = e.bodyData->type;
                commit(req);
                return;
            }
            case Kind::Point: {
                gp_Pnt image = general ? mapped(g, e.point) : e.point.Transformed(t);
                // Tested on the image before the point is overwritten, so a refused move changes
                // nothing.
                needInBox(image);
                e.point = image;
                return;
            }
            case Kind::Curve:
            case Kind::Surface: {
                if (e.foreign) fail(FAULT_WRONG_CLASS);  // foreign geometry cannot be moved
                // Geometry that belongs to a body cannot be moved alone, as it would part from the
                // topology built on it.
                if (e.body != 0) fail(FAULT_IN_USE);
                // The image is made on a copy and checked against the size box first, so a
                // refused transform leaves the geometry as it was.
                auto apply = [&](Entity& on) {
                    if (general)
                        transformFreeGeometryGeneral(on, g);
                    else if (on.kind == Kind::Curve)
                        on.curve->Transform(t);
                    else
                        on.surface->Transform(t);
                };
                // A bare entity is enough, since apply reads only the kind and the curve or
                // surface.
                Entity trial;
                trial.kind = e.kind;
                if (e.kind == Kind::Curve)
                    trial.curve = Handle(Geom_Curve)::DownCast(e.curve->Copy());
                else
                    trial.surface = Handle(Geom_Surface)::DownCast(e.surface->Copy());
                try {
                    apply(trial);
                } catch (const Standard_Failure&) {
                    fail(FAULT_BAD_VALUE);  // the image is degenerate or not finite
                }
                if (e.kind == Kind::Curve)
                    needCurveInBox(trial.curve);
                else
                    needSurfaceInBox(trial.surface);
                // The same map is now run on the real geometry. It changes the existing object, so
                // the entity keeps its handle and tag.
                apply(e);
                return;
            }
            case Kind::Transform: {
                std::array<double, 16> own = transformMatrix(*entity);
                gp_Trsf mine;
                // mine is filled only when both sides are similarities, as a general transform
                // short-circuits the test. PreMultiply puts t on the left, so the entity's own
                // motion acts first and t after it.
                if (!general && similarityOf(own, mine)) {
                    e.trsf = mine;
                    e.trsf.PreMultiply(t);
                    setTransformMatrix(*entity, matrixOfTrsf(e.trsf));
                    return;
                }
                // A general one on either side: the matrices compose, t's on the left.
                std::array<double, 16> product = matrixProduct(km, own);
                gp_Trsf r;
                // The product is classified afresh because two general transforms can cancel: a
                // stretch of x by 2 followed by one of 0.5 is the identity, a similarity. km and
                // own are copies, so applying a transform to itself composes it with itself
                // correctly.
                e.trsf = similarityOf(product, r) ? r : gp_Trsf();
                setTransformMatrix(*entity, product);
                return;
            }
            default: fail(FAULT_WRONG_CLASS);
        }
    });
}

void CRFGCU(const int* keylen, const char* key, const int* nints, const int* ints, const int* nreals,
            const double* reals, int* curve, int* ifail) {
    kiCall("CRFGCU", ifail, [&] {
        int& out = needArg(curve);
        // out is assigned only when makeForeign returns, so a fault leaves the caller's variable
        // as it was.
        out = makeForeign(false, keylen, key, nints, ints, nreals, reals);
    });
}

void CRFGSU(const int* keylen, const char* key, const int* nints, const int* ints, const int* nreals,
            const double* reals, int* surface, int* ifail) {
    kiCall("CRFGSU", ifail, [&] {
        int& out = needArg(surface);
        out = makeForeign(true, keylen, key, nints, ints, nreals, reals);
    });
}

PK_ERROR_code_t PK_TRANSF_transform(PK_ENTITY_t transf, PK_ENTITY_t transf2, PK_ENTITY_t* result) {
    return guarded("PK_TRANSF_transform", true, [&] {
        const gp_Trsf a = needKind(transf, Kind::Transform).trsf;
        const gp_Trsf b = needKind(transf2, Kind::Transform).trsf;
        int& out = needArg(result);
        gp_Trsf r = b.Multiplied(a);  // a first, then b
        // General transforms (a non-uniform or sheared block) compose by their matrices: the
        // product of the two 4 x 4 matrices, b's on the left.
        std::array<double, 16> ma = transformMatrix(transf), mb = transformMatrix(transf2), product{};
        gp_Trsf unused;
        // The matrices decide, not a and b, because a general transform holds only an identity
        // there and r would silently lose its effect.
        bool general = !similarityOf(ma, unused) || !similarityOf(mb, unused);
        if (general) {
            product = matrixProduct(mb, ma);
            if (!similarityOf(product, r)) r = gp_Trsf();
        }
        int tag = newEntity(Kind::Transform, CLASS_TRANSFORM);
        session().table[size_t(tag)]->trsf = r;
        // Two similarities get a matrix derived from their composed gp_Trsf; otherwise the full
        // product is kept, being the only place where the general block survives.
        setTransformMatrix(tag, general ? product : matrixOfTrsf(r));
        out = tag;
    });
}

void CRLICU(const double* point, const double* direction, int* line, int* ifail) {
    kiCall("CRLICU", ifail, [&] {
        gp_Pnt p = boxPoint(point);
        gp_Dir d = toDir(direction);
        int& out = needArg(line);
        // The direction is of unit length by now, so the line's parameter is the distance from the
        // given point, whatever length the caller's vector had.
        Handle(Geom_Line) c = new Geom_Line(p, d);
        out = geometryTagFor(c, 0, false);
    });
}

void CRCICU(const double* centre, const double* axis, const double* radius, int* circle, int* ifail) {
    kiCall("CRCICU", ifail, [&] {
        gp_Pnt p = boxPoint(centre);
        gp_Dir a = toDir(axis);
        double r = needArg(radius);
        int& out = needArg(circle);
        needSize(r);
        // Only the axis is given, so gp_Ax2 chooses the x direction and with it the point where
        // the circle's parameter is 0. CRELCU takes a major direction for that purpose.
        Handle(Geom_Circle) c = new Geom_Circle(gp_Ax2(p, a), r);
        out = geometryTagFor(c, 0, false);
    });
}

void CRELCU(const double* centre, const double* axis, const double* majorDir, const double* majorRadius,
            const double* minorRadius, int* ellipse, int* ifail) {
    kiCall("CRELCU", ifail, [&] {
        gp_Pnt p = boxPoint(centre);
        gp_Dir a = toDir(axis);
        gp_Vec x(toDir(majorDir));
        double r1 = needArg(majorRadius), r2 = needArg(minorRadius);
        int& out = needArg(ellipse);
        needSize(r1);
        needSize(r2);
        // Equal radii are allowed. Open CASCADE refuses a major radius below the minor one, so the
        // case is turned into a bad-value fault first.
        if (r1 < r2) fail(FAULT_BAD_VALUE);
        // Takes away the part of the major direction that runs along the axis, so it need not be
        // exactly perpendicular. With axis z and (3, 0, 4) given, x is (0.6, 0, 0.8) and xp is
        // (0.6, 0, 0), which normalises to the x axis. The length of xp is the sine of the angle
        // to the axis, so near zero no major direction is left.
        gp_Vec xp = x - gp_Vec(a) * x.Dot(gp_Vec(a));
        if (xp.Magnitude() < 1e-12) fail(FAULT_BAD_VALUE);  // major direction along the axis
        Handle(Geom_Ellipse) c = new Geom_Ellipse(gp_Ax2(p, a, gp_Dir(xp)), r1, r2);
        out = geometryTagFor(c, 0, false);
    });
}

PK_ERROR_code_t PK_POINT_create(const PK_POINT_sf_t* sf, PK_ENTITY_t* point) {
    return guarded("PK_POINT_create", true, [&] {
        const PK_POINT_sf_t& f = needArg(sf);
        int& out = needArg(point);
        // The position is read and checked before the entity exists, so a refused point uses up no
        // tag.
        gp_Pnt p = boxPoint(f.position);
        int tag = newEntity(Kind::Point, CLASS_POINT);
        session().table[size_t(tag)]->point = p;
        out = tag;
    });
}

PK_ERROR_code_t PK_POINT_ask(PK_ENTITY_t point, PK_POINT_sf_t* sf) {
    return guarded("PK_POINT_ask", true, [&] {
        const gp_Pnt p = needKind(point, Kind::Point).point;
        PK_POINT_sf_t& out = needArg(sf);
        out.position[0] = p.X();
        out.position[1] = p.Y();
        out.position[2] = p.Z();
    });
}

PK_ERROR_code_t PK_CURVE_eval(PK_ENTITY_t curve, double t, int nderiv, double* out) {
    return guarded("PK_CURVE_eval", true, [&] {
        Entity& e = needKind(curve, Kind::Curve);
        if (out == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (nderiv < 0 || nderiv > 3) fail(FAULT_BAD_VALUE);
        // The result is the point followed by the derivatives in rising order, three numbers each,
        // so the caller's array needs 3 * (nderiv + 1) doubles: 12 for nderiv = 3.
        std::vector<double> v(size_t(3 * (nderiv + 1)), 0.0);
        if (e.foreign) {
            const ForeignData& f = *e.foreign;
            FGEVCU_f ev = session().frustrum.fgevcu;
            if (ev == nullptr) fail(FAULT_FRUSTRUM);
            // The callback gets room for at least the second derivative even when less is asked.
            // For nderiv = 0 the buffer has 9 doubles and only the first 3 are copied to v.
            std::vector<double> buf(size_t(3 * (std::max(nderiv, 2) + 1)), 0.0);
            std::vector<int> ints = f.ints;
            std::vector<double> reals = f.reals;
            // The extra element keeps data() pointing at readable memory when the entity was
            // created with no integers or no reals.
            ints.push_back(0);
            reals.push_back(0.0);
            int ifail = 0;
            ev(ints.data(), reals.data(), &f.handle, &t, &nderiv, buf.data(), &ifail);
            if (ifail != 0) fail(foreignFault(ifail));
            std::copy(buf.begin(), buf.begin() + long(v.size()), v.begin());
        } else {
            gp_Pnt p = e.curve->Value(t);
            v[0] = p.X(), v[1] = p.Y(), v[2] = p.Z();
            // DN is defined from the first derivative on, so the point itself comes from Value.
            for (int k = 1; k <= nderiv; ++k) {
                gp_Vec d = e.curve->DN(t, k);
                v[size_t(3 * k)] = d.X(), v[size_t(3 * k + 1)] = d.Y(), v[size_t(3 * k + 2)] = d.Z();
            }
        }
        // out is written only here, after every evaluation has succeeded, so a fault leaves the
        // caller's array untouched.
        std::copy(v.begin(), v.end(), out);
    });
}

PK_ERROR_code_t PK_SURF_eval(PK_ENTITY_t surf, double u, double v, int nu, int nv, double* out) {
    return guarded("PK_SURF_eval", true, [&] {
        Entity& e = needKind(surf, Kind::Surface);
        if (out == nullptr) fail(FAULT_NULL_ARGUMENT);
        // Each order is limited separately, so the highest mixed derivative is second in u and
        // second in v, and the result has at most 9 vectors.
        if (nu < 0 || nv < 0 || nu > 2 || nv > 2) fail(FAULT_BAD_VALUE);
        size_t n = size_t((nu + 1) * (nv + 1));
        std::vector<double> r(3 * n, 0.0);
        if (e.foreign) {
            const ForeignData& f = *e.foreign;
            FGEVSU_f ev = session().frustrum.fgevsu;
            if (ev == nullptr) fail(FAULT_FRUSTRUM);
            std::vector<int> ints = f.ints;
            std::vector<double> reals = f.reals;
            ints.push_back(0);
            reals.push_back(0.0);
            int shape = 2, ifail = 0;
            // The evaluator writes straight into r and its output is passed on without reordering.
            ev(ints.data(), reals.data(), &f.handle, &u, &v, &nu, &nv, &shape, r.data(), &ifail);
            if (ifail != 0) fail(foreignFault(ifail));
        } else {
            for (int j = 0; j <= nv; ++j)
                for (int i = 0; i <= nu; ++i) {
                    // DN needs at least one differentiation, so the (0, 0) entry is taken from
                    // Value.
                    gp_XYZ x = (i == 0 && j == 0) ? e.surface->Value(u, v).XYZ() : e.surface->DN(u, v, i, j).XYZ();
                    // u orders run fastest. With nu = 2 and nv = 1 the sequence is P, Pu, Puu, Pv,
                    // Puv, Puuv; i = 1, j = 1 gives k = 1 * 3 + 1 = 4, stored in r[12] to r[14].
                    size_t k = size_t(j * (nu + 1) + i);
                    r[3 * k] = x.X(), r[3 * k + 1] = x.Y(), r[3 * k + 2] = x.Z();
                }
        }
        std::copy(r.begin(), r.end(), out);
    });
}

}  // extern "C"
