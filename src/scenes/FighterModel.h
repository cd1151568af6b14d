#pragma once

namespace qm {

class CharacterEquipment;
class GameObject;

/// The fighters' look from the models in content/Models: the rigged body
/// (Models/Fighter) posed by the fighter's Animator, and every equipment
/// piece from its own file (Models/<piece name>), drawn on the body's joints.
struct FighterModel {
    /// Gives `model` (a fighter's "Model" child, under the object with its
    /// Animator) the skinned body, builds `equipment`'s pieces under it (each
    /// drawn from its model file, or as its primitive shape when the file is
    /// missing or does not fit the rig, logged), and keeps the parts'
    /// anchors on their joints while something follows them: the weapon's
    /// whatever hangs on it, so its hit volume follows the hand, and every
    /// anchor its pieces drawn as primitives, while one is shown.
    /// False (logged once) when the body model cannot be had: the caller
    /// then builds the primitive fighter.
    static bool Build(GameObject& model, CharacterEquipment& equipment);

    /// Keeps the Animator's "RunSpeed" on `fighter` at the pace the fighter
    /// really moves over the ground, so the run's steps match its speed.
    static void AddRunCadence(GameObject& fighter);

    /// Draws one equipment piece object as the primitive shape its
    /// EquipmentPiece describes (the look without models).
    static void DrawAsPrimitive(GameObject& piece);

    /// Ground speed at which the run clip's feet keep pace, units per second.
    static constexpr float kRunClipSpeed = 3.5f;
};

}  // namespace qm
