/*
 * Creates, finds, reads and deletes attributes on kernel entities through wrapper pointers that
 * stand for kernel tags. A definition has to exist before an attribute can be made from it; the
 * base class makes an empty attribute and the pointer, string and tolerance classes then fill its
 * fields. Integers, pointer handles and tolerances are read from field 0, strings from field 1.
 * Kernel faults mostly come back as null, 0 or an unchanged output, and arrays handed out are
 * kernel memory that the caller frees.
 */
#include "kernel/gcAttribInternal.h"
#include "kernel/gcEntityListInternal.h"
#include "kernel/gcKeeperInternal.h"
#include "kernel/gcKernelLock.h"
#include "kernel/gcSession.h"
#include "edsps/handleRegistry.h"
#include "edsps/ki.h"
#include "edsps/pk.h"
#include "edsps/tokens.h"
#include <string>
#include <vector>

// Definitions by wide name. Only gcPointerAttrib_w::defineAttribute adds to it here; the string
// and tolerance define methods don't.
CMapStringToPtr gc_attribDefMap(10);

// These start null and have to be assigned before use. Most methods take a null definition as
// nothing to do, but destroyAllOnBody takes it as every definition in the map, so don't pass it
// one that may still be unset.
gcAttribDef_w* gcPointerAttrib_w::bodyRecipe_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::loopRefWraper_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::entTimeStamp_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::trackEdge_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::trackFace_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::trackFace2_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::trackBody_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::flipSheetFromWire_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::parentSketEnt_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::silhData_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::xFormData_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::surfaceAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::bodyAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::faceAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::edgeAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::vertexAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::loopAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::shellAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::attribAutomation_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::faceHatchPtr_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::surfaceCutBody_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::invisibleFace_ad = nullptr;
gcAttribDef_w* gcPointerAttrib_w::CurvatureFlag_ad = nullptr;
gcAttribDef_w* gcTolerAttrib_w::entToleranced_ad = nullptr;

namespace {

// The order must match optData in defineWithLists, since the kernel pairs token i with list i.
constexpr int kOptionTokens[3] = {edsps::ATTDEF_OPT_CLASS, edsps::ATTDEF_OPT_OWNERS, edsps::ATTDEF_OPT_FIELDS};

int tagOf(const void* w) { return gc_tagOf(w); }

// An int list filled from position 1.
int makeIntList(const std::vector<int>& values) {
    int list = gcListOps::make(edsps::LIST_TYPE_INT);
    // No values still gives a real, empty list, which is how a definition without fields is
    // described.
    if (list == 0 || values.empty()) return list;
    int pos = 1, n = static_cast<int>(values.size()), ifail = 0;
    gc_kernelCall([&] { PTINLI(&list, &pos, &n, values.data(), &ifail); });
    return list;
}

// CRATDF with the three option lists; the lists are deleted afterwards.
gcAttribDef_w* defineWithLists(const std::string& name, const std::vector<int>& classes,
                               const std::vector<int>& owners, const std::vector<int>& fields) {
    int classList = makeIntList(classes);
    int ownerList = makeIntList(owners);
    int fieldList = makeIntList(fields);
    int optData[3] = {classList, ownerList, fieldList};
    int len = static_cast<int>(name.size()), nopts = 3, def = 0, ifail = 0;
    gc_kernelCall([&] { CRATDF(&len, name.c_str(), &nopts, kOptionTokens, optData, &def, &ifail); });
    gcListOps::deleteList(fieldList);
    gcListOps::deleteList(ownerList);
    gcListOps::deleteList(classList);
    return ifail == 0 ? gc_wrap<gcAttribDef_w>(def) : nullptr;
}

// Gives 0 alike for a null argument, for no attribute and for a kernel fault, so callers can test
// just the tag.
int firstAttrib(gcTopEnt_w* ent, gcAttribDef_w* def) {
    if (!ent || !def) return 0;
    PK_ENTITY_t attrib = 0;
    int fault = gc_kernelCall([&] { return PK_ENTITY_ask_first_attrib(tagOf(ent), tagOf(def), &attrib); });
    return fault == 0 ? attrib : 0;
}

// Hands a kernel array of attribute tags out as wrapper pointers, or frees it.
int handOut(int fault, int n, PK_ENTITY_t* tags, gcAttrib_w*** out) {
    // The callers have already set *out to null, so a fault leaves them a null array and a count
    // of 0.
    if (fault != 0) return 0;
    // Kernel tags are 32-bit integers while wrapper pointers may be wider, so the array has to be
    // converted and can't simply be cast. Without out the caller wants just the count.
    if (out) *out = reinterpret_cast<gcAttrib_w**>(gc_WidenTagArray(n, tags));
    else gc_MemoryFree(tags);
    return n;
}

} // namespace

