#include "regex/execute_regex.h"

#include "regex/linear_regex.h"
#include "regex/platform_regex.h"

#include <new>

namespace ex_regex {

std::shared_ptr<const MatchSet> ExecuteRegex(std::wstring_view pattern, std::wstring_view subject,
                                             const RegexOptions& options, EngineChoice choice) {
  // The platform engine reads the pattern up to its first NUL; so do we.
  pattern = pattern.substr(0, pattern.find(L'\0'));
  try {
    if (choice == EngineChoice::PlatformOnly) {
      return ExecutePlatformRegex(pattern, subject, options, MayMatchEmpty(pattern));
    }
    LinearRun run = ExecuteLinearRegex(pattern, subject, options);
    switch (run.verdict) {
      case LinearVerdict::Ran:
        return run.matches;
      case LinearVerdict::Invalid:
        return nullptr;
      case LinearVerdict::LeftToPlatform:
        return ExecutePlatformRegex(pattern, subject, options, run.mayMatchEmpty);
    }
  } catch (const std::bad_alloc&) {
    // A subject too large for memory fails like any other engine failure.
  }
  return nullptr;
}

}  // namespace ex_regex
