#include "platform/shell/schemes.hpp"

#include "platform/fs.hpp"
#include "platform/shell/gobject_ptr.hpp"

#include <gio/gio.h>
#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace velmora::shell {

namespace {

struct SchemeHandlers {
    AssetServer serve;
    AssetScopeCheck allowed;
};

void finish_error(WebKitURISchemeRequest* request, GIOErrorEnum code, const std::string& text)
{
    GError* error = g_error_new_literal(G_IO_ERROR, code, text.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// Custom headers replace WebKit's own, so the Content-Type goes in them explicitly; module
// scripts are refused without a JavaScript type (HTML, "fetching scripts").
void finish_stream(WebKitURISchemeRequest* request, GInputStream* stream, gint64 length, const std::string& mime_type)
{
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream, length));
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), mime_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", mime_type.c_str());
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", std::string(app_origin).c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers); // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void serve_app(WebKitURISchemeRequest* request, gpointer data)
{
    const auto& handlers = *static_cast<const SchemeHandlers*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto asset = handlers.serve(path ? path : "/");
    if (!asset) {
        finish_error(request, G_IO_ERROR_NOT_FOUND, asset.error());
        return;
    }
    auto length = static_cast<gint64>(asset->bytes.size());
    GBytes* bytes = g_bytes_new(asset->bytes.data(), asset->bytes.size());
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    finish_stream(request, stream.get(), length, asset->mime_type);
}

std::string guess_mime_type(const std::string& path)
{
    gboolean uncertain = FALSE;
    char* content_type = g_content_type_guess(path.c_str(), nullptr, 0, &uncertain);
    char* mime = g_content_type_get_mime_type(content_type);
    std::string result = mime ? mime : "application/octet-stream";
    g_free(mime);
    g_free(content_type);
    return result;
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data)
{
    const auto& handlers = *static_cast<const SchemeHandlers*>(data);
    const char* request_path = webkit_uri_scheme_request_get_path(request);
    auto path = asset_request_file(request_path ? request_path : "");
    if (!path) {
        finish_error(request, G_IO_ERROR_PERMISSION_DENIED, path.error());
        return;
    }
    // The scope check sees the resolved path, so a link to an unlisted file is refused. The open
    // then follows no link at all: a folder on the way swapped for a link after the check fails it
    // rather than leading to another folder's file.
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path->c_str(), nullptr), &std::free);
    if (!resolved || !handlers.allowed(resolved.get())) {
        finish_error(request, G_IO_ERROR_PERMISSION_DENIED, asset_refused_text(*path));
        return;
    }
    // O_NONBLOCK: a FIFO put in a listed file's place must not block the main thread.
    auto opened = platform::open_no_links(resolved.get(), O_RDONLY | O_NONBLOCK);
    if (!opened) {
        finish_error(request, G_IO_ERROR_FAILED, opened.error());
        return;
    }
    int fd = *opened;
    struct stat info {};
    // Only a regular file is served; a directory or device has nothing to preview.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        finish_error(request, G_IO_ERROR_PERMISSION_DENIED, asset_refused_text(*path));
        return;
    }
    auto stream = GObjectPtr<GInputStream>::adopt(g_unix_input_stream_new(fd, TRUE));
    finish_stream(request, stream.get(), static_cast<gint64>(info.st_size), guess_mime_type(*path));
}

} // namespace

std::string asset_refused_text(std::string_view path)
{
    return "asset protocol not configured to allow the path: " + std::string(path);
}

Result<std::string> asset_request_file(std::string_view request_path)
{
    if (request_path.starts_with('/'))
        request_path.remove_prefix(1);
    std::string encoded(request_path);
    // g_uri_unescape_string refuses malformed escapes and escaped NULs; "/" may stay literal.
    char* decoded = g_uri_unescape_string(encoded.c_str(), nullptr);
    if (!decoded)
        return fail(asset_refused_text(encoded));
    std::string path(decoded);
    g_free(decoded);
    if (path.empty())
        return fail(asset_refused_text(path));
    return path;
}

void register_schemes(WebKitWebContext* context, AssetServer serve, AssetScopeCheck allowed)
{
    // The handlers live as long as the context: WebKit frees them when it drops the scheme.
    auto* handlers = new SchemeHandlers {std::move(serve), std::move(allowed)};
    auto destroy = [](gpointer data) { delete static_cast<SchemeHandlers*>(data); };
    webkit_web_context_register_uri_scheme(context, std::string(app_scheme).c_str(), serve_app, handlers, destroy);
    webkit_web_context_register_uri_scheme(context, std::string(asset_scheme).c_str(), serve_asset, handlers, nullptr);

    // Secure contexts for both (clipboard, no mixed-content blocking of previews); not "local",
    // which would break module loading from the app origin.
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    for (auto scheme : {app_scheme, asset_scheme}) {
        std::string name(scheme);
        webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
    }
}

} // namespace velmora::shell