// ---- gcAttrib_w -----------------------------------------------------------------------------

gcAttrib_w* gcAttrib_w::getFromEntity(gcTopEnt_w* ent, gcAttribDef_w* def) {
    return gc_wrap<gcAttrib_w>(firstAttrib(ent, def));
}

int gcAttrib_w::getAllFromEntity(gcTopEnt_w* ent, gcAttribDef_w* def, gcAttrib_w*** out) {
    if (out) *out = nullptr;
    if (!ent || !def) return 0;
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    int fault = gc_kernelCall([&] { return PK_ENTITY_ask_attribs(tagOf(ent), tagOf(def), &n, &tags); });
    return handOut(fault, n, tags, out);
}

int gcAttrib_w::getAllFromBody(gcBody_w* body, gcAttribDef_w* def, gcAttrib_w*** out) {
    if (out) *out = nullptr;
    if (!body || !def) return 0;
    int n = 0;
    PK_ENTITY_t* tags = nullptr;
    int fault = gc_kernelCall([&] { return PK_PART_ask_all_attribs(tagOf(body), tagOf(def), &n, &tags); });
    return handOut(fault, n, tags, out);
}

int gcAttrib_w::freeAttribList(gcAttrib_w** list) {
    gc_MemoryFree(list);
    return 1;
}

int gcAttrib_w::destroyAllOnEntity(gcTopEnt_w* ent, gcAttribDef_w* def) {
    // A null definition would mean "every definition" to the kernel.
    if (!ent || !def) return 0;
    // The kernel reports how many it deleted, so there is no list to fetch or free here.
    int n = 0;
    int fault = gc_kernelCall([&] { return PK_ENTITY_delete_attribs(tagOf(ent), tagOf(def), &n); });
    return fault == 0 ? n : 0;
}

int gcAttrib_w::destroyAllOnBody(gcBody_w* body, gcAttribDef_w* def) {
    if (!body) return 0;
    // Both cases become a list of definition tags, so one loop below does the deleting for a
    // single definition and for the whole map.
    std::vector<int> defs;
    if (def) {
        defs.push_back(tagOf(def));
    } else {
        if (gc_attribDefMap.IsEmpty()) return 0;
        POSITION pos = gc_attribDefMap.GetStartPosition();
        while (pos) {
            CString name;
            void* value = nullptr;
            gc_attribDefMap.GetNextAssoc(pos, name, value);
            if (value) defs.push_back(tagOf(value));
        }
    }
    int total = 0;
    for (int d : defs) {
        int n = 0;
        PK_ENTITY_t* tags = nullptr;
        int fault = gc_kernelCall([&] { return PK_PART_ask_all_attribs(tagOf(body), d, &n, &tags); });
        // A fault on one definition skips it and the rest are still handled: 3 attributes of the
        // first, a fault on the second and 2 of the third give 5.
        if (fault != 0) continue;
        for (int i = 0; i < n; ++i) {
            int attrib = tags[i], ifail = 0;
            gc_kernelCall([&] { DELENT(&attrib, &ifail); });
        }
        // The loop reads its tags from this array, so it is freed only after the last one.
        gc_MemoryFree(tags);
        total += n;
    }
    return total;
}

