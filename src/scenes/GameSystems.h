#pragma once

namespace qm {

class Engine;

/// Adds the modules every run of the game needs, whatever the back-end:
/// physics, navigation and animation. The back-end adds its own (input,
/// the interface's event system, sound, drawing).
void AddSimulationSystems(Engine& engine);

}  // namespace qm
