/*
 * Builds a fresh engine environment before each test and drops it afterwards, printing the
 * captured log first if the test failed.
 */
#include "tests/support/EngineTest.h"

#include <iostream>

namespace TestSupport {

void EngineTest::SetUp() {
    m_env = std::make_unique<EngineEnvironment>([this](Engine::RuntimeOptions& options, const EngineEnvironment& e) { ConfigureWith(options, e); });
}

void EngineTest::TearDown() {
    if (HasFailure()) std::cerr << "--- captured engine log ---\n" << m_env->logs().Dump() << "---------------------------\n";
    m_env.reset();
}

} // namespace TestSupport
