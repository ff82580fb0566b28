// Routine interface: the bytes decode into a sequence of kernel calls on live, dead, zero,
// negative and wrong-class tags with fuzzed reals, option arrays and counts. After every call
// that fails (a fault, or a result token saying nothing was done) every body is checked
// against its state before the call: alive, the same face tags, edge count and volume. A
// difference, or an array the kernel handed out and never took back, aborts.
#include "fuzzBytes.h"
#include "fuzzKernel.h"

#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using zepfuzz::ByteReader;

namespace {

// A call that fails counts as dead too, so any integer can be asked about.
bool isLive(int tag) {
    int is = 0;
    return PK_ENTITY_is(tag, &is) == 0 && is != 0;
}

// Gives 0 for a tag that is not live or whose class cannot be read, which lets callers compare the
// result with a class token without checking first.
int classOf(int tag) {
    int c = 0;
    return isLive(tag) && PK_ENTITY_ask_class(tag, &c) == 0 ? c : 0;
}

// Checks the class first, so an output that was left at 0, or a tag that is no longer a list, is
// passed over.
void dropList(int list) {
    int ifail = 0;
    if (list > 0 && classOf(list) == edsps::CLASS_LIST) DELIST(&list, &ifail);
}

// What a failed call must leave untouched.
struct BodyState {
    int body = 0;
    bool live = false;
    std::vector<int> faces;
    // Stays -1 when the edge query fails, so a query that worked before and fails now shows up as
    // a difference.
    int edges = -1;
    double volume = 0.0;
    bool hasVolume = false;

    // Tags and counts must match exactly, the faces in the same order too. Volumes may differ by
    // 1e-9 of the larger one, since they are computed anew each time: 500 allows 5e-7. The exact
    // test comes first because two equal infinities subtract to NaN, which would fail the
    // tolerance test.
    bool operator==(const BodyState& o) const {
        if (live != o.live || faces != o.faces || edges != o.edges || hasVolume != o.hasVolume) return false;
        if (!hasVolume) return true;
        const double scale = std::max(std::fabs(volume), std::fabs(o.volume));
        return volume == o.volume || std::fabs(volume - o.volume) <= 1e-9 * scale;
    }
};

BodyState stateOf(int body) {
    BodyState s;
    s.body = body;
    s.live = classOf(body) == edsps::CLASS_BODY;
    // The remaining fields keep their defaults, so two states of the same dead body compare equal.
    if (!s.live) return s;
    int n = 0;
    int* arr = nullptr;
    // The tags are copied out because the kernel's array is given back on the next line; leaving
    // it would upset the block count taken at the end of the input.
    if (PK_BODY_ask_faces(body, &n, &arr) == 0) s.faces.assign(arr, arr + n);
    PK_MEMORY_free(arr);
    arr = nullptr;
    if (PK_BODY_ask_edges(body, &n, &arr) == 0) s.edges = n;
    PK_MEMORY_free(arr);
    int opts[2] = {edsps::MASS_AMOUNT, edsps::MASS_NO_PERIPHERY}, nopts = 2, ifail = 0;
    int per = 0, amount = 0, mass = 0, centre = 0, inertia = 0;
    double accuracy = 0.8;
    MASSPR(&body, &nopts, opts, &accuracy, &per, &amount, &mass, &centre, &inertia, &ifail);
    // The volume is the first entry of the amount list. When MASSPR refuses the body, hasVolume
    // stays false, and that refusal is itself part of the compared state.
    if (ifail == 0) {
        int one = 1;
        GTRLLI(&amount, &one, &one, &s.volume, &ifail);
        s.hasVolume = ifail == 0;
    }
    // The lists are deleted whether or not the call worked; this runs for each body at each
    // snapshot, and they would pile up.
    for (int l : {per, amount, mass, centre, inertia}) dropList(l);
    return s;
}

// Plays one input. Seeding fills a pool of tags; each step then takes a byte for the routine and
// more for its arguments, picks tags from the pool and puts new ones back, so later calls work on
// the results of earlier ones. Around each call, snapshot records the bodies and unchangedAfter
// either compares them or marks the record as stale.
class Session {
public:
    explicit Session(ByteReader& in) : in_(in) {}

