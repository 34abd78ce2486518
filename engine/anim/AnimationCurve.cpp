/*
 * Builds keyframe curves and evaluates them by cubic interpolation. Keys stay sorted by time
 * whether they come from a constructor, an insertion or JSON, and Evaluate's binary search depends
 * on that order. Evaluation first folds a time outside the keys back into their range when the
 * curve wraps, then blends the two keys around it.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

namespace Engine {

// The stable sort keeps keys of equal time in the order given, which decides the value on each
// side of a jump.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, CurveWrapMode wrap) : wrapMode(wrap), m_keys(std::move(keys)) {
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Two keys at the same time get a zero slope instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // Inserts after existing keys of the same time, matching the constructor's order.
    const auto at = std::upper_bound(m_keys.begin(), m_keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    m_keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (m_keys.empty()) return 0.0f;
    if (m_keys.size() == 1) return m_keys.front().value;
    const float start = m_keys.front().time;
    const float span = m_keys.back().time - start;
    if (span > 0 && wrapMode != CurveWrapMode::Clamp && (time < start || time > m_keys.back().time)) {
        // With keys from 0 to 2, Loop takes time 5 to 1. PingPong uses a period of 4, so time 3 is
        // past the span and mirrors to 4 - 3 = 1.
        float local = std::fmod(time - start, wrapMode == CurveWrapMode::PingPong ? 2 * span : span);
        // fmod keeps the sign of its input, so a time before the first key needs one period added:
        // -0.5 becomes 1.5 in a span of 2.
        if (local < 0) local += wrapMode == CurveWrapMode::PingPong ? 2 * span : span;
        if (wrapMode == CurveWrapMode::PingPong && local > span) local = 2 * span - local;
        time = start + local;
    }
    // These two exits also ensure that the search below finds a key on both sides of the time.
    if (time <= start) return m_keys.front().value;
    if (time >= m_keys.back().time) return m_keys.back().value;
    const auto right = std::upper_bound(m_keys.begin(), m_keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *right;
    const Keyframe& a = *(right - 1);
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;    // a stepped key holds
    const float t = (time - a.time) / dt;
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Cubic Hermite blend. Tangents are slopes per unit of time, so dt scales them to the segment.
    // With flat tangents from 0 to 1, t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * dt * a.outTangent + (-2 * t3 + 3 * t2) * b.value +
           (t3 - t2) * dt * b.inTangent;
}

// Without a "keys" array the result is an empty curve, which evaluates to 0. Bad keys are skipped
// one by one, missing tangents are flat, and an unknown wrap mode clamps.
AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json) {
    const auto keys = json.is_object() ? json.find("keys") : json.end();
    if (!json.is_object() || keys == json.end() || !keys->is_array()) {
        Log::Error("[AnimationCurve] A curve needs a \"keys\" list");
        return {};
    }
    std::vector<Keyframe> out;
    for (const auto& k : *keys) {
        if (!k.is_object() || !k.contains("time") || !k["time"].is_number() || !k.contains("value") || !k["value"].is_number()) {
            Log::Error("[AnimationCurve] Skipping a key without a numeric time and value");
            continue;
        }
        out.push_back({k["time"].get<float>(), k["value"].get<float>(), k.value("inTangent", 0.0f), k.value("outTangent", 0.0f)});
    }
    CurveWrapMode wrap = CurveWrapMode::Clamp;
    const std::string mode = json.contains("wrapMode") && json["wrapMode"].is_string() ? json["wrapMode"].get<std::string>() : "Clamp";
    if (mode == "Loop") wrap = CurveWrapMode::Loop;
    else if (mode == "PingPong") wrap = CurveWrapMode::PingPong;
    return AnimationCurve(std::move(out), wrap);
}

std::shared_ptr<AnimationCurve> AnimationCurve::LoadResource(std::string_view path) {
    auto json = Resources::LoadJson(path, {".curve.json", ".json"});
    // Null means no JSON was loaded; JSON without usable keys still yields a curve, though an
    // empty one.
    if (!json) return nullptr;
    return std::make_shared<AnimationCurve>(FromJson(*json));
}

} // namespace Engine
