/*
 * Builds a pointer hint controller with a select, a swipe and a click hint, for fixtures to
 * inherit. The constructor needs a live scene, in which it creates the objects, and the pointers
 * kept here refer to them. A fixture must therefore construct its world before this base.
 */
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/tutorial/PointAnimationController.h"
#include "game/tutorial/Point_ClickAnimation.h"
#include "game/tutorial/Point_SelectAnimation.h"
#include "game/tutorial/Point_SwipeAnimation.h"

namespace tutorial_test {

// The three pointer hints as a level's data makes them: a controller that knows each kind, and for
// each a disabled hint with its own hidden image.
class PointerHintSet {
protected:
    explicit PointerHintSet(engine::Scene& scene) {
        // Made first, because AddHint enters each hint in this controller's map.
        hints = &scene.CreateObject("Hints").AddComponent<game::PointAnimationController>();
        selectHint = &AddHint<game::Point_SelectAnimation>(scene, game::PointAnimations::SelectAnimation, selectImage);
        swipeHint = &AddHint<game::Point_SwipeAnimation>(scene, game::PointAnimations::SwipeAnimation, swipeImage);
        clickHint = &AddHint<game::Point_ClickAnimation>(scene, game::PointAnimations::ClickAnimation, clickImage);
    }

    game::PointAnimationController* hints = nullptr;
    game::PointAnimBase* selectHint = nullptr;
    game::PointAnimBase* swipeHint = nullptr;
    game::PointAnimBase* clickHint = nullptr;
    engine::Transform* selectImage = nullptr;
    engine::Transform* swipeImage = nullptr;
    engine::Transform* clickImage = nullptr;

private:
    // Puts the hint and its image on separate objects, so hiding the image leaves the hint's
    // object active. The image is returned through the reference and the hint through the result.
    template <class T>
    T& AddHint(engine::Scene& scene, game::PointAnimations kind, engine::Transform*& image) {
        engine::SceneObject& holder = scene.CreateObject("Hint");
        image = &scene.CreateObject("Hand").transform();
        image->sceneObject().SetActive(false);
        T& hint = holder.AddComponent<T>();
        hint._pointImage = image;
        hint.enabled(false);
        hints->_animations[kind] = &hint;
        return hint;
    }
};

}  // namespace tutorial_test
