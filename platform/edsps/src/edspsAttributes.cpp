// Attribute family: definitions, attributes and their fields, owner queries, and the class
// rules applied when entities are split, merged or copied (see the README).
#include "edspsCore.h"
#include "edsps/ki.h"
#include "edsps/pk.h"

#include <algorithm>
#include <cstring>

namespace edsps {

namespace {

// Succeeds when one listed class appears anywhere on the owner's class path, so naming a broader
// class on that path also admits the owner. An empty ownerTypes list matches nothing, and
// createAttrib then refuses every owner.
bool mayOwn(const AttdefData& def, const Entity& owner) {
    std::vector<int> path;
    classPath(owner, path);
    for (int t : def.ownerTypes)
        if (std::find(path.begin(), path.end(), t) != path.end()) return true;
    return false;
}

// Shared by CRATDF, PK_ATTDEF_create and PK_ATTDEF_find. Every check comes before newEntity, so a
// refused definition leaves neither an entity nor a name behind.
int defineAttdef(AttdefData data) {
    Session& s = session();
    if (data.name.empty()) fail(FAULT_BAD_VALUE);
    if (data.attdefClass != ATTDEF_CLASS_PLAIN && data.attdefClass != ATTDEF_CLASS_FOLLOW)
        fail(FAULT_BAD_VALUE);
    for (int t : data.fieldTypes)
        if (t != FIELD_TYPE_INT && t != FIELD_TYPE_REAL && t != FIELD_TYPE_STRING)
            fail(FAULT_BAD_VALUE);
    auto it = s.attdefByName.find(data.name);
    if (it != s.attdefByName.end()) {
        // The same definition again gives the existing one; a different one is refused.
        const AttdefData& old = *need(it->second).attdef;
        // The lists are compared in order. For fields this matters because a field is addressed by
        // its position: {int, real} and {real, int} under one name are different definitions.
        // Owner types listed in another order are refused as well.
        if (old.attdefClass == data.attdefClass && old.ownerTypes == data.ownerTypes &&
            old.fieldTypes == data.fieldTypes)
            return it->second;
        fail(FAULT_BAD_VALUE);
    }
    int tag = newEntity(Kind::Attdef, CLASS_ATTDEF);
    Entity& e = *s.table[size_t(tag)];
    e.attdef = std::make_unique<AttdefData>(std::move(data));
    // The name is read back through the entity because data was moved from on the line above.
    s.attdefByName[e.attdef->name] = tag;
    return tag;
}

AttribData& needAttrib(int tag) { return *needKind(tag, Kind::Attrib).attrib; }

// Gives access to the stored field itself, so the setters write through the reference. The index
// is tested before it is used to read the type. With fieldTypes {real}, field 0 asked as real
// passes, field 0 asked as int gives FAULT_WRONG_CLASS, and field 1 gives FAULT_BAD_INDEX.
AttribField& needField(int attrib, int field, int type) {
    AttribData& a = needAttrib(attrib);
    const AttdefData& def = *need(a.def).attdef;
    if (field < 0 || size_t(field) >= def.fieldTypes.size()) fail(FAULT_BAD_INDEX);
    if (def.fieldTypes[size_t(field)] != type) fail(FAULT_WRONG_CLASS);
    return a.fields[size_t(field)];
}

// A def of 0 selects every definition. The result is a separate vector in the order of the owner's
// list, so callers may delete attributes while walking it.
std::vector<int> attribsOf(int owner, int def) {
    std::vector<int> out;
    for (int a : need(owner).attribs)
        if (def == 0 || needAttrib(a).def == def) out.push_back(a);
    return out;
}

// Owners in the order the part's attributes are listed: the body, then faces, edges,
// vertices and the body's geometry.
std::vector<int> partOwners(int part) {
    Entity& e = need(part);
    // An entity that is not a body counts as a part with a single owner, itself.
    if (e.kind != Kind::Body) return {part};
    const BodyData& b = *e.bodyData;
    std::vector<int> owners{part};
    owners.insert(owners.end(), b.faces.begin(), b.faces.end());
    owners.insert(owners.end(), b.edges.begin(), b.edges.end());
    owners.insert(owners.end(), b.vertices.begin(), b.vertices.end());
    owners.insert(owners.end(), b.geometry.begin(), b.geometry.end());
    return owners;
}

std::vector<int> partAttribs(int part, int def) {
    // A wrong definition tag has to be caught here, since attribsOf would simply match nothing and
    // report an empty result.
    if (def != 0) needKind(def, Kind::Attdef);
    std::vector<int> out;
    for (int owner : partOwners(part)) {
        // Tags with no entity are passed over; attribsOf looks its owner up with need, which does
        // not tolerate a missing one.
        if (find(owner) == nullptr) continue;
        for (int a : attribsOf(owner, def)) out.push_back(a);
    }
    return out;
}

}  // namespace

// Class and definition are checked before the entity is made, so a refused owner gains nothing.
// The link is kept on both sides, as owner in the attribute and as a tag in the owner's list, and
// the two must stay in step.
int createAttrib(int owner, int def) {
    Entity& o = need(owner);
    const AttdefData& d = *needKind(def, Kind::Attdef).attdef;
    if (!mayOwn(d, o)) fail(FAULT_WRONG_CLASS);
    // The count is taken out now, and the owner is looked up again below, so that neither d nor o
    // is used after newEntity has added to the session's table.
    size_t nfields = d.fieldTypes.size();
    int tag = newEntity(Kind::Attrib, CLASS_ATTRIB);
    Entity& e = *session().table[size_t(tag)];
    e.attrib = std::make_unique<AttribData>();
    e.attrib->def = def;
    e.attrib->owner = owner;
    // One slot per defined field, which needField relies on when it checks an index against the
    // definition and then uses it on fields.
    e.attrib->fields.resize(nfields);
    need(owner).attribs.push_back(tag);
    return tag;
}

// With followOnly false, attributes of both classes are copied. createAttrib applies the owner
// rule to the target, so a definition the target may not carry ends the loop with
// FAULT_WRONG_CLASS.
void copyAttributes(int fromOwner, int toOwner, bool followOnly) {
    // Without the separate vector, copying an entity's attributes onto itself would append to the
    // list being walked.
    std::vector<int> source = need(fromOwner).attribs;  // snapshot
    for (int a : source) {
        const AttribData& src = needAttrib(a);
        if (followOnly && need(src.def).attdef->attdefClass != ATTDEF_CLASS_FOLLOW) continue;
        AttribData copy = src;
        int tag = createAttrib(toOwner, copy.def);
        needAttrib(tag).fields = std::move(copy.fields);
    }
}

// The source keeps its attributes; toOwner receives copies of those in the follow class, except
// where it already has an equal one. If the source carries 2.5 and the target has 2.5 under the
// same definition, nothing is added; if the target has 3.0, it ends up with both.
void moveFollowAttributes(int fromOwner, int toOwner) {
    std::vector<int> source = need(fromOwner).attribs;
    for (int a : source) {
        const AttribData& src = needAttrib(a);
        if (need(src.def).attdef->attdefClass != ATTDEF_CLASS_FOLLOW) continue;
        bool duplicate = false;
        // The target's list is read afresh for each source attribute, so copies made earlier in
        // this loop count too: two equal attributes on the source give only one on the target.
        for (int b : need(toOwner).attribs) {
            const AttribData& have = needAttrib(b);
            if (have.def == src.def && have.fields == src.fields) {
                duplicate = true;
                break;
            }
        }
        if (duplicate) continue;
        // The values are copied before createAttrib adds an entity, so src is not needed
        // afterwards. The copy's owner field is ignored, as createAttrib sets the new one.
        AttribData copy = src;
        int tag = createAttrib(toOwner, copy.def);
        needAttrib(tag).fields = std::move(copy.fields);
    }
}

}  // namespace edsps

