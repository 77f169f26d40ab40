#pragma once

#include "common/try.hpp"
#include "platform/shell/facility.hpp"
#include "platform/shell/router.hpp"
#include "platform/shell/schemes.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace velmora::shell {

struct WindowConfig {
    std::string label;
    std::string url; // a page of the application's own origin, e.g. "index.html"
    std::string title;
    int width = 800;
    int height = 600;
    int min_width = 0;
    int min_height = 0;
    bool create = true;
    bool resizable = true;
    bool decorations = true;
    bool drag_drop = true;
    bool zoom_hotkeys = false;
};

struct ShellConfig {
    std::string identifier; // names the web view's data folder
    std::string product_name;
    std::string version;
    std::vector<WindowConfig> windows;
    AssetServer serve_asset;
    AssetScopeCheck asset_allowed;
    FacilityAuthorizer authorize;
    std::span<const std::uint8_t> icon_rgba; // the default window icon, RGBA rows
    int icon_width = 0;
    int icon_height = 0;
    bool allow_automation = false;
    // Test builds: told of the page's first call; the window closes once its page has loaded.
    std::function<void()> on_first_call;
    bool close_after_load = false;
    std::string test_start_script; // run after every other start-up script
};

class Application;

// Collects the facilities and the command hook; building draws this run's invocation key.
class AppBuilder {
public:
    static Result<AppBuilder> create();

    void register_facility(Facility facility) { m_facilities.push_back(std::move(facility)); }
    void set_command_hook(CommandHook hook) { m_hook = std::move(hook); }
    Result<std::unique_ptr<Application>> build(ShellConfig config) &&;

private:
    explicit AppBuilder(std::string key) : m_key(std::move(key)) {}

    std::string m_key;
    std::vector<Facility> m_facilities;
    CommandHook m_hook;
};

class Application {
public:
    virtual ~Application() = default;
    // Runs the event loop on this thread until the last window closes; creates the configured
    // windows when the loop is ready. Gives the exit code, or "Failed to setup app: " and why.
    virtual Result<int> run() = 0;
};

} // namespace velmora::shell
