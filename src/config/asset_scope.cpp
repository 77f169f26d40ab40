#include "config/asset_scope.hpp"

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

namespace velmora::config {

namespace {

std::optional<std::string> resolve(std::string_view path)
{
    std::string owned(path);
    if (owned.find('\0') != std::string::npos)
        return std::nullopt;
    std::unique_ptr<char, decltype(&std::free)> real(realpath(owned.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

} // namespace

void AssetScope::admit(std::string_view path)
{
    if (auto real = resolve(path))
        m_resolved.insert(std::move(*real));
}

bool AssetScope::allows(std::string_view path) const
{
    auto real = resolve(path);
    return real && m_resolved.contains(*real);
}

} // namespace velmora::config
