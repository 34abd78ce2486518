#pragma once
// What every fuzz target shares.
//
// A target is one file of tests/fuzz/targets/ defining LLVMFuzzerTestOneInput. Its line
// "// seeds: <glob> ..." (paths from the project root) names its seed corpus: shipped data
// and test fixtures. A target fails by crashing, by a sanitizer report, by letting an
// exception out (a reader documented never to throw), or through Fail (a broken round
// trip or another broken promise); libFuzzer then keeps the input that did it.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace Fuzz {

std::string_view AsText(const std::uint8_t* data, std::size_t size);

// Prints what broke and the input's size, then aborts so the fuzzer keeps the input.
[[noreturn]] void Fail(std::string_view what, std::string_view detail = {});

inline void Check(bool condition, std::string_view what, std::string_view detail = {}) {
    if (!condition) Fail(what, detail);
}

// What the exception being handled says (inside a catch block only).
std::string CurrentExceptionText();

// Runs a reader that may throw only Allowed (its documented failure); anything else fails.
template <class Allowed, class F>
void ThrowsOnly(std::string_view reader, F&& run) {
    try {
        run();
    } catch (const Allowed&) {
    } catch (...) {
        Fail(std::string(reader) + " threw an exception it does not document", CurrentExceptionText());
    }
}

// Runs a reader documented never to throw.
template <class F>
void NeverThrows(std::string_view reader, F&& run) {
    try {
        run();
    } catch (...) {
        Fail(std::string(reader) + " threw, though it never should", CurrentExceptionText());
    }
}

// Once per process: a quiet headless engine (logs kept off the standard error, folders
// in a temporary place), the system's JSON serializer, and the in-memory JSON data
// loader behind ServeJson.
void Setup();

// From now on the asset loader's JSON reads of `path` get `json`, and of any other path
// nothing (a missing asset), as the game's resource loader does.
void ServeJson(std::string_view path, std::string_view json);
// Also serves the shipped file of `path` (data/Resources/<path>.json), for loaders that
// need a second table beside the one under test.
void AlsoServeShipped(std::string_view path);

} // namespace Fuzz
