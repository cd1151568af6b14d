/*
 * Keeps one program-wide list of enabled shadows, in the order they were enabled. OnEnable adds to
 * it and OnDisable removes; a copied shadow joins only through its own OnEnable.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>

namespace qm {
namespace {
std::vector<BlobShadow*>& Enabled() {
    static std::vector<BlobShadow*> shadows;
    return shadows;
}
}  // namespace

BlobShadow::BlobShadow(const BlobShadow& other)
    : Component(other),
      radius_(other.radius_),
      opacity_(other.opacity_),
      groundHeight_(other.groundHeight_) {}
// Keeps a dangling pointer out of the list; if OnDisable already ran, this erases nothing.
BlobShadow::~BlobShadow() { std::erase(Enabled(), this); }
void BlobShadow::OnEnable() { Enabled().push_back(this); }
void BlobShadow::OnDisable() { std::erase(Enabled(), this); }
const std::vector<BlobShadow*>& BlobShadow::allEnabled() { return Enabled(); }

}  // namespace qm
