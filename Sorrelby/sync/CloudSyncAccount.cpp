// The sync driver's sessions: sign-in, the sign-up steps, receiving, holding,
// adopting and ending a session; and the account's operations: reading it again,
// its devices, turning backup off, and the answer to a held mass deletion.

#include <algorithm>
#include <iostream>

#include "Sorrelby/formatting/AppLanguage.h"
#include "Sorrelby/sync/CloudSyncWork.h"
#include "core/calendar/BookOwner.h"

namespace sorrelby {
namespace {

CloudError badRequest() { return CloudError("bad_request", 0); }

}  // namespace

// ---- Clients and the token ----

CloudClient CloudSync::anonymousClient() const { return CloudClient(baseURL_, session_); }

void CloudSync::keepToken(const std::string& token) {
  token_ = token;
  const bool written = credentials_.write(token, keychainAccount(tokenKey));
  std::optional<CredentialStore::NotPersistent> trouble = credentials_.whyNotPersistent();
  if (!written && !trouble) {
    trouble = CredentialStore::NotPersistent{CredentialStore::Trouble::writeRefused, "the token was not stored"};
  }
  if (trouble) {
    // Never the token itself: only why it is not kept.
    std::cout << "Backup: the session token is kept for this run only (" << trouble->detail << ")" << std::endl;
  }
  if (tokenTrouble_ != trouble) {
    tokenTrouble_ = std::move(trouble);
    emit isTokenKeptChanged();
  }
}

// ---- Observed setters ----

void CloudSync::setSignup(std::optional<Signup> signup) {
  if (signup_ == signup) return;
  signup_ = std::move(signup);
  emit signupChanged();
}

void CloudSync::setOtherAccount(std::optional<OtherAccount> other) {
  if (otherAccount_ == other) return;
  otherAccount_ = std::move(other);
  emit otherAccountChanged();
}

void CloudSync::setPendingSession(std::optional<Session> session) {
  if (pendingSession_ == session) return;
  pendingSession_ = std::move(session);
  emit pendingSessionChanged();
}

void CloudSync::setDevicesUnreachable(bool value) {
  if (std::exchange(devicesUnreachable_, value) != value) emit devicesUnreachableChanged();
}

// ---- Sign-in and sign-up ----

void CloudSync::afterSession(Outcome<Session> outcome, const Completion& done) {
  if (outcome.error) return done(cloudErrorOf(outcome.error));
  receiveSession(*outcome.value);
  done(std::nullopt);
}

void CloudSync::login(const std::string& email, const std::string& password, Completion done) {
  onWorker<Session>(
      [client = anonymousClient(), device = deviceRegistration(), email, password](std::stop_token stop) {
        return client.login(email, password, device, stop);
      },
      [this, done = std::move(done)](Outcome<Session> outcome) { afterSession(std::move(outcome), done); });
}

void CloudSync::link(const std::string& code, Completion done) {
  onWorker<Session>(
      [client = anonymousClient(), device = deviceRegistration(), code](std::stop_token stop) {
        return client.link(code, device, stop);
      },
      [this, done = std::move(done)](Outcome<Session> outcome) { afterSession(std::move(outcome), done); });
}

void CloudSync::sendSignupCode(const std::string& email, Completion done) {
  onWorker<bool>(
      [client = anonymousClient(), email, language = resolveAppLanguage()](std::stop_token stop) {
        client.requestSignupCode(email, language, stop);
        return true;
      },
      [this, email, done = std::move(done)](Outcome<bool> outcome) {
        if (outcome.error) return done(cloudErrorOf(outcome.error));
        setSignup(Signup{Signup::CodeSent{email}});
        done(std::nullopt);
      });
}

void CloudSync::verifySignupCode(const std::string& code, Completion done) {
  const auto* sent = signup_ ? std::get_if<Signup::CodeSent>(&signup_->step) : nullptr;
  if (!sent) {
    main_.post([done = std::move(done)] { done(badRequest()); });
    return;
  }
  const std::string email = sent->email;
  onWorker<SignupVerification>(
      [client = anonymousClient(), email, code](std::stop_token stop) { return client.verifySignup(email, code, stop); },
      [this, email, done = std::move(done)](Outcome<SignupVerification> outcome) {
        if (outcome.error) return done(cloudErrorOf(outcome.error));
        if (outcome.value->account) {
          setSignup(Signup{Signup::ExistingAccount{email}});
        } else if (outcome.value->signup) {
          setSignup(Signup{Signup::NewAccount{email, *outcome.value->signup}});
        } else {
          return done(CloudError(std::string(CloudError::unexpected), 200));
        }
        done(std::nullopt);
      });
}

void CloudSync::createAccount(const std::string& password, bool marketingConsent, Completion done) {
  const auto* fresh = signup_ ? std::get_if<Signup::NewAccount>(&signup_->step) : nullptr;
  if (!fresh) {
    main_.post([done = std::move(done)] { done(badRequest()); });
    return;
  }
  const std::string email = fresh->email;
  onWorker<Session>(
      [client = anonymousClient(), device = deviceRegistration(), reference = fresh->token, password,
       marketingConsent](std::stop_token stop) {
        return client.setSignupPassword(reference, password, device, marketingConsent, stop);
      },
      [this, email, done = std::move(done)](Outcome<Session> outcome) {
        if (outcome.error) {
          const CloudError error = cloudErrorOf(outcome.error);
          if (error.code() == "account_exists") setSignup(Signup{Signup::ExistingAccount{email}});
          if (error.code() == "signup_invalid") setSignup(std::nullopt);
          return done(error);
        }
        receiveSession(*outcome.value);
        done(std::nullopt);
      });
}

// ---- Sessions ----

void CloudSync::receiveSession(const Session& session) {
  setSignup(std::nullopt);
  const GlobalState book = callbacks_.currentState();
  const std::optional<std::string_view> former =
      saved_.email ? std::optional<std::string_view>(*saved_.email) : std::nullopt;
  if (BookOwner::needsConfirmation(former, session.account.email, book)) {
    setPendingSession(session);
    setOtherAccount(OtherAccount{*saved_.email, session.account.email});
    return;
  }
  adoptSession(session);
}

void CloudSync::adoptSession(const Session& session) {
  if (!saved_.email || !BookOwner::isSame(*saved_.email, session.account.email)) {
    editSaved([](Saved& saved) {
      saved.share.reset();
      saved.devices.reset();
    });
  }
  editSaved([](Saved& saved) { saved.failingSince.reset(); });
  // The session's first successful run reads its device list, as the first run of a launch does.
  devicesReadThisLaunch_ = false;
  keepToken(session.token);
  setStop(std::nullopt);
  editSaved([](Saved& saved) { saved.stop.reset(); });
  editSaved([&](Saved& saved) { saved.email = session.account.email; });
  applyAccount(session.account);
  updatePhase();
  requestSync(Reason::joined);
  callbacks_.onJoined();
}

void CloudSync::applyAccount(const Account& account) {
  editSaved([&](Saved& saved) { saved.deletionScheduledAt = account.deletionScheduledAt; });
  save();
}

void CloudSync::dropPendingSession() {
  if (!pendingSession_) return;
  const Session held = *pendingSession_;
  setPendingSession(std::nullopt);
  setOtherAccount(std::nullopt);
  // Best effort: nothing waits for it and nothing is retried.
  onWorker<bool>(
      [client = CloudClient(baseURL_, held.token, region(), session_), id = store_.deviceId()](std::stop_token stop) {
        client.removeDevice(id, stop);
        return true;
      },
      [](Outcome<bool>) {});
}

void CloudSync::endSession(std::optional<Stop> stop, bool keepEmail) {
  changeTimer_.cancel();
  retryTimer_.cancel();
  credentials_.remove(keychainAccount(tokenKey));
  token_.reset();
  Saved fresh;
  if (keepEmail) fresh.email = saved_.email;
  fresh.stop = stop;
  setSaved(std::move(fresh));
  save();
  setDevicesUnreachable(false);
  callbacks_.onDevices();
  setSignup(std::nullopt);
  setStop(stop);
  setLastError(std::nullopt);
  failures_ = 0;
  blockedUntil_.reset();
  // No token is held any more, so none is lost at the next start.
  if (std::exchange(tokenTrouble_, std::nullopt)) emit isTokenKeptChanged();
  updatePhase();
}

// ---- Account and devices ----

void CloudSync::refreshAccount(std::function<void()> done) {
  if (!done) done = [] {};
  if (!token_) {
    main_.post(std::move(done));
    return;
  }
  onWorker<Account>([client = signedInClient()](std::stop_token stop) { return client.account(stop); },
                    [this, done = std::move(done)](Outcome<Account> outcome) {
                      // An answer that comes after the session ended is dropped.
                      if (!outcome.error && token_) {
                        accountReadAt_ = now();
                        applyAccount(*outcome.value);
                      }
                      done();
                    });
}

void CloudSync::loadDevices(Completion done) {
  if (phase_ != Phase::on) {
    main_.post([done = std::move(done)] { done(std::nullopt); });
    return;
  }
  onWorker<std::vector<AccountDevice>>(
      [client = signedInClient()](std::stop_token stop) { return client.devices(stop); },
      [this, done = std::move(done)](Outcome<std::vector<AccountDevice>> outcome) {
        if (outcome.error) {
          setDevicesUnreachable(!saved_.devices.has_value());
          return done(cloudErrorOf(outcome.error));
        }
        setDevicesUnreachable(false);
        if (phase_ == Phase::on && saved_.devices != outcome.value) {
          editSaved([&](Saved& saved) { saved.devices = std::move(*outcome.value); });
          save();
          callbacks_.onDevices();
        }
        done(std::nullopt);
      });
}

void CloudSync::removeDevice(const AccountDevice& device, Completion done) {
  onWorker<bool>(
      [client = signedInClient(), id = device.id](std::stop_token stop) {
        client.removeDevice(id, stop);
        return true;
      },
      [this, id = device.id, done = std::move(done)](Outcome<bool> outcome) {
        if (outcome.error) return done(cloudErrorOf(outcome.error));
        editSaved([&](Saved& saved) {
          if (saved.devices) std::erase_if(*saved.devices, [&](const AccountDevice& each) { return each.id == id; });
        });
        save();
        callbacks_.onDevices();
        done(std::nullopt);
      });
}

void CloudSync::disable(bool forgetEmail, std::function<void()> done) {
  if (!done) done = [] {};
  dropPendingSession();
  if (!token_) {
    endSession(std::nullopt, !forgetEmail);
    main_.post(std::move(done));
    return;
  }
  onWorker<bool>(
      [client = signedInClient(), id = store_.deviceId()](std::stop_token stop) {
        client.removeDevice(id, stop);
        return true;
      },
      // The session ends whether the service heard of it or not.
      [this, forgetEmail, done = std::move(done)](Outcome<bool>) {
        endSession(std::nullopt, !forgetEmail);
        done();
      });
}

// ---- The held mass deletion ----

void CloudSync::answerMassDeletion(bool send, std::function<void()> done) {
  if (!done) done = [] {};
  if (!massDeletion_) {
    main_.post(std::move(done));
    return;
  }
  // The answer counts only once the book took it: on a failure the question stays up.
  const auto answered = [this, done](bool failed) {
    if (failed) {
      std::cout << "Backup: the answer to the held deletion could not be stored; the question stays" << std::endl;
    } else {
      setMassDeletion(std::nullopt);
      save();
      requestSync(Reason::manual);
    }
    done();
  };
  if (send) {
    onDatabaseQueue<bool>(
        [](BookDatabase& database) {
          if (const auto failure = database.setSendMassDeletion(true)) throw *failure;
          return true;
        },
        [this, answered](Outcome<bool> outcome) {
          if (!outcome.error && journalState_) journalState_->sendMassDeletion = true;
          answered(outcome.error != nullptr);
        });
    return;
  }
  onDatabaseQueue<GlobalState>([](BookDatabase& database) { return database.readMemory().journal.account; },
                               [this, answered](Outcome<GlobalState> outcome) {
                                 if (!outcome.error && massDeletion_) {
                                   callbacks_.putBack(massDeletion_->held(), *outcome.value);
                                 }
                                 answered(outcome.error != nullptr);
                               });
}

}  // namespace sorrelby
