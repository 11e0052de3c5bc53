#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace TestSupport
{
TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;)
    {
        auto candidate =
            base / ("norveks-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error))
        {
            _path = candidate;
            return;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code error;
    std::filesystem::remove_all(_path, error);
}
}  // namespace TestSupport
