#pragma once

// Preprocessor helpers for the one-line member declarations of JsonRecord.h.
// ZEPH_PP_FOR_EACH(m, data, a, b, c) expands to m(data, a), m(data, b), m(data, c)
// for up to 256 arguments.

#define ZEPH_PP_PARENS ()
#define ZEPH_PP_EXPAND(...) ZEPH_PP_EXPAND4(ZEPH_PP_EXPAND4(ZEPH_PP_EXPAND4(ZEPH_PP_EXPAND4(__VA_ARGS__))))
#define ZEPH_PP_EXPAND4(...) ZEPH_PP_EXPAND3(ZEPH_PP_EXPAND3(ZEPH_PP_EXPAND3(ZEPH_PP_EXPAND3(__VA_ARGS__))))
#define ZEPH_PP_EXPAND3(...) ZEPH_PP_EXPAND2(ZEPH_PP_EXPAND2(ZEPH_PP_EXPAND2(ZEPH_PP_EXPAND2(__VA_ARGS__))))
#define ZEPH_PP_EXPAND2(...) ZEPH_PP_EXPAND1(ZEPH_PP_EXPAND1(ZEPH_PP_EXPAND1(ZEPH_PP_EXPAND1(__VA_ARGS__))))
#define ZEPH_PP_EXPAND1(...) __VA_ARGS__

#define ZEPH_PP_FOR_EACH(macro, data, ...) \
    __VA_OPT__(ZEPH_PP_EXPAND(ZEPH_PP_FOR_EACH_HELPER(macro, data, __VA_ARGS__)))
#define ZEPH_PP_FOR_EACH_HELPER(macro, data, first, ...) \
    macro(data, first) __VA_OPT__(, ZEPH_PP_FOR_EACH_AGAIN ZEPH_PP_PARENS(macro, data, __VA_ARGS__))
#define ZEPH_PP_FOR_EACH_AGAIN() ZEPH_PP_FOR_EACH_HELPER
