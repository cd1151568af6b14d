#pragma once

namespace qm {

class InputSystem;

/// Sends the player's pointer, wheel, typing and editing keys to the
/// interface's EventSystem (whichever is current when they arrive): the
/// mouse as pointer Input::kMousePointerId, fingers with their own ids. Add
/// the EventSystem after the InputSystem so events reach widgets in the same
/// frame.
void ConnectInputToInterface(InputSystem& input);

}  // namespace qm
