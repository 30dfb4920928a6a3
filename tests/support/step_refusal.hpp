#pragma once
// A file-step watcher that makes every step of one kind fail with an error
// number before it is taken, as a file system that refuses it would.
#include "platform/file_steps.hpp"

namespace testing_support {

class StepRefusal final : public platform::FileStepWatcher {
public:
    StepRefusal(platform::FileStepKind kind, int error) : kind_(kind), error_(error) {}
    int Refusal(const platform::FileStep& step) override { return step.kind == kind_ ? error_ : 0; }
    void Done(const platform::FileStep&, long) override {}

private:
    platform::FileStepKind kind_;
    int error_;
};

}  // namespace testing_support
