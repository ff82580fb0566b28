// Instancing of tool faces: copies of a seed body placed by transforms and united with, or
// subtracted from, a target body in one boolean and one commit step, with the faces each copy
// made reported per seed face.
#include "edspsCore.h"
#include "edspsGeomUtil.h"
#include "edspsHistory.h"
#include "edspsSizeBox.h"
#include "edsps/pk.h"

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace edsps {

namespace {

// A copy touches the target when it comes this near; copies overlap, and a subtract's copy
// meets the target, when they share more volume than this part of the seed's.
constexpr double kTouchDistance = 1e-7;
constexpr double kSharedVolumeFraction = 1e-7;

// The body every face of the list belongs to; 9004 when they belong to several.
int bodyOfAll(int n, const PK_ENTITY_t* faces) {
    // 0 stands for no face seen yet, so the first face sets the body. The caller has already
    // refused empty lists, hence 0 is not returned to it.
    int body = 0;
    for (int i = 0; i < n; ++i) {
        const Entity& e = needKind(faces[i], Kind::Face);
        if (body == 0) body = e.body;
        if (e.body != body) fail(FAULT_BAD_VALUE);
    }
    return body;
}

// The transform's similarity; 9004 for a general (non-uniform, sheared) transform, which
// CRETFM keeps as its matrix alone.
gp_Trsf needSimilarity(int tag) {
    // Compares the stored matrix with the one rebuilt from the gp_Trsf. A gp_Trsf can hold only
    // rotation, translation, mirroring and uniform scaling, so any difference means the transform
    // has a part it cannot express.
    const gp_Trsf t = needKind(tag, Kind::Transform).trsf;
    const std::array<double, 16> stored = transformMatrix(tag), own = matrixOfTrsf(t);
    // The last entry divides the others before the comparison: with 0.5 here, a stored 1 counts as
    // 2.
    const double w = stored[15];
    // The allowance grows with the entry: 1e-9 for an entry of 0, about 1e-6 for one of 1000.
    for (int i = 0; i < 12; ++i)
        if (std::fabs(stored[size_t(i)] / w - own[size_t(i)]) > 1e-9 * (1.0 + std::fabs(own[size_t(i)])))
            fail(FAULT_BAD_VALUE);
    return t;
}

// The mass at unit density is the volume. Its sign follows the orientation of the shape, which is
// why the caller takes the absolute value for its limit.
double volumeOf(const TopoDS_Shape& s) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(s, props);
    return props.Mass();
}

// Solids that are apart, or that only touch along a face, have no common solid and give 0.
double sharedVolume(const TopoDS_Shape& a, const TopoDS_Shape& b) {
    BRepAlgoAPI_Common common(a, b);
    if (!common.IsDone() || common.HasErrors()) fail(FAULT_ALGORITHM);
    return volumeOf(common.Shape());
}

// Refuses every option value the code below does not handle, before any geometry is built. The
// tracking block may be null; when present, its flags must be 0 or 1.
void checkOptions(const PK_FACE_instance_tools_o_t& o) {
    if (o.o_t_version != 4) fail(FAULT_BAD_VALUE);
    if (o.function != BOOL_UNITE && o.function != BOOL_SUBTRACT) fail(FAULT_BAD_VALUE);
    if (o.fence != BOOL_FENCE_NONE) fail(FAULT_BAD_VALUE);
    if (o.tracking != nullptr) {
        const PK_FACE_instance_track_o_t& t = *o.tracking;
        if (t.o_t_version != 1) fail(FAULT_BAD_VALUE);
        for (unsigned char flag : {t.track_1, t.track_2, t.track_3, t.track_4})
            if (flag > 1) fail(FAULT_BAD_VALUE);
    }
}

}  // namespace

}  // namespace edsps

using namespace edsps;

