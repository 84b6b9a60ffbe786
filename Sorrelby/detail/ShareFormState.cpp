#include "Sorrelby/detail/ShareFormState.h"

#include <exception>
#include <utility>

#include <QUrl>
#include <QUrlQuery>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/sync/CloudSync.h"
#include "core/text/Text.h"

namespace sorrelby {

ShareFormState::ShareFormState(AppModel& model, const CloudSync& cloud, AppModel::Entry entry, Clipboard& clipboard,
                               OpenAddress openAddress, std::function<void()> close, QObject* parent)
    : QObject(parent),
      model_(&model),
      entry_(std::move(entry)),
      clipboard_(clipboard),
      openAddress_(std::move(openAddress)),
      close_(std::move(close)) {
  // The saved links follow the sync driver's saved state.
  connect(&cloud, &CloudSync::savedChanged, this, &ShareFormState::changed);
}

void ShareFormState::setName(std::string name) {
  name_ = std::move(name);
  emit changed();
}

void ShareFormState::setRecipient(std::string recipient) {
  recipient_ = std::move(recipient);
  emit changed();
}

bool ShareFormState::canPrepare() const {
  return !working_ && !Text::trimmed(name_).empty() && !Text::trimmed(recipient_).empty();
}

std::string ShareFormState::message() const {
  const AppModel* model = model_.data();
  if (model == nullptr || !link_) return {};
  return model->shareMessage(entry_.tracker, link_->url);
}

bool ShareFormState::canSend() const {
  if (!link_) return false;
  const QUrl url(QString::fromStdString(link_->url), QUrl::StrictMode);
  return url.isValid() && !url.scheme().isEmpty();
}

std::vector<SharedLink> ShareFormState::links() const {
  const AppModel* model = model_.data();
  return model != nullptr ? model->sharedLinks(entry_.tracker.id) : std::vector<SharedLink>{};
}

std::optional<SharedLink> ShareFormState::savedLink(const std::string& linkId) const {
  for (const SharedLink& link : links()) {
    if (link.id == linkId) return link;
  }
  return std::nullopt;
}

void ShareFormState::appear() {
  const AppModel* model = model_.data();
  if (model == nullptr) return;
  setName(model->shareName().value_or(""));
}

void ShareFormState::prepare() {
  AppModel* model = model_.data();
  if (model == nullptr || !canPrepare()) return;
  working_ = true;
  failure_.reset();
  emit changed();
  const QPointer<ShareFormState> self(this);
  model->share(entry_.tracker.id, recipient_, name_,
               [self](std::optional<SharedLink> link, std::exception_ptr error) {
                 ShareFormState* form = self.data();
                 if (form == nullptr) return;
                 if (link) {
                   form->link_ = std::move(link);
                 } else {
                   form->failure_ = AppModel::shareErrorMessage(error);
                 }
                 form->working_ = false;
                 emit form->changed();
               });
}

void ShareFormState::setCopied(const std::string& text) {
  clipboard_.setText(text);
  copied_ = true;
  emit changed();
}

void ShareFormState::copyLink(const QString& linkId) {
  if (const auto link = savedLink(linkId.toStdString())) setCopied(link->url);
}

void ShareFormState::copyMessage() {
  if (link_) setCopied(message());
}

std::string ShareFormState::mailtoAddress(std::string_view subject, std::string_view body) {
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QString::fromUtf8(subject.data(), static_cast<qsizetype>(subject.size())));
  query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())));
  QUrl address;
  address.setScheme(QStringLiteral("mailto"));
  address.setQuery(query);
  return address.toString(QUrl::FullyEncoded).toStdString();
}

void ShareFormState::send() {
  if (!canSend()) return;
  const std::string text = message();
  const std::string address = mailtoAddress(entry_.tracker.title, text);
  if (openAddress_ && openAddress_(address)) return;
  setCopied(text);
}

void ShareFormState::askStop(const QString& linkId) {
  stopping_ = savedLink(linkId.toStdString());
  emit changed();
}

void ShareFormState::cancelStop() {
  stopping_.reset();
  emit changed();
}

void ShareFormState::confirmStop() {
  AppModel* model = model_.data();
  const std::optional<SharedLink> link = std::exchange(stopping_, std::nullopt);
  if (model == nullptr || !link || runningStops_.contains(link->id)) {
    emit changed();
    return;
  }
  failure_.reset();
  runningStops_.insert(link->id);
  emit changed();
  const QPointer<ShareFormState> self(this);
  model->stopSharing(*link, [self, id = link->id](std::optional<CloudError> error) {
    ShareFormState* form = self.data();
    if (form == nullptr) return;
    form->runningStops_.erase(id);
    if (error) form->failure_ = AppModel::shareErrorMessage(std::make_exception_ptr(*error));
    emit form->changed();
  });
}

void ShareFormState::close() {
  if (close_) close_();
  emit closed();
}

QVariantList ShareFormState::linkList() const {
  QVariantList list;
  for (const SharedLink& link : links()) {
    SharedLinkRow row;
    row.id = QString::fromStdString(link.id);
    row.recipient = QString::fromStdString(link.recipient);
    row.isStopping = isStopping(link.id);
    list.push_back(QVariant::fromValue(row));
  }
  return list;
}

QString ShareFormState::stopTitleText() const {
  if (!stopping_) return {};
  return QString::fromStdString(localizedFormat("share.stopTitle", {stopping_->recipient}));
}

}  // namespace sorrelby
