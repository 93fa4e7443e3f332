#pragma once

#include <array>
#include <cstddef>

namespace render {

// Rolling averages over the last frames: whole frame, simulation (the world's step without its
// drawing) and rendering (drawing, overlays and presenting).
class FrameTimes {
public:
    static constexpr std::size_t Window = 120;

    void Add(double frameSeconds, double simulationSeconds, double renderSeconds);

    double frameMs() const { return Average(frame_) * 1000.0; }
    double simulationMs() const { return Average(simulation_) * 1000.0; }
    double renderMs() const { return Average(render_) * 1000.0; }
    double fps() const;
    std::size_t count() const { return count_; }

private:
    double Average(const std::array<double, Window>& values) const;

    std::array<double, Window> frame_{};
    std::array<double, Window> simulation_{};
    std::array<double, Window> render_{};
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

}  // namespace render