    void run() {
        seed();
        // At most 24 calls. The input may run out inside a call, whose remaining arguments are
        // then read as zero bytes.
        for (int step = 0; step < 24 && !in_.empty(); ++step) call(in_.byte());
        cleanUp();
    }

private:
    ByteReader& in_;
    // Tags are not taken out when a call deletes their entity, so later calls also meet tags that
    // have died.
    std::vector<int> pool_;
    std::vector<BodyState> before_;
    // The routine under way, for the messages; set it before the call it names.
    const char* routine_ = "";
    // True when before_ no longer describes the bodies; it starts true so that the first call
    // takes a snapshot.
    bool dirty_ = true;

    // Zero means that no entity was made. Beyond 48 tags new ones are not added, which bounds the
    // work of each snapshot.
    void keep(int tag) {
        if (tag != 0 && pool_.size() < 48) pool_.push_back(tag);
    }
    // Relies on seed having filled the pool, since an empty one would mean a division by zero.
    int pick() { return pool_[in_.byte() % pool_.size()]; }
    void reals(double* out, int n) {
        for (int i = 0; i < n; ++i) out[i] = in_.real();
    }
    // A tag list of up to three picked tags, or a picked tag used as the list itself.
    int tagList() {
        if (in_.byte() & 1) return pick();
        // If no list is made, for example under the memory limit, the 0 set here goes on to the
        // routine as a zero tag, and keep ignores it.
        int list = 0, type = edsps::LIST_TYPE_TAG, ifail = 0;
        CRLIST(&type, &list, &ifail);
        int n = 1 + in_.byte() % 3;
        for (int i = 0; i < n; ++i) {
            int t = pick(), zero = 0, one = 1;
            PTTGLI(&list, &zero, &one, &t, &ifail);
        }
        keep(list);
        return list;
    }
    // Gives 0 when the query fails or finds nothing, which keep then ignores.
    int firstOf(int body, bool edges) {
        int n = 0, *arr = nullptr, tag = 0;
        if ((edges ? PK_BODY_ask_edges(body, &n, &arr) : PK_BODY_ask_faces(body, &n, &arr)) == 0 && n > 0)
            tag = arr[0];
        PK_MEMORY_free(arr);
        return tag;
    }

    void seed() {
        double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, s = 10, h = 5, r = 3;
        int box = 0, cyl = 0, dead = 0, ifail = 0;
        CRBXSO(c, z, &s, &s, &h, &box, &ifail);
        // The cylinder starts at z = -1 with height 10 and overlaps the box, so booleans between
        // the two have something to do.
        double base[3] = {2, 2, -1};
        CRCYSO(base, z, &r, &s, &cyl, &ifail);
        CRBXSO(c, z, &s, &s, &s, &dead, &ifail);
        // Made and deleted at once, so the pool holds a tag the kernel really gave out but that is
        // now dead.
        DELENT(&dead, &ifail);
        int list = 0, type = edsps::LIST_TYPE_INT;
        CRLIST(&type, &list, &ifail);
        int plane = 0;
        CRPLSU(c, z, &plane, &ifail);
        PK_AXIS2_sf_t basis{{0, 0, 2}, {0, 0, 1}, {1, 0, 0}};
        int sheet = 0;
        PK_BODY_create_sheet_rectangle(4, 4, &basis, &sheet);
        // Stops loudly, since without these entities the input would exercise little more than
        // refusals.
        if (box == 0 || cyl == 0 || list == 0 || plane == 0 || sheet == 0) {
            std::fprintf(stderr, "the seed bodies were not made\n");
            std::abort();
        }
        // The order is part of what an input means: with the twelve seeded tags, byte 4 or 16
        // picks the box. Changing it changes what saved inputs do.
        pool_ = {0, -1, 0x7fffffff, dead, box, cyl, list, plane, sheet};
        keep(firstOf(box, false));
        keep(firstOf(box, true));
        keep(firstOf(cyl, true));
    }

