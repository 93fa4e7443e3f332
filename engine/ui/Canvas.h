#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumInfo.h"
#include "engine/core/Fields.h"
#include "engine/log/OnceReporter.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

class World;

// ConstantPixelSize: one canvas unit is scaleFactor pixels whatever the screen. ScaleWithScreenSize:
// the layout is authored for the reference resolution and scaled to the screen.
ENGINE_ENUM(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize)
// How ScaleWithScreenSize meets a screen of another shape than the reference. MatchWidthOrHeight:
// by matchWidthOrHeight. Expand: the largest scale at which the whole reference rectangle fits on
// the screen, so a layout made for the reference fits any screen (taller phones get room above
// and below, wider windows at the sides).
ENGINE_ENUM(CanvasScreenMatchMode, MatchWidthOrHeight, Expand)

// A screen layer of the interface. It covers the whole screen: its object sits at the screen's
// centre with world units equal to pixels, and the elements below it are laid out in its rectangle
// of screen / scale canvas units. Every canvas is a layer of its own, also one placed below another
// object or canvas; layers are drawn, and take the pointer, by sortingOrder (higher on top), then
// in the order they were enabled; within a layer later siblings lie on top of earlier ones.
//
// With ScaleWithScreenSize the scale blends between matching the reference width
// (matchWidthOrHeight 0) and the reference height (1), geometrically, so that 0.5 keeps the area
// ratio balanced: scale = 2^lerp(log2(w / refW), log2(h / refH), match).
class Canvas final : public Behaviour {
public:
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void scaleMode(CanvasScaleMode value);
    const glm::vec2& referenceResolution() const { return referenceResolution_; }
    void referenceResolution(const glm::vec2& value);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void matchWidthOrHeight(float value);
    CanvasScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    void screenMatchMode(CanvasScreenMatchMode value);
    // The scale of ConstantPixelSize.
    float scaleFactor() const { return scaleFactor_; }
    void scaleFactor(float value);
    int sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int value) { sortingOrder_ = value; }

    // Pixels per canvas unit on the current screen.
    float scale() const;
    // The canvas's size in canvas units, and its rectangle (pivot at the centre).
    glm::vec2 size() const;
    LayoutRect rect() const { return {size(), glm::vec2(0.5f)}; }

    // Pins the canvas to the screen and lays its elements out for the current screen. Runs by
    // itself when the canvas is enabled, when the screen size changes and when a setting changes.
    void Refresh();

    // The world's enabled canvases, bottom layer first.
    static void CollectInDrawOrder(const World& world, std::vector<Canvas*>& out);

    ENGINE_FIELDS;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PinToScreen();
    void OnScreenResized() { Refresh(); }
    void SettingChanged();
    void Report(const char* problem) const;

    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float matchWidthOrHeight_ = 0.0f;
    CanvasScreenMatchMode screenMatchMode_ = CanvasScreenMatchMode::MatchWidthOrHeight;
    float scaleFactor_ = 1.0f;
    int sortingOrder_ = 0;

    LayoutRect laidOut_;
    bool hasLaidOut_ = false;
    mutable OnceReporter badScale_;
};

}  // namespace engine
