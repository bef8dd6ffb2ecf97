#pragma once
// Whether the tests run built with the address sanitizer: a few tests of
// hostile sizes use smaller sizes there (the release run keeps the full
// ones), so that the sanitizer run stays within its time.
namespace testing_support {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizerBuild = true;
#else
constexpr bool kSanitizerBuild = false;
#endif
#else
constexpr bool kSanitizerBuild = false;
#endif

}  // namespace testing_support