    // The states are kept until a call succeeds: a failed call must leave them as they are.
    void snapshot() {
        // After a failed call the bodies have just compared equal, so the old states still hold
        // and the costly face, edge and mass queries are skipped.
        if (!dirty_) return;
        dirty_ = false;
        before_.clear();
        for (int t : pool_)
            if (classOf(t) == edsps::CLASS_BODY) before_.push_back(stateOf(t));
    }

    // Called after a failed call: every body must be as it was.
    void unchanged() {
        for (const BodyState& b : before_) {
            BodyState now = stateOf(b.body);
            if (!(now == b)) {
                std::fprintf(stderr, "%s failed and changed body %d: live %d->%d faces %zu->%zu edges %d->%d volume %g->%g\n",
                             routine_, b.body, b.live, now.live, b.faces.size(), now.faces.size(), b.edges, now.edges,
                             b.volume, now.volume);
                std::abort();
            }
        }
    }

    // One byte chooses both the routine, by op % 20, and the memory limit, from 200 up: 7 is a
    // plain DELENT, 207 is DELENT under a limit. The limit is set before the arguments are built,
    // so lists made by tagList count against it too.
    void call(uint8_t op) {
        snapshot();
        int ifail = 0;
        bool failed = false;  // a result token that promises no change
        // Some calls run with FMALLO failing after a few blocks.
        if (op >= 200) zepfuzz::failAllocationAfter(in_.byte() % 4);
        switch (op % 20) {
        case 0: {
            routine_ = "CRBXSO";
            double c[3], a[3], s[3];
            // The comma operator fixes the order in which the three arrays take their bytes.
            reals(c, 3), reals(a, 3), reals(s, 3);
            int body = 0;
            CRBXSO(c, a, &s[0], &s[1], &s[2], &body, &ifail);
            if (ifail == 0) keep(body);
            break;
        }
        case 1: {
            routine_ = "CRCYSO";
            double b[3], a[3], r = in_.real(), h = in_.real();
            reals(b, 3), reals(a, 3);
            int body = 0;
            CRCYSO(b, a, &r, &h, &body, &ifail);
            if (ifail == 0) keep(body);
            break;
        }
        case 2: {
            routine_ = "BOPBYS";
            static const int kinds[] = {edsps::BOOL_INTERSECT, edsps::BOOL_SUBTRACT, edsps::BOOL_UNITE,
                                        edsps::BOOL_MERGE, edsps::BOOL_SECTION, edsps::BOOL_MARKER};
            int target = pick(), tool = tagList(), nopts = in_.byte() % 4;
            int opts[3] = {0, 0, 0}, data[3] = {0, 0, 0};
            // nopts is 0 to 3 here, so it fits the arrays. An option is mostly a known token; a
            // byte from 200 up puts a raw integer in its place.
            for (int i = 0; i < nopts && i < 3; ++i) {
                uint8_t b = in_.byte();
                opts[i] = b < 200 ? kinds[b % 6] : in_.int32();
                data[i] = in_.byte() & 1 ? pick() : 0;
            }
            // Gives -1 to -256. The extra byte is read only when nopts is 3.
            if (nopts == 3 && (in_.byte() & 1)) nopts = -1 - in_.byte();  // a negative count
            int results = 0, n = 0;
            BOPBYS(&target, &tool, &nopts, opts, data, &results, &n, &ifail);
            if (ifail == 0) keep(results);
            break;
        }
        case 3: {
            routine_ = "SWEENT";
            int e = pick(), lat = 0, src = 0, n = 0, state = 0;
            double v[3];
            reals(v, 3);
            SWEENT(&e, v, &lat, &src, &n, &state, &ifail);
            // The routine can return without a fault and still report in its state that the sweep
            // was not made; that too must leave the bodies alone.
            failed = ifail == 0 && state != edsps::SWEEP_OK;
            if (ifail == 0) keep(lat), keep(src);
            break;
        }
        case 4: {
            routine_ = "SWIENT";
            int e = pick(), lat = 0, src = 0, n = 0, state = 0;
            double p[3], d[3], angle = in_.real();
            reals(p, 3), reals(d, 3);
            SWIENT(&e, p, d, &angle, &lat, &src, &n, &state, &ifail);
            failed = ifail == 0 && state != edsps::SWEEP_OK;
            if (ifail == 0) keep(lat), keep(src);
            break;
        }
        case 5: {
            routine_ = "BLECRB";
            int edges = tagList(), kind = in_.byte() < 240 ? 1 + in_.byte() % 2 : in_.int32();
            double s1 = in_.real(), s2 = in_.real();
            int nopts = in_.byte() % 2, opts[1] = {edsps::BLEND_OPT_REPLACE}, data[1] = {0};
            int blends = 0, n = 0;
            BLECRB(&edges, &kind, &s1, &s2, &nopts, opts, data, &blends, &n, &ifail);
            // On failure the common check after the switch judges BLECRB. On success a second
            // routine follows in the same step, so the first is closed here: the limit is lifted,
            // the states are marked stale and a new snapshot is taken. A failing BLEFIX is thus
            // compared with the bodies as BLECRB left them.
            if (ifail != 0) break;
            keep(blends);
            zepfuzz::failAllocationAfter(-1);
            unchangedAfter(false);
            routine_ = "BLEFIX";
            snapshot();
            int body = pick(), nfaces = 0, faces = 0, lists = 0, ints = 0, fault = 0, e1 = 0, e2 = 0;
            BLEFIX(&body, &nfaces, &faces, &lists, &ints, &fault, &e1, &e2, &ifail);
            // A fault token other than zero counts as a failed call even though ifail is zero.
            failed = ifail == 0 && fault != 0;
            if (ifail == 0) keep(faces), keep(lists), keep(ints);
            break;
        }
        case 6: {
            routine_ = "CRETFM";
            double m[16];
            if (in_.byte() & 1) {
                reals(m, 16);
            } else {  // a rotation about z with a shift and a scale: mostly valid
                double a = in_.real(), k = in_.real();
                // Row by row, with the shift in the last column: an angle of 0 and a scale of 2
                // give the diagonal 2, 2, 2, 1.
                double v[16] = {std::cos(a) * k, -std::sin(a) * k, 0, in_.real(), std::sin(a) * k, std::cos(a) * k, 0,
                                in_.real(), 0, 0, k, in_.real(), 0, 0, 0, 1};
                std::memcpy(m, v, sizeof m);
            }
            int t = 0;
            CRETFM(m, &t, &ifail);
            if (ifail == 0) keep(t);
            // As with BLECRB, a successful first call is closed and the bodies recorded again
            // before the transform is applied, so that a failure is charged to the right routine.
            if (ifail != 0) break;
            zepfuzz::failAllocationAfter(-1);
            unchangedAfter(false);
            snapshot();
            routine_ = "APPTRA";
            int e = pick();
            if (in_.byte() & 1) {
                APPTRA(&e, &t, &ifail);
            } else {
                routine_ = "PK_BODY_transform";
                ifail = PK_BODY_transform(e, t, in_.real());
            }
            break;
        }
        case 7: {
            routine_ = "DELENT";
            int e = pick();
            DELENT(&e, &ifail);
            break;
        }
        case 8: {
            routine_ = "PK_ENTITY_delete";
            // Three tags are picked whatever n is, so a positive count stays within the array and
            // the bytes used do not depend on it. A first byte of 250 or more sends a negative
            // count instead.
            int n = in_.byte() % 4, tags[3] = {pick(), pick(), pick()};
            ifail = PK_ENTITY_delete(in_.byte() < 250 ? n : -1 - in_.byte(), tags);
            break;
        }
        // These helpers choose a routine by a further byte and hand back its fault through ifail,
        // so the check after the switch covers them too.
        case 9: lists(ifail); break;
        case 10: attributes(ifail); break;
        case 11: enquiries(ifail); break;
        case 12: {
            routine_ = "COPYEN";
            int e = pick(), copy = 0;
            COPYEN(&e, &copy, &ifail);
            if (ifail == 0) keep(copy);
            break;
        }
        case 13: {
            routine_ = "MERGEN";
            int e = pick();
            MERGEN(&e, &ifail);
            break;
        }
        case 14: {
            routine_ = "NEGENT";
            int e = pick();
            NEGENT(&e, &ifail);
            break;
        }
        case 15: {
            routine_ = "SECTBY";
            int body = pick(), surf = pick(), front = 0, back = 0, faces = 0, kind = 0;
            SECTBY(&body, &surf, &front, &back, &faces, &kind, &ifail);
            if (ifail == 0) keep(front), keep(back), keep(faces);
            break;
        }
        case 16: {
            routine_ = "SPLTEN";
            int body = pick(), bodies = 0, n = 0;
            SPLTEN(&body, &bodies, &n, &ifail);
            if (ifail == 0) keep(bodies);
            break;
        }
        case 17: {
            routine_ = "TAPFAS";
            int faces = tagList(), newFaces = 0, check = in_.byte() & 1, state = 0;
            double p[3], d[3], angle = in_.real();
            reals(p, 3), reals(d, 3);
            TAPFAS(&faces, p, d, &angle, &newFaces, &check, &state, &ifail);
            // As for the sweeps, a state other than SWEEP_OK means a failed call.
            failed = ifail == 0 && state != edsps::SWEEP_OK;
            if (ifail == 0) keep(newFaces);
            break;
        }
        case 18: {
            routine_ = "HOLLBY";
            int body = pick(), flag = in_.byte() & 1, remove = tagList(), own = 0, ownT = 0, check = in_.byte() & 1;
            double t = in_.real(), tol = in_.real();
            int offsets = 0, kept = 0, rims = 0, result = 0;
            HOLLBY(&body, &t, &flag, &remove, &own, &ownT, &tol, &check, &offsets, &kept, &rims, &result, &ifail);
            // A result other than OFFSET_OK counts as failure; the output tags are still kept,
            // because ifail was zero.
            failed = ifail == 0 && result != edsps::OFFSET_OK;
            if (ifail == 0) keep(offsets), keep(kept), keep(rims);
            break;
        }
        case 19: {
            routine_ = "OFFABY";
            // An even byte passes 0 for the held list, an odd one builds or picks a list.
            int body = pick(), opt = 0, held = in_.byte() & 1 ? tagList() : 0, own = 0, values = 0, opt2 = 0;
            int extra = 0, result = 0;
            double d = in_.real(), tol = in_.real();
            OFFABY(&body, &d, &opt, &held, &own, &values, &tol, &opt2, &extra, &result, &ifail);
            failed = ifail == 0 && result != edsps::OFFSET_OK;
            break;
        }
        }
        // Must come before the check: its queries allocate through the same callback and would
        // fail under a limit still in force.
        zepfuzz::failAllocationAfter(-1);
        if (trace()) std::fprintf(stderr, "%s -> ifail %d%s\n", routine_, ifail, failed ? " (result: nothing done)" : "");
        unchangedAfter(ifail != 0 || failed);
    }

