// Transmit family: bodies saved to and received from transmit files, only through the
// frustrum's file callbacks. The format is the stand-in's own: a header line, then per body
// its type, part state and identifiers, the shape as Open CASCADE BRep data (text or binary),
// the kernel order of its faces, edges and vertices with their identifiers, the
// definitions and values of its attributes, and the free geometry of its part.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <GeomTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <unordered_map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace edsps {

namespace {

// Version 2 adds the part's free geometry after the attributes; version 1 files (without
// it) are still read.
const char kMagic[] = "EDSPS-XMT 2 ";
// Both headers are 12 characters long, which lets GETMOD compare either with one length. The
// letter T or B and a newline follow, so the records start at offset 14.
const char kMagicVersion1[] = "EDSPS-XMT 1 ";
// The newline in front sets the trailer on a line of its own. GETMOD looks for it from the end, so
// the same characters inside an earlier text or shape do not mislead it.
const char kSumTag[] = "\nSUM ";

// FNV-1a over the payload: a damaged or truncated file is refused before it is parsed.
std::string checksum(const std::string& data, size_t n) {
    constexpr unsigned long long kPrime = 1099511628211ULL;
    unsigned long long h = 1469598103934665603ULL;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data.data());
    size_t i = 0;
    // Eight bytes a round: the same byte-by-byte hash with an eighth of the loop's own work.
    for (; i + 8 <= n; i += 8) {
        // Each step needs the hash left by the one before, so the eight steps must stay in this
        // order. The multiplication is meant to wrap round at 64 bits.
        h = (h ^ p[i]) * kPrime;
        h = (h ^ p[i + 1]) * kPrime;
        h = (h ^ p[i + 2]) * kPrime;
        h = (h ^ p[i + 3]) * kPrime;
        h = (h ^ p[i + 4]) * kPrime;
        h = (h ^ p[i + 5]) * kPrime;
        h = (h ^ p[i + 6]) * kPrime;
        h = (h ^ p[i + 7]) * kPrime;
    }
    // Takes the last n % 8 bytes: 20 bytes are two rounds above and four steps here.
    for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
    char buf[24];
    // Leading zeros keep the sum at 16 digits, a width GETMOD relies on when it checks the file's
    // length.
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

// Writes numbers, texts and blobs as text lines or as little-endian binary.
class Writer {
public:
    explicit Writer(bool text) : text_(text) {}
    // In text the space ends the number. In binary the low byte goes first, and the detour through
    // unsigned makes the shifts well defined for negative values. 258 becomes "258 " or the bytes
    // 02 01 00 00; -1 becomes "-1 " or four ff bytes.
    void i(int v) {
        if (text_) {
            out_ += std::to_string(v);
            out_ += ' ';
        } else {
            unsigned u = unsigned(v);
            for (int k = 0; k < 4; ++k) out_ += char((u >> (8 * k)) & 0xff);
        }
    }
    void d(double v) {
        if (text_) {
            char buf[40];
            // Seventeen significant digits are enough for a double to read back as the same value.
            std::snprintf(buf, sizeof buf, "%.17g ", v);
            out_ += buf;
        } else {
            unsigned char b[8];
            std::memcpy(b, &v, 8);
            out_.append(reinterpret_cast<char*>(b), 8);
        }
    }
    // The length in front lets the content hold spaces, newlines or binary data. In text, "abc" is
    // written as 3, a space, a newline, abc and a newline; in binary, as four length bytes and
    // abc.
    void s(const std::string& v) {  // also blobs
        i(int(v.size()));
        if (text_) out_ += '\n';
        out_ += v;
        if (text_) out_ += '\n';
    }
    // The line break is for people reading a text file. The reader skips it as blank space, and a
    // binary file gets nothing, so the two forms hold the same values.
    void endRecord() {
        if (text_) out_ += '\n';
    }
    const std::string& data() const { return out_; }
    std::string& data() { return out_; }

private:
    bool text_;
    std::string out_;
};

// Mirrors Writer and must be used in the same order and form. It keeps a reference to the input,
// so that string has to outlive it and stay unchanged. A bad read ends in corrupt(), which does
// not return, so callers need no checks after each value.
class Reader {
public:
    Reader(const std::string& in, size_t pos, bool text) : in_(in), pos_(pos), text_(text) {}
    int i() {
        if (text_) {
            skipSpace();
            const char* start = in_.c_str() + pos_;
            char* end = nullptr;
            long v = std::strtol(start, &end, 10);
            // No digits at the position means this is not a number. The range test matters where
            // long is wider than int, as the cast would otherwise drop the upper bits.
            if (end == start || v < -2147483648L || v > 2147483647L) corrupt();
            pos_ += size_t(end - start);
            return int(v);
        }
        // The length is tested before the bytes are touched, so a file cut short inside a number
        // is refused.
        if (pos_ + 4 > in_.size()) corrupt();
        unsigned u = 0;
        for (int k = 0; k < 4; ++k) u |= unsigned((unsigned char)in_[pos_ + size_t(k)]) << (8 * k);
        pos_ += 4;
        return int(u);
    }
    double d() {
        if (text_) {
            skipSpace();
            const char* start = in_.c_str() + pos_;
            char* end = nullptr;
            double v = std::strtod(start, &end);
            if (end == start) corrupt();
            pos_ += size_t(end - start);
            return v;
        }
        if (pos_ + 8 > in_.size()) corrupt();
        double v;
        std::memcpy(&v, in_.data() + pos_, 8);
        pos_ += 8;
        return v;
    }
    // Sizes that go into a resize come through here, so a negative or huge count is refused before
    // memory is asked for. A caller that knows a tighter bound passes it.
    int count(int limit = 1 << 28) {
        int n = i();
        if (n < 0 || n > limit) corrupt();
        return n;
    }
    std::string s() {
        int n = count();
        if (text_) {
            while (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
            // Spaces and then exactly one newline are skipped before the content. skipSpace would
            // not do here: it would also swallow blanks the content itself begins with, and the
            // length would no longer fit.
            if (pos_ >= in_.size() || in_[pos_] != '\n') corrupt();
            ++pos_;
        }
        // substr would quietly return a shorter string at the end of the input, so the length has
        // to be tested first.
        if (pos_ + size_t(n) > in_.size()) corrupt();
        std::string v = in_.substr(pos_, size_t(n));
        pos_ += size_t(n);
        return v;
    }
    // Static, so that code without a Reader at hand, such as geometryFromText, can refuse a file
    // with the same fault.
    [[noreturn]] static void corrupt() { fail(FAULT_TRANSMIT_CORRUPT); }

private:
    void skipSpace() {
        while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\n')) ++pos_;
    }
    const std::string& in_;
    size_t pos_;
    bool text_;
};

// These values are written to files, so renumbering them would break the reading of existing ones.
// readBody also uses the owner kind less 1 as an index: faces 0, edges 1, vertices 2.
enum OwnerKind { OWNER_BODY = 0, OWNER_FACE = 1, OWNER_EDGE = 2, OWNER_VERTEX = 3 };
enum FreeGeometryKind { FREE_CURVE = 0, FREE_SURFACE = 1, FREE_POINT = 2 };

// Open CASCADE's readers loop on counts and flags read from the stream; once a corrupt stream
// fails, a failed read leaves the last value in place and such a loop never ends. A stream that
// throws at the first failed read turns every corrupt shape into a refused file.
void failOnBadRead(std::istream& in) { in.exceptions(std::ios_base::failbit | std::ios_base::badbit); }

// Curves and surfaces as Open CASCADE's geometry text, every real in full precision.
template <class G>
std::string geometryText(const G& geom) {
    // This text is stored as a length-prefixed blob in binary files as well. The template serves
    // curve and surface handles alike.
    std::ostringstream out;
    out.precision(17);
    GeomTools::Write(geom, out);
    return out.str();
}

template <class G>
G geometryFromText(const std::string& text) {
    // A bad text can show itself as a library exception, a stream exception or a handle left null;
    // the three end in the same fault.
    G geom;
    try {
        std::istringstream in(text);
        failOnBadRead(in);
        GeomTools::Read(geom, in);
    } catch (const Standard_Failure&) {
        Reader::corrupt();
    } catch (const std::ios_base::failure&) {
        Reader::corrupt();
    }
    if (geom.IsNull()) Reader::corrupt();
    return geom;
}

// The faces, edges and vertices of a shape, each type in the order TopExp::MapShapes gives it
// (the first use met in a depth-first walk, which the file's positions refer to), from one walk
// of the tree instead of one per type.
void mapFacesEdgesVertices(const TopoDS_Shape& s, TopTools_IndexedMapOfShape maps[3]) {
    // A shape is added before its children, which gives the first-use order. A vertex has nothing
    // below it and returns at once; other types are not recorded but still descended into. A
    // sub-shape met again keeps its first index.
    switch (s.ShapeType()) {
        case TopAbs_VERTEX: maps[2].Add(s); return;
        case TopAbs_EDGE: maps[1].Add(s); break;
        case TopAbs_FACE: maps[0].Add(s); break;
        default: break;
    }
    for (TopoDS_Iterator it(s); it.More(); it.Next()) mapFacesEdgesVertices(it.Value(), maps);
}

// The order of the writes is the format. readBody takes the same values in the same order, so a
// change here needs its match there and a new version for files already written.
void writeBody(Writer& w, int tag, bool text) {
    const Entity& e = needKind(tag, Kind::Body);
    const BodyData& b = *e.bodyData;
    w.i(b.type);
    w.i(b.partState);
    w.i(e.identifier);
    // The counter is saved with the body so that identifiers handed out after it is received do
    // not repeat those in the file.
    w.i(b.nextIdentifier);
    w.endRecord();
    std::ostringstream brep;
    if (text)
        BRepTools::Write(b.shape, brep);
    else
        BinTools::Write(b.shape, brep);
    w.s(brep.str());
    const std::vector<int>* lists[3] = {&b.faces, &b.edges, &b.vertices};
    // The body comes first, then its faces, edges and vertices as the loop below adds them. The
    // attributes are gathered and written in this order.
    std::vector<int> owners{tag};
    // The maps of the walk that tagged the shape, or a walk of its own for a shape they are not of.
    TopTools_IndexedMapOfShape own[3];
    const TopTools_IndexedMapOfShape* maps = own;
    // IsEqual also compares location and orientation. If the body has been given another shape
    // since it was tagged, the kept maps would yield positions that do not belong to the shape
    // just written.
    if (b.walked && b.walked->shape.IsEqual(b.shape))
        maps = b.walked->maps;
    else
        mapFacesEdgesVertices(b.shape, own);
    for (int k = 0; k < 3; ++k) {
        const TopTools_IndexedMapOfShape& map = maps[k];
        w.i(int(lists[k]->size()));
        for (int t : *lists[k]) {
            const Entity& s = need(t);
            // The position is the one in the full map, hidden shapes included, not the place in
            // the shown list. If the second of three edges is a seam, two entries are written,
            // with positions 1 and 3. The order of the entries carries the kernel order.
            w.i(map.FindIndex(s.shape));
            w.i(s.identifier);
            owners.push_back(t);
        }
        w.endRecord();
    }
    // Attributes: definitions by name first, then values with owner kind and position.
    std::vector<int> defs;
    std::vector<int> attribs;
    for (int o : owners)
        for (int a : need(o).attribs) {
            attribs.push_back(a);
            int d = need(a).attrib->def;
            // A definition is noted the first time an attribute uses it. The values below refer to
            // it by its place in this list, so it is written once however many attributes share
            // it.
            if (std::find(defs.begin(), defs.end(), d) == defs.end()) defs.push_back(d);
        }
    w.i(int(defs.size()));
    w.endRecord();
    for (int d : defs) {
        const AttdefData& ad = *need(d).attdef;
        w.s(ad.name);
        w.i(ad.attdefClass);
        w.i(int(ad.ownerTypes.size()));
        for (int t : ad.ownerTypes) w.i(t);
        w.i(int(ad.fieldTypes.size()));
        for (int t : ad.fieldTypes) w.i(t);
        w.endRecord();
    }
    w.i(int(attribs.size()));
    w.endRecord();
    // Each owner's position in its list, found once (a part with an attribute on every face
    // would otherwise search the list once per attribute).
    std::unordered_map<int, int> positionOf;
    // A tag is in one of the three lists, so one map can serve them all. The value is the place in
    // that entity's own list, counted from 0.
    if (!attribs.empty())
        for (const std::vector<int>* list : lists)
            for (size_t i = 0; i < list->size(); ++i) positionOf.emplace((*list)[i], int(i));
    for (int a : attribs) {
        const AttribData& ad = *need(a).attrib;
        const Entity& owner = need(ad.owner);
        int kind = owner.kind == Kind::Body ? OWNER_BODY
                   : owner.kind == Kind::Face ? OWNER_FACE
                   : owner.kind == Kind::Edge ? OWNER_EDGE
                                              : OWNER_VERTEX;
        const std::vector<int>& list = kind == OWNER_FACE ? b.faces : kind == OWNER_EDGE ? b.edges : b.vertices;
        auto at = positionOf.find(ad.owner);
        int pos = kind == OWNER_BODY ? 0 : at != positionOf.end() ? at->second : int(list.size());
        // The definition is sure to be found, since defs was filled from these same attributes.
        w.i(int(std::find(defs.begin(), defs.end(), ad.def) - defs.begin()));
        w.i(kind);
        w.i(pos);
        w.i(int(ad.fields.size()));
        // A field writes its integers, reals and text whatever its type is. The unused ones cost a
        // zero count or an empty text, and the reader needs no type to follow them.
        for (const AttribField& f : ad.fields) {
            w.i(int(f.ints.size()));
            for (int v : f.ints) w.i(v);
            w.i(int(f.reals.size()));
            for (double v : f.reals) w.d(v);
            w.s(f.text);
        }
        w.endRecord();
    }
    // The part's free geometry (PK_PART_add_geoms): kind, identifier and the geometry.
    std::vector<int> free;
    for (int g : b.geometry) {
        const Entity* ge = find(g);
        // The geometry list may name entities that are gone, and it also holds geometry tagged
        // because a face was asked for its surface. Just the live entries marked as part members
        // are written.
        if (ge != nullptr && ge->partMember) free.push_back(g);
    }
    w.i(int(free.size()));
    w.endRecord();
    for (int g : free) {
        const Entity& ge = need(g);
        if (ge.kind == Kind::Curve) {
            w.i(FREE_CURVE);
            w.i(ge.identifier);
            w.s(geometryText(ge.curve));
        } else if (ge.kind == Kind::Surface) {
            w.i(FREE_SURFACE);
            w.i(ge.identifier);
            w.s(geometryText(ge.surface));
        } else {
            w.i(FREE_POINT);
            w.i(ge.identifier);
            w.d(ge.point.X());
            w.d(ge.point.Y());
            w.d(ge.point.Z());
        }
        w.endRecord();
    }
}

// Builds the body of one record; nothing is left in the session when it fails.
int readBody(Reader& r, bool text, int version) {
    // Separate declarators are evaluated from left to right, so the values are read in file order.
    // As arguments of one call their order would not be fixed.
    int type = r.i(), partState = r.i(), identifier = r.i(), nextIdentifier = r.i();
    std::string brep = r.s();
    TopoDS_Shape shape;
    try {
        std::istringstream in(brep);
        failOnBadRead(in);
        if (text) {
            BRep_Builder builder;
            BRepTools::Read(shape, in, builder);
        } else {
            BinTools::Read(shape, in);
        }
    } catch (const Standard_Failure&) {
        Reader::corrupt();
    } catch (const std::ios_base::failure&) {
        Reader::corrupt();
    }
    if (shape.IsNull()) Reader::corrupt();
    // The walk that tags the body maps what the file's positions refer to; the body dies when
    // the rest of the record is not sound.
    const int tag = makeBody(shape);
    try {
        // The full maps were made by the same kind of walk the writer used, so a position in the
        // file names the same sub-shape here.
        const TopTools_IndexedMapOfShape* maps = needBody(tag).walked->maps;
        std::vector<std::vector<std::pair<int, int>>> order(3);
        for (int k = 0; k < 3; ++k) {
            // A body cannot list more faces, edges or vertices than its shape has, so the map's
            // size is the limit.
            int n = r.count(maps[k].Extent());
            for (int j = 0; j < n; ++j) {
                int idx = r.i(), id = r.i();
                if (idx < 1 || idx > maps[k].Extent()) Reader::corrupt();
                order[size_t(k)].emplace_back(idx, id);
            }
        }
        // The rest of the record is read into local values first. The body's lists and the
        // session's definitions are changed after the whole record has been read.
        std::vector<AttdefData> defs(size_t(r.count(1 << 20)));
        for (AttdefData& d : defs) {
            d.name = r.s();
            d.attdefClass = r.i();
            d.ownerTypes.resize(size_t(r.count(64)));
            for (int& t : d.ownerTypes) t = r.i();
            d.fieldTypes.resize(size_t(r.count(64)));
            for (int& t : d.fieldTypes) t = r.i();
        }
        struct Value {
            int def, kind, pos;
            std::vector<AttribField> fields;
        };
        std::vector<Value> values(size_t(r.count()));
        for (Value& v : values) {
            v.def = r.i();
            v.kind = r.i();
            v.pos = r.i();
            // The definition index and owner kind can be judged now. The position waits until the
            // body's lists have been put in their stored order.
            if (v.def < 0 || size_t(v.def) >= defs.size() || v.kind < 0 || v.kind > 3) Reader::corrupt();
            v.fields.resize(size_t(r.count(64)));
            for (AttribField& f : v.fields) {
                f.ints.resize(size_t(r.count()));
                for (int& x : f.ints) x = r.i();
                f.reals.resize(size_t(r.count()));
                for (double& x : f.reals) x = r.d();
                f.text = r.s();
            }
        }
        struct FreeGeometry {
            int kind, identifier;
            Handle(Geom_Curve) curve;
            Handle(Geom_Surface) surface;
            gp_Pnt point;
        };
        // A version 1 record ends with the attributes, so no count may be read for it; the read
        // would run past its end.
        std::vector<FreeGeometry> free(version >= 2 ? size_t(r.count(1 << 20)) : 0);
        for (FreeGeometry& g : free) {
            g.kind = r.i();
            g.identifier = r.i();
            if (g.kind == FREE_CURVE) {
                g.curve = geometryFromText<Handle(Geom_Curve)>(r.s());
            } else if (g.kind == FREE_SURFACE) {
                g.surface = geometryFromText<Handle(Geom_Surface)>(r.s());
            } else if (g.kind == FREE_POINT) {
                double x = r.d(), y = r.d(), z = r.d();
                g.point = gp_Pnt(x, y, z);
            } else {
                Reader::corrupt();
            }
        }
        // Build the body: entities in the stored order and with the stored identifiers.
        Entity& be = need(tag);
        BodyData& b = *be.bodyData;
        std::vector<int>* lists[3] = {&b.faces, &b.edges, &b.vertices};
        for (int k = 0; k < 3; ++k) {
            std::vector<int> ordered;
            ordered.reserve(order[size_t(k)].size());
            // Distinct shapes of the map have distinct tags: a repeated index is a repeated entity.
            std::vector<char> seen(size_t(maps[k].Extent()) + 1, 0);
            for (auto& [idx, id] : order[size_t(k)]) {
                const int* t = b.tagOf.Seek(maps[k](idx));
                // A missing tag means the file lists a sub-shape the body does not show.
                if (t == nullptr || seen[size_t(idx)]) Reader::corrupt();
                seen[size_t(idx)] = 1;
                need(*t).identifier = id;
                ordered.push_back(*t);
            }
            // With repeats refused above, an equal count proves that the file names each shown
            // entity once, so the swap reorders the list without losing one. Faces tagged 11, 12,
            // 13 with stored positions 3, 1, 2 become 13, 11, 12.
            if (ordered.size() != lists[k]->size()) Reader::corrupt();
            lists[k]->swap(ordered);
        }
        be.identifier = identifier;
        b.type = type;
        b.partState = partState;
        // makeBody has already moved the counter on while tagging. Taking the larger value keeps
        // it from going back.
        b.nextIdentifier = std::max(nextIdentifier, b.nextIdentifier);
        std::vector<int> defTags;
        for (AttdefData& d : defs) {
            // A definition of that name already in the session is used in place of the file's.
            // defTags gains one entry per stored definition either way, so the indices in the
            // values still fit.
            auto it = session().attdefByName.find(d.name);
            if (it != session().attdefByName.end()) {
                defTags.push_back(it->second);
                continue;
            }
            int t = newEntity(Kind::Attdef, CLASS_ATTDEF);
            session().table[size_t(t)]->attdef = std::make_unique<AttdefData>(d);
            session().attdefByName[d.name] = t;
            defTags.push_back(t);
        }
        for (Value& v : values) {
            int owner = tag;
            if (v.kind != OWNER_BODY) {
                const std::vector<int>& list = *lists[v.kind - 1];
                // The position counts in the list as reordered above, which is why the attributes
                // come after the swap.
                if (v.pos < 0 || size_t(v.pos) >= list.size()) Reader::corrupt();
                owner = list[size_t(v.pos)];
            }
            int a = createAttrib(owner, defTags[size_t(v.def)]);
            AttribData& ad = *need(a).attrib;
            // createAttrib works from the session's definition, which may be an older one of the
            // same name. If its number of fields differs from the file's, the values cannot be
            // placed and the file is refused.
            if (v.fields.size() != ad.fields.size()) Reader::corrupt();
            ad.fields = std::move(v.fields);
        }
        for (FreeGeometry& g : free) {
            int t = 0;
            if (g.kind == FREE_POINT) {
                t = newEntity(Kind::Point, CLASS_POINT);
                Entity& pe = *session().table[size_t(t)];
                pe.point = g.point;
                pe.body = tag;
                // A point is a plain value, not a shared object, so it cannot go through
                // geometryTagFor and is entered in the body's geometry here.
                need(tag).bodyData->geometry.push_back(t);
            } else if (g.kind == FREE_CURVE) {
                t = geometryTagFor(g.curve, tag, false);
            } else {
                t = geometryTagFor(g.surface, tag, true);
            }
            Entity& ge = need(t);
            // The mark is what makes writeBody save this geometry again when the body is next
            // transmitted.
            ge.partMember = true;
            ge.identifier = g.identifier;
        }
    } catch (...) {
        // The body was made before the rest of the record was checked, so it is removed on any
        // failure. The original exception then goes on to the caller with its own fault.
        deleteEntity(tag);
        throw;
    }
    return tag;
}

void writeThroughFrustrum(const char* key, int keylen, bool text, const std::vector<int>& bodies, int userField) {
    const Session& s = session();
    const PK_SESSION_frustrum_t& f = s.frustrum;
    // The callbacks are tested before any work is done, and the whole file is built in memory
    // before it is opened. A body that cannot be written thus leaves no file behind.
    if (f.ffopwr == nullptr || f.ffwrit == nullptr || f.ffclos == nullptr) fail(FAULT_FRUSTRUM);
    Writer w(text);
    w.data() = std::string(kMagic) + (text ? "T\n" : "B\n");
    w.i(int(bodies.size()));
    w.endRecord();
    for (int b : bodies) writeBody(w, b, text);
    // The sum covers everything from the header to the last record. It is computed before the
    // trailer is appended and so does not include it.
    w.data() += kSumTag + checksum(w.data(), w.data().size()) + "\n";
    std::string pd2 = "APPL_FORMAT=edsps-xmt-1;USER_FIELD=" + std::to_string(userField) + ";";
    int guise = GUISE_TRANSMIT, format = text ? FORMAT_TEXT : FORMAT_BINARY, pd2len = int(pd2.size());
    int id = 0, ifail = 0;
    f.ffopwr(&guise, &format, key, &keylen, pd2.c_str(), &pd2len, &id, &ifail);
    // The callback may have asked for an abort while opening, so this is looked at first and takes
    // precedence over its return code.
    if (s.abortRequested) fail(FAULT_NO_MEMORY);
    if (ifail != 0) fail(FAULT_FRUSTRUM);
    const std::string& data = w.data();
    int failure = 0;
    for (size_t at = 0; at < data.size() && failure == 0;) {
        // The data goes out in pieces of at most 4096 bytes: 10000 bytes are written as 4096, 4096
        // and 1808. The loop ends at the first failed write.
        int n = int(std::min<size_t>(4096, data.size() - at));
        f.ffwrit(&guise, &id, &n, data.data() + at, &failure);
        at += size_t(n);
    }
    // The file is closed after a failed write too, but with the request to remove it, so that no
    // partial file is kept. The fault is raised after the close.
    int action = failure == 0 ? CLOSE_KEEP : CLOSE_REMOVE, closeFail = 0;
    f.ffclos(&guise, &id, &action, &closeFail);
    if (failure != 0 || closeFail != 0) fail(FAULT_FRUSTRUM);
}

// Each tag is checked to be a body before anything is written. A body named twice is kept twice
// and gets two records.
std::vector<int> bodiesOf(int n, const int* parts) {
    if (n <= 0) fail(FAULT_BAD_VALUE);
    if (parts == nullptr) fail(FAULT_NULL_ARGUMENT);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        needBody(parts[i]);
        out.push_back(parts[i]);
    }
    return out;
}

void checkKey(const char* key, int keylen) {
    if (key == nullptr) fail(FAULT_NULL_ARGUMENT);
    if (keylen <= 0) fail(FAULT_BAD_VALUE);
}

}  // namespace
}  // namespace edsps

