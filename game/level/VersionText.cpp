/*
 * Writes the application's version into the text when the object is created; without a text it
 * does nothing.
 */
#include "game/level/VersionText.h"

#include <string>

#include "engine/core/TypeOf.h"
#include "engine/scene/Application.h"

namespace game {

ENGINE_REGISTER_TYPE(VersionText);

void VersionText::OnCreate() {
    if (engine::Text* text = _text.Get()) text->text("Version : " + engine::Application::version());
}

ENGINE_DESCRIBE(VersionText, self, fields) { fields("_text", self._text); }

}  // namespace game
