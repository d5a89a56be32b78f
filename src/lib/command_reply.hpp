// The answer to one page command, the same on every backend: sent at most once; copies share it,
// so a handler can keep one for an answer that comes later (a write on a worker thread). An answer
// never sent becomes the error "no answer" when the last copy goes, so the page's promise always
// settles.
//
// The backend supplies the Channel, which hands answers to its web view:
//   void value(const V&)                 for each value type V its handlers send
//   void error(const std::string&)
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tavorin {

inline constexpr std::string_view kNoAnswer = "no answer";

template <typename Channel>
class CommandReply {
 public:
  template <typename... ChannelArgs>
  explicit CommandReply(ChannelArgs&&... args)
      : state_(std::make_shared<State>(std::forward<ChannelArgs>(args)...)) {}

  template <typename Value>
  void send(const Value& value) const {
    if (take_turn()) {
      state_->channel.value(value);
    }
  }
  void fail(const std::string& message) const {
    if (take_turn()) {
      state_->channel.error(message);
    }
  }
  bool answered() const { return state_->answered; }

 protected:
  Channel& channel() const { return state_->channel; }

 private:
  struct State {
    template <typename... ChannelArgs>
    explicit State(ChannelArgs&&... args) : channel(std::forward<ChannelArgs>(args)...) {}
    ~State() {
      if (!answered) {
        channel.error(std::string(kNoAnswer));
      }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Channel channel;
    bool answered = false;
  };

  bool take_turn() const { return !std::exchange(state_->answered, true); }

  std::shared_ptr<State> state_;
};

}  // namespace tavorin
