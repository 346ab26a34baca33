#pragma once
// What the solid window asks of a modeless dialog whose colour field the colour
// picker fills (the faces dialog, the curved-objects dialog): the object its list has
// chosen and the colours it holds. When the user picks a colour, the window turns it
// into a colour step on that object.

#include <cstdint>

namespace kv {

class TObjectColourSource {
public:
    virtual ~TObjectColourSource() = default;
    // The face or curved object chosen in the dialog's list; -1 for none.
    virtual int SelectedObject() const = 0;
    // The colour the picker set for the change `code`: 4 a face's colour, 5 a curved
    // object's fill, 6 its line.
    virtual int16_t PickedColour(int32_t code) const = 0;
};

} // namespace kv
