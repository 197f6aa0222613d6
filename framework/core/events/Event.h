#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GuardedCall.h"
#include "framework/core/events/Handler.h"

namespace PXCore {

template <typename HandlerType>
class Event;

// A static notification: an ordered list of handlers, replaced as a whole on every change.
//
// The list is never modified once published. Subscribe and Unsubscribe build a new list and
// publish it with compare-and-swap, retrying on a concurrent change; Send walks the list it read,
// so handlers that subscribe or unsubscribe while it runs change only later sends. An empty list
// is stored as nothing.
template <typename... Args>
class Event<Handler<Args...>> {
public:
    using HandlerType = Handler<Args...>;

    // `name` (a literal) identifies the event in the log line about a failing handler.
    explicit constexpr Event(const char* name) noexcept : m_name(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Appends handler; a handler subscribed n times is called n times per send.
    void Subscribe(const HandlerType& handler) {
        Replace([&](const List* current) -> std::optional<Snapshot> {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            next->push_back(handler);
            return next;
        });
    }

    // Removes the last occurrence of an equal handler; does nothing when there is none.
    void Unsubscribe(const HandlerType& handler) {
        Replace([&](const List* current) -> std::optional<Snapshot> {
            if (current == nullptr) {
                return std::nullopt;
            }
            const auto last = std::find(current->rbegin(), current->rend(), handler);
            if (last == current->rend()) {
                return std::nullopt;
            }
            if (current->size() == 1) {
                return Snapshot{};
            }
            auto next = std::make_shared<List>();
            next->reserve(current->size() - 1);
            const auto removed = std::prev(last.base());
            next->insert(next->end(), current->begin(), removed);
            next->insert(next->end(), std::next(removed), current->end());
            return next;
        });
    }

    // Calls every handler subscribed when the send began, in subscription order. A handler that
    // throws is logged with the event's name and the handlers after it still run.
    void Send(Args... args) const {
        const Snapshot handlers = m_handlers.load(std::memory_order_acquire);
        if (!handlers) {
            return;
        }
        for (const HandlerType& handler : *handlers) {
            engine::CallGuarded([&] { handler(args...); }, [this] { return std::string("a handler of ") + m_name; });
        }
    }

    std::size_t HandlerCount() const {
        const Snapshot handlers = m_handlers.load(std::memory_order_acquire);
        return handlers ? handlers->size() : 0;
    }

    // False when the event holds nothing, as it does at start and after its last unsubscribe.
    bool HasHandlers() const { return m_handlers.load(std::memory_order_acquire) != nullptr; }

    const char* Name() const { return m_name; }

private:
    using List = std::vector<HandlerType>;
    using Snapshot = std::shared_ptr<const List>;

    // edit maps the current list (null for nothing) to its replacement, or to nullopt for no change.
    template <typename Edit>
    void Replace(Edit edit) {
        Snapshot current = m_handlers.load(std::memory_order_acquire);
        for (;;) {
            std::optional<Snapshot> next = edit(current.get());
            if (!next) {
                return;
            }
            if (m_handlers.compare_exchange_weak(current, std::move(*next), std::memory_order_acq_rel,
                                                 std::memory_order_acquire)) {
                return;
            }
        }
    }

    const char* m_name;
    std::atomic<Snapshot> m_handlers;
};

}  // namespace PXCore
