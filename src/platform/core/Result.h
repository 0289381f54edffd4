#pragma once
#include <string>
#include <utility>
#include <variant>

namespace tp {

// A content error: says which file, which path inside it and what to do about it.
struct Error {
  std::string message;
};

// Value or content error. Content errors are returned, never thrown across the frame loop.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}      // NOLINT: implicit like std::expected
  Result(Error error) : v_(std::move(error)) {}  // NOLINT
  bool Ok() const { return v_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() { return std::get<0>(v_); }
  const T& Value() const { return std::get<0>(v_); }
  const std::string& ErrorMessage() const { return std::get<1>(v_).message; }

 private:
  std::variant<T, Error> v_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error.message)), ok_(false) {}  // NOLINT
  bool Ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& ErrorMessage() const { return error_; }

 private:
  std::string error_;
  bool ok_ = true;
};

using Status = Result<void>;

}  // namespace tp
