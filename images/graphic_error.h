#pragma once
// The error a picture decoder raises for data it cannot use.
#include <stdexcept>
#include <string>

namespace html {

class EInvalidGraphicOperation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace html