int gcAttrib_w::destroyAllOnBodyByName(gcBody_w* body, char* name) {
    if (!name) return 0;
    PK_ENTITY_t def = 0;
    // Asks the kernel and not the map, so definitions that were never entered in the map are found
    // as well.
    int fault = gc_kernelCall([&] { return PK_ATTDEF_find(name, &def); });
    // An unknown name must stop here: passed on as a null definition it would delete the
    // attributes of every definition in the map.
    if (fault != 0 || def == 0) return 0;
    return destroyAllOnBody(body, gc_wrap<gcAttribDef_w>(def));
}

gcAttrib_w* gcAttrib_w::makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def) {
    if (!ent || !def) return nullptr;
    PK_ENTITY_t attrib = 0;
    // The attribute starts with no field values; the derived classes' makeAttribute methods write
    // them afterwards.
    int fault = gc_kernelCall([&] { return PK_ATTRIB_create_empty(tagOf(ent), tagOf(def), &attrib); });
    return fault == 0 ? gc_wrap<gcAttrib_w>(attrib) : nullptr;
}

// The way back from an attribute to the entity that carries it; null for a null attribute or a
// fault.
gcTopEnt_w* gcAttrib_w::getEntity() const {
    if (isNull()) return nullptr;
    PK_ENTITY_t owner = 0;
    int fault = gc_kernelCall([&] { return PK_ATTRIB_ask_owner(tag(), &owner); });
    return fault == 0 ? gc_wrap<gcTopEnt_w>(owner) : nullptr;
}

gcAttribDef_w* gcAttrib_w::getAttribDef() {
    if (isNull()) return nullptr;
    PK_ENTITY_t def = 0;
    int fault = gc_kernelCall([&] { return PK_ATTRIB_ask_attdef(tag(), &def); });
    return fault == 0 ? gc_wrap<gcAttribDef_w>(def) : nullptr;
}

// The caller's pointer is not changed by this and names a deleted entity afterwards, so it must
// not be used again.
void gcAttrib_w::destroy() {
    if (isNull()) return;
    int t = tag(), ifail = 0;
    gc_kernelCall([&] { DELENT(&t, &ifail); });
}

// ---- gcPointerAttrib_w ----------------------------------------------------------------------

gcAttribDef_w* gcPointerAttrib_w::defineAttribute(unsigned short* name, int ownerType, int classFlag,
                                                  int nInts) {
    if (!name) return nullptr;
    CString wide(name);
    std::vector<int> owners;
    // -1 covers four classes but not bodies; a definition for bodies needs their class given as
    // ownerType.
    if (ownerType == -1) owners = {edsps::CLASS_FACE, edsps::CLASS_LOOP, edsps::CLASS_EDGE, edsps::CLASS_VERTEX};
    else owners = {ownerType};
    // Out-of-range counts are clamped, not refused: 5 gives three fields and -2 gives none.
    int fieldCount = nInts < 0 ? 0 : (nInts > 3 ? 3 : nInts);
    std::vector<int> fields(static_cast<size_t>(fieldCount), edsps::FIELD_TYPE_INT);
    const int attdefClass = classFlag ? edsps::ATTDEF_CLASS_FOLLOW : edsps::ATTDEF_CLASS_PLAIN;
    gcAttribDef_w* def = defineWithLists(wide.toUtf8(), {attdefClass}, owners, fields);
    // The map is keyed by the wide name while the kernel gets UTF-8. A failed definition is not
    // entered, and a repeated name replaces the earlier entry.
    if (def) gc_attribDefMap.SetAt(wide, def);
    return def;
}

gcPointerAttrib_w* gcPointerAttrib_w::makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def, void* p) {
    // The handle becomes the single integer of field 0, where getPointer looks for it.
    int handle = edsps_handle_of(p);
    return makeAttribute(ent, def, 1, &handle);
}

