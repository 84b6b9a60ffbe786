// What a hostile batch and a hostile service answer cost before they are
// refused. Run one at a time under `/usr/bin/time -v` to read the peak memory:
//   bench_hostile_inputs --benchmark_filter=CarriedRow
//   bench_hostile_inputs --benchmark_filter=ServiceAnswer
//
// CarriedRow: a journal batch of about 114 KiB holding one carried row of 60
// million small numbers, as another device of the account could append it.
// ServiceAnswer: a journal listing of 200 MB holding 100 million values, as a
// hostile or broken service could answer.
// RealBatch: a batch of 2,000 ordinary records, the reference.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/cloud/CloudClient.h"
#include "core/cloud/HttpTransport.h"
#include "core/journal/JournalBatch.h"
#include "core/state/DeviceFileCodec.h"
#include "core/values/CloudError.h"

namespace {

// A raw DEFLATE stream of head + (repeat x count) + tail, made piece by piece
// so that the inflated text is never held here.
std::string deflated(std::string_view head, std::string_view repeat, std::size_t count, std::string_view tail) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("zlib");
  std::string out;
  std::string chunk;
  for (std::size_t i = 0; i < 65536; ++i) chunk.append(repeat);
  char buffer[1 << 16];
  const auto feed = [&](std::string_view bytes, int flush) {
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, flush);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  };
  feed(head, Z_NO_FLUSH);
  for (std::size_t done = 0; done < count; done += 65536) {
    const std::size_t n = std::min<std::size_t>(65536, count - done);
    feed(std::string_view(chunk).substr(0, n * repeat.size()), Z_NO_FLUSH);
  }
  feed(tail, Z_FINISH);
  deflateEnd(&stream);
  return out;
}

std::string carriedRowBatch(std::size_t numbers) {
  return deflated(
      R"({"deviceId":"d","format":"sorrelby.device","state":{"bomb":{"row":{"updatedAt":"2026-01-01T00:00:00Z","updatedBy":"d","n":[0)",
      ",0", numbers - 1,
      R"(]}},"categories":{},"contacts":{},"events":{},"groupMembers":{},"groups":{},"occurrences":{},"settings":{},"tombstones":{},"trackers":{}},"version":1,"writtenAt":"2026-01-01T00:00:00Z"})");
}

void CarriedRow(benchmark::State& state) {
  const std::string batch = carriedRowBatch(60'000'000);
  state.counters["batchBytes"] = double(batch.size());
  for (auto _ : state) {
    auto unpacked = sorrelby::JournalBatch::unpack(batch, 1);
    benchmark::DoNotOptimize(unpacked);
  }
}
BENCHMARK(CarriedRow)->Iterations(1)->Unit(benchmark::kMillisecond);

void RealBatch(benchmark::State& state) {
  std::string rows;
  for (int i = 0; i < 2000; ++i) {
    const std::string id = std::to_string(100000 + i);
    if (i) rows += ',';
    rows += R"(")" + id + R"(":{"name":"Contact )" + id +
            R"(","note":"Line one\nline two","updatedAt":"2026-01-01T00:00:00Z","updatedBy":"d"})";
  }
  const std::string batch = deflated(
      R"({"deviceId":"d","format":"sorrelby.device","state":{"categories":{},"contacts":{)" + rows +
          R"(},"events":{},"groupMembers":{},"groups":{},"occurrences":{},"settings":{},"tombstones":{},"trackers":{}},"version":1,"writtenAt":"2026-01-01T00:00:00Z"})",
      "", 0, "");
  for (auto _ : state) {
    auto unpacked = sorrelby::JournalBatch::unpack(batch, 1);
    benchmark::DoNotOptimize(unpacked);
  }
}
BENCHMARK(RealBatch)->Unit(benchmark::kMillisecond);

// Answers every request with one fixed body.
class FixedAnswer : public sorrelby::HttpTransport {
 public:
  explicit FixedAnswer(std::string body) : body_(std::move(body)) {}
  sorrelby::HttpResponse send(const sorrelby::HttpRequest&, std::stop_token) override {
    sorrelby::HttpResponse answer;
    answer.status = 200;
    answer.body = body_;
    return answer;
  }

 private:
  std::string body_;
};

void ServiceAnswer(benchmark::State& state) {
  std::string body = R"({"entries":[0)";
  body.reserve(200'000'100);
  for (std::size_t i = 1; i < 100'000'000; ++i) body += ",0";
  body += "]}";
  auto transport = std::make_shared<FixedAnswer>(std::move(body));
  const sorrelby::CloudClient client("https://backup.test", "token", std::nullopt, transport);
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(client.listJournal(0));
    } catch (const sorrelby::CloudError&) {
    }
  }
}
BENCHMARK(ServiceAnswer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
