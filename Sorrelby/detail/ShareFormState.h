#pragma once
// The share form's state, one object per showing of the form: the user's name and the
// recipient being typed, the link the service made, the failure shown, whether a
// prepare runs, whether something was copied, the link whose stop is being asked and
// the links whose stop runs. Preparing goes through the model's share, stopping
// through its stopSharing; both answer later, on the main thread, and a form closed
// meanwhile is left alone while the share itself completes.
//
// The message (the thing's title, for whom, the link) is handed out as text only: the
// program never opens the link the service returned. Send opens a new e-mail in the
// user's mail program with the message as its body; when nothing answers, the message
// is copied instead.
//
// Main thread only; a state whose model is gone does nothing.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "Sorrelby/detail/Clipboard.h"
#include "Sorrelby/model/AppModel.h"
#include "core/sharing/ShareBodies.h"

namespace sorrelby {

class ShareFormState final : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString name READ nameText WRITE setNameText NOTIFY changed)
  Q_PROPERTY(QString recipient READ recipientText WRITE setRecipientText NOTIFY changed)
  Q_PROPERTY(bool working READ working NOTIFY changed)
  Q_PROPERTY(bool canPrepare READ canPrepare NOTIFY changed)
  // A link was made: the ready view shows.
  Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
  Q_PROPERTY(QString message READ messageText NOTIFY changed)
  // The link reads as an address: Send is offered.
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
  Q_PROPERTY(bool copied READ copied NOTIFY changed)
  // Empty for none.
  Q_PROPERTY(QString failure READ failureText NOTIFY changed)
  // The thing's links, each a SharedLinkRow (below).
  Q_PROPERTY(QVariantList links READ linkList NOTIFY changed)
  // The stop question's title; empty while none is asked.
  Q_PROPERTY(QString stopTitle READ stopTitleText NOTIFY changed)

 public:
  // Opens an address in the desktop's handler of its scheme; false when none answered.
  using OpenAddress = std::function<bool(const std::string& address)>;

  // The state follows the saved links of `cloud`, which outlives it.
  ShareFormState(AppModel& model, const CloudSync& cloud, AppModel::Entry entry, Clipboard& clipboard,
                 OpenAddress openAddress, std::function<void()> close = {}, QObject* parent = nullptr);

  const std::string& name() const noexcept { return name_; }
  void setName(std::string name);
  const std::string& recipient() const noexcept { return recipient_; }
  void setRecipient(std::string recipient);
  bool working() const noexcept { return working_; }
  bool copied() const noexcept { return copied_; }
  const std::optional<SharedLink>& link() const noexcept { return link_; }
  const std::optional<std::string>& failure() const noexcept { return failure_; }
  const std::optional<SharedLink>& stopping() const noexcept { return stopping_; }
  bool isStopping(const std::string& linkId) const { return runningStops_.contains(linkId); }

  // Name and recipient not blank once trimmed of white space and line breaks, and no
  // prepare running.
  bool canPrepare() const;
  bool isReady() const noexcept { return link_.has_value(); }
  // The message sent with the made link; empty without one.
  std::string message() const;
  bool canSend() const;
  // The thing's saved links, in saved order.
  std::vector<SharedLink> links() const;

  // Each time the form shows: the name becomes the saved sharing name (or empty).
  Q_INVOKABLE void appear();
  // Shares the thing with the recipient under the name, as typed.
  Q_INVOKABLE void prepare();
  // Copies a saved link's address, or the whole message.
  Q_INVOKABLE void copyLink(const QString& linkId);
  Q_INVOKABLE void copyMessage();
  // A new e-mail with the thing's title and the message; the message copied when no
  // mail program answers.
  Q_INVOKABLE void send();
  // The stop question for a saved link; its answers.
  Q_INVOKABLE void askStop(const QString& linkId);
  // Stops the asked link; refused while that link's stop runs.
  Q_INVOKABLE void confirmStop();
  Q_INVOKABLE void cancelStop();
  // Calls the sheet's close, then tells closed().
  Q_INVOKABLE void close();

  // "mailto:?subject=...&body=..." with both percent-encoded.
  static std::string mailtoAddress(std::string_view subject, std::string_view body);

  QString nameText() const { return QString::fromStdString(name_); }
  void setNameText(const QString& name) { setName(name.toStdString()); }
  QString recipientText() const { return QString::fromStdString(recipient_); }
  void setRecipientText(const QString& recipient) { setRecipient(recipient.toStdString()); }
  QString messageText() const { return QString::fromStdString(message()); }
  QString failureText() const { return QString::fromStdString(failure_.value_or("")); }
  QVariantList linkList() const;
  QString stopTitleText() const;

 signals:
  void changed();
  void closed();

 private:
  std::optional<SharedLink> savedLink(const std::string& linkId) const;
  void setCopied(const std::string& text);

  QPointer<AppModel> model_;
  AppModel::Entry entry_;
  Clipboard& clipboard_;
  OpenAddress openAddress_;
  std::function<void()> close_;
  std::string name_;
  std::string recipient_;
  std::optional<SharedLink> link_;
  std::optional<std::string> failure_;
  std::optional<SharedLink> stopping_;
  std::set<std::string> runningStops_;
  bool working_ = false;
  bool copied_ = false;
};

// One saved link as the form lists it.
struct SharedLinkRow {
  Q_GADGET
  Q_PROPERTY(QString id MEMBER id)
  // The recipient as typed.
  Q_PROPERTY(QString recipient MEMBER recipient)
  // Its stop runs.
  Q_PROPERTY(bool isStopping MEMBER isStopping)

 public:
  QString id;
  QString recipient;
  bool isStopping = false;

  bool operator==(const SharedLinkRow&) const = default;
};

}  // namespace sorrelby