gcPointerAttrib_w* gcPointerAttrib_w::makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def, int n,
                                                    int* values) {
    // The base name is spelled out because this class's own makeAttribute overloads hide it.
    gcAttrib_w* attrib = gcAttrib_w::makeAttribute(ent, def);
    if (!attrib) return nullptr;
    // With no values the attribute is still made and returned, just empty.
    if (n > 0 && values) {
        int t = attrib->tag();
        gc_kernelCall([&] { return PK_ATTRIB_set_ints(t, 0, n, values); });
    }
    // The wrapper pointer stands for the tag, so the cast changes its type and nothing else.
    return reinterpret_cast<gcPointerAttrib_w*>(attrib);
}

int gcPointerAttrib_w::getIntValues(int** out) const {
    if (out) *out = nullptr;
    if (isNull()) return 0;
    int n = 0;
    int* values = nullptr;
    int fault = gc_kernelCall([&] { return PK_ATTRIB_ask_ints(tag(), 0, &n, &values); });
    // A fault and an empty field both return 0, but an array is handed over only when the call
    // worked. The caller frees it with gc_MemoryFree.
    if (fault != 0) return 0;
    if (out) *out = values;
    else gc_MemoryFree(values);
    return n;
}

void gcPointerAttrib_w::setIntValues(int* values, int n, int field) {
    // A null array is accepted when n is 0. Fields count from 0, and getIntValues and getPointer
    // look at field 0 alone, so values put in another field don't show up there.
    if (isNull() || n < 0 || (n > 0 && !values)) return;
    gc_kernelCall([&] { return PK_ATTRIB_set_ints(tag(), field, n, values); });
}

void* gcPointerAttrib_w::getPointer() const {
    if (isNull()) return nullptr;
    int value = 0;
    // Takes the first integer of field 0 as a registry handle. This makes sense only for
    // attributes filled through the pointer overload or resetPointer; on plain integer attributes
    // the number would be looked up as if it were a handle.
    int fault = gc_kernelCall([&] { return PK_ATTRIB_ask_nth_int(tag(), 0, 0, &value); });
    return fault == 0 ? edsps_pointer_of(value) : nullptr;
}

void gcPointerAttrib_w::resetPointer(void* p) {
    int handle = edsps_handle_of(p);
    // Writes field 0 as a single integer, so further integers held in that field are replaced too.
    setIntValues(&handle, 1, 0);
}

// ---- gcStringAttrib_w -----------------------------------------------------------------------

gcAttribDef_w* gcStringAttrib_w::defineAttribute(const CString& name) {
    std::string narrow = name.toUtf8();
    static const int owners[5] = {edsps::CLASS_BODY, edsps::CLASS_FACE, edsps::CLASS_LOOP, edsps::CLASS_EDGE,
                                  edsps::CLASS_SURFACE};
    static const int fields[2] = {edsps::FIELD_TYPE_STRING, edsps::FIELD_TYPE_STRING};
    // The counts 5 and 2 must follow the sizes of the two arrays. The structure holds only
    // pointers, so narrow has to live until the create call is done.
    PK_ATTDEF_sf_t sf{narrow.c_str(), edsps::ATTDEF_CLASS_FOLLOW, 5, owners, 2, fields};
    PK_ENTITY_t def = 0;
    int fault = gc_kernelCall([&] { return PK_ATTDEF_create(&sf, &def); });
    return fault == 0 ? gc_wrap<gcAttribDef_w>(def) : nullptr;
}

gcStringAttrib_w* gcStringAttrib_w::makeAttribute(gcTopEnt_w* ent, gcAttribDef_w* def, const CString& text) {
    auto* attrib = reinterpret_cast<gcStringAttrib_w*>(gcAttrib_w::makeAttribute(ent, def));
    // The text is written in a second step, once the attribute exists; when it could not be made,
    // null is returned and nothing is written.
    if (attrib) attrib->resetString(text);
    return attrib;
}

