// Archive records of points, vectors, matrices and transforms: exact bytes against
// hand-made records, restore rules, and truncated data reported as a failure.
#include "mathgeom/mgMatrix.h"
#include "mathgeom/mgPoint.h"
#include "mathgeom/mgXform.h"
#include "mathgeom/mgXformBuild.h"

#include <gtest/gtest.h>
#include "tests/mathgeom/mgArchiveTestSupport.h"
#include "tests/support/pointChecks.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using zep::checks::kPi;

using mgtest::Bytes;
using mgtest::load;
using mgtest::stored;

// Hand-made record pieces: a byte, or a double as its little-endian IEEE bytes.
struct Piece {
    bool isByte;
    BYTE b;
    double d;
};
Piece B(BYTE b) { return Piece{true, b, 0.0}; }
Piece D(double d) { return Piece{false, 0, d}; }

Bytes record(std::initializer_list<Piece> pieces)
{
    Bytes out;
    for (const Piece& p : pieces) {
        if (p.isByte)
            out.push_back(p.b);
        else
            mgtest::appendDouble(out, p.d);
    }
    return out;
}

// Restoring from every proper prefix of a record must fail through the archive's
// end-of-data exception, never succeed silently.
void expectEveryTruncationFails(const Bytes& full, const std::function<void(CArchive&)>& read)
{
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + n);
        EXPECT_TRUE(mgtest::loadFailsAtEndOfData(cut, read))
            << "record cut to " << n << " of " << full.size() << " bytes";
    }
}

} // namespace

TEST(mgArchiveTypes, PointAndVectorRecords)
{
    // 1.0, 2.0 and 3.0 spelled out byte by byte once, to pin the byte order.
    const Bytes literal = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40,
                           0, 0, 0, 0, 0, 0, 0x08, 0x40};
    EXPECT_EQ(stored([](CArchive& ar) { mgPoint_c(1, 2, 3).save(ar); }), literal);
    EXPECT_EQ(stored([](CArchive& ar) { mgVector_c(1, 2, 3).save(ar); }), literal);

    const Bytes odd = record({D(-0.1), D(1e300), D(-0.0)});
    EXPECT_EQ(stored([](CArchive& ar) { mgPoint_c(-0.1, 1e300, -0.0).save(ar); }), odd);
    mgPoint_c p;
    mgVector_c v;
    load(odd, [&](CArchive& ar) { p.restore(ar); });
    load(odd, [&](CArchive& ar) { v.restore(ar); });
    EXPECT_EQ(p.x, -0.1);
    EXPECT_EQ(p.y, 1e300);
    EXPECT_TRUE(std::signbit(p.z));
    EXPECT_EQ(v.x(), -0.1);
    EXPECT_EQ(v.y(), 1e300);

    // A unit vector restores exactly as stored, without normalising.
    mgUnitVector_c u(1, 0, 0);
    load(literal, [&](CArchive& ar) { u.restore(ar); });
    EXPECT_EQ(u.z(), 3.0);
}