using namespace edsps;

extern "C" {

void SESTPA(const int* part, const int* state, int* ifail) {
    kiCall("SESTPA", ifail, [&] {
        BodyData& b = needBody(needArg(part));
        int st = needArg(state);
        if (st != PART_STATE_KEPT && st != PART_STATE_INSTANCED) fail(FAULT_BAD_VALUE);
        if (b.partState == st) fail(FAULT_PART_STATE);  // already in that state; it stays set
        b.partState = st;
    });
}

void SAVMOD(const int* body, const int* keylen, const char* key, int* ifail) {
    kiCall("SAVMOD", ifail, [&] {
        int b = needArg(body), kl = needArg(keylen);
        checkKey(key, kl);
        needBody(b);
        // A parameter value of 1 selects text; other values select binary.
        bool text = session().intParams[INTP_TRANSMIT_FORM] == 1;
        writeThroughFrustrum(key, kl, text, {b}, 0);
    });
}

PK_ERROR_code_t PK_PART_transmit(int nparts, const PK_ENTITY_t* parts, const char* key,
                                 const PK_PART_transmit_o_t* options) {
    return guarded("PK_PART_transmit", true, [&] {
        const PK_PART_transmit_o_t& o = needArg(options);
        if (o.format != TRANSMIT_FORMAT_TEXT && o.format != TRANSMIT_FORMAT_BINARY) fail(FAULT_BAD_VALUE);
        if (key == nullptr) fail(FAULT_NULL_ARGUMENT);
        std::vector<int> bodies = bodiesOf(nparts, parts);
        // The length is taken after the null test above. An empty key has length 0 and is refused
        // by checkKey.
        int kl = int(std::strlen(key));
        checkKey(key, kl);
        writeThroughFrustrum(key, kl, o.format == TRANSMIT_FORMAT_TEXT, bodies, o.user_field);
    });
}

void GETMOD(const int* keylen, const char* key, int* body, int* ifail) {
    kiCall("GETMOD", ifail, [&] {
        int kl = needArg(keylen);
        checkKey(key, kl);
        int& out = needArg(body);
        const Session& s = session();
        const PK_SESSION_frustrum_t& f = s.frustrum;
        if (f.ffoprd == nullptr || f.ffread == nullptr || f.ffclos == nullptr) fail(FAULT_FRUSTRUM);
        bool text = s.intParams[INTP_TRANSMIT_FORM] == 1;
        int guise = GUISE_TRANSMIT, format = text ? FORMAT_TEXT : FORMAT_BINARY, skip = 1, id = 0, ifail2 = 0;
        f.ffoprd(&guise, &format, key, &kl, &skip, &id, &ifail2);
        if (s.abortRequested) fail(FAULT_NO_MEMORY);
        if (ifail2 != 0) fail(FAULT_TRANSMIT_OPEN);
        std::string data;
        std::vector<char> buf(4096);
        int readFail = 0;
        for (;;) {
            int nmax = int(buf.size()), got = 0;
            readFail = 0;
            f.ffread(&guise, &id, &nmax, buf.data(), &got, &readFail);
            if (readFail != 0 || got <= 0) break;
            // The count comes from the callback, so it is held to the buffer's size before it is
            // used.
            data.append(buf.data(), size_t(std::min(got, nmax)));
        }
        int action = CLOSE_KEEP, closeFail = 0;
        f.ffclos(&guise, &id, &action, &closeFail);
        // Judged after the close, so the file does not stay open on a failure. Running into the
        // end of the file is how reading normally finishes.
        if (readFail != 0 && readFail != FR_END_OF_FILE) fail(FAULT_TRANSMIT_CORRUPT);
        size_t magic = std::strlen(kMagic);
        int version = 2;
        if (data.size() >= magic + 2 && data.compare(0, magic, kMagicVersion1) == 0) version = 1;
        else if (data.size() < magic + 2 || data.compare(0, magic, kMagic) != 0) fail(FAULT_TRANSMIT_CORRUPT);
        size_t sum = data.rfind(kSumTag);
        size_t tagLen = std::strlen(kSumTag);
        // The trailer must end the file exactly: 5 characters of tag, 16 digits and a newline.
        // With the tag at offset 500, the file has to be 522 bytes long, so extra or missing bytes
        // at the end are refused as well as a wrong sum.
        if (sum == std::string::npos || data.size() != sum + tagLen + 17 ||
            data.compare(sum + tagLen, 16, checksum(data, sum)) != 0)
            fail(FAULT_TRANSMIT_CORRUPT);
        // Cutting the trailer off keeps the reader from running on into it. This must come before
        // the Reader is made, since that refers to the same string.
        data.resize(sum);
        // The letter in the header decides how the records are read, whatever form the session
        // asked for when opening the file.
        bool fileText = data[magic] == 'T';
        if (!fileText && data[magic] != 'B') fail(FAULT_TRANSMIT_CORRUPT);
        Reader r(data, magic + 2, fileText);
        int n = r.count(1 << 20);
        if (n < 1) fail(FAULT_TRANSMIT_CORRUPT);
        out = readBody(r, fileText, version);
    });
}

}  // extern "C"
