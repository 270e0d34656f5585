// Where a variadic service reads the arguments after its fixed ones: the host's va_list (a host
// image called the service), or the ARM registers and stack (an ARM image did). The formatter,
// the scanner and the other variadic services read through this one interface, so there is one
// engine for both builds. Each read takes the next argument of the C type named, as the caller's
// calling convention placed it after default argument promotion.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace sim {

class ArgSource {
 public:
  virtual ~ArgSource() = default;
  virtual uint32_t word() = 0;         // int, unsigned, char and short promoted, long, size_t
  virtual uint64_t dword() = 0;        // long long, intmax_t
  virtual double real() = 0;           // double, and float promoted
  virtual long double long_real() = 0; // long double (as wide as double on the phone)
  // Whether a long double the caller points at is stored as a double (the phone's ABI).
  virtual bool long_double_is_double() const = 0;

  int32_t integer() { return int32_t(word()); }
  template <class T>
  T* pointer() {
    return reinterpret_cast<T*>(uintptr_t(word()));
  }
};

// The host's own arguments. The va_list is copied, so the caller's stays untouched.
class VaArgs final : public ArgSource {
 public:
  explicit VaArgs(va_list args) { va_copy(args_, args); }
  ~VaArgs() override { va_end(args_); }
  VaArgs(const VaArgs&) = delete;
  VaArgs& operator=(const VaArgs&) = delete;

  uint32_t word() override { return va_arg(args_, uint32_t); }
  uint64_t dword() override { return va_arg(args_, uint64_t); }
  double real() override { return va_arg(args_, double); }
  long double long_real() override { return va_arg(args_, long double); }
  bool long_double_is_double() const override { return sizeof(long double) == sizeof(double); }

 private:
  va_list args_;
};

}  // namespace sim
