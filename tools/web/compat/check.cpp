// Checks the browser toolchain's stand-in standard headers (tools/web/include) against the
// native standard library: built twice, natively and for wasm, the two outputs must be the
// same text. Floats and doubles from a fixed pseudo-random sequence (every bit pattern
// kind: subnormals, huge, tiny, whole numbers) through to_chars and back through
// from_chars, a table of from_chars inputs it must refuse or stop early on, and a
// coroutine that suspends, resumes and reads its promise.
#include <charconv>
#include <coroutine>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

template <class T>
void Line(T value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  T back{};
  const auto read = std::from_chars(text, written.ptr, back);
  const bool same = value != value ? back != back : std::memcmp(&back, &value, sizeof value) == 0;
  std::printf("%.*s %s\n", static_cast<int>(written.ptr - text), text,
              read.ec == std::errc() && read.ptr == written.ptr && same ? "=" : "MISMATCH");
}

struct Steps {
  struct promise_type {
    int resumed = 0;
    Steps get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Steps Count() {
  for (int i = 0; i < 3; ++i) co_await std::suspend_always{};
}

}  // namespace

int main() {
  uint32_t x = 2463534242u;
  uint64_t y = 88172645463325252ull;
  for (int i = 0; i < 20000; ++i) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    y ^= y << 13, y ^= y >> 7, y ^= y << 17;
    float f;
    double d;
    std::memcpy(&f, &x, sizeof f);
    std::memcpy(&d, &y, sizeof d);
    Line(f);
    Line(d);
    Line(static_cast<float>(x % 200000) / 100.0f);  // everyday values: prices, distances
  }
  for (float f : {0.0f, -0.0f, 1e10f, 1e-4f, 100000.0f, 123456.0f, 16777216.0f}) Line(f);

  const char* inputs[] = {"1.5", "-2", "+1", " 1", "abc", "1e3x", "0x10", ".5", "-.25e2", "1e99", "1e-50", "inf", "nan"};
  for (const char* in : inputs) {
    float v = -7.0f;
    const auto r = std::from_chars(in, in + std::strlen(in), v);
    std::printf("from_chars(%s): %s used %d value %g\n", in, r.ec == std::errc() ? "ok" : "refused",
                static_cast<int>(r.ptr - in), static_cast<double>(v));
  }

  Steps steps = Count();
  int resumes = 0;
  while (!steps.handle.done()) {
    steps.handle.resume();
    ++resumes;
  }
  std::printf("coroutine resumed %d times, done %d, noop %d\n", resumes, steps.handle.done() ? 1 : 0,
              std::noop_coroutine() ? 1 : 0);
  steps.handle.destroy();
  return 0;
}