    // ZEPFUZZ_TRACE=1 lists the calls an input makes, to read a reproducer.
    static bool trace() {
        static const bool on = std::getenv("ZEPFUZZ_TRACE") != nullptr;
        return on;
    }

    // Success may have changed any body, so the recorded states are only marked stale; the next
    // snapshot takes them again.
    void unchangedAfter(bool failed) {
        if (failed)
            unchanged();
        else
            dirty_ = true;
    }

    void lists(int& ifail) {
        // The arguments are read up front for all the routines below, used or not, so the byte
        // that chooses the routine stays at a place that does not depend on the choice. Positions
        // run from 0 to 5 and counts from 0 to 4, which matches the four entries of ints and r.
        int list = pick(), pos = in_.byte() % 6, n = in_.byte() % 5;
        if (in_.byte() >= 250) pos = in_.int32();
        // Counts never exceed the arrays passed (a caller's promise), but may be negative.
        if (in_.byte() >= 250) n = -1 - in_.byte();
        int ints[4] = {in_.int32(), pick(), pick(), 7};
        double r[4] = {in_.real(), in_.real(), 0, 1};
        int out[8] = {}, found = 0;
        double rout[8] = {};
        // Only the two reading calls use this; the others get n as it is, negative counts
        // included.
        int bounded = n >= 0 && n <= 4 ? n : 0;  // outputs have room for four
        switch (in_.byte() % 10) {
        case 0: {
            routine_ = "CRLIST";
            int type = in_.byte() < 240 ? edsps::LIST_TYPE_INT + in_.byte() % 3 : in_.int32(), made = 0;
            CRLIST(&type, &made, &ifail);
            if (ifail == 0) keep(made);
            break;
        }
        case 1: routine_ = "PTINLI", PTINLI(&list, &pos, &n, ints, &ifail); break;
        case 2: routine_ = "PTRLLI", PTRLLI(&list, &pos, &n, r, &ifail); break;
        case 3: routine_ = "PTTGLI", PTTGLI(&list, &pos, &n, ints, &ifail); break;
        case 4: routine_ = "GTINLI", GTINLI(&list, &pos, &bounded, out, &ifail); break;
        case 5: routine_ = "GTRLLI", GTRLLI(&list, &pos, &bounded, rout, &ifail); break;
        case 6: routine_ = "DELIVL", DELIVL(&list, &pos, &n, &ifail); break;
        case 7: routine_ = "COLIST", COLIST(&list, &found, &ifail); break;
        case 8: {
            routine_ = "SRCHTG";
            int tag = pick();
            SRCHTG(&list, &pos, &tag, &found, &ifail);
            break;
        }
        case 9: {
            routine_ = "CCLIST";
            int other = pick();
            CCLIST(&list, &other, &ifail);
            break;
        }
        }
    }

