/*
 * Keeps the last 120 frame timings in ring buffers and averages them on demand.
 */
#include "render/FrameTimes.h"

#include <algorithm>

namespace render {

void FrameTimes::Add(double frameSeconds, double simulationSeconds, double renderSeconds) {
    frame_[next_] = frameSeconds;
    simulation_[next_] = simulationSeconds;
    render_[next_] = renderSeconds;
    next_ = (next_ + 1) % Window;
    ++count_;
}

double FrameTimes::Average(const std::array<double, Window>& values) const {
    // Until the ring wraps, only slots 0 to count_ - 1 hold samples; averaging the rest would pull
    // the result towards 0.
    const std::size_t n = std::min(count_, Window);
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += values[i];
    return sum / static_cast<double>(n);
}

double FrameTimes::fps() const {
    const double ms = frameMs();
    // An average of 16 ms gives 62.5; with no samples the result is 0.
    return ms > 0.0 ? 1000.0 / ms : 0.0;
}

}  // namespace render
