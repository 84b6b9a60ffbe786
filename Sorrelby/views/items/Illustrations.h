#pragma once
// The program's pictures (the mascot among them), by name: "illustrations/<name>.webp",
// else "illustrations/<name>.png", else the drawing "images/<name>.svg" of the bundle.
// A webp or png that is there but does not decode gives no picture: the lookup stops
// at the first file found. QML asks for them as "image://illustration/<name>".

#include <QImage>
#include <QQuickImageProvider>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sorrelby {

class ResourceBundle;

struct IllustrationSource {
  enum class Kind { webp, png, svg };
  Kind kind = Kind::png;
  // The bundle's location of the file.
  std::string url;

  friend bool operator==(const IllustrationSource&, const IllustrationSource&) = default;
};

// Where the picture `name` comes from; none when the bundle has no file of that name.
std::optional<IllustrationSource> illustrationSource(const ResourceBundle& bundle, std::string_view name);

// The picture `name`, fitted in `requested` keeping its proportions (its own size when
// none is asked); null when there is none or its file does not decode.
QImage loadIllustration(const ResourceBundle& bundle, std::string_view name, QSize requested = {});

class IllustrationProvider final : public QQuickImageProvider {
 public:
  explicit IllustrationProvider(std::shared_ptr<const ResourceBundle> bundle);
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

 private:
  std::shared_ptr<const ResourceBundle> bundle_;
};

}  // namespace sorrelby
