#pragma once
// The coroutine types the routines are made of. Toolchains whose C++ library has no
// <coroutine> yet (the browser build's) still ship the same types as an experimental
// feature, in <experimental/coroutine>; the routines use whichever is there.
#if __has_include(<coroutine>)
#include <coroutine>
#define MOODGRID_COROUTINE_NAMESPACE std
#else
#include <experimental/coroutine>
#define MOODGRID_COROUTINE_NAMESPACE std::experimental
#endif

namespace engine {

template <class Promise = void>
using CoroutineHandle = MOODGRID_COROUTINE_NAMESPACE::coroutine_handle<Promise>;
using SuspendAlways = MOODGRID_COROUTINE_NAMESPACE::suspend_always;

}  // namespace engine

#undef MOODGRID_COROUTINE_NAMESPACE