    void attributes(int& ifail) {
        switch (in_.byte() % 4) {
        case 0: {
            routine_ = "CRATDF";
            // Just four names, so that inputs often define the same name again.
            std::string name = "FUZZ/" + std::to_string(in_.byte() % 4);
            int len = in_.byte() < 250 ? int(name.size()) : in_.int32();
            // A length beyond the name would have the kernel read past its characters; "FUZZ/2"
            // allows 6. Negative lengths pass through.
            if (len > int(name.size())) len = int(name.size());
            int nopts = in_.byte() % 4, opts[3], data[3];
            static const int kinds[] = {edsps::ATTDEF_OPT_CLASS, edsps::ATTDEF_OPT_OWNERS, edsps::ATTDEF_OPT_FIELDS};
            for (int i = 0; i < 3; ++i) {
                opts[i] = in_.byte() < 240 ? kinds[in_.byte() % 3] : in_.int32();
                // ok takes the faults of these helper calls, so that ifail holds the outcome of
                // CRATDF alone.
                int list = 0, type = edsps::LIST_TYPE_INT, zero = 0, one = 1, ok = 0;
                CRLIST(&type, &list, &ok);
                static const int values[] = {edsps::ATTDEF_CLASS_PLAIN, edsps::ATTDEF_CLASS_FOLLOW, edsps::CLASS_FACE,
                                             edsps::CLASS_BODY,         edsps::CLASS_EDGE,          edsps::FIELD_TYPE_INT,
                                             edsps::FIELD_TYPE_REAL,    edsps::FIELD_TYPE_STRING};
                int v = in_.byte() < 200 ? values[in_.byte() % 8] : in_.int32();
                PTINLI(&list, &zero, &one, &v, &ok);
                // Either the list just built or any pooled tag, so the option's value may be of
                // the wrong class.
                data[i] = in_.byte() & 1 ? list : pick();
                keep(list);
            }
            int def = 0;
            CRATDF(&len, name.c_str(), &nopts, opts, data, &def, &ifail);
            if (ifail == 0) keep(def);
            break;
        }
        case 1: {
            routine_ = "PK_ATTRIB_create_empty";
            int a = 0;
            ifail = PK_ATTRIB_create_empty(pick(), pick(), &a);
            if (ifail == 0) keep(a);
            break;
        }
        case 2: {
            routine_ = "PK_ATTRIB_set_ints";
            // The count is 0 to 3, no more than the three values; the field index below runs from
            // -1 to 2.
            int values[3] = {in_.int32(), 1, 2}, n = in_.byte() % 4;
            ifail = PK_ATTRIB_set_ints(pick(), int(in_.byte() % 4) - 1, n, values);
            break;
        }
        case 3: {
            routine_ = "PK_ATTRIB_ask_ints";
            int n = 0, *values = nullptr;
            ifail = PK_ATTRIB_ask_ints(pick(), int(in_.byte() % 4) - 1, &n, &values);
            // The array must go back to the kernel, or the block count at the end of the input
            // would differ.
            PK_MEMORY_free(values);
            break;
        }
        }
    }

