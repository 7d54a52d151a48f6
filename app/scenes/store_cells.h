#pragma once
// The cell templates of the store's lists: a cue cell, a coin or cash pack cell with its four outlets,
// and an avatar row of five.
namespace zb {
class Object;
}

namespace zb::app {

// Each is made under `parent` as a template (inactive) and returned.
Object& makeCueCellTemplate(Object& parent, float width, float height);
Object& makePackCellTemplate(Object& parent, bool cash, float width);
Object& makeAvatarRowTemplate(Object& parent, float width);

} // namespace zb::app
