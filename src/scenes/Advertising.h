#pragma once

namespace qm {

class ADS;
class Engine;

/// Creates the run's advertising object, once, among the objects that survive
/// every scene load: ADS on the game's house-ad service. With `adsEnabled`
/// false (`--ads off`) the service reports the device unsupported, so ADS
/// never initialises it and every ad step does nothing. A second call gives
/// the object made by the first.
ADS* CreateAdvertising(Engine& engine, bool adsEnabled);

}  // namespace qm
