#include "Sorrelby/services/WebPages.h"

#include <iostream>
#include <utility>

namespace sorrelby {
namespace {

WebPageOpener& installed() {
  static WebPageOpener opener;
  return opener;
}

}  // namespace

WebPageOpener setWebPageOpener(WebPageOpener opener) { return std::exchange(installed(), std::move(opener)); }

bool openWebPage(const std::string& url) {
  if (!installed()) return false;
  if (installed()(url)) return true;
  std::cout << "WebPages: no browser took " << url << std::endl;
  return false;
}

}  // namespace sorrelby
