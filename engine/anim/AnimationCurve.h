#pragma once
// AnimationCurve: a keyframed curve of one value over time (tooltip fades,
// tweens, card flights). Between keys the value follows a cubic Hermite
// segment from the left key's out-tangent to the right key's in-tangent;
// before the first and after the last key it holds (or loops, per wrap
// mode). Read from JSON:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...],
//    "wrapMode": "Clamp" | "Loop" | "PingPong"}
// Keys are kept sorted by time; a malformed document gives an empty curve
// (which evaluates to 0) and an error in the log.

#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class CurveWrapMode { Clamp, Loop, PingPong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys, CurveWrapMode wrap = CurveWrapMode::Clamp);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve FromJson(const nlohmann::json& json);
    static std::shared_ptr<AnimationCurve> LoadResource(std::string_view path);   // a .curve.json or .json at a resources path

    float Evaluate(float time) const;
    void AddKey(Keyframe key);                           // keeps the keys sorted
    const std::vector<Keyframe>& keys() const { return m_keys; }
    int length() const { return static_cast<int>(m_keys.size()); }
    float duration() const { return m_keys.empty() ? 0.0f : m_keys.back().time - m_keys.front().time; }
    CurveWrapMode wrapMode = CurveWrapMode::Clamp;

private:
    std::vector<Keyframe> m_keys;
};

} // namespace Engine
