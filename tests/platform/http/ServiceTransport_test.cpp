#include "platform/http/ServiceTransport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/RecordingTransport.h"

namespace sorrelby {
namespace service_transport_test {

enum class Route { secure, loopbackHttp, refused };

TEST(ServiceTransport, PlainHttpGoesOnlyToALoopbackLiteral) {
  const std::pair<const char*, Route> cases[] = {
      {"https://backup.example.org/auth/login", Route::secure},
      {"https://127.0.0.1:8443/devices", Route::secure},
      {"http://127.0.0.1:8080/auth/login", Route::loopbackHttp},
      {"http://127.0.0.1/journal?since=4", Route::loopbackHttp},
      {"http://127.3.2.1:8080", Route::loopbackHttp},
      {"http://[::1]:8080/devices", Route::loopbackHttp},
      {"http://localhost:8080/devices", Route::refused},  // a name: a resolver's to read
      {"http://127.1:8080/devices", Route::refused},
      {"http://0x7f000001/devices", Route::refused},
      {"http://2130706433/devices", Route::refused},
      {"http://10.0.0.1:8080/devices", Route::refused},
      {"http://127.0.0.1.example.org/devices", Route::refused},
      {"http://127.0.0.1@backup.example.org/devices", Route::refused},
      {"http://backup.example.org:80@127.0.0.1/devices", Route::refused},
      {"http://[::1].example.org/devices", Route::refused},
  };
  for (const auto& [url, route] : cases) {
    auto secure = std::make_shared<testing::RecordingTransport>();
    auto plain = std::make_shared<testing::RecordingTransport>();
    ServiceTransport transport(secure, plain);
    HttpRequest request;
    request.method = "GET";
    request.url = url;
    bool refused = false;
    try {
      transport.send(request, {});
    } catch (const TransportFailure&) {
      refused = true;
    }
    EXPECT_EQ(refused, route == Route::refused) << url;
    EXPECT_EQ(secure->requests().size(), route == Route::secure ? 1u : 0u) << url;
    EXPECT_EQ(plain->requests().size(), route == Route::loopbackHttp ? 1u : 0u) << url;
  }
}

}  // namespace service_transport_test
}  // namespace sorrelby
