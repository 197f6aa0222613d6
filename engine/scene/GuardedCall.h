#pragma once

#include <exception>
#include <string>
#include <utility>

namespace engine {

// One listener of a notification (an event handler, a UI control's pointer handler, a web
// request's completion) runs through here, so that one that throws is reported in one log line and
// the caller goes on with the next. A direct call of the same code still raises to its caller.

// Logs "Exception in <where>: <what>". When the world rethrows hook exceptions (as tests ask), the
// exception goes on to the caller instead.
void ReportListenerException(const std::string& where, std::exception_ptr error);

// Runs call(); on an exception, describe() names the listener for the log line (built only then).
template <class Call, class Describe>
void CallGuarded(Call&& call, Describe&& describe) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        ReportListenerException(describe(), std::current_exception());
    }
}

}  // namespace engine