int gcStringAttrib_w::resetString(const CString& text) {
    // The result is 1 on every path, even for a null attribute or a failed store, so it says
    // nothing about success. getString does the same.
    if (isNull()) return 1;
    // Converted into a buffer of the converter's own size, so no text is cut.
    std::string narrow = text.toUtf8();
    // The text goes to field 1, the second string field, and getString reads it from there; the
    // two indices must stay equal.
    gc_kernelCall([&] { return PK_ATTRIB_set_string(tag(), 1, narrow.c_str()); });
    return 1;
}

int gcStringAttrib_w::getString(CString* out) const {
    if (isNull() || !out) return 1;
    char* text = nullptr;
    int fault = gc_kernelCall([&] { return PK_ATTRIB_ask_string(tag(), 1, &text); });
    // On a fault or a missing string *out keeps its old content, so callers should start with a
    // known value. The kernel's string is freed once its text has been copied.
    if (fault == 0 && text) {
        *out = CString(text);
        gc_MemoryFree(text);
    }
    return 1;
}

// ---- gcTolerAttrib_w ------------------------------------------------------------------------

gcAttribDef_w* gcTolerAttrib_w::defineAttribute() {
    // One real field for edges, faces and vertices. The result is only returned: entToleranced_ad
    // has to be set to it before the tolerance methods below do anything.
    return defineWithLists("KQTolerance", {edsps::ATTDEF_CLASS_PLAIN},
                           {edsps::CLASS_EDGE, edsps::CLASS_FACE, edsps::CLASS_VERTEX}, {edsps::FIELD_TYPE_REAL});
}

namespace {
// The tolerance value of an attribute; an empty attribute reads as 0.0.
double toleranceOf(int attrib) {
    double value = 0.0;
    // Asking an empty field for its first value faults, and that fault is what turns into 0.0.
    if (gc_kernelCall([&] { return PK_ATTRIB_ask_nth_double(attrib, 0, 0, &value); }) != 0) value = 0.0;
    return value;
}
} // namespace

int gcTolerAttrib_w::setTolerance(gcTopEnt_w* ent, double tol) {
    // Checked up front because the code below may create an attribute, not just look one up.
    if (!ent || !entToleranced_ad) return 1;
    int attrib = firstAttrib(ent, entToleranced_ad);
    double value = 0.0;
    if (attrib) {
        value = toleranceOf(attrib);
    } else {
        gcAttrib_w* made = gcAttrib_w::makeAttribute(ent, entToleranced_ad);
        attrib = gc_tagOf(made);
    }
    // The value only goes up: with 0.01 stored, 0.005 changes nothing and 0.02 is written. A new
    // attribute counts as 0.0, so a tol of 0 or less leaves it made but empty.
    if (attrib && value < tol) gc_kernelCall([&] { return PK_ATTRIB_set_doubles(attrib, 0, 1, &tol); });
    return 1;
}

int gcTolerAttrib_w::resetTolerance(gcTopEnt_w* ent, double tol) {
    int attrib = firstAttrib(ent, entToleranced_ad);
    // Unlike setTolerance this can also lower the value, and it never creates an attribute; an
    // entity without one stays without.
    if (attrib) gc_kernelCall([&] { return PK_ATTRIB_set_doubles(attrib, 0, 1, &tol); });
    return 1;
}

int gcTolerAttrib_w::getTolerance(gcTopEnt_w* ent, double* out) {
    int attrib = firstAttrib(ent, entToleranced_ad);
    // No attribute gives 0 and leaves out untouched, which tells it apart from an empty attribute,
    // for which 1 and 0.0 come back.
    if (!attrib) return 0;
    if (out) *out = toleranceOf(attrib);
    return 1;
}

// Returns how many attributes were deleted, 0 when the entity has none or the definition is not
// set yet.
int gcTolerAttrib_w::clearTolerance(gcTopEnt_w* ent) { return destroyAllOnEntity(ent, entToleranced_ad); }
