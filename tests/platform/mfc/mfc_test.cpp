// The MFC stand-in as the libraries use it: UTF-16 strings and raw little-endian archives.
#include "mfc/CArchive.h"
#include "mfc/CDWordArray.h"
#include "mfc/CString.h"
#include "tests/support/TempDir.h"
#include <gtest/gtest.h>
#include <vector>

// Checks strings, archives and the DWORD array by exact values. String cases go from UTF-8 bytes
// to UTF-16 units and back. Archive cases store through one archive, then load through a new one
// over the same bytes, so values must be read in the order and widths they were written. The
// resource strings are static state, so the case that sets one also removes it.
TEST(CStringTest, Utf8RoundTripsThroughUtf16) {
    const char* samples[] = {"", "plain", "caf\xC3\xA9", "\xE2\x82\xAC 5", "\xF0\x9F\x98\x80"};
    // Counts are UTF-16 units, not bytes or characters: the three-byte euro sign is one unit, the
    // four-byte emoji a surrogate pair of two.
    const int unitCounts[] = {0, 5, 4, 3, 2};
    for (int i = 0; i < 5; ++i) {
        CString s(samples[i]);
        EXPECT_EQ(s.GetLength(), unitCounts[i]) << samples[i];
        EXPECT_EQ(s.toUtf8(), samples[i]);
    }
}

TEST(CStringTest, InvalidUtf8BecomesReplacementCharacter) {
    // The literal is split because a hex escape would otherwise swallow the following "b" as
    // another digit.
    CString s("a\xFF" "b\xC3");
    ASSERT_EQ(s.GetLength(), 4);
    EXPECT_EQ(s[1], 0xFFFD);
    EXPECT_EQ(s[3], 0xFFFD);
}

TEST(CStringTest, FormatAndSlicing) {
    CString s;
    s.Format("-%d, %s", 42, "x");
    EXPECT_EQ(s.toUtf8(), "-42, x");
    EXPECT_EQ(s.Mid(1, 2).toUtf8(), "42");
    // A count beyond the length yields the whole string.
    EXPECT_EQ(s.Left(99).toUtf8(), "-42, x");
    EXPECT_EQ(s.Right(1).toUtf8(), "x");
    EXPECT_EQ(s.Find(CString(",")), 3);
    const CString::Unit wide[] = {'a', 'b', 0};
    EXPECT_EQ(CString(wide), CString("ab"));
}

TEST(CStringTest, LoadStringReadsTheHostsTable) {
    CString s;
    EXPECT_EQ(s.LoadString(424242), 0);
    EXPECT_EQ(s.toUtf8(), "IDS_424242");
    CString::setResourceString(424242, "Gr\xC3\xBC\xC3\x9F");
    EXPECT_NE(s.LoadString(424242), 0);
    EXPECT_EQ(s.toUtf8(), "Gr\xC3\xBC\xC3\x9F");
    CString::setResourceString(424242, nullptr);
    EXPECT_EQ(s.LoadString(424242), 0);
    EXPECT_EQ(s.toUtf8(), "IDS_424242");
}

TEST(CArchiveTest, StoresRawLittleEndianValues) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<BYTE>(7) << static_cast<DWORD>(0x01020304u) << 1.0;
        ar.Flush();
    }
    // One byte, four with the lowest first, then eight for 1.0 (0x3FF0000000000000): 13 in total,
    // without padding.
    const std::vector<BYTE> expected = {7, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(file.data(), expected);

    CMemFile in(expected);
    CArchive ar(&in, CArchive::load);
    BYTE b = 0;
    DWORD d = 0;
    double x = 0;
    ar >> b >> d >> x;
    EXPECT_EQ(b, 7);
    EXPECT_EQ(d, 0x01020304u);
    EXPECT_EQ(x, 1.0);
}

TEST(CArchiveTest, EndOfDataThrowsButReadReturnsShortCount) {
    const std::vector<BYTE> bytes = {1, 2, 3};
    CMemFile in(bytes);
    CArchive ar(&in, CArchive::load);
    DWORD d = 0;
    // Three bytes cannot fill a four-byte DWORD.
    EXPECT_THROW(ar >> d, CArchiveException);

    CMemFile again(bytes);
    CArchive ar2(&again, CArchive::load);
    BYTE buffer[8] = {};
    EXPECT_EQ(ar2.Read(buffer, 8), 3u);
    EXPECT_EQ(ar2.Read(buffer, 8), 0u);
}

class CFileTest : public zep::TempDirTest {};

TEST_F(CFileTest, ArchiveOverDiskFile) {
    {
        CFile f;
        ASSERT_TRUE(f.Open("data.bin", CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&f, CArchive::store);
        ar << static_cast<LONG>(-2) << 2.5;
        ar.Close();
    }
    CFile f;
    ASSERT_TRUE(f.Open("data.bin", CFile::modeRead));
    // Four bytes of LONG plus eight of double.
    EXPECT_EQ(f.GetLength(), 12u);
    CArchive ar(&f, CArchive::load);
    LONG l = 0;
    double x = 0;
    ar >> l >> x;
    EXPECT_EQ(l, -2);
    EXPECT_EQ(x, 2.5);
    EXPECT_FALSE(CFile().Open("missing/none.bin", CFile::modeRead));
}

TEST(CDWordArrayTest, KeepsInsertionOrderAndAppendsItself) {
    CDWordArray a;
    a.Add(3);
    a.Add(1);
    a.InsertAt(1, 9);
    // The source grows while it is being appended, so exactly its original three elements must be
    // copied.
    a.Append(a);
    ASSERT_EQ(a.GetSize(), 6);
    const DWORD expected[] = {3, 9, 1, 3, 9, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], expected[i]);
    // The second argument is a count, not an end index.
    a.RemoveAt(0, 3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[0], 3u);
}
