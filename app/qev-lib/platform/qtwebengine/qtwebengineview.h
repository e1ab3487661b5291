#pragma once
// The web view on Qt WebEngine with the page's callbacks over Qt WebChannel. Built only
// where Qt WebEngine is installed; the desktop default answers it then.
#include <memory>

class WebView;

std::shared_ptr<WebView> qtWebEngineWebView();