TEST(mgArchiveTypes, MatrixRecord)
{
    mgMatrix_c rot = mg_RotationMatrix(kPi / 6, mgVector_c(0, 0, 1));
    Bytes bytes = stored([&](CArchive& ar) { rot.save(ar); });
    ASSERT_EQ(bytes.size(), 72u);
    Bytes expected;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Bytes one = record({D(rot.element(i, j))});
            expected.insert(expected.end(), one.begin(), one.end());
        }
    EXPECT_EQ(bytes, expected);

    mgMatrix_c back;
    load(bytes, [&](CArchive& ar) { back.restore(ar); });
    EXPECT_EQ(back == rot, 1);
    EXPECT_EQ(back.isIdentity(), 0);

    // The exact identity reads back flagged; the flag itself is never stored.
    mgMatrix_c id(mg_RotationMatrix(0.5, mgVector_c(1, 0, 0)));
    load(record({D(1), D(0), D(0), D(0), D(1), D(0), D(0), D(0), D(1)}), [&](CArchive& ar) { id.restore(ar); });
    EXPECT_EQ(id.isIdentity(), 1);

    // Rows off orthonormal by 1e-9 are re-orthonormalised on reading: near the identity
    // they snap back within 1e-12 and the flag is recomputed...
    const double e = 1e-9;
    mgMatrix_c fixed;
    load(record({D(1 + e), D(0), D(0), D(e), D(1), D(0), D(0), D(0), D(1 - e)}),
         [&](CArchive& ar) { fixed.restore(ar); });
    EXPECT_EQ(fixed.isIdentity(), 1);
    EXPECT_NEAR(fixed.element(0, 0), 1.0, 1e-15);
    EXPECT_NEAR(fixed.element(1, 0), 0.0, 1e-15);
    EXPECT_NEAR(fixed.element(2, 2), 1.0, 1e-15);
    // ...and a rotation stored with rows 1e-9 too long reads back orthonormal.
    const double c = std::cos(0.7) * (1 + e), s = std::sin(0.7) * (1 + e);
    mgMatrix_c rotBack;
    load(record({D(c), D(s), D(0), D(-s), D(c), D(0), D(0), D(0), D(1 + e)}),
         [&](CArchive& ar) { rotBack.restore(ar); });
    EXPECT_EQ(rotBack.isIdentity(), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double dot = 0;
            for (int k = 0; k < 3; ++k)
                dot += rotBack.element(i, k) * rotBack.element(j, k);
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-15) << i << j;
        }
}

TEST(mgArchiveTypes, TransformRecordWithoutRotation)
{
    mgXform_c x = mg_ScaleXform(2) * mg_TranslateXform(mgVector_c(1, 2, 3));
    Bytes bytes = stored([&](CArchive& ar) { x.save(ar); });
    EXPECT_EQ(bytes.size(), 34u);
    EXPECT_EQ(bytes, record({B(0), D(1), D(2), D(3), D(2), B(0)}));

    // Read into a transform that held a rotation and a perspective record: the matrix
    // becomes the identity, the perspective stays.
    mgXform_c target = mg_RotateXform(1, mgVector_c(0, 1, 0));
    target.addPerspectiveInfo(mgPerspInfo_c(0, 0, -10, 10));
    load(bytes, [&](CArchive& ar) { target.restore(ar); });
    EXPECT_EQ(target.affine().isIdentity(), 1);
    EXPECT_EQ(target.scaling(), 2.0);
    EXPECT_EQ(target.translation().z(), 3.0);
    EXPECT_EQ(target.hasPerspective(), 1);

    // A trailer other than 0 is accepted, and a tiny translation is kept as read.
    mgXform_c y;
    load(record({B(0), D(1e-9), D(0), D(0), D(1), B(0x7F)}), [&](CArchive& ar) { y.restore(ar); });
    EXPECT_EQ(y.translation().x(), 1e-9);
    EXPECT_EQ(y.scaling(), 1.0);
}

TEST(mgArchiveTypes, TransformRecordWithRotation)
{
    mgXform_c x = mg_RotateXform(kPi / 3, mgVector_c(1, 1, 0)) * mg_ScaleXform(0.5) *
                  mg_TranslateXform(mgVector_c(-4, 0, 9));
    Bytes bytes = stored([&](CArchive& ar) { x.save(ar); });
    ASSERT_EQ(bytes.size(), 106u);
    const mgMatrix_c& m = x.affine();
    EXPECT_EQ(bytes, record({B(1), D(m.element(0, 0)), D(m.element(0, 1)), D(m.element(0, 2)),
                             D(m.element(1, 0)), D(m.element(1, 1)), D(m.element(1, 2)),
                             D(m.element(2, 0)), D(m.element(2, 1)), D(m.element(2, 2)),
                             D(-4), D(0), D(9), D(0.5), B(0)}));
    mgXform_c back;
    load(bytes, [&](CArchive& ar) { back.restore(ar); });
    EXPECT_EQ(back.equals(x), 1);
    EXPECT_EQ(back.affine() == x.affine(), 1);
    // Writing the restored transform again gives the same bytes.
    EXPECT_EQ(stored([&](CArchive& ar) { back.save(ar); }), bytes);
}