extern "C" {

// Checks the arguments, places and tests the copies, runs one boolean, commits it and then traces
// faces through the histories for the report. The tests for overlap, contact and a single
// resulting solid all come before the commit.
PK_ERROR_code_t PK_FACE_instance_tools(int n_targets, const PK_ENTITY_t* targets, int n_tools, const PK_ENTITY_t* tools,
                                       int n_transforms, const PK_ENTITY_t* transforms,
                                       const PK_FACE_instance_tools_o_t* options, PK_FACE_instance_tools_r_t* result) {
    return guarded("PK_FACE_instance_tools", true, [&] {
        const PK_FACE_instance_tools_o_t& o = needArg(options);
        PK_FACE_instance_tools_r_t& out = needArg(result);
        if (n_targets < 1 || n_tools < 1 || n_transforms < 0) fail(FAULT_BAD_VALUE);
        if (targets == nullptr || tools == nullptr || (n_transforms > 0 && transforms == nullptr))
            fail(FAULT_NULL_ARGUMENT);
        checkOptions(o);
        const int target = bodyOfAll(n_targets, targets), seed = bodyOfAll(n_tools, tools);
        if (target == seed) fail(FAULT_BAD_VALUE);
        const BodyData& tb = needBody(target);
        const BodyData& sb = needBody(seed);
        if (tb.type != BODY_TYPE_SOLID || sb.type != BODY_TYPE_SOLID) fail(FAULT_WRONG_CLASS);
        // The set drops repeated tags, and all tags are known to belong to the seed, so equal
        // sizes mean the whole body was named: a seed with 6 faces needs 6 different tags.
        const std::set<int> seedFaces(tools, tools + n_tools);
        if (seedFaces.size() != sb.faces.size()) fail(FAULT_NOT_BUILT);  // a part of the seed's faces
        std::vector<gp_Trsf> placements;
        for (int i = 0; i < n_transforms; ++i) placements.push_back(needSimilarity(transforms[i]));

        // The result is built here and copied to the caller at the end, so a failure on the way
        // does not leave it half filled.
        PK_FACE_instance_tools_r_t r{0, nullptr, 0, nullptr};
        if (placements.empty()) {
            out = r;
            return;
        }

        // The copies, each checked against the size box, the target and the earlier copies.
        std::vector<TopoDS_Shape> copies;
        // Kept until the report, where each placer is asked which face of its copy came from a
        // given seed face.
        std::vector<std::unique_ptr<BRepBuilderAPI_Transform>> placers;
        std::vector<Bnd_Box> boxes;
        const double seedVolume = volumeOf(sb.shape);
        // A seed of volume 2 gives a limit of 2e-7. A seed of 1e-6 would give 1e-13, so the floor
        // of 1e-12 applies instead.
        const double sharedLimit = std::max(1e-12, kSharedVolumeFraction * std::fabs(seedVolume));
        for (const gp_Trsf& t : placements) {
            auto placer = std::make_unique<BRepBuilderAPI_Transform>(sb.shape, t, true);
            if (!placer->IsDone()) fail(FAULT_ALGORITHM);
            const TopoDS_Shape copy = placer->Shape();
            needShapeInBox(copy);
            Bnd_Box box;
            BRepBndLib::Add(copy, box);
            // The boxes rule out distant pairs cheaply, so the costly common volume is computed
            // only for neighbours. Copies that merely touch stay under the limit and pass.
            for (size_t j = 0; j < copies.size(); ++j)
                if (!box.IsOut(boxes[j]) && sharedVolume(copy, copies[j]) > sharedLimit) fail(FAULT_INSTANCES_OVERLAP);
            // For a unite, contact is enough. A subtract must remove material, so a copy that only
            // touches the target is refused there.
            if (o.function == BOOL_UNITE) {
                BRepExtrema_DistShapeShape distance(copy, tb.shape);
                if (!distance.IsDone()) fail(FAULT_ALGORITHM);
                if (distance.Value() > kTouchDistance) fail(FAULT_NO_INTERACTION);
            } else if (sharedVolume(copy, tb.shape) <= sharedLimit) {
                fail(FAULT_NO_INTERACTION);
            }
            copies.push_back(copy);
            boxes.push_back(box);
            placers.push_back(std::move(placer));
        }

        // One boolean of the target with every copy.
        storePlaneCurves(tb.shape);
        std::unique_ptr<BRepAlgoAPI_BooleanOperation> algo;
        if (o.function == BOOL_UNITE)
            algo = std::make_unique<BRepAlgoAPI_Fuse>();
        else
            algo = std::make_unique<BRepAlgoAPI_Cut>();
        // The target is the only argument and the copies are all tools; for a cut this decides
        // which side is kept.
        TopTools_ListOfShape args, toolList;
        args.Append(tb.shape);
        for (const TopoDS_Shape& c : copies) toolList.Append(c);
        algo->SetArguments(args);
        algo->SetTools(toolList);
        algo->SetRunParallel(false);
        // The input shapes stay unmodified, so the old faces remain valid keys into the history.
        algo->SetNonDestructive(true);
        algo->SetToFillHistory(true);
        algo->Build();
        if (!algo->IsDone() || algo->HasErrors()) fail(FAULT_BOOLEAN_FAILED);
        std::vector<TopoDS_Shape> solids;
        for (TopExp_Explorer ex(algo->Shape(), TopAbs_SOLID); ex.More(); ex.Next()) solids.push_back(ex.Current());
        // This also catches a subtract that leaves nothing of the target.
        if (solids.size() != 1) fail(FAULT_INSTANCES_SPLIT);
        {
            TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
            // Each face is listed once per edge, so a seam edge has one face and an ordinary edge
            // two. Two blocks that meet only along an edge would give it four, which is refused
            // although the result may be a single solid.
            TopExp::MapShapesAndUniqueAncestors(solids[0], TopAbs_EDGE, TopAbs_FACE, edgeFaces);
            for (int i = 1; i <= edgeFaces.Extent(); ++i)
                if (edgeFaces(i).Extent() > 2) fail(FAULT_INSTANCES_SPLIT);
        }
        const Handle(BRepTools_History) history = algo->History();
        // Unlike OcctHistory::images, this returns the shape itself when the boolean left it
        // unmodified, so callers need no case of their own for that.
        auto imagesOf = [&](const TopoDS_Shape& old, std::vector<TopoDS_Shape>& imgs) {
            if (history->IsRemoved(old)) return;
            const TopTools_ListOfShape& mod = history->Modified(old);
            if (mod.IsEmpty()) imgs.push_back(old);
            for (TopTools_ListOfShape::Iterator it(mod); it.More(); it.Next()) imgs.push_back(it.Value());
        };

        // What the target's faces were, to tell afterwards which the copies cut into.
        std::vector<std::pair<int, TopoDS_Shape>> before;
        // The shapes are saved together with the tags because the commit replaces the body's
        // contents.
        for (int f : tb.faces) before.emplace_back(f, need(f).shape);

        OcctHistory commitHistory(history);
        commitInPlace(target, {solids[0]}, &commitHistory, BODY_TYPE_SOLID);

        std::vector<int> changed;
        for (const auto& [tag, shape] : before) {
            std::vector<TopoDS_Shape> imgs;
            imagesOf(shape, imgs);
            for (const TopoDS_Shape& img : imgs) {
                // A face that is its own image was not altered by any copy.
                if (img.IsSame(shape)) continue;
                int now = tagOfShape(target, img);
                if (now != 0 && std::find(changed.begin(), changed.end(), now) == changed.end()) changed.push_back(now);
            }
        }
        // Sorted by the body's face order after the commit, since the changed faces can include
        // new pieces.
        std::sort(changed.begin(), changed.end(), [&](int a, int b) {
            const std::vector<int>& order = needBody(target).faces;
            return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
        });

        // Per seed face: the faces its copies became, with the copy's number, and the seed face's
        // attributes on each.
        std::vector<PK_FACE_instance_t> records;
        for (int i = 0; i < n_tools; ++i) {
            const TopoDS_Shape& seedFace = need(tools[i]).shape;
            std::vector<int> made, numbers;
            for (size_t k = 0; k < copies.size(); ++k) {
                std::vector<TopoDS_Shape> imgs;
                // Two steps lead to the result: the placer maps the seed face to the copy's face,
                // and the boolean's history maps that to the faces it became.
                imagesOf(placers[k]->ModifiedShape(seedFace), imgs);
                for (const TopoDS_Shape& img : imgs) {
                    int now = tagOfShape(target, img);
                    // A face that copies share in the result is listed once, under the earliest
                    // copy that reaches it.
                    if (now == 0 || std::find(made.begin(), made.end(), now) != made.end()) continue;
                    // Attributes are copied even when no instance report was asked for.
                    copyAttributes(tools[i], now, false);
                    made.push_back(now);
                    numbers.push_back(int(k));
                }
            }
            if (!o.report_instances || made.empty()) continue;
            // The two arrays run in parallel: one face from copy 0 and two from copy 2 give three
            // tags with the numbers 0, 2, 2.
            records.push_back(PK_FACE_instance_t{tools[i], int(made.size()), callerArray(made), callerArray(numbers)});
        }
        r.n_changed_faces = int(changed.size());
        r.changed_faces = callerArray(changed);
        r.n_instanced = int(records.size());
        r.instanced = callerArray(records);
        out = r;
    });
}

}  // extern "C"
