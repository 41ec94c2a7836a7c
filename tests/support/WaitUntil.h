#pragma once

#include <chrono>
#include <functional>

// Polls a condition on other processes (every 50 ms, letting this process's
// events run in between); false once `timeout` has passed.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Runs this process's events until `condition` holds (checked after each batch,
// at least every 20 ms); false once `timeout` has passed. For conditions that
// only this process's own events can bring about.
bool waitForEvents(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));
