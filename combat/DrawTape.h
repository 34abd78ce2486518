#pragma once

// A randomizer that passes every draw on to the battle's randomizer and, while recording,
// keeps the integer draws it answered. A battle made by CombatInstance draws its first side
// and shuffles its decks while it is built: the battle core deals a battle it may play with
// those draws, and the battle's sides, when something reads them, shuffle their decks with
// `Replay()` of the same draws (the same bounds in the same order), so they hold the cards in
// the core's order and the battle's randomizer goes on from the same state.
//
// Main thread only; the source must outlive the tape.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math/IRandomizer.h"

namespace Zeph {

class DrawTape final : public Hexling::Core::Math::IRandomizer {
public:
    // The list of draws comes from an earlier battle's tape, with its room (see RecycledLists).
    explicit DrawTape(std::shared_ptr<Hexling::Core::Math::IRandomizer> source);
    ~DrawTape() override;
    DrawTape(const DrawTape&) = delete;
    DrawTape& operator=(const DrawTape&) = delete;
    Hexling::Core::Math::IRandomizer& source() const { return *m_source; }  // for draws nobody replays

    void StopRecording() { m_recording = false; }
    std::size_t size() const { return m_draws.size(); }  // integer draws recorded so far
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

    // Answers the recorded draws in order from the `from`th, then draws from the source. A
    // recorded draw asked with other bounds means the two went apart: it is logged and drawn
    // afresh.
    class Replay final : public Hexling::Core::Math::IRandomizer {
    public:
        explicit Replay(const DrawTape& tape, std::size_t from = 0) : m_tape(tape), m_next(from) {}
        bool Diverged() const { return m_diverged; }
        std::int32_t Next() override { return m_tape.m_source->Next(); }
        std::int64_t NextLong() override { return m_tape.m_source->NextLong(); }
        double NextDouble() override { return m_tape.m_source->NextDouble(); }
        double Range(double min, double max) override { return m_tape.m_source->Range(min, max); }
        float Range(float min, float max) override { return m_tape.m_source->Range(min, max); }
        std::int32_t Range(std::int32_t min, std::int32_t max) override;

    private:
        const DrawTape& m_tape;
        std::size_t m_next;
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