TEST(mgArchiveTypes, FlaggedMatrixIsWrittenWithoutRotation)
{
    // A record whose rows are within 1e-12 of the axes reads back flagged (elements as read)...
    mgXform_c x;
    load(record({B(1), D(1), D(1e-13), D(0), D(-1e-13), D(1), D(0), D(0), D(0), D(1),
                 D(5), D(6), D(7), D(1), B(0)}),
         [&](CArchive& ar) { x.restore(ar); });
    ASSERT_EQ(x.affine().isIdentity(), 1);
    // ...and is written without its matrix, so it reads back as the exact identity.
    Bytes bytes = stored([&](CArchive& ar) { x.save(ar); });
    EXPECT_EQ(bytes, record({B(0), D(5), D(6), D(7), D(1), B(0)}));
    mgXform_c back = mg_RotateXform(1, mgVector_c(0, 0, 1));
    load(bytes, [&](CArchive& ar) { back.restore(ar); });
    EXPECT_EQ(back.affine().element(0, 1), 0.0);
}

TEST(mgArchiveTypes, RecordsFollowEachOtherWithoutFraming)
{
    const mgPoint_c p(1, 2, 3);
    const mgVector_c v(-1, 0, 1);
    const mgXform_c x = mg_RotateXform(0.25, mgVector_c(0, 0, 1));
    Bytes bytes = stored([&](CArchive& ar) {
        p.save(ar);
        x.save(ar);
        v.save(ar);
        x.affine().save(ar);
    });
    EXPECT_EQ(bytes.size(), 24u + 106u + 24u + 72u);
    mgPoint_c p2;
    mgVector_c v2;
    mgXform_c x2;
    mgMatrix_c m2;
    load(bytes, [&](CArchive& ar) {
        p2.restore(ar);
        x2.restore(ar);
        v2.restore(ar);
        m2.restore(ar);
    });
    EXPECT_EQ(p2 == p, 1);
    EXPECT_EQ(v2 == v, 1);
    EXPECT_EQ(x2.equals(x), 1);
    EXPECT_EQ(m2 == x.affine(), 1);
}

TEST(mgArchiveTypes, TruncatedRecordsFail)
{
    mgPoint_c p;
    mgVector_c v;
    mgMatrix_c m;
    mgXform_c x;
    expectEveryTruncationFails(record({D(1), D(2), D(3)}), [&](CArchive& ar) { p.restore(ar); });
    expectEveryTruncationFails(record({D(1), D(2), D(3)}), [&](CArchive& ar) { v.restore(ar); });
    expectEveryTruncationFails(stored([](CArchive& ar) { mgMatrix_c().save(ar); }),
                               [&](CArchive& ar) { m.restore(ar); });
    expectEveryTruncationFails(stored([](CArchive& ar) { mg_TranslateXform(mgVector_c(1, 0, 0)).save(ar); }),
                               [&](CArchive& ar) { x.restore(ar); });
    expectEveryTruncationFails(stored([](CArchive& ar) { mg_RotateXform(1, mgVector_c(0, 0, 1)).save(ar); }),
                               [&](CArchive& ar) { x.restore(ar); });

    // The fields read before the data ran out are kept; a matrix is replaced only whole.
    mgPoint_c partial(7, 7, 7);
    try {
        load(record({D(1), D(2)}), [&](CArchive& ar) { partial.restore(ar); });
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(partial.x, 1.0);
    EXPECT_EQ(partial.y, 2.0);
    EXPECT_EQ(partial.z, 7.0);
    mgMatrix_c kept = mg_RotationMatrix(1, mgVector_c(0, 0, 1));
    try {
        load(record({D(1), D(0), D(0), D(0)}), [&](CArchive& ar) { kept.restore(ar); });
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(kept == mg_RotationMatrix(1, mgVector_c(0, 0, 1)), 1);
}
