// A glTF binary model, read as the fighters' models are read.
//
// Property: a model the reader accepts holds together: every index inside
// its primitive, every joint inside the skeleton with its parent before it,
// weights that sum to one, a material for every primitive, clips that sample
// to finite poses; and every mesh draws on the model's own skeleton.

#include <cmath>
#include <vector>

#include "FuzzSupport.h"
#include "platform/render/ModelAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    fuzz::StartInput();
    const std::shared_ptr<const ModelAsset> model = ModelAsset::Parse(fuzz::Text(data, size), "fuzz");
    if (!model) return 0;
    const Skeleton& skeleton = *model->skeleton();
    QM_FUZZ_CHECK(!skeleton.joints.empty() && skeleton.joints.size() <= 255);
    for (std::size_t j = 0; j < skeleton.joints.size(); ++j)
        QM_FUZZ_CHECK(skeleton.joints[j].parent < static_cast<int>(j));
    for (const ModelMesh& mesh : model->meshes()) {
        QM_FUZZ_CHECK(std::isfinite(mesh.radius));
        for (const ModelPrimitive& p : mesh.primitives) {
            QM_FUZZ_CHECK(p.indices.size() % 3 == 0);
            QM_FUZZ_CHECK(p.material >= 0 &&
                          static_cast<std::size_t>(p.material) < model->materials().size());
            for (std::uint32_t i : p.indices) QM_FUZZ_CHECK(i < p.vertices.size());
            for (const SkinnedVertex& v : p.vertices) {
                float sum = 0.0f;
                for (std::size_t k = 0; k < 4; ++k) {
                    QM_FUZZ_CHECK(v.joints[k] < skeleton.joints.size());
                    QM_FUZZ_CHECK(std::isfinite(v.weights[k]) && v.weights[k] >= 0.0f);
                    sum += v.weights[k];
                }
                QM_FUZZ_CHECK(std::fabs(sum - 1.0f) < 1e-3f);
            }
        }
    }
    std::vector<JointPose> pose(skeleton.joints.size());
    for (const auto& clip : model->clips()->clips()) {
        QM_FUZZ_CHECK(std::isfinite(clip->duration()) && clip->duration() >= 0.0f);
        clip->Sample(clip->duration() * 0.5f, pose);
        for (const JointPose& p : pose)
            QM_FUZZ_CHECK(std::isfinite(p.rotation.w) && std::isfinite(p.translation.x));
    }
    std::string error;
    QM_FUZZ_CHECK(model->JointMapOnto(skeleton, error).has_value());
    return 0;
}
