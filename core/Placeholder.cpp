// Placeholder until the core types land.