    void enquiries(int& ifail) {
        int e = pick();
        switch (in_.byte() % 8) {
        case 0: {
            routine_ = "ENENTY";
            // maxn is at most 5, the size of classes.
            int maxn = in_.byte() % 6, classes[5] = {}, n = 0;
            ENENTY(&e, &maxn, classes, &n, &ifail);
            break;
        }
        case 1: {
            routine_ = "ENBXEN";
            double box[6];
            ENBXEN(&e, box, &ifail);
            break;
        }
        case 2: {
            routine_ = "ENBYTY";
            int type = 0;
            ENBYTY(&e, &type, &ifail);
            break;
        }
        case 3: {
            routine_ = "PK_BODY_ask_faces";
            int n = 0, *arr = nullptr;
            // An even byte passes no place for the array; arr then stays null and null is what
            // gets freed.
            ifail = PK_BODY_ask_faces(e, &n, in_.byte() & 1 ? &arr : nullptr);
            PK_MEMORY_free(arr);
            break;
        }
        case 4: {
            routine_ = "PK_FACE_ask_edges";
            int n = 0, *arr = nullptr;
            ifail = PK_FACE_ask_edges(e, &n, &arr);
            PK_MEMORY_free(arr);
            break;
        }
        case 5: {
            routine_ = "MASSPR";
            int opts[2] = {edsps::MASS_MASS + in_.byte() % 3, edsps::MASS_PERIPHERY}, nopts = in_.byte() % 3;
            int per = 0, amount = 0, mass = 0, centre = 0, inertia = 0;
            double accuracy = in_.real();
            MASSPR(&e, &nopts, opts, &accuracy, &per, &amount, &mass, &centre, &inertia, &ifail);
            // Deleted here and not kept, so these lists do not crowd the pool.
            for (int l : {per, amount, mass, centre, inertia}) dropList(l);
            break;
        }
        case 6: {
            routine_ = "CHCKEN";
            int maxFaults = in_.byte() % 4, nopts = 0, tokens = 0, ents = 0, extra = 0, n = 0;
            CHCKEN(&e, &maxFaults, &nopts, nullptr, &tokens, &ents, &extra, &n, &ifail);
            if (ifail == 0) keep(tokens), keep(ents), keep(extra);
            break;
        }
        case 7: {
            routine_ = "PK_EDGE_ask_faces";
            int n = 0, *arr = nullptr;
            ifail = PK_EDGE_ask_faces(e, &n, &arr);
            PK_MEMORY_free(arr);
            break;
        }
        }
    }

