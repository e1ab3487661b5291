#pragma once
// The embedded web view. The desktop has no native side: callers show the page's
// address or content in another way.
#include <memory>

class WebView
{
public:
    virtual ~WebView() = default;
    virtual bool available() const = 0;
    static std::shared_ptr<WebView> desktopDefault();
};
