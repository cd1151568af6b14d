#pragma once

namespace qm {

class Scene;

/// The first scene of every run: it holds what lives for the whole run.
void BuildBootScene(Scene& scene);

}  // namespace qm