    // Every body, list and transform made here goes, so the session stays small.
    void cleanUp() {
        for (int t : pool_) {
            // The class is asked again for each tag, because an earlier deletion may have taken
            // the entity: a tag that is in the pool twice reads as class 0 the second time and is
            // skipped. Faces and edges are not deleted themselves, as they belong to their bodies.
            int c = classOf(t), ifail = 0;
            if (c == edsps::CLASS_BODY || c == edsps::CLASS_LIST || c == edsps::CLASS_TRANSFORM || c == edsps::CLASS_ATTRIB ||
                (c >= edsps::CLASS_LINE && c <= edsps::CLASS_FOREIGN_SURFACE))
                DELENT(&t, &ifail);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zepfuzz::startKernelSession();
    // Only the difference counts, so blocks held since the session started, or since earlier
    // inputs, do not matter. The second count must follow run, whose last step deletes what the
    // input made.
    const long long blocksBefore = zepfuzz::liveKernelBlocks();
    ByteReader in(data, size);
    Session(in).run();
    if (zepfuzz::liveKernelBlocks() != blocksBefore) {
        std::fprintf(stderr, "the kernel kept %lld arrays it handed out\n", zepfuzz::liveKernelBlocks() - blocksBefore);
        std::abort();
    }
    return 0;
}
