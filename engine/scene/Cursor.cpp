/*
 * Keeps one process-wide visibility flag, true until changed, behind a getter and a setter.
 */
#include "engine/scene/Cursor.h"

namespace engine {

namespace {
bool& Visible() {
    static bool visible = true;
    return visible;
}
}  // namespace

bool Cursor::visible() { return Visible(); }
void Cursor::visible(bool value) { Visible() = value; }

}  // namespace engine
