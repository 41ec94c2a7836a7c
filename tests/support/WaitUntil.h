#pragma once

#include <chrono>
#include <functional>

// Polls a condition on other processes (every 50 ms, letting this process's
// events run in between); false once `timeout` has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));
