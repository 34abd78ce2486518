#pragma once

// A randomizer that passes every draw on to the battle's randomizer and, while recording,
// keeps the integer draws it answered. A battle made by CombatInstance draws its first side
// and shuffles its decks while it is built; the battle core, started later in its place, makes
// the same draws in the same order, so it is handed `Replay()`: the recorded answers first,
// then the battle's randomizer itself.
//
// Main thread only; the source must outlive the tape.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/IRandomizer.h"

namespace Zeph {

class DrawTape final : public Hexling::Core::Math::IRandomizer {
public:
    explicit DrawTape(std::shared_ptr<Hexling::Core::Math::IRandomizer> source) : m_source(std::move(source)) {}

    void StopRecording() { m_recording = false; }
    // Whether the recorded draws are all the source has answered (nothing drew past the tape).
    bool Complete() const { return m_complete; }

    std::int32_t Next() override { return Untaped(m_source->Next()); }
    std::int64_t NextLong() override { return Untaped(m_source->NextLong()); }
    double NextDouble() override { return Untaped(m_source->NextDouble()); }
    double Range(double min, double max) override { return Untaped(m_source->Range(min, max)); }
    float Range(float min, float max) override { return Untaped(m_source->Range(min, max)); }
    std::int32_t Range(std::int32_t min, std::int32_t max) override {
        const std::int32_t value = m_source->Range(min, max);
        if (m_recording)
            m_draws.push_back({min, max, value});
        else
            m_complete = false;
        return value;
    }

    // Answers the recorded draws in order, then draws from the source. A recorded draw asked
    // with other bounds means the two battles went apart: it is logged and drawn afresh.
    class Replay final : public Hexling::Core::Math::IRandomizer {
    public:
        explicit Replay(const DrawTape& tape) : m_tape(tape) {}
        bool Diverged() const { return m_diverged; }
        std::int32_t Next() override { return m_tape.m_source->Next(); }
        std::int64_t NextLong() override { return m_tape.m_source->NextLong(); }
        double NextDouble() override { return m_tape.m_source->NextDouble(); }
        double Range(double min, double max) override { return m_tape.m_source->Range(min, max); }
        float Range(float min, float max) override { return m_tape.m_source->Range(min, max); }
        std::int32_t Range(std::int32_t min, std::int32_t max) override;

    private:
        const DrawTape& m_tape;
        std::size_t m_next = 0;
        bool m_diverged = false;
    };

private:
    struct Draw {
        std::int32_t min = 0;
        std::int32_t max = 0;
        std::int32_t value = 0;
    };
    template <typename T>
    T Untaped(T value) {
        m_complete = false;  // the core replays integer draws only
        return value;
    }

    std::shared_ptr<Hexling::Core::Math::IRandomizer> m_source;
    std::vector<Draw> m_draws;
    bool m_recording = true;
    bool m_complete = true;
};

}  // namespace Zeph
