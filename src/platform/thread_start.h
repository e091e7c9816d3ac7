#pragma once

#include <future>
#include <system_error>
#include <type_traits>
#include <utility>

namespace morvena {

// Runs `work` on a thread of its own and returns its future. When the system has no thread to
// spare the future is not valid, and the caller does the work itself where it needs the result.
template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>>> startOnThread(Work&& work)
{
    try {
        return std::async(std::launch::async, std::forward<Work>(work));
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace morvena
