#pragma once

// The coroutine library types routines use. The web build's compiler (clang 14 with its libc++)
// ships them only as the experimental header, in namespace std::experimental; the language
// feature itself is the same there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::co
#endif