using namespace edsps;

extern "C" {

// Options come as pairs: opts[i] says what is being set and optData[i] is the tag of an integer
// list holding the values. If an option is repeated, the last one wins.
void CRATDF(const int* namelen, const char* name, const int* nopts, const int* opts,
            const int* optData, int* attdef, int* ifail) {
    kiCall("CRATDF", ifail, [&] {
        int len = needArg(namelen), n = needArg(nopts);
        if (len <= 0 || n < 0) fail(FAULT_BAD_VALUE);
        if (name == nullptr || (n > 0 && (opts == nullptr || optData == nullptr)))
            fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(attdef);
        AttdefData d;
        // The name is taken by its length and needs no terminating null.
        d.name.assign(name, size_t(len));
        bool haveClass = false;
        for (int i = 0; i < n; ++i) {
            const ListData& l = needList(optData[i], LIST_TYPE_INT);
            switch (opts[i]) {
                case ATTDEF_OPT_CLASS:
                    if (l.ints.size() != 1) fail(FAULT_BAD_VALUE);
                    // Only the number of values is checked here; defineAttdef decides whether the
                    // class is a known one.
                    d.attdefClass = l.ints[0];
                    haveClass = true;
                    break;
                case ATTDEF_OPT_OWNERS: d.ownerTypes = l.ints; break;
                case ATTDEF_OPT_FIELDS: d.fieldTypes = l.ints; break;
                default: fail(FAULT_BAD_VALUE);
            }
        }
        if (!haveClass) d.attdefClass = ATTDEF_CLASS_PLAIN;
        out = defineAttdef(std::move(d));
    });
}

PK_ERROR_code_t PK_ATTDEF_create(const PK_ATTDEF_sf_t* sf, PK_ENTITY_t* attdef) {
    return guarded("PK_ATTDEF_create", true, [&] {
        const PK_ATTDEF_sf_t& f = needArg(sf);
        int& out = needArg(attdef);
        if (f.name == nullptr) fail(FAULT_NULL_ARGUMENT);
        if (f.n_owner_types < 0 || f.n_field_types < 0) fail(FAULT_BAD_VALUE);
        // A null array is accepted when its count is 0, and the assign calls below then produce an
        // empty list.
        if ((f.n_owner_types > 0 && f.owner_types == nullptr) ||
            (f.n_field_types > 0 && f.field_types == nullptr))
            fail(FAULT_NULL_ARGUMENT);
        AttdefData d;
        d.name = f.name;
        d.attdefClass = f.attdef_class;
        d.ownerTypes.assign(f.owner_types, f.owner_types + f.n_owner_types);
        d.fieldTypes.assign(f.field_types, f.field_types + f.n_field_types);
        out = defineAttdef(std::move(d));
    });
}

// An unknown name yields 0 rather than an error. The two system names are the exception: looking
// one up creates the definition if needed, so this query can change the session.
PK_ERROR_code_t PK_ATTDEF_find(const char* name, PK_ENTITY_t* attdef) {
    return guarded("PK_ATTDEF_find", true, [&] {
        if (name == nullptr) fail(FAULT_NULL_ARGUMENT);
        int& out = needArg(attdef);
        auto it = session().attdefByName.find(name);
        out = it == session().attdefByName.end() ? 0 : it->second;
        // Runs only when the name is not yet in the table. A definition already made under this
        // name is returned as it stands, whatever its owners and fields.
        if (out == 0 && std::string(name) == PLANAR_HATCH_ATTDEF) {
            // The renderers' system definition, made on first demand.
            AttdefData d;
            d.name = PLANAR_HATCH_ATTDEF;
            d.ownerTypes = {CLASS_FACE};
            d.fieldTypes = {FIELD_TYPE_REAL};
            out = defineAttdef(std::move(d));
        }
        if (out == 0 && std::string(name) == DENSITY_ATTDEF) {
            // The mass properties' system definition: one real on a body, kept through every
            // change of the body (MASSPR reads it).
            AttdefData d;
            d.name = DENSITY_ATTDEF;
            // The follow class is what lets moveFollowAttributes, and copyAttributes with
            // followOnly set, carry the density to another body.
            d.attdefClass = ATTDEF_CLASS_FOLLOW;
            d.ownerTypes = {CLASS_BODY};
            d.fieldTypes = {FIELD_TYPE_REAL};
            out = defineAttdef(std::move(d));
        }
    });
}

PK_ERROR_code_t PK_ATTRIB_create_empty(PK_ENTITY_t owner, PK_ENTITY_t attdef, PK_ENTITY_t* attrib) {
    return guarded("PK_ATTRIB_create_empty", true, [&] {
        // The output is checked first, so a null pointer cannot leave behind an attribute whose
        // tag the caller never received.
        int& out = needArg(attrib);
        out = createAttrib(owner, attdef);
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_owner(PK_ENTITY_t attrib, PK_ENTITY_t* owner) {
    return guarded("PK_ATTRIB_ask_owner", true, [&] {
        int o = needAttrib(attrib).owner;
        needArg(owner) = o;
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_attdef(PK_ENTITY_t attrib, PK_ENTITY_t* attdef) {
    return guarded("PK_ATTRIB_ask_attdef", true, [&] {
        int d = needAttrib(attrib).def;
        needArg(attdef) = d;
    });
}

// Replaces the whole field rather than adding to it. A count of 0 empties the field, and values
// may then be null.
PK_ERROR_code_t PK_ATTRIB_set_ints(PK_ENTITY_t attrib, int field, int n, const int* values) {
    return guarded("PK_ATTRIB_set_ints", true, [&] {
        AttribField& f = needField(attrib, field, FIELD_TYPE_INT);
        if (n < 0) fail(FAULT_BAD_VALUE);
        if (n > 0 && values == nullptr) fail(FAULT_NULL_ARGUMENT);
        f.ints.assign(values, values + n);
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_ints(PK_ENTITY_t attrib, int field, int* n, int** values) {
    return guarded("PK_ATTRIB_ask_ints", true, [&] {
        const AttribField& f = needField(attrib, field, FIELD_TYPE_INT);
        // Both outputs are checked before callerArray runs, so a null argument cannot strand an
        // array that nobody holds.
        int& count = needArg(n);
        int*& out = needArg(values);
        out = callerArray(f.ints);
        count = int(f.ints.size());
    });
}

// The index counts from 0: for a field holding 7 and 9, index 1 gives 9 and index 2 gives
// FAULT_BAD_INDEX, as does any index on an empty field.
PK_ERROR_code_t PK_ATTRIB_ask_nth_int(PK_ENTITY_t attrib, int field, int index, int* value) {
    return guarded("PK_ATTRIB_ask_nth_int", true, [&] {
        const AttribField& f = needField(attrib, field, FIELD_TYPE_INT);
        if (index < 0 || size_t(index) >= f.ints.size()) fail(FAULT_BAD_INDEX);
        needArg(value) = f.ints[size_t(index)];
    });
}

// Like the integer setter, this overwrites all earlier values, and n = 0 clears them.
PK_ERROR_code_t PK_ATTRIB_set_doubles(PK_ENTITY_t attrib, int field, int n, const double* values) {
    return guarded("PK_ATTRIB_set_doubles", true, [&] {
        AttribField& f = needField(attrib, field, FIELD_TYPE_REAL);
        if (n < 0) fail(FAULT_BAD_VALUE);
        if (n > 0 && values == nullptr) fail(FAULT_NULL_ARGUMENT);
        f.reals.assign(values, values + n);
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_doubles(PK_ENTITY_t attrib, int field, int* n, double** values) {
    return guarded("PK_ATTRIB_ask_doubles", true, [&] {
        const AttribField& f = needField(attrib, field, FIELD_TYPE_REAL);
        int& count = needArg(n);
        double*& out = needArg(values);
        out = callerArray(f.reals);
        count = int(f.reals.size());
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_nth_double(PK_ENTITY_t attrib, int field, int index, double* value) {
    return guarded("PK_ATTRIB_ask_nth_double", true, [&] {
        const AttribField& f = needField(attrib, field, FIELD_TYPE_REAL);
        if (index < 0 || size_t(index) >= f.reals.size()) fail(FAULT_BAD_INDEX);
        needArg(value) = f.reals[size_t(index)];
    });
}

PK_ERROR_code_t PK_ATTRIB_set_string(PK_ENTITY_t attrib, int field, const char* text) {
    return guarded("PK_ATTRIB_set_string", true, [&] {
        AttribField& f = needField(attrib, field, FIELD_TYPE_STRING);
        if (text == nullptr) fail(FAULT_NULL_ARGUMENT);
        f.text = text;
    });
}

PK_ERROR_code_t PK_ATTRIB_ask_string(PK_ENTITY_t attrib, int field, char** text) {
    return guarded("PK_ATTRIB_ask_string", true, [&] {
        const AttribField& f = needField(attrib, field, FIELD_TYPE_STRING);
        char*& out = needArg(text);
        // The terminator is added here, so an empty text still returns a one-byte array that can
        // be read as a C string.
        std::vector<char> bytes(f.text.begin(), f.text.end());
        bytes.push_back('\0');
        out = callerArray(bytes);
    });
}

PK_ERROR_code_t PK_ENTITY_ask_first_attrib(PK_ENTITY_t entity, PK_ENTITY_t attdef,
                                           PK_ENTITY_t* attrib) {
    return guarded("PK_ENTITY_ask_first_attrib", true, [&] {
        if (attdef != 0) needKind(attdef, Kind::Attdef);
        std::vector<int> all = attribsOf(entity, attdef);
        // Having no matching attribute is a normal answer, reported as 0.
        needArg(attrib) = all.empty() ? 0 : all.front();
    });
}

PK_ERROR_code_t PK_ENTITY_ask_attribs(PK_ENTITY_t entity, PK_ENTITY_t attdef, int* n,
                                      PK_ENTITY_t** attribs) {
    return guarded("PK_ENTITY_ask_attribs", true, [&] {
        if (attdef != 0) needKind(attdef, Kind::Attdef);
        std::vector<int> all = attribsOf(entity, attdef);
        int& count = needArg(n);
        // Passing null for attribs asks for the count alone, and no array is made.
        if (attribs != nullptr) *attribs = callerArray(all);
        count = int(all.size());
    });
}

PK_ERROR_code_t PK_ENTITY_delete_attribs(PK_ENTITY_t entity, PK_ENTITY_t attdef, int* n) {
    return guarded("PK_ENTITY_delete_attribs", true, [&] {
        if (attdef != 0) needKind(attdef, Kind::Attdef);
        std::vector<int> all = attribsOf(entity, attdef);
        // The loop walks the vector returned by attribsOf, not the entity's own list, so killing
        // an attribute cannot disturb the iteration.
        for (int a : all) killEntity(a);
        if (n != nullptr) *n = int(all.size());
    });
}

// Tags are grouped by owner, in the order of partOwners. As in PK_ENTITY_ask_attribs, the array is
// optional but the count is not.
PK_ERROR_code_t PK_PART_ask_all_attribs(PK_ENTITY_t part, PK_ENTITY_t attdef, int* n,
                                        PK_ENTITY_t** attribs) {
    return guarded("PK_PART_ask_all_attribs", true, [&] {
        std::vector<int> all = partAttribs(part, attdef);
        int& count = needArg(n);
        if (attribs != nullptr) *attribs = callerArray(all);
        count = int(all.size());
    });
}

// Reports one owner per accepted attribute, not per distinct owner: a face with two accepted
// attributes appears twice. A null filter accepts everything.
PK_ERROR_code_t PK_PART_ask_attrib_owners(PK_ENTITY_t part, PK_ENTITY_t attdef, int fieldCount,
                                          int* nRejected, int* nExamined, int /*options*/,
                                          PK_ATTRIB_filter_f filter, void* context, int* nOwners,
                                          PK_ENTITY_t** owners) {
    return guarded("PK_PART_ask_attrib_owners", true, [&] {
        int& count = needArg(nOwners);
        PK_ENTITY_t*& out = needArg(owners);
        std::vector<int> all = partAttribs(part, attdef);  // snapshot: the filter may re-enter
        std::vector<int> accepted;
        int rejected = 0;
        for (int a : all) {
            Entity* e = find(a);
            // An attribute the filter deleted during an earlier call is skipped, counting as
            // neither accepted nor rejected, yet it stays in nExamined. With five attributes, two
            // accepted, two rejected and one deleted before its turn, the counts are 2, 2 and 5.
            if (e == nullptr) continue;
            // Read before the filter is called, because the filter may delete this attribute and e
            // must not be used after that.
            int owner = e->attrib->owner;
            bool take = true;
            if (filter != nullptr) {
                std::vector<int> values;
                // Only the integers of field 0 reach the filter, and fieldCount merely switches
                // this on. They are a copy, so a filter that writes to them does not alter the
                // attribute.
                if (fieldCount > 0 && !e->attrib->fields.empty()) values = e->attrib->fields[0].ints;
                // The filter is given no length, so it can count on two integers at least: {7}
                // arrives as {7, 0}, and a field without integers as {0, 0}.
                if (values.size() < 2) values.resize(2, 0);
                take = filter(values.data(), context) != 0;
            }
            if (take)
                accepted.push_back(owner);
            else
                ++rejected;
        }
        out = callerArray(accepted);
        count = int(accepted.size());
        if (nRejected != nullptr) *nRejected = rejected;
        if (nExamined != nullptr) *nExamined = int(all.size());
    });
}

}  // extern "C"
